// The sweeps. Stepped sweeps cut the picture into strips of S lines; the
// strips start one step apart and each grows to its full width over S steps,
// so the front is a staircase S strips deep. Smear sweeps reveal the picture
// from one edge and stretch the line next to the revealed part over the rest
// of the destination, so the picture's edge seems to be pulled across.
//
// Mode 3 draws every piece with the automatic blit (alpha blend for sources
// with alpha, colour key otherwise), which is the per-piece draw of the mode.

#include <algorithm>
#include <cstdint>

#include "game/transitions/partial_effect.h"
#include "game/transitions/piece_drawer.h"
#include "game/transitions/trans_blt.h"
#include "graphics/surface.h"

namespace {

// Strips of size lines across the sweep's axis of extent lines (columns
// when !rows). Forward sweeps start at line 0, backward ones at the far end.
//
// A strip reaching past the picture is cut at the picture's edge, so the
// last, shorter strip of a picture whose size is not a multiple of the strip
// size is drawn in full. (Cutting it one line short, at extent - 1, would
// leave the picture's last line missing until the whole picture is drawn at
// phase 256, a visible jump at the end of every such sweep.)
void StepSweep(CSurface* dst, CSurface* src, int x, int y, int phase, bool forward, bool rows, int size, int mode,
               int alpha, const Rect* clip, int w, int h) {
    const int extent = rows ? h : w;
    const int n = (extent + size + 1) / size;
    if (n <= 0) return;
    trans::PieceDrawer draw(dst, src, x, y, mode, alpha, clip);
    const int m = static_cast<int>(static_cast<std::int64_t>(n + size) * phase / 256);
    for (int i = 0; i < n && i < m; ++i) {
        const int len = std::min(m - i, size);
        const std::int64_t start = static_cast<std::int64_t>(i) * size;
        std::int64_t from = forward ? start : extent - start - len;
        std::int64_t to = forward ? start + len : extent - start;
        from = std::max<std::int64_t>(from, 0);
        to = std::min<std::int64_t>(to, extent);
        if (from >= to) continue;
        const int a = static_cast<int>(from), b = static_cast<int>(to);
        draw.InPlace(rows ? Rect{0, a, w, b} : Rect{a, 0, b, h});
    }
}

template <bool rows, bool forward, int size>
int StepSweepEffect(CSurface* dst, CSurface* src, int x, int y, int phase, int mode, int alpha, const Rect* clip) {
    int result, w, h;
    if (trans::PartialSetup(dst, src, x, y, phase, mode, alpha, clip, &result, &w, &h)) return result;
    StepSweep(dst, src, x, y, phase, forward, rows, size, mode, alpha, clip, w, h);
    return 0;
}

// s = extent * phase / 256 lines revealed: with fromFar the last s lines
// [extent - s, extent), else the first s [0, s). The line next to the
// revealed part is then stretched over the part of the destination not yet
// revealed on the open side, from the revealed part to the destination's
// edge (columns 0 .. x + w - s or x + s .. destination width; for rows the
// same with heights), across the picture's other extent only. The clip
// rectangle, handed to that blit like to every other, limits it further.
template <bool rows, bool fromFar>
int SmearSweep(CSurface* dst, CSurface* src, int x, int y, int phase, int mode, int alpha, const Rect* clip) {
    int result, w, h;
    if (trans::PartialSetup(dst, src, x, y, phase, mode, alpha, clip, &result, &w, &h)) return result;
    trans::PieceDrawer draw(dst, src, x, y, mode, alpha, clip);
    int dw = 0, dh = 0;
    dst->GetSize(&dw, &dh);
    const int extent = rows ? h : w;
    const int origin = rows ? y : x;        // destination position of line 0
    const int destExtent = rows ? dh : dw;  // destination size along the sweep
    const int s = static_cast<int>(static_cast<std::int64_t>(extent) * phase / 256);
    const int from = fromFar ? extent - s : 0;
    const int to = fromFar ? extent : s;
    auto piece = [&](int a, int b) { return rows ? Rect{0, a, w, b} : Rect{a, 0, b, h}; };
    if (from < to) draw.InPlace(piece(from, to));

    const int edge = std::clamp(fromFar ? extent - s - 1 : s, 0, extent - 1);
    // Destination span [begin, end) along the sweep, kept within the
    // destination so the stretched size stays meaningful.
    const std::int64_t begin = fromFar ? 0 : std::max<std::int64_t>(static_cast<std::int64_t>(origin) + s, 0);
    const std::int64_t end =
        fromFar ? std::min<std::int64_t>(static_cast<std::int64_t>(origin) + extent - s, destExtent) : destExtent;
    if (begin >= end) return 0;
    const int at = static_cast<int>(begin), length = static_cast<int>(end - begin);
    if (rows)
        draw.Stretched(x, at, Size{w, length}, piece(edge, edge + 1));
    else
        draw.Stretched(at, y, Size{length, h}, piece(edge, edge + 1));
    return 0;
}

}  // namespace

const std::vector<TransEffectEntry>& SweepEffects() {
    static const std::vector<TransEffectEntry> effects = {
        {71, StepSweepEffect<false, true, 16>}, {72, StepSweepEffect<false, false, 16>},
        {73, StepSweepEffect<false, true, 8>},  {74, StepSweepEffect<false, false, 8>},
        {75, StepSweepEffect<true, true, 16>},  {76, StepSweepEffect<true, false, 16>},
        {77, StepSweepEffect<true, true, 8>},   {78, StepSweepEffect<true, false, 8>},
        {79, SmearSweep<false, true>},          {80, SmearSweep<false, false>},
        {81, SmearSweep<true, true>},           {82, SmearSweep<true, false>},
    };
    return effects;
}
