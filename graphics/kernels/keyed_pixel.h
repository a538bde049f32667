#pragma once
// A pixel operation behind the source colour key: source pixels whose
// compared part equals the key leave their destination pixel untouched,
// every other pixel gets the operation. The part compared is the source
// format's (the colour word of 16-bit pixels, the three colour bytes of
// 24-bit and alpha pixels, all four bytes of Xrgb/Xbgr pixels), tested on
// every pixel on its own, in both walks.

#include <cstdint>

#include "graphics/kernels/byte_rows_sse2.h"
#include "graphics/kernels/kernel_registry.h"
#include "graphics/kernels/pixel_format.h"

namespace blit {

template <class Op>
struct Keyed {
    static constexpr SurfaceType kDst = Op::kDst, kSrc = Op::kSrc;

    // Whether rows go four pixels at a time (below).
#if defined(MORVEL_SSE2_ROWS)
    static constexpr bool kFourRows =
        pixel::Format<kSrc>::kBytes == 4 && pixel::Format<kDst>::kBytes == 4 && requires(const Op& o, __m128i v) {
        o.Four(v, v);
    };
#else
    static constexpr bool kFourRows = false;
#endif

    explicit Keyed(const BltOpParam& p) : key(p.key & pixel::Format<kSrc>::kKeyMask), op(p) {}

    void operator()(std::uint8_t* d, const std::uint8_t* s) const {
        if (pixel::Format<kSrc>::KeyPart(s) != key) op(d, s);
    }

    // A row through the operation's own row form, run by run: every pixel
    // of a run of pixels that are not the key gets the operation, so a
    // keyed picture fading in (a level blend of the whole screen) goes at
    // the pace of the plain one. Short runs go pixel by pixel.
    void Row(std::uint8_t* d, const std::uint8_t* s, int n) const
        requires(!kFourRows && requires(const Op& o, std::uint8_t* dd, const std::uint8_t* ss) { o.Row(dd, ss, 1); }) {
        constexpr int kD = pixel::Format<kDst>::kBytes, kS = pixel::Format<kSrc>::kBytes;
        constexpr int kShortRun = 8;
        const auto isKey = [&](int i) { return pixel::Format<kSrc>::KeyPart(s + i * kS) == key; };
        for (int i = 0; i < n;) {
            while (i < n && isKey(i)) ++i;
            int end = i;
            while (end < n && !isKey(end)) ++end;
            if (end - i >= kShortRun) {
                op.Row(d + i * kD, s + i * kS, end - i);
            } else {
                for (int k = i; k < end; ++k) op(d + k * kD, s + k * kS);
            }
            i = end;
        }
    }

#if defined(MORVEL_SSE2_ROWS)
    // Operations that work four 4-byte pixels in one register: rows four
    // pixels at a time, the key tested on all four at once. Blocks of key
    // pixels are skipped, runs of blocks without one go through the
    // operation's row form, and blocks that mix the two take the operation's
    // four pixels and keep the destination's where the source is a key pixel,
    // without a branch per pixel (a speckled key would make every one a
    // guess).
    void Row(std::uint8_t* d, const std::uint8_t* s, int n) const requires kFourRows {
        constexpr int kLongRun = 16;
        const auto keyLanes = [this](__m128i v) {
            return _mm_cmpeq_epi32(_mm_and_si128(v, _mm_set1_epi32(static_cast<int>(pixel::Format<kSrc>::kKeyMask))),
                                   _mm_set1_epi32(static_cast<int>(key)));
        };
        const auto keys = [](__m128i lanes) { return _mm_movemask_ps(_mm_castsi128_ps(lanes)); };
        int i = 0;
        while (i + 4 <= n) {
            const __m128i sb = rows::Load(s + 4 * i);
            const __m128i isKey = keyLanes(sb);
            const int mask = keys(isKey);
            if (mask == 0xF) {
                i += 4;
            } else if (mask != 0) {
                const __m128i db = rows::Load(d + 4 * i);
                rows::Store(d + 4 * i,
                            _mm_or_si128(_mm_and_si128(isKey, db), _mm_andnot_si128(isKey, op.Four(db, sb))));
                i += 4;
            } else {
                int end = i + 4;
                while (end + 4 <= n && keys(keyLanes(rows::Load(s + 4 * end))) == 0) end += 4;
                if (end - i >= kLongRun) {
                    op.Row(d + 4 * i, s + 4 * i, end - i);
                } else {
                    for (; i < end; i += 4)
                        rows::Store(d + 4 * i, op.Four(rows::Load(d + 4 * i), rows::Load(s + 4 * i)));
                }
                i = end;
            }
        }
        for (; i < n; ++i) (*this)(d + 4 * i, s + 4 * i);
    }
#endif

    std::uint32_t key;
    Op op;
};

}  // namespace blit
