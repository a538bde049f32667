// The deterministic shape effects: mirrors, squares, combs, half-discs and the
// disc, blinds, spiral tiles, and the mosaic and inversion filters. Each one
// draws, for a phase 1..255, a set of source rectangles in place (or, for the
// mirrors, at the mirrored place); nothing below 1, the whole picture from
// 256. Products are taken in 64 bits so that a large picture cannot overflow
// them; for every realistic size the results are those of 32-bit arithmetic.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "game/transitions/partial_effect.h"
#include "game/transitions/piece_drawer.h"
#include "game/transitions/trans_blt.h"
#include "graphics/surface.h"

namespace {

// (a * p) >> shift on a 64-bit product.
int Scaled(int a, int p, int shift) { return static_cast<int>((static_cast<std::int64_t>(a) * p) >> shift); }

// --- mirrors -------------------------------------------------------------

int MirrorLeftRight(CSurface* dst, CSurface* src, int x, int y, int phase, int mode, int alpha, const Rect* clip) {
    int result, w, h;
    if (trans::PartialSetup(dst, src, x, y, phase, mode, alpha, clip, &result, &w, &h)) return result;
    trans::PieceDrawer draw(dst, src, x, y, mode, alpha, clip);
    // Column i at x + w - 1 - i.
    draw.MirroredColumns();
    return 0;
}

int MirrorTopBottom(CSurface* dst, CSurface* src, int x, int y, int phase, int mode, int alpha, const Rect* clip) {
    int result, w, h;
    if (trans::PartialSetup(dst, src, x, y, phase, mode, alpha, clip, &result, &w, &h)) return result;
    trans::PieceDrawer draw(dst, src, x, y, mode, alpha, clip);
    for (int i = 0; i < h; ++i) draw.At(x, y + h - 1 - i, Rect{0, i, w, i + 1});
    return 0;
}

// --- squares -------------------------------------------------------------

enum class Corner { Centre, TopLeft, TopRight, BottomLeft, BottomRight };

template <Corner corner>
int Square(CSurface* dst, CSurface* src, int x, int y, int phase, int mode, int alpha, const Rect* clip) {
    int result, w, h;
    if (trans::PartialSetup(dst, src, x, y, phase, mode, alpha, clip, &result, &w, &h)) return result;
    trans::PieceDrawer draw(dst, src, x, y, mode, alpha, clip);
    const int m = std::max(w, h);
    const int s = Scaled(m, phase, 8);
    int l = 0, t = 0;
    switch (corner) {
        case Corner::Centre: {
            const int half = Scaled(m, phase, 9);
            l = std::max((w >> 1) - half, 0);
            t = std::max((h >> 1) - half, 0);
            break;
        }
        case Corner::TopLeft: break;
        case Corner::TopRight: l = std::max(w - s, 0); break;
        case Corner::BottomLeft: t = std::max(h - s, 0); break;
        case Corner::BottomRight:
            l = std::max(w - s, 0);
            t = std::max(h - s, 0);
            break;
    }
    draw.InPlace(Rect{l, t, l + std::min(s, w - l), t + std::min(s, h - t)});
    return 0;
}

// --- combs ---------------------------------------------------------------

// A line piece along the comb's direction: rows for the row combs, columns
// (the same numbers transposed) for the column combs.
template <bool rows>
Rect Line(int line, int from, int to) {
    return rows ? Rect{from, line, to, line + 1} : Rect{line, from, line + 1, to};
}

// Alternate lines grow from opposite ends.
template <bool rows>
int Comb2(CSurface* dst, CSurface* src, int x, int y, int phase, int mode, int alpha, const Rect* clip) {
    int result, w, h;
    if (trans::PartialSetup(dst, src, x, y, phase, mode, alpha, clip, &result, &w, &h)) return result;
    trans::PieceDrawer draw(dst, src, x, y, mode, alpha, clip);
    const int length = rows ? w : h;  // along a line
    const int lines = rows ? h : w;
    const int s = Scaled(length, phase, 8);
    for (int j = 0; j < lines; j += 2) {
        draw.InPlace(Line<rows>(j, 0, std::min(s, length)));
        if (j + 1 < lines) draw.InPlace(Line<rows>(j + 1, std::max(length - s - 1, 0), length));
    }
    return 0;
}

// Four lines per group: lines 0 and 2 complete over the first half of the
// phase, lines 1 and 3 over the second.
template <bool rows>
int Comb4(CSurface* dst, CSurface* src, int x, int y, int phase, int mode, int alpha, const Rect* clip) {
    int result, w, h;
    if (trans::PartialSetup(dst, src, x, y, phase, mode, alpha, clip, &result, &w, &h)) return result;
    trans::PieceDrawer draw(dst, src, x, y, mode, alpha, clip);
    const int length = rows ? w : h;
    const int lines = rows ? h : w;
    const int s1 = std::min(Scaled(length, phase, 7), length);
    const int s2 = phase >= 129 ? std::min(Scaled(length, phase - 128, 7), length) : 0;
    for (int j = 0; j < lines; j += 4) {
        draw.InPlace(Line<rows>(j, 0, s1));
        if (j + 2 < lines) draw.InPlace(Line<rows>(j + 2, std::max(length - s1 - 1, 0), length));
        if (phase < 129) continue;
        if (j + 1 < lines) draw.InPlace(Line<rows>(j + 1, 0, s2));
        if (j + 3 < lines) draw.InPlace(Line<rows>(j + 3, std::max(length - s2 - 1, 0), length));
    }
    return 0;
}

// --- half-discs and the disc ---------------------------------------------

enum class DiscFrom { Top, Bottom, Left, Right, Centre };

// The span length of a line at distance d from the centre line of a shape
// of reach r: sqrt(r * r / 4 - d * d), truncated (integer division, then the
// root in double precision).
int Span(int r, int d) {
    const std::int64_t q = static_cast<std::int64_t>(r) * r / 4 - static_cast<std::int64_t>(d) * d;
    return q > 0 ? static_cast<int>(std::sqrt(static_cast<double>(q))) : 0;
}

int Root(std::int64_t v) { return v > 0 ? static_cast<int>(std::sqrt(static_cast<double>(v))) : 0; }

template <DiscFrom from>
int Disc(CSurface* dst, CSurface* src, int x, int y, int phase, int mode, int alpha, const Rect* clip) {
    int result, w, h;
    if (trans::PartialSetup(dst, src, x, y, phase, mode, alpha, clip, &result, &w, &h)) return result;
    trans::PieceDrawer draw(dst, src, x, y, mode, alpha, clip);
    const std::int64_t w64 = w, h64 = h;
    int reach = 0;
    switch (from) {
        case DiscFrom::Top:
        case DiscFrom::Bottom: reach = Root(w64 * w64 / 4 + h64 * h64); break;
        case DiscFrom::Left:
        case DiscFrom::Right: reach = Root(h64 * h64 / 4 + w64 * w64); break;
        case DiscFrom::Centre: reach = w + h; break;
    }
    const int r = Scaled(reach, phase, 8);
    const int n = Scaled(reach, phase, 9);
    auto centred = [&](int row, int c) {
        const int l = std::max((w >> 1) - (c >> 1), 0);
        draw.InPlace(Rect{l, row, std::min(l + c, w), row + 1});
    };
    if (from == DiscFrom::Top || from == DiscFrom::Bottom) {
        for (int d = 0; d < std::min(n, h); ++d) centred(from == DiscFrom::Top ? d : h - 1 - d, Span(r, d));
        return 0;
    }
    // Rows around the middle row; those outside the picture are skipped.
    const int mid = h >> 1;
    for (int row = std::max(mid - n, 0); row < std::min(mid + n, h); ++row) {
        const int c = Span(r, row - mid);
        if (from == DiscFrom::Left)
            draw.InPlace(Rect{0, row, std::min(c, w), row + 1});
        else if (from == DiscFrom::Right)
            draw.InPlace(Rect{std::max(w - c, 0), row, w, row + 1});
        else
            centred(row, c);
    }
    return 0;
}

// --- blinds --------------------------------------------------------------

// Every line of a slat is drawn once the phase reaches its place in the slat
// (counted from the slat's start, or from its end when reversed).
template <bool columns, int slatShift, bool reversed>
int Blinds(CSurface* dst, CSurface* src, int x, int y, int phase, int mode, int alpha, const Rect* clip) {
    int result, w, h;
    if (trans::PartialSetup(dst, src, x, y, phase, mode, alpha, clip, &result, &w, &h)) return result;
    trans::PieceDrawer draw(dst, src, x, y, mode, alpha, clip);
    constexpr int slat = 1 << slatShift;
    const int step = phase >> (8 - slatShift);
    const int lines = columns ? w : h;
    for (int j = 0; j < lines; ++j) {
        const int place = reversed ? slat - 1 - (j & (slat - 1)) : (j & (slat - 1));
        if (place > step) continue;
        draw.InPlace(columns ? Rect{j, 0, j + 1, h} : Rect{0, j, w, j + 1});
    }
    return 0;
}

// --- spiral tiles --------------------------------------------------------

// The step (phase >> 4) at which each cell of a 4 x 4 group appears, row by
// row.
constexpr int kSpiralInward[16] = {0, 1, 2, 3, 11, 12, 13, 4, 10, 15, 14, 5, 9, 8, 7, 6};
constexpr int kSpiralOutward[16] = {6, 7, 8, 9, 5, 0, 1, 10, 4, 3, 2, 11, 15, 14, 13, 12};

// Cells of cellSize pixels. Neighbouring drawn cells of one cell row are
// drawn as one piece: every draw mode works pixel by pixel, so the pixels are
// those of one blit per cell, at a fraction of the blits (one per pixel for
// 1-pixel cells would be hundreds of thousands per frame).
template <int cellSize, bool outward>
int Spiral(CSurface* dst, CSurface* src, int x, int y, int phase, int mode, int alpha, const Rect* clip) {
    int result, w, h;
    if (trans::PartialSetup(dst, src, x, y, phase, mode, alpha, clip, &result, &w, &h)) return result;
    trans::PieceDrawer draw(dst, src, x, y, mode, alpha, clip);
    const int* order = outward ? kSpiralOutward : kSpiralInward;
    const int step = phase >> 4;
    const int cellsX = (w + cellSize - 1) / cellSize;
    const int cellsY = (h + cellSize - 1) / cellSize;
    // The drawn columns of each of the four kinds of cell row.
    std::vector<std::uint64_t> columns[4];
    for (int kind = 0; kind < 4; ++kind) {
        columns[kind].assign(static_cast<std::size_t>((w + 63) / 64), 0);
        for (int cx = 0; cx < cellsX; ++cx) {
            if (order[kind * 4 + (cx & 3)] > step) continue;
            for (int i = cx * cellSize; i < std::min(cx * cellSize + cellSize, w); ++i)
                columns[kind][static_cast<std::size_t>(i >> 6)] |= std::uint64_t{1} << (i & 63);
        }
    }
    for (int cy = 0; cy < cellsY; ++cy) {
        const int top = cy * cellSize;
        draw.InPlaceColumns(top, std::min(top + cellSize, h), columns[cy & 3]);
    }
    return 0;
}

// --- mosaic and inversion ------------------------------------------------

// The whole picture, then a filter on the destination over the picture's
// rectangle (within clip when given).
template <bool mosaic>
int Filtered(CSurface* dst, CSurface* src, int x, int y, int phase, int mode, int alpha, const Rect* clip) {
    int result, w, h;
    if (trans::PartialSetup(dst, src, x, y, phase, mode, alpha, clip, &result, &w, &h)) return result;
    trans::DrawWhole(dst, src, x, y, mode, alpha, clip);
    Rect area{x, y, x + w, y + h};
    if (clip && !IntersectRect(&area, area, *clip)) return 0;
    if (area.IsEmpty()) return 0;
    if (mosaic)
        dst->MosaicEffect(((255 - phase) >> 2) + 1, &area);
    else
        dst->FlushEffect(&area);
    return 0;
}

}  // namespace

const std::vector<TransEffectEntry>& StripEffects() {
    static const std::vector<TransEffectEntry> effects = {
        {0, MirrorLeftRight},
        {1, MirrorLeftRight},
        {2, MirrorTopBottom},
        {12, Square<Corner::Centre>},
        {13, Square<Corner::TopLeft>},
        {14, Square<Corner::TopRight>},
        {15, Square<Corner::BottomLeft>},
        {16, Square<Corner::BottomRight>},
        {17, Comb2<true>},
        {18, Comb2<false>},
        {19, Comb4<true>},
        {20, Comb4<false>},
        {28, Disc<DiscFrom::Top>},
        {29, Disc<DiscFrom::Bottom>},
        {30, Disc<DiscFrom::Left>},
        {31, Disc<DiscFrom::Right>},
        {32, Disc<DiscFrom::Centre>},
        {36, Blinds<true, 3, false>},
        {37, Blinds<true, 3, true>},
        {38, Blinds<true, 4, false>},
        {39, Blinds<true, 4, true>},
        {40, Blinds<false, 3, false>},
        {41, Blinds<false, 3, true>},
        {42, Blinds<false, 4, false>},
        {43, Blinds<false, 4, true>},
        {46, Spiral<1, false>},
        {47, Spiral<1, true>},
        {48, Spiral<2, false>},
        {49, Spiral<2, true>},
        {50, Spiral<4, false>},
        {51, Spiral<4, true>},
        {52, Spiral<8, false>},
        {53, Spiral<8, true>},
        {69, Filtered<true>},
        {70, Filtered<false>},
    };
    return effects;
}
