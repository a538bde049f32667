#pragma once
// The one frame every general-blit kernel runs in: clip, then walk the
// destination rectangle unstretched (row by row) or stretched (nearest source
// pixel chosen by error terms), handing each (destination, source) pixel pair
// to a per-pixel operation.
//
// A pixel operation is a small class:
//   static constexpr SurfaceType kDst, kSrc;       the pair it serves
//   explicit Op(const BltOpParam&);                 takes key / level / weights
//   void operator()(uint8_t* d, const uint8_t* s) const;   one pixel, in place
//   optional: void Row(uint8_t* d, const uint8_t* s, int n) const;
//             a whole unstretched row at once (used instead of the pixel loop)
//   optional: static constexpr bool kOverwrites = true;
//             the pixel written depends on the source pixel alone and every
//             byte of it is written (repeated rows are then copied)
//   optional: static constexpr bool kVerbatim = true;
//             it also moves the source bytes unchanged into the same format
//             (stretched rows then go by shuffles, StretchShuffles)
//   optional: static constexpr bool kComputes = true;
//             with a Row: the pixel is worked out from the destination's
//             (a blend, an add), so narrow stretched blits gather pixels
//             for the Row (NarrowRuns)
//   optional: void Block2x2(uint8_t* d, ptrdiff_t dPitch, const uint8_t* s,
//                           ptrdiff_t sPitch) const;
//             a block of two rows of two pixels at once (the scattered
//             blocks of transitions are mostly such)
//   optional: void Row4(uint8_t* d, const uint8_t* s) const;
//             a row of four pixels at once (the rows of the other blocks
//             they scatter)
// AddBltKernel<Op>(registry, op) instantiates the frame and the block drawer
// for it and registers them. The optional forms run only where the vector
// rows are on (VectorForms): without them every pixel goes through the
// operation's own operator().

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

#include "graphics/general_blt.h"
#include "graphics/kernels/cpu_features.h"
#include "graphics/kernels/kernel_registry.h"
#include "graphics/kernels/pixel_format.h"
#include "graphics/kernels/stretch_columns.h"
#include "graphics/kernels/stretch_rows.h"

namespace blit {

// One unstretched row pixel by pixel. Source and destination never overlap
// (a blit onto its own surface is refused by the lock), which lets the
// compiler vectorise the conversions.
template <class Op, std::ptrdiff_t kD, std::ptrdiff_t kS>
inline void PixelRow(std::uint8_t* __restrict d, const std::uint8_t* __restrict s, std::int32_t n, const Op& op) {
    for (std::int32_t c = 0; c < n; ++c) op(d + c * kD, s + c * kS);
}

// Whether an operation's pixel comes from the source alone, every byte of
// it written: then a destination row may be copied from another made from
// the same source row.
template <class Op>
constexpr bool kOverwrites = requires {
    requires Op::kOverwrites;
};
// Whether it moves each source pixel's bytes unchanged into its own format.
template <class Op>
constexpr bool kVerbatim = requires {
    requires Op::kVerbatim;
};

// Whether stretched rows gather their source pixels for the operation's
// whole-row form, and from what width that pays.
template <class Op>
constexpr bool kGather = requires(const Op& op, std::uint8_t* d, const std::uint8_t* s) {
    op.Row(d, s, 1);
};
constexpr std::int32_t kGatherWidth = 32;
// Whether narrower stretched blits (the one-pixel columns and short rows of
// transitions) gather the pixels of many rows, destination and source
// alike, for the whole-row form and put the results back: for operations
// that compute with the destination (Op::kComputes), where one pixel alone
// costs several times moving it twice.
template <class Op>
constexpr bool kGatherNarrow = kGather<Op>&& requires {
    requires Op::kComputes;
};
// Unstretched rows narrower than this go through the gathered runs too (a
// row of a few pixels alone is all the whole-row form's end).
constexpr std::int32_t kNarrowRow = 4;

// Whether an operation works its pixel out from the destination's (a blend,
// an add): its blocks read the destination before writing it.
template <class Op>
constexpr bool kComputesWithDestination = requires {
    requires Op::kComputes;
};
// How many blocks ahead BlocksKernel asks for a computing operation's
// destination rows.
constexpr std::size_t kBlocksAhead = 16;

// Pixels gathered from several rows of a narrow stretched blit, run through
// the operation's whole-row form together.
template <class Op, std::ptrdiff_t kD, std::ptrdiff_t kS>
class NarrowRuns {
public:
    explicit NarrowRuns(const Op& op) : op_(op) {}
    ~NarrowRuns() { Flush(); }
    NarrowRuns(const NarrowRuns&) = delete;
    NarrowRuns& operator=(const NarrowRuns&) = delete;

    void Add(std::uint8_t* d, const std::uint8_t* s) {
        std::memcpy(dst_ + n_ * kD, d, kD);
        std::memcpy(src_ + n_ * kS, s, kS);
        at_[n_] = d;
        if (++n_ == kRun) Flush();
    }
    void Flush() {
        if (n_ == 0) return;
        op_.Row(dst_, src_, n_);
        for (std::int32_t i = 0; i < n_; ++i) std::memcpy(at_[i], dst_ + i * kD, kD);
        n_ = 0;
    }

private:
    static constexpr std::int32_t kRun = 256;
    const Op& op_;
    std::int32_t n_ = 0;
    alignas(32) std::uint8_t dst_[kRun * kD];
    alignas(32) std::uint8_t src_[kRun * kS];
    std::uint8_t* at_[kRun];
};

template <class Op>
std::uint32_t RunBlt(const CSurfaceInfo& src, CSurfaceInfo& dst, const BltParam& blt, const Op& op) {
    constexpr std::ptrdiff_t kD = pixel::Format<Op::kDst>::kBytes;
    constexpr std::ptrdiff_t kS = pixel::Format<Op::kSrc>::kBytes;
    BltClipResult clip;
    if (ClipBltRect(dst, src, &blt, &clip) != 0) return 1;
    const std::int32_t width = clip.dstRect.right - clip.dstRect.left;
    const std::int32_t height = clip.dstRect.bottom - clip.dstRect.top;
    const std::ptrdiff_t dstPitch = dst.pitch, srcPitch = src.pitch;
    std::uint8_t* dRow = dst.bits + clip.dstRect.top * dstPitch + clip.dstRect.left * kD;
    const bool vector = VectorForms();

    if (clip.sameSize) {
        const std::uint8_t* sRow = src.bits + clip.srcRect.top * srcPitch + clip.srcRect.left * kS;
        if constexpr (kGatherNarrow<Op>) {
            if (vector && width < kNarrowRow && height > 1) {
                NarrowRuns<Op, kD, kS> runs(op);
                for (std::int32_t r = 0; r < height; ++r, dRow += dstPitch, sRow += srcPitch)
                    for (std::int32_t c = 0; c < width; ++c) runs.Add(dRow + c * kD, sRow + c * kS);
                return 0;
            }
        }
        if constexpr (kVerbatim<Op>) {
            // Whole rows of two top-down surfaces without padding are one
            // block of bytes: one copy, not one per row.
            const std::ptrdiff_t rowBytes = static_cast<std::ptrdiff_t>(width) * kD;
            if (dstPitch == rowBytes && srcPitch == rowBytes) {
                std::memcpy(dRow, sRow, static_cast<std::size_t>(rowBytes) * static_cast<std::size_t>(height));
                return 0;
            }
        }
        if constexpr (requires { op.Row(dRow, sRow, width); }) {
            // Whole rows of both, without padding: one row of them all (the
            // row forms work pixel by pixel, so the rows' ends do not show).
            if (vector && dstPitch == width * kD && srcPitch == width * kS &&
                static_cast<std::int64_t>(width) * height <= INT32_MAX) {
                op.Row(dRow, sRow, width * height);
                return 0;
            }
        }
        for (std::int32_t r = 0; r < height; ++r, dRow += dstPitch, sRow += srcPitch) {
            if constexpr (requires { op.Row(dRow, sRow, width); }) {
                if (vector) {
                    op.Row(dRow, sRow, width);
                    continue;
                }
            }
            PixelRow<Op, kD, kS>(dRow, sRow, width, op);
        }
        return 0;
    }

    // Stretched: the extra step is tested before each read, so also for the
    // first pixel of a row and the first row. The columns are walked once
    // (StretchColumns); rows are turned into addresses only when read. An
    // operation whose result does not depend on the destination
    // (Op::kOverwrites) repeats its finished row for a repeated source row.
    const StretchColumns columns(clip, width);
    const std::int32_t* const cols = columns.data();
    std::optional<StretchShuffles> shuffles;
    if constexpr (kVerbatim<Op>) {
        shuffles.emplace(cols, width, src.width, static_cast<int>(kS));
        if (!shuffles->Usable()) shuffles.reset();
    }
    std::int32_t yErr = clip.yError;
    std::ptrdiff_t srcRow = clip.srcRect.top;
    if constexpr (kGatherNarrow<Op>) {
        if (vector && width < kGatherWidth) {
            NarrowRuns<Op, kD, kS> runs(op);
            for (std::int32_t r = 0; r < height; ++r, dRow += dstPitch) {
                yErr += clip.yRemainder;
                if (yErr >= 0) {
                    ++srcRow;
                    yErr -= clip.yDenominator;
                }
                const std::uint8_t* sRow = src.bits + srcRow * srcPitch;
                for (std::int32_t c = 0; c < width; ++c) runs.Add(dRow + c * kD, sRow + cols[c] * kS);
                srcRow += clip.yStep;
            }
            return 0;
        }
    }
    std::ptrdiff_t doneRow = -1;
    const std::uint8_t* doneDst = nullptr;
    for (std::int32_t r = 0; r < height; ++r, dRow += dstPitch) {
        yErr += clip.yRemainder;
        if (yErr >= 0) {
            ++srcRow;
            yErr -= clip.yDenominator;
        }
        if constexpr (kOverwrites<Op>) {
            if (srcRow == doneRow) {
                std::memcpy(dRow, doneDst, static_cast<std::size_t>(width) * kD);
                srcRow += clip.yStep;
                continue;
            }
            doneRow = srcRow;
            doneDst = dRow;
        }
        const std::uint8_t* sRow = src.bits + srcRow * srcPitch;
        if (shuffles) {
            shuffles->Row(dRow, sRow);
        } else {
            bool gathered = false;
            if constexpr (kGather<Op>) {
                if (vector && width >= kGatherWidth) {
                    // The chosen source pixels gathered into a run, then the
                    // operation's whole-row form over it (the same pixels as
                    // one at a time, in a fraction of the time for blends;
                    // narrow pieces stay pixel by pixel).
                    constexpr std::int32_t kRun = 256;
                    alignas(32) std::uint8_t run[kRun * kS];
                    for (std::int32_t c0 = 0; c0 < width; c0 += kRun) {
                        const std::int32_t n = width - c0 < kRun ? width - c0 : kRun;
                        for (std::int32_t c = 0; c < n; ++c) std::memcpy(run + c * kS, sRow + cols[c0 + c] * kS, kS);
                        op.Row(dRow + c0 * kD, run, n);
                    }
                    gathered = true;
                }
            }
            if (!gathered) {
                std::uint8_t* d = dRow;
                for (std::int32_t c = 0; c < width; ++c, d += kD) op(d, sRow + cols[c] * kS);
            }
        }
        srcRow += clip.yStep;
    }
    return 0;
}

// Whether a blit asks for the whole source (wherever the destination then
// cuts it), as the blits of a picture drawn again and again do.
inline bool WholeSource(const CSurfaceInfo& src, const BltParam& blt) {
    const Rect* r = blt.srcRect;
    return !r || (r->left <= 0 && r->top <= 0 && r->right >= src.width && r->bottom >= src.height);
}

template <class Op>
std::uint32_t FrameKernel(const CSurfaceInfo& src, CSurfaceInfo& dst, const BltParam& blt, const BltOpParam& arg) {
    return RunBlt(src, dst, blt, Op(arg));
}

// Blocks inside both surfaces, as RunBlt would draw each unstretched and
// unclipped. Rows shorter than a vector go pixel by pixel: a whole-row
// routine costs more to enter than such a row takes.
template <class Op>
void BlocksKernel(const BltBlock* blocks, std::size_t count, std::ptrdiff_t dstPitch, std::ptrdiff_t srcPitch,
                  const BltOpParam& arg) {
    constexpr std::ptrdiff_t kD = pixel::Format<Op::kDst>::kBytes;
    constexpr std::ptrdiff_t kS = pixel::Format<Op::kSrc>::kBytes;
    constexpr std::int32_t kShortRow = 4;
    constexpr std::int32_t kPairedStrip = 16;
    const Op op(arg);
    const bool vector = VectorForms();
    for (const BltBlock* b = blocks; b != blocks + count; ++b) {
        std::uint8_t* d = b->dst;
        const std::uint8_t* s = b->src;
        if constexpr (kComputesWithDestination<Op>) {
            // Scattered blocks land anywhere on the destination, and a blend
            // waits for each one's pixels: the first two rows of a block a
            // little ahead are asked for now, so that their misses overlap
            // (a destination out of the cache, as on a transition's first
            // frame, made a call of 4 x 2 blocks cost up to 1.8 times its
            // later ones). Not for 2 x 2 blocks, which cost little more
            // than the asking and mostly land beside the block before them.
            if (count - static_cast<std::size_t>(b - blocks) > kBlocksAhead && b[kBlocksAhead].width >= 4) {
                const BltBlock& ahead = b[kBlocksAhead];
                __builtin_prefetch(ahead.dst, 1);
                if (ahead.height > 1) __builtin_prefetch(ahead.dst + dstPitch, 1);
            }
        }
        if constexpr (requires { op.Block2x2(d, dstPitch, s, srcPitch); }) {
            // Neighbouring 2x2 blocks merged into a short strip (blocks
            // that kept their distance) go block by block too: rows of a
            // few pixels would each end in the row form's padded tail.
            if (vector && b->height == 2 && b->width == 2) {
                op.Block2x2(d, dstPitch, s, srcPitch);
                continue;
            }
            if (vector && b->height == 2 && (b->width & 1) == 0 && b->width < kPairedStrip) {
                for (std::int32_t c = 0; c < b->width; c += 2) op.Block2x2(d + c * kD, dstPitch, s + c * kS, srcPitch);
                continue;
            }
        }
        if constexpr (kGatherNarrow<Op>) {
            // A column of short rows as one run (blocks may overlap the ones
            // before them, so each is finished before the next).
            if (vector && b->width < kNarrowRow && b->width * b->height >= kNarrowRow) {
                NarrowRuns<Op, kD, kS> runs(op);
                for (std::int32_t r = 0; r < b->height; ++r, d += dstPitch, s += srcPitch)
                    for (std::int32_t c = 0; c < b->width; ++c) runs.Add(d + c * kD, s + c * kS);
                continue;
            }
        }
        if constexpr (requires { op.Row4(d, s); }) {
            if (vector && b->width == 4) {
                for (std::int32_t r = 0; r < b->height; ++r, d += dstPitch, s += srcPitch) op.Row4(d, s);
                continue;
            }
        }
        for (std::int32_t r = 0; r < b->height; ++r, d += dstPitch, s += srcPitch) {
            if constexpr (requires { op.Row(d, s, b->width); }) {
                if (vector && b->width >= kShortRow) {
                    op.Row(d, s, b->width);
                    continue;
                }
            }
            PixelRow<Op, kD, kS>(d, s, b->width, op);
        }
    }
}

template <class Op>
void AddBltKernel(BltKernelRegistry& registry, std::uint32_t op) {
    registry.Add(op, Op::kDst, Op::kSrc, &FrameKernel<Op>, &BlocksKernel<Op>);
}

}  // namespace blit
