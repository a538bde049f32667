// The level fade and the block-pattern effects: pieces of the picture moved
// or selected by fixed geometry, by the shared random table (the same 256
// bytes on every run, so every run shows the same pattern) and by the shared
// cosine table (512 steps per turn, 16.16 fixed point).
//
// Products that the tables scale are taken in 64 bits and shifted
// arithmetically, so displacements keep their sign.

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "frame/sin_table.h"
#include "game/transitions/mul_div.h"
#include "game/transitions/partial_effect.h"
#include "game/transitions/piece_drawer.h"
#include "game/transitions/trans_blt.h"
#include "graphics/general_blt.h"
#include "graphics/surface.h"
#include "graphics/surface_info.h"

namespace {

using std::int64_t;

// Partial drawing starts as every effect's does; a mode outside 0..3 draws
// nothing and spends no random numbers.
using trans::Block;
using trans::Finished;

struct Picture {
    int w = 0;
    int h = 0;
};

Picture SizeOf(CSurface* src) {
    Picture p;
    src->GetSize(&p.w, &p.h);
    return p;
}

const std::int32_t* Rand() {
    CTransBlt::InitTables();
    return CTransBlt::RandTable();
}

const CSinTable& Cos() {
    CTransBlt::InitTables();
    return CTransBlt::SinTable();
}

// The scatter reach of the converging effects: nearly w + h at phase 1,
// (w + h) >> 8 or less at phase 255.
int64_t Reach(const Picture& pic, int phase) {
    const int64_t sum = static_cast<int64_t>(pic.w) + pic.h;
    return sum - ((sum * phase) >> 8);
}

// Walks the picture in bw x bh blocks, rows from the top, each row from the
// left, and draws each block at the offset that place(bx, by, &dx, &dy)
// gives (relative to its own place).
template <typename Place>
void MoveBlocks(CSurface* dst, CSurface* src, int x, int y, int mode, int alpha, const Rect* clip, int bw, int bh,
                Place place) {
    trans::PieceDrawer draw(dst, src, x, y, mode, alpha, clip);
    const Picture pic = SizeOf(src);
    if (pic.w <= 0 || pic.h <= 0) return;
    // A row's places are worked out first, then drawn together (neighbours
    // moved alike as one strip of the picture: the same pixels in the same
    // order, at a fraction of the cost once the blocks settle into place).
    const int columns = (pic.w + bw - 1) / bw;
    std::vector<int> xs(static_cast<std::size_t>(columns)), ys(static_cast<std::size_t>(columns));
    for (int by = 0; by < pic.h; by += bh) {
        for (int i = 0, bx = 0; i < columns; ++i, bx += bw) {
            int64_t dx = 0, dy = 0;
            place(bx, by, &dx, &dy);
            xs[static_cast<std::size_t>(i)] = static_cast<int>(x + bx + dx);
            ys[static_cast<std::size_t>(i)] = static_cast<int>(y + by + dy);
        }
        draw.BlockRow(by, std::min(by + bh, pic.h), bw, xs.data(), ys.data(), columns);
    }
}

// Effect 54: the whole picture at level p, whatever the alpha argument.
int LevelFade(CSurface* dst, CSurface* src, int x, int y, int phase, int mode, int alpha, const Rect* clip) {
    int result = 0;
    if (trans::WholeOrNothing(dst, src, x, y, phase, mode, alpha, clip, &result)) return result;
    const std::uint32_t level = static_cast<std::uint32_t>(std::clamp(phase, 0, 255));
    switch (mode) {
        case 0:
        case 2:
        case 3: dst->BltMode13(src, x, y, level, nullptr, nullptr, clip); return 0;
        case 1: {
            const Point at{x, y};
            BltParam param;
            param.dstPoint = &at;
            param.dstClip = clip;
            dst->Blt(BltOp_KeyLevelBlend, src->GetSurfaceInfo(), &param, &level);
            return 0;
        }
        default: return -1;
    }
}

// Effects 22 and 23: a wipe whose front line is torn by six single rows just
// beyond it, shifted sideways to alternating sides: the first, third and
// fifth to the right by h / 9, the second, fourth and sixth to the left by
// h / 3.
constexpr int kTornRows = 6;

int TornOffset(int i, int h) { return (i & 1) ? -(h / 3) : h / 9; }

int TornWipeDown(CSurface* dst, CSurface* src, int x, int y, int phase, int mode, int alpha, const Rect* clip) {
    int result = 0;
    if (Finished(dst, src, x, y, phase, mode, alpha, clip, &result)) return result;
    trans::PieceDrawer draw(dst, src, x, y, mode, alpha, clip);
    const Picture pic = SizeOf(src);
    const int s = static_cast<int>(std::min<int64_t>((static_cast<int64_t>(pic.h) * phase) >> 8, pic.h));
    draw.InPlace(Rect{0, 0, pic.w, s});
    for (int i = 0; i < kTornRows && s + i < pic.h; ++i) {
        const int row = s + i;
        draw.At(x + TornOffset(i, pic.h), y + row, Rect{0, row, pic.w, row + 1});
    }
    return 0;
}

int TornWipeUp(CSurface* dst, CSurface* src, int x, int y, int phase, int mode, int alpha, const Rect* clip) {
    int result = 0;
    if (Finished(dst, src, x, y, phase, mode, alpha, clip, &result)) return result;
    trans::PieceDrawer draw(dst, src, x, y, mode, alpha, clip);
    const Picture pic = SizeOf(src);
    const int s = static_cast<int>(std::min<int64_t>((static_cast<int64_t>(pic.h) * phase) >> 8, pic.h));
    draw.InPlace(Rect{0, pic.h - s, pic.w, pic.h});
    for (int i = 0; i < kTornRows && pic.h - s - 1 - i >= 0; ++i) {
        const int row = pic.h - s - 1 - i;
        draw.At(x + TornOffset(i, pic.h), y + row, Rect{0, row, pic.w, row + 1});
    }
    return 0;
}

// Effects 33 to 35: a q x q square in the top-left corner of every G x G cell.
template <int kCell, int kShift>
int CellSquares(CSurface* dst, CSurface* src, int x, int y, int phase, int mode, int alpha, const Rect* clip) {
    int result = 0;
    if (Finished(dst, src, x, y, phase, mode, alpha, clip, &result)) return result;
    trans::PieceDrawer draw(dst, src, x, y, mode, alpha, clip);
    const int q = phase >> kShift;
    if (q <= 0) return 0;
    const Picture pic = SizeOf(src);
    for (int cy = 0; cy < pic.h; cy += kCell)
        for (int cx = 0; cx < pic.w; cx += kCell) draw.InPlace(Block(cx, cy, q, q, pic.w, pic.h));
    return 0;
}

// Effects 44 and 45: runs of q pixels every P pixels, the runs of row r
// starting at column -(r % (P - 1)), so they slant and thicken.
template <int kPeriod, int kShift>
int SlantStripes(CSurface* dst, CSurface* src, int x, int y, int phase, int mode, int alpha, const Rect* clip) {
    int result = 0;
    if (Finished(dst, src, x, y, phase, mode, alpha, clip, &result)) return result;
    trans::PieceDrawer draw(dst, src, x, y, mode, alpha, clip);
    const int q = phase >> kShift;
    if (q <= 0) return 0;
    const Picture pic = SizeOf(src);
    for (int r = 0; r < pic.h; ++r) {
        for (int c = -(r % (kPeriod - 1)); c < pic.w; c += kPeriod) {
            const Rect run{std::max(c, 0), r, std::min(c + q, pic.w), r + 1};
            if (!run.IsEmpty()) draw.InPlace(run);
        }
    }
    return 0;
}

// Effect 55: 4 x 2 blocks pushed down and right by table amounts times the
// shrinking reach; each block moves in a straight line to its place.
int TableScatter(CSurface* dst, CSurface* src, int x, int y, int phase, int mode, int alpha, const Rect* clip) {
    int result = 0;
    if (Finished(dst, src, x, y, phase, mode, alpha, clip, &result)) return result;
    const std::int32_t* R = Rand();
    const int64_t k = Reach(SizeOf(src), phase);
    MoveBlocks(dst, src, x, y, mode, alpha, clip, 4, 2, [&](int bx, int by, int64_t* dx, int64_t* dy) {
        *dx = (R[(bx + by) & 255] * k) >> 8;
        *dy = (R[(bx + by + 1) & 255] * k) >> 8;
    });
    return 0;
}

// The direction of a block from the picture's centre, 256 units long (the
// offset itself at the centre).
void Direction(int bx, int by, const Picture& pic, int64_t* ux, int64_t* uy) {
    const int64_t ox = bx - pic.w / 2;
    const int64_t oy = by - pic.h / 2;
    const int64_t d = static_cast<int64_t>(std::sqrt(static_cast<double>(ox * ox + oy * oy)));
    *ux = d != 0 ? ox * 256 / d : ox;
    *uy = d != 0 ? oy * 256 / d : oy;
}

// The directions of every bw x bh block of a picture. They depend on the
// picture's size alone, so they are worked out once for a size and read on
// every later frame (a root and two divisions per block were most of these
// effects' time); the last few sizes asked for are kept (the screen's, a
// character picture's), and trans::Prepare works them out for the screen
// before any frame. Where the blocks lie alike on both sides of the centre
// (the centre on a block corner), a block's direction is its mirror
// image's with the signs of its offset, and only one quarter is kept: a
// quarter of the work and of the memory touched.
class Directions {
public:
    static const Directions& Of(const Picture& pic, int bw, int bh) {
        static thread_local std::array<Directions, 4> kept;
        static thread_local unsigned clock = 0;
        Directions* oldest = &kept[0];
        for (Directions& d : kept) {
            if (d.w_ == pic.w && d.h_ == pic.h && d.bw_ == bw && d.bh_ == bh) {
                d.used_ = ++clock;
                return d;
            }
            if (d.used_ < oldest->used_) oldest = &d;
        }
        *oldest = Directions(pic, bw, bh);
        oldest->used_ = ++clock;
        return *oldest;
    }
    // Block (bx, by), both multiples of the block size.
    void At(int bx, int by, int64_t* ux, int64_t* uy) const {
        int ox = bx - cx_, oy = by - cy_;
        if (!mirrored_) ox = bx, oy = by;
        const auto& v = units_[static_cast<std::size_t>((oy < 0 ? -oy : oy) >> rowShift_) * columns_ +
                               static_cast<std::size_t>((ox < 0 ? -ox : ox) >> columnShift_)];
        *ux = mirrored_ && ox < 0 ? -v[0] : v[0];
        *uy = mirrored_ && oy < 0 ? -v[1] : v[1];
    }

    Directions() = default;

private:
    // Block sizes are powers of two.
    Directions(const Picture& pic, int bw, int bh)
        : w_(pic.w),
          h_(pic.h),
          bw_(bw),
          bh_(bh),
          cx_(pic.w / 2),
          cy_(pic.h / 2),
          columnShift_(std::countr_zero(static_cast<unsigned>(bw))),
          rowShift_(std::countr_zero(static_cast<unsigned>(bh))),
          mirrored_(cx_ % bw == 0 && cy_ % bh == 0) {
        // Mirrored: offsets 0 to the centre's, one block apart, on each axis;
        // else every block.
        const int right = mirrored_ ? 2 * cx_ + bw : pic.w, bottom = mirrored_ ? 2 * cy_ + bh : pic.h;
        const int left = mirrored_ ? cx_ : 0, top = mirrored_ ? cy_ : 0;
        columns_ = static_cast<std::size_t>((right - left + bw - 1) / bw);
        units_.reserve(columns_ * static_cast<std::size_t>((bottom - top + bh - 1) / bh));
        for (int by = top; by < bottom; by += bh) {
            for (int bx = left; bx < right; bx += bw) {
                int64_t ux = 0, uy = 0;
                Direction(bx, by, pic, &ux, &uy);
                // At most 256 long, or the offset at the centre itself (0).
                units_.push_back({static_cast<std::int16_t>(ux), static_cast<std::int16_t>(uy)});
            }
        }
    }
    int w_ = -1, h_ = -1, bw_ = 0, bh_ = 0;
    int cx_ = 0, cy_ = 0;
    int columnShift_ = 0, rowShift_ = 0;
    bool mirrored_ = false;
    std::size_t columns_ = 0;
    std::vector<std::array<std::int16_t, 2>> units_;
    unsigned used_ = 0;  // when last asked for
};

// Blocks thrown outward along their directions from the centre by table
// amounts times the reach, the throw scaled by scale / 65536. The table is
// read at (bx + by) for the sideways and (bx + by + 1) for the vertical
// amount, as for effect 55.
template <int kBlockW, int kBlockH>
requires(std::has_single_bit(unsigned{kBlockW}) && std::has_single_bit(unsigned{kBlockH})) void ThrowBlocks(
    CSurface* dst, CSurface* src, int x, int y, int phase, int mode, int alpha, const Rect* clip, int64_t scale) {
    const std::int32_t* R = Rand();
    const Picture pic = SizeOf(src);
    const int64_t k = Reach(pic, phase);
    const Directions& directions = Directions::Of(pic, kBlockW, kBlockH);
    MoveBlocks(dst, src, x, y, mode, alpha, clip, kBlockW, kBlockH, [&](int bx, int by, int64_t* dx, int64_t* dy) {
        int64_t ux = 0, uy = 0;
        directions.At(bx, by, &ux, &uy);
        *dx = (((R[(bx + by) & 255] * ux * k) >> 16) * scale) >> 16;
        *dy = (((R[(bx + by + 1) & 255] * uy * k) >> 16) * scale) >> 16;
    });
}

// Effects 56 and 57: the blocks fly in as the reach shrinks.
template <int kBlockW, int kBlockH>
int RadialScatter(CSurface* dst, CSurface* src, int x, int y, int phase, int mode, int alpha, const Rect* clip) {
    int result = 0;
    if (Finished(dst, src, x, y, phase, mode, alpha, clip, &result)) return result;
    ThrowBlocks<kBlockW, kBlockH>(dst, src, x, y, phase, mode, alpha, clip, 65536);
    return 0;
}

// Effect 58: the radial scatter of effect 56 (4 x 2 blocks, same table
// reads) with its reach scaled once more by the cosine of the angle
// a = (256 - p) * 2 (table units, 512 a turn): the blocks start almost at the
// full reach outward (a near a full turn), swing through their places to the
// opposite side at p = 128 (a = half a turn) and come back as the cosine
// returns to 1, all within a reach that shrinks to nothing.
int SwingingScatter(CSurface* dst, CSurface* src, int x, int y, int phase, int mode, int alpha, const Rect* clip) {
    int result = 0;
    if (Finished(dst, src, x, y, phase, mode, alpha, clip, &result)) return result;
    ThrowBlocks<4, 2>(dst, src, x, y, phase, mode, alpha, clip, Cos()[(256 - phase) * 2]);
    return 0;
}

// Effect 59: 4 x 2 blocks pushed from the centre along their directions by
// the reach k, the sideways part scaled by the cosine and the vertical part
// by the sine of the angle a = (256 - p) * 2: dx = ux * k * cos(a) / 2^24,
// dy = uy * k * sin(a) / 2^24 (ux, uy 256 units long). The picture is spread
// sideways at first, fans out vertically around p = 64 and p = 192, and
// closes as the reach shrinks.
int FanScatter(CSurface* dst, CSurface* src, int x, int y, int phase, int mode, int alpha, const Rect* clip) {
    int result = 0;
    if (Finished(dst, src, x, y, phase, mode, alpha, clip, &result)) return result;
    const CSinTable& C = Cos();
    const int a = (256 - phase) * 2;
    const int64_t cosine = C[a];
    const int64_t sine = C[a - 128];
    const Picture pic = SizeOf(src);
    const int64_t k = Reach(pic, phase);
    const Directions& directions = Directions::Of(pic, 4, 2);
    MoveBlocks(dst, src, x, y, mode, alpha, clip, 4, 2, [&](int bx, int by, int64_t* dx, int64_t* dy) {
        int64_t ux = 0, uy = 0;
        directions.At(bx, by, &ux, &uy);
        *dx = (ux * k * cosine) >> 24;
        *dy = (uy * k * sine) >> 24;
    });
    return 0;
}

// Effect 60: blocks moved out from and back toward the centre, in proportion
// to their offset from it, by cosine-varying reaches.
int PulsingScatter(CSurface* dst, CSurface* src, int x, int y, int phase, int mode, int alpha, const Rect* clip) {
    int result = 0;
    if (Finished(dst, src, x, y, phase, mode, alpha, clip, &result)) return result;
    const CSinTable& C = Cos();
    const int a = (256 - phase) * 2;
    const Picture pic = SizeOf(src);
    const auto k = static_cast<std::int32_t>(Reach(pic, phase));
    const int64_t cx = C[a >> 2];
    const int64_t cy = C[a - 128];
    MoveBlocks(dst, src, x, y, mode, alpha, clip, 4, 2, [&](int bx, int by, int64_t* dx, int64_t* dy) {
        const int64_t ox = bx - pic.w / 2;
        const int64_t oy = by - pic.h / 2;
        *dx = MulDiv(k, static_cast<std::int32_t>(cx * ox), 16777216);
        *dy = MulDiv(k, static_cast<std::int32_t>(cy * oy), 16777216);
    });
    return 0;
}

// Effects 61 to 63: the block grid turned about the picture's centre by
// a = (256 - p) * 2 table units (almost a full turn at p = 1, none at 256);
// each block keeps its own orientation.
template <int kBlock>
int SpinIn(CSurface* dst, CSurface* src, int x, int y, int phase, int mode, int alpha, const Rect* clip) {
    int result = 0;
    if (Finished(dst, src, x, y, phase, mode, alpha, clip, &result)) return result;
    const CSinTable& C = Cos();
    const int a = (256 - phase) * 2;
    const int64_t cosine = C[a];
    const int64_t sine = C[a - 128];
    const Picture pic = SizeOf(src);
    const int cx = pic.w / 2, cy = pic.h / 2;
    MoveBlocks(dst, src, x, y, mode, alpha, clip, kBlock, kBlock, [&](int bx, int by, int64_t* dx, int64_t* dy) {
        const int64_t ox = bx - cx;
        const int64_t oy = by - cy;
        const int64_t rx = ((cosine * ox) >> 16) - ((sine * oy) >> 16);
        const int64_t ry = ((sine * ox) >> 16) + ((cosine * oy) >> 16);
        *dx = cx + rx - bx;
        *dy = cy + ry - by;
    });
    return 0;
}

// Effect 64: 4 x 2 blocks rising into place along cosine curves. The
// remaining way t = 256 - p and a table byte r per block give the block's
// distance below its place, s = (t * (128 + r)) >> 8 (at most 382 pixels at
// p = 1, at most 1 at p = 255); on the way it sways sideways by a quarter of
// that distance times the cosine at 4s + 2r table units, so each block
// follows its own curve (the table byte offsets it) and lands straight.
// The table is read at ((by >> 1) * 29 + (bx >> 2)) & 255.
int CosineRise(CSurface* dst, CSurface* src, int x, int y, int phase, int mode, int alpha, const Rect* clip) {
    int result = 0;
    if (Finished(dst, src, x, y, phase, mode, alpha, clip, &result)) return result;
    const std::int32_t* R = Rand();
    const CSinTable& C = Cos();
    const int t = 256 - phase;
    MoveBlocks(dst, src, x, y, mode, alpha, clip, 4, 2, [&](int bx, int by, int64_t* dx, int64_t* dy) {
        const int r = R[((by >> 1) * 29 + (bx >> 2)) & 255];
        const int s = (t * (128 + r)) >> 8;
        *dx = (static_cast<int64_t>(C[4 * s + 2 * r]) * (s >> 2)) >> 16;
        *dy = s;
    });
    return 0;
}

// Effects 65 and 66: T x T tiles filling from their top edges, each after
// its own delay taken from the table (a row counter moves the reads along
// from one row of tiles to the next).
template <int kTile, int kStep, int kShift>
int DelayedTiles(CSurface* dst, CSurface* src, int x, int y, int phase, int mode, int alpha, const Rect* clip) {
    int result = 0;
    if (Finished(dst, src, x, y, phase, mode, alpha, clip, &result)) return result;
    trans::PieceDrawer draw(dst, src, x, y, mode, alpha, clip);
    const std::int32_t* R = Rand();
    const Picture pic = SizeOf(src);
    int counter = 0;
    for (int ty = 0; ty < pic.h; ty += kTile, counter += kStep) {
        for (int tx = 0; tx < pic.w; tx += kTile) {
            const auto delay = static_cast<unsigned>(R[((tx >> 3) + counter) & 255]);
            const int q =
                std::min(static_cast<int>(((delay >> 1) + static_cast<unsigned>(phase)) >> kShift) - kTile, kTile);
            if (q <= 0) continue;
            draw.InPlace(Block(tx, ty, kTile, q, pic.w, pic.h));
        }
    }
    return 0;
}

// Effects 67 and 68: 4 x 4 blocks jittered by fixed table amounts that
// shrink as the phase rises (67 by division, 68 linearly).
int JitterDivided(CSurface* dst, CSurface* src, int x, int y, int phase, int mode, int alpha, const Rect* clip) {
    int result = 0;
    if (Finished(dst, src, x, y, phase, mode, alpha, clip, &result)) return result;
    const std::int32_t* R = Rand();
    const int d = (phase >> 1) + 1;
    // One division per table byte rather than two per block.
    std::array<int, 256> jitter;
    for (int r = 0; r < 256; ++r) jitter[static_cast<std::size_t>(r)] = (r - 128) / d;
    const auto at = [&](int i) { return jitter[static_cast<std::size_t>(R[i & 255] & 255)]; };
    MoveBlocks(dst, src, x, y, mode, alpha, clip, 4, 4, [&](int bx, int by, int64_t* dx, int64_t* dy) {
        *dx = at((by >> 2) * 13 + (bx >> 2));
        *dy = at((by >> 2) * 19 + (bx >> 2));
    });
    return 0;
}

int JitterLinear(CSurface* dst, CSurface* src, int x, int y, int phase, int mode, int alpha, const Rect* clip) {
    int result = 0;
    if (Finished(dst, src, x, y, phase, mode, alpha, clip, &result)) return result;
    const std::int32_t* R = Rand();
    const int t = 256 - phase;
    MoveBlocks(dst, src, x, y, mode, alpha, clip, 4, 4, [&](int bx, int by, int64_t* dx, int64_t* dy) {
        *dx = ((R[((by >> 2) * 13 + (bx >> 2)) & 255] - 128) * t) >> 11;
        *dy = ((R[((by >> 2) * 19 + (bx >> 2)) & 255] - 128) * t) >> 11;
    });
    return 0;
}

}  // namespace

const std::vector<TransEffectEntry>& PatternEffects() {
    static const std::vector<TransEffectEntry> effects{
        {22, TornWipeDown},
        {23, TornWipeUp},
        {33, CellSquares<4, 6>},
        {34, CellSquares<8, 5>},
        {35, CellSquares<16, 4>},
        {44, SlantStripes<8, 5>},
        {45, SlantStripes<16, 4>},
        {54, LevelFade},
        {55, TableScatter},
        {56, RadialScatter<4, 2>},
        {57, RadialScatter<2, 2>},
        {58, SwingingScatter},
        {59, FanScatter},
        {60, PulsingScatter},
        {61, SpinIn<2>},
        {62, SpinIn<4>},
        {63, SpinIn<8>},
        {64, CosineRise},
        {65, DelayedTiles<8, 104, 4>},
        {66, DelayedTiles<16, 208, 3>},
        {67, JitterDivided},
        {68, JitterLinear},
    };
    return effects;
}

void PrepareScatterTables(int w, int h) {
    const Picture pic{w, h};
    Directions::Of(pic, 4, 2);
    Directions::Of(pic, 2, 2);
}
