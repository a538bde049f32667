// Random dissolves: the picture is drawn in small pieces picked anew on every
// call with the game's random generator (never reseeded here), so each frame
// shows a fresh selection whose share grows with the phase. The generator is
// called in a fixed order, once per block in raster order (the settling blocks
// up to three times), so a seeded run is reproducible.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#include "frame/crt_random.h"
#include "game/transitions/partial_effect.h"
#include "game/transitions/piece_drawer.h"
#include "game/transitions/trans_blt.h"
#include "graphics/surface.h"

namespace {

// Partial drawing starts as every effect's does; a mode outside 0..3 draws
// nothing and spends no random numbers.
using trans::Block;
using trans::Finished;

int Rand8(crt::Run& rand) { return rand() & 255; }

// Walks the picture in rows of kBlockW x kBlockH blocks, rows from the top,
// each from the left, and draws in place the blocks for which
// chosen(bx, by) is true (called for every block in that order, as the
// choice spends random numbers; it may draw the others elsewhere itself,
// with AtDisjoint). A row's chosen blocks are handed over as one set of
// columns: in place, they never share a pixel, so the drawing is the same
// as block by block at a fraction of the queueing.
template <int kBlockW, int kBlockH, typename Chosen>
requires(std::has_single_bit(unsigned{kBlockW}) && kBlockW <= 64) void DrawChosenBlocks(trans::PieceDrawer& draw,
                                                                                        Chosen chosen) {
    const int w = draw.Width(), h = draw.Height();
    if (w <= 0 || h <= 0) return;
    std::vector<std::uint64_t> columns(static_cast<std::size_t>((w + 63) / 64));
    constexpr std::uint64_t kBlockBits = kBlockW == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << kBlockW) - 1;
    for (int by = 0; by < h; by += kBlockH) {
        std::fill(columns.begin(), columns.end(), 0);
        std::uint64_t any = 0;
        for (int bx = 0; bx < w; bx += kBlockW) {
            // Blocks start on multiples of their width: one word holds each.
            const std::uint64_t bits =
                std::uint64_t{chosen(bx, by)} * (w - bx >= kBlockW ? kBlockBits : (std::uint64_t{1} << (w - bx)) - 1);
            columns[static_cast<std::size_t>(bx >> 6)] |= bits << (bx & 63);
            any |= bits;
        }
        if (any != 0) draw.InPlaceColumns(by, std::min(by + kBlockH, h), columns);
    }
}

// 4 x 2 blocks, each drawn in place when the threshold for its position
// admits a fresh random byte.
template <typename Threshold>
void DissolveBlocks(CSurface* dst, CSurface* src, int x, int y, int mode, int alpha, const Rect* clip,
                    Threshold threshold) {
    trans::PieceDrawer draw(dst, src, x, y, mode, alpha, clip);
    const int w = draw.Width(), h = draw.Height();
    crt::Run rand;
    DrawChosenBlocks<4, 2>(draw, [&](int bx, int by) { return Rand8(rand) <= threshold(bx, by, w, h); });
}

// Effect 5: every row drawn with a random sideways offset whose span m
// shrinks to nothing as the phase rises.
int RowJitter(CSurface* dst, CSurface* src, int x, int y, int phase, int mode, int alpha, const Rect* clip) {
    int result = 0;
    if (Finished(dst, src, x, y, phase, mode, alpha, clip, &result)) return result;
    int w = 0, h = 0;
    src->GetSize(&w, &h);
    trans::PieceDrawer draw(dst, src, x, y, mode, alpha, clip);
    const int m = 256 - phase;
    crt::Run rand;
    for (int r = 0; r < h; ++r) {
        const int offset = rand() % m - (m >> 1);
        draw.At(x + offset, y + r, Rect{0, r, w, r + 1});
    }
    return 0;
}

// Effect 6: every 4 x 2 block is drawn at its own place; a block that loses
// the draw against the phase shows the picture from a little off its place,
// the spread narrowing in steps as the phase rises. The spread is one of
// four constants, so that its remainders, two for nearly every block early
// on, are multiplications rather than divisions.
template <int kSpread>
void SettleBlocks(trans::PieceDrawer& draw, int x, int y, int phase) {
    const int w = draw.Width(), h = draw.Height();
    // Every block lands on its own place, so no two share a pixel: the
    // blocks in place are gathered, the others drawn as they come.
    crt::Run rand;
    DrawChosenBlocks<4, 2>(draw, [&](int bx, int by) {
        const Rect block = Block(bx, by, 4, 2, w, h);
        int dx = 0, dy = 0;
        if (Rand8(rand) > phase) {
            dx = rand() % kSpread;
            dy = rand() % kSpread;
            if (bx + dx + block.Width() > w) dx = 0;
            if (by + dy + block.Height() > h) dy = 0;
        }
        if (dx == 0 && dy == 0) return true;
        draw.AtDisjoint(x + bx, y + by, Rect{block.left + dx, block.top + dy, block.right + dx, block.bottom + dy});
        return false;
    });
}

int SettlingBlocks(CSurface* dst, CSurface* src, int x, int y, int phase, int mode, int alpha, const Rect* clip) {
    int result = 0;
    if (Finished(dst, src, x, y, phase, mode, alpha, clip, &result)) return result;
    trans::PieceDrawer draw(dst, src, x, y, mode, alpha, clip);
    if (phase < 128) {
        SettleBlocks<10>(draw, x, y, phase);
    } else if (phase < 200) {
        SettleBlocks<6>(draw, x, y, phase);
    } else if (phase < 230) {
        SettleBlocks<4>(draw, x, y, phase);
    } else {
        SettleBlocks<2>(draw, x, y, phase);
    }
    return 0;
}

// Effect 7: plain random dissolve.
int RandomBlocks(CSurface* dst, CSurface* src, int x, int y, int phase, int mode, int alpha, const Rect* clip) {
    int result = 0;
    if (Finished(dst, src, x, y, phase, mode, alpha, clip, &result)) return result;
    DissolveBlocks(dst, src, x, y, mode, alpha, clip, [phase](int, int, int, int) { return phase; });
    return 0;
}

// Effects 8 to 11: the threshold adds a gradient of 0..255 across the picture
// to 2p - 256, so a band of partly drawn blocks sweeps over it.
int DownBlocks(CSurface* dst, CSurface* src, int x, int y, int phase, int mode, int alpha, const Rect* clip) {
    int result = 0;
    if (Finished(dst, src, x, y, phase, mode, alpha, clip, &result)) return result;
    DissolveBlocks(dst, src, x, y, mode, alpha, clip,
                   [phase](int, int by, int, int h) { return ((h - by - 1) << 8) / h + 2 * phase - 256; });
    return 0;
}

int UpBlocks(CSurface* dst, CSurface* src, int x, int y, int phase, int mode, int alpha, const Rect* clip) {
    int result = 0;
    if (Finished(dst, src, x, y, phase, mode, alpha, clip, &result)) return result;
    DissolveBlocks(dst, src, x, y, mode, alpha, clip,
                   [phase](int, int by, int, int h) { return (by << 8) / h + 2 * phase - 256; });
    return 0;
}

int RightwardBlocks(CSurface* dst, CSurface* src, int x, int y, int phase, int mode, int alpha, const Rect* clip) {
    int result = 0;
    if (Finished(dst, src, x, y, phase, mode, alpha, clip, &result)) return result;
    DissolveBlocks(dst, src, x, y, mode, alpha, clip,
                   [phase](int bx, int, int w, int) { return ((w - bx - 1) << 8) / w + 2 * phase - 256; });
    return 0;
}

int LeftwardBlocks(CSurface* dst, CSurface* src, int x, int y, int phase, int mode, int alpha, const Rect* clip) {
    int result = 0;
    if (Finished(dst, src, x, y, phase, mode, alpha, clip, &result)) return result;
    DissolveBlocks(dst, src, x, y, mode, alpha, clip,
                   [phase](int bx, int, int w, int) { return (bx << 8) / w + 2 * phase - 256; });
    return 0;
}

// Effect 21: 2 x 2 blocks inside a disc of radius R about the centre, with
// a noisy edge up to 256 units wide (units of half a pixel).
int RadialBlocks(CSurface* dst, CSurface* src, int x, int y, int phase, int mode, int alpha, const Rect* clip) {
    int result = 0;
    if (Finished(dst, src, x, y, phase, mode, alpha, clip, &result)) return result;
    trans::PieceDrawer draw(dst, src, x, y, mode, alpha, clip);
    const int w = draw.Width(), h = draw.Height();
    const long long reach = (static_cast<long long>(w + h) * phase) >> 8;
    // A random byte r admits a block at distance d when r <= reach - d,
    // that is d <= reach - r: compared in squares, exactly, without a root.
    crt::Run rand;
    DrawChosenBlocks<2, 2>(draw, [&](int bx, int by) {
        const long long dx = 2LL * bx - w, dy = 2LL * by - h, room = reach - Rand8(rand);
        return room >= 0 && dx * dx + dy * dy <= room * room;
    });
    return 0;
}

}  // namespace

const std::vector<TransEffectEntry>& DissolveEffects() {
    static const std::vector<TransEffectEntry> effects{
        {5, RowJitter}, {6, SettlingBlocks},   {7, RandomBlocks},    {8, DownBlocks},
        {9, UpBlocks},  {10, RightwardBlocks}, {11, LeftwardBlocks}, {21, RadialBlocks},
    };
    return effects;
}
