// Op 1: copy every source pixel whose compared part differs from the key.

#include "graphics/kernels/blit_frame.h"
#include "graphics/kernels/byte_rows_sse2.h"
#include "graphics/kernels/copy_pixel.h"
#include "graphics/kernels/cpu_features.h"
#include "graphics/kernels/key_rows.h"
#include "graphics/kernels/key_runs.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace blit {
namespace {

// Pairs whose rows go 32 bytes at a time (key_rows.h): one 16-bit format
// into itself, or four-byte pixels of one channel order, where the copy is a
// mask and a fixed fourth byte.
constexpr bool SameOrder(SurfaceType a, SurfaceType b) {
    auto rgb = [](SurfaceType t) { return t == Xrgb8888 || t == Argb8888; };
    auto bgr = [](SurfaceType t) { return t == Xbgr8888 || t == Abgr8888; };
    return (rgb(a) && rgb(b)) || (bgr(a) && bgr(b));
}

template <SurfaceType D, SurfaceType S>
constexpr bool kWideRow16 = D == S && (D == Rgb565 || D == Rgb555);
template <SurfaceType D, SurfaceType S>
constexpr bool kWideRow32 = SameOrder(D, S);
// Whether the pair's unstretched rows run on the keyed vector rows: only
// where the build has them.
#if defined(MORVEL_SSE2_ROWS)
template <SurfaceType D, SurfaceType S>
constexpr bool kVectorRow = kWideRow16<D, S> || kWideRow32<D, S>;
#else
template <SurfaceType D, SurfaceType S>
constexpr bool kVectorRow = false;
#endif

template <SurfaceType D, SurfaceType S>
struct KeyCopyPixel {
    static constexpr SurfaceType kDst = D, kSrc = S;
    explicit KeyCopyPixel(const BltOpParam& p) : key(p.key & pixel::Format<S>::kKeyMask), avx2(cpu::Current().avx2) {}
    void operator()(std::uint8_t* d, const std::uint8_t* s) const {
        if (pixel::Format<S>::KeyPart(s) != key) copy(d, s);
    }
    void Row(std::uint8_t* __restrict d, const std::uint8_t* __restrict s, int n) const
        requires(kWideRow16<D, S>&& kVectorRow<D, S>) {
        const auto k = static_cast<std::uint16_t>(key);
        avx2 ? keyrows::Copy16Avx2(d, s, n, k) : keyrows::Copy16Sse2(d, s, n, k);
    }
    void Row(std::uint8_t* __restrict d, const std::uint8_t* __restrict s, int n) const
        requires(kWideRow32<D, S>&& kVectorRow<D, S>) {
        const keyrows::Word32 w = KeyWords();
        avx2 ? keyrows::Copy32Avx2(d, s, n, w) : keyrows::Copy32Sse2(d, s, n, w);
    }
#if defined(MORVEL_SSE2_ROWS)
    // Four pixels in one register: the converted ones, the destination's
    // where the source is a key pixel, chosen without a branch (a speckled
    // key makes every branch a guess).
    __m128i Four(__m128i old, __m128i v) const requires(kWideRow32<D, S>&& kVectorRow<D, S>) {
        const keyrows::Word32 w = KeyWords();
        const __m128i isKey = _mm_cmpeq_epi32(_mm_and_si128(v, _mm_set1_epi32(static_cast<int>(w.keyMask))),
                                              _mm_set1_epi32(static_cast<int>(w.key)));
        const __m128i converted = _mm_or_si128(_mm_and_si128(v, _mm_set1_epi32(static_cast<int>(w.keep))),
                                               _mm_set1_epi32(static_cast<int>(w.set)));
        return _mm_or_si128(_mm_and_si128(isKey, old), _mm_andnot_si128(isKey, converted));
    }
    // The rows of four and the blocks of two rows of two pixels that
    // transitions scatter: one vector each, without the call and the padded
    // tail of the row form.
    void Row4(std::uint8_t* __restrict d, const std::uint8_t* __restrict s) const requires requires(__m128i v) {
        Four(v, v);
    }
    { rows::Store(d, Four(rows::Load(d), rows::Load(s))); }
    void Block2x2(std::uint8_t* __restrict d, std::ptrdiff_t dPitch, const std::uint8_t* __restrict s,
                  std::ptrdiff_t sPitch) const requires requires(__m128i v) {
        Four(v, v);
    }
    { rows::PutPairs(d, dPitch, Four(rows::LoadPairs(d, dPitch), rows::LoadPairs(s, sPitch))); }
#endif
    // A run of the source's run form holds no key pixel: converted without
    // the compare.
    void RunRow(std::uint8_t* __restrict d, const std::uint8_t* __restrict s, int n) const
        requires(kWideRow32<D, S>&& kVectorRow<D, S>) {
        const keyrows::Word32 w = KeyWords();
        avx2 ? keyrows::Convert32Avx2(d, s, n, w) : keyrows::Convert32Sse2(d, s, n, w);
    }
    // The same format moves all four bytes; otherwise the colour bytes and
    // the fourth byte the destination format writes.
    keyrows::Word32 KeyWords() const requires(kWideRow32<D, S>) {
        constexpr bool kSame = D == S;
        return {pixel::Format<S>::kKeyMask, key, kSame ? 0xFFFFFFFFu : 0x00FFFFFFu,
                !kSame && pixel::Format<D>::kAlpha ? 0xFF000000u : 0u};
    }
    // Other unstretched rows into 2- and 4-byte pixels choose between the old
    // and the converted value without a branch, which vectorises; a key pixel
    // gets its own bytes back.
    void Row(std::uint8_t* __restrict d, const std::uint8_t* __restrict s, int n) const
        requires(pixel::Format<D>::kBytes != 3 && !kVectorRow<D, S>) {
        using Word = std::conditional_t<pixel::Format<D>::kBytes == 2, std::uint16_t, std::uint32_t>;
        constexpr int kD = pixel::Format<D>::kBytes, kS = pixel::Format<S>::kBytes;
        for (int i = 0; i < n; ++i) {
            Word old, converted;
            std::memcpy(&old, d + i * kD, kD);
            converted = old;
            copy(reinterpret_cast<std::uint8_t*>(&converted), s + i * kS);
            const Word out = pixel::Format<S>::KeyPart(s + i * kS) == key ? old : converted;
            std::memcpy(d + i * kD, &out, kD);
        }
    }
    std::uint32_t key;
    bool avx2;  // asked once per blit
    CopyPixel<D, S> copy;
};

// One run of a same-format copy. With AVX2 runs are long (a form is kept
// only when they average 256 bytes and more), where 32-byte loads and stores
// of the AVX2 loop beat the library copy on rows that fall at different
// offsets of their cache lines, as a figure's placed anywhere do. Without
// it runs can be as short as 64 bytes, where an inline loop saves the call
// (1.3x on 16-pixel runs of 32-bit pixels).
inline void CopyBytes(bool avx2, std::uint8_t* d, const std::uint8_t* s, std::ptrdiff_t n) {
    if (avx2 && n >= 32)
        keyrows::CopyBytesAvx2(d, s, static_cast<std::size_t>(n));
    else if (n >= 16 && n <= 256)
        keyrows::CopyBytesSse2(d, s, static_cast<std::size_t>(n));
    else
        std::memcpy(d, s, static_cast<std::size_t>(n));
}

// Whole rows top to bottom from a run form: every run as it stands, its
// pixels the next ones of the form's packed copy. Each copy leaves a run's
// worth of stores in flight, and what the loop loads after it waits on
// them: so it keeps its state in registers and loads only the next run and
// its row's end (reloading the descriptor, the closure and spilled locals
// after every copy put a figure's copy 7% behind the same copies made so).
template <std::ptrdiff_t kD, std::ptrdiff_t kS, class Copy>
void WholeRowRuns(const KeyRunForm& form, std::int32_t top, std::int32_t bottom, std::uint8_t* dRow,
                  std::ptrdiff_t dstPitch, Copy copy) {
    const KeyRun* const runs = form.runs.data();
    const std::uint32_t* start = form.rowStart.data() + top;
    const std::uint32_t* const stop = form.rowStart.data() + bottom;
    const KeyRun* run = runs + *start;
    if (run == runs + *stop) return;  // no pixel shows in these rows
    const std::uint8_t* s = form.pixels.data() + run->at;
    for (; start != stop; dRow += dstPitch) {
        for (const KeyRun* const rowEnd = runs + *++start; run != rowEnd; ++run) {
            const std::ptrdiff_t n = run->end - run->begin;
            copy(dRow + run->begin * kD, s, n);
            s += n * kS;
        }
    }
}

// An unstretched blit from a source with a run form: only the runs' pixels
// are read, from the form's packed copy, each run clipped to the blit's
// source columns. Same formats move their bytes (CopyBytes); four-byte pairs
// of one channel order convert each run without comparing (RunRow); other
// pairs run the row above over each run (none of its pixels is a key pixel,
// so the result is the same).
template <class Op>
void RunsBlt(const KeyRunForm& form, const CSurfaceInfo& src, CSurfaceInfo& dst, const BltClipResult& clip,
             const Op& op) {
    constexpr std::ptrdiff_t kD = pixel::Format<Op::kDst>::kBytes;
    constexpr std::ptrdiff_t kS = pixel::Format<Op::kSrc>::kBytes;
    const std::int32_t left = clip.srcRect.left, right = clip.srcRect.right;
    const std::ptrdiff_t dstPitch = dst.pitch;
    std::uint8_t* dRow = dst.bits + clip.dstRect.top * dstPitch + clip.dstRect.left * kD;
    const bool vector = VectorForms(), avx2 = cpu::Current().avx2;
    // One run's pixels (none of them a key pixel) from s to d.
    auto copyRun = [&](std::uint8_t* d, const std::uint8_t* s, std::int32_t n) {
        if constexpr (CopyPixel<Op::kDst, Op::kSrc>::kVerbatim) {
            if (vector)
                CopyBytes(avx2, d, s, n * kS);
            else
                std::memcpy(d, s, static_cast<std::size_t>(n * kS));
            return;
        }
        if constexpr (requires { op.RunRow(d, s, n); }) {
            if (vector) return op.RunRow(d, s, n);
        } else if constexpr (requires { op.Row(d, s, n); }) {
            if (vector) return op.Row(d, s, n);
        }
        PixelRow<Op, kD, kS>(d, s, n, op);
    };
    if (left == 0 && right == src.width) {
        // Whole rows: leaving out the per-run clipping measured 5-15% of a
        // whole figure's copy. Same formats choose their copy here, once,
        // so that the loop carries no choice.
        const std::int32_t top = clip.srcRect.top, bottom = clip.srcRect.bottom;
        auto whole = [&](auto copy) { WholeRowRuns<kD, kS>(form, top, bottom, dRow, dstPitch, copy); };
        using Bytes = std::ptrdiff_t;
        if constexpr (CopyPixel<Op::kDst, Op::kSrc>::kVerbatim) {
            if (!vector)
                whole([](std::uint8_t* d, const std::uint8_t* s, Bytes n) {
                    std::memcpy(d, s, static_cast<std::size_t>(n * kS));
                });
            else if (avx2)
                whole([](std::uint8_t* d, const std::uint8_t* s, Bytes n) { CopyBytes(true, d, s, n * kS); });
            else
                whole([](std::uint8_t* d, const std::uint8_t* s, Bytes n) { CopyBytes(false, d, s, n * kS); });
        } else {
            whole(
                [&](std::uint8_t* d, const std::uint8_t* s, Bytes n) { copyRun(d, s, static_cast<std::int32_t>(n)); });
        }
        return;
    }
    const KeyRun* const runs = form.runs.data();
    const std::uint8_t* const pixels = form.pixels.data();
    for (std::int32_t y = clip.srcRect.top; y < clip.srcRect.bottom; ++y, dRow += dstPitch) {
        const KeyRun* run = runs + form.rowStart[static_cast<std::size_t>(y)];
        const KeyRun* const end = runs + form.rowStart[static_cast<std::size_t>(y) + 1];
        if (left > 0)  // the first run ending after the left edge
            run = std::upper_bound(run, end, left, [](std::int32_t x, const KeyRun& r) { return x < r.end; });
        for (; run != end && run->begin < right; ++run) {
            const std::int32_t from = std::max<std::int32_t>(run->begin, left);
            const std::int32_t n = std::min<std::int32_t>(run->end, right) - from;
            copyRun(dRow + (from - left) * kD, pixels + run->at + (from - run->begin) * kS, n);
        }
    }
}

// The pair's kernel: through the source's run form when it has one to use
// (KeyRunSlot::For), else the rows above.
template <class Op>
std::uint32_t KeyCopyKernel(const CSurfaceInfo& src, CSurfaceInfo& dst, const BltParam& blt, const BltOpParam& arg) {
    const Op op(arg);
    BltClipResult clip;
    if (ClipBltRect(dst, src, &blt, &clip) != 0) return 1;
    if (clip.sameSize) {
        if (const KeyRunForm* form = src.keyRuns.For(src, op.key, WholeSource(src, blt))) {
            RunsBlt(*form, src, dst, clip, op);
            return 0;
        }
    }
    return RunBlt(src, dst, blt, op);
}

template <SurfaceType D, SurfaceType... S>
void AddKeyCopies(BltKernelRegistry& registry) {
    (registry.Add(BltOp_KeyCopy, D, S, &KeyCopyKernel<KeyCopyPixel<D, S>>, &BlocksKernel<KeyCopyPixel<D, S>>), ...);
}

}  // namespace
}  // namespace blit

void RegisterKeyCopyKernels(BltKernelRegistry& registry) {
    using namespace blit;
    AddKeyCopies<Rgb565, Rgb565, Argb565>(registry);
    AddKeyCopies<Rgb555, Rgb555, Argb555>(registry);
    AddKeyCopies<Rgb888, Rgb888, Argb8888>(registry);
    AddKeyCopies<Bgr888, Bgr888, Abgr8888>(registry);
    AddKeyCopies<Xrgb8888, Xrgb8888, Argb8888>(registry);
    AddKeyCopies<Xbgr8888, Xbgr8888, Abgr8888>(registry);
    AddKeyCopies<Argb565, Rgb565, Argb565>(registry);
    AddKeyCopies<Argb555, Rgb555, Argb555>(registry);
    AddKeyCopies<Argb8888, Rgb888, Bgr888, Xrgb8888, Xbgr8888, Argb8888>(registry);
    AddKeyCopies<Abgr8888, Rgb888, Bgr888, Xrgb8888, Xbgr8888, Abgr8888>(registry);
}
