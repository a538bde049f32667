#pragma once
// Unstretched rows of 4-byte pixels four at a time in SSE2 registers, for the
// blends and adds a 32-bit screen runs every frame (characters, message
// windows, fades). Each lane computes the per-pixel operation's own integer
// formula in 16 bits (every sum is below 65536, and there
// floor(t / 255) = (t * 0x8081) >> 23), so results are the same bit for bit.
// Pictures are mostly transparent or opaque: four pixels of source alpha 0
// leave the destination's colour as it is, four of alpha 255 give the
// source's colour (for an add, the colour unscaled), without the arithmetic.
// The functions return how many pixels they did, a multiple of four; the
// caller finishes the row pixel by pixel. Without SSE2 nothing is declared
// and the kernels keep their per-pixel rows.

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>

#define MORVEL_SSE2_ROWS 1

namespace blit::rows {

// Where a blend's weight comes from.
enum class Weight { SourceAlpha, SourceAlphaTimesLevel, Level };

constexpr bool Div255ByMultiplyIsExact() {
    for (unsigned t = 0; t <= 0xFFFFu; ++t)
        if ((t * 0x8081u) >> 23 != t / 255u) return false;
    return true;
}
static_assert(Div255ByMultiplyIsExact());

inline __m128i Div255(__m128i t) {
    return _mm_srli_epi16(_mm_mulhi_epu16(t, _mm_set1_epi16(static_cast<short>(0x8081))), 7);
}

// Two pixels in 16-bit lanes; Swap exchanges the first and third channel.
template <bool Swap>
inline __m128i Order(__m128i v) {
    if constexpr (Swap)
        return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, _MM_SHUFFLE(3, 0, 1, 2)), _MM_SHUFFLE(3, 0, 1, 2));
    else
        return v;
}

// The fourth lane of each pixel spread over its four lanes.
inline __m128i SpreadAlpha(__m128i v) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

// d + w * (s - d) / 255, truncated toward zero, per lane. With e = s - d
// that is floor((255 d + w e) / 255) for e >= 0 and its ceiling, i.e.
// floor((255 d + w e + 254) / 255), for e < 0; 255 d + w e = w s + (255 - w) d,
// so the sum stays within 0..65279.
inline __m128i Toward(__m128i d, __m128i s, __m128i w) {
    const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(w, s), _mm_mullo_epi16(_mm_sub_epi16(_mm_set1_epi16(255), w), d));
    return Div255(_mm_add_epi16(sum, _mm_and_si128(_mm_cmplt_epi16(s, d), _mm_set1_epi16(254))));
}

// Bit i set when byte i of the four pixels' alphas is 255 (all: 0xFFFF) or 0.
inline bool AllOpaque(__m128i b) {
    return (_mm_movemask_epi8(_mm_cmpeq_epi8(b, _mm_set1_epi8(-1))) & 0x8888) == 0x8888;
}
inline bool AllClear(__m128i b) {
    return (_mm_movemask_epi8(_mm_cmpeq_epi8(b, _mm_setzero_si128())) & 0x8888) == 0x8888;
}

inline __m128i Load(const std::uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store(std::uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// The colour bytes as they are and the fourth byte made `fourth`; stored
// only when that changes something.
inline void FinishFourth(std::uint8_t* d, std::uint8_t fourth) {
    const __m128i db = Load(d), alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i out = _mm_or_si128(_mm_andnot_si128(alpha, db), _mm_set1_epi32(static_cast<int>(fourth) << 24));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(out, db)) != 0xFFFF) Store(d, out);
}

// Colour bytes blended toward the source; the fourth destination byte
// becomes `fourth` (0 for Xrgb, 255 for Argb destinations).
template <Weight W, bool Swap>
inline int BlendRow(std::uint8_t* d, const std::uint8_t* s, int n, int level, std::uint8_t fourth) {
    const __m128i zero = _mm_setzero_si128(), lv = _mm_set1_epi16(static_cast<short>(level));
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF), top = _mm_set1_epi32(static_cast<int>(fourth) << 24);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        std::uint8_t* dp = d + 4 * i;
        const __m128i sb = Load(s + 4 * i);
        bool opaque = false;
        if constexpr (W != Weight::Level) {
            // Source alpha 0 weighs 0 at any level.
            if (AllClear(sb)) {
                FinishFourth(dp, fourth);
                continue;
            }
            opaque = AllOpaque(sb);
            if (W == Weight::SourceAlpha && opaque) {
                __m128i out = sb;
                if constexpr (Swap)
                    out = _mm_packus_epi16(Order<Swap>(_mm_unpacklo_epi8(sb, zero)), Order<Swap>(_mm_unpackhi_epi8(sb, zero)));
                Store(dp, _mm_or_si128(_mm_and_si128(out, colour), top));
                continue;
            }
        }
        // Alpha 255 times the level is the level.
        auto weight = [&](__m128i s16) {
            if constexpr (W == Weight::Level) return lv;
            else if constexpr (W == Weight::SourceAlpha) return SpreadAlpha(s16);
            else return opaque ? lv : Div255(_mm_mullo_epi16(SpreadAlpha(s16), lv));
        };
        const __m128i db = Load(dp);
        const __m128i sl = _mm_unpacklo_epi8(sb, zero), sh = _mm_unpackhi_epi8(sb, zero);
        const __m128i lo = Toward(_mm_unpacklo_epi8(db, zero), Order<Swap>(sl), weight(sl));
        const __m128i hi = Toward(_mm_unpackhi_epi8(db, zero), Order<Swap>(sh), weight(sh));
        Store(dp, _mm_or_si128(_mm_and_si128(_mm_packus_epi16(lo, hi), colour), top));
    }
    return i;
}

// Saturated add (or subtract) of the source colour times its own alpha into
// a destination of the same byte order. The fourth destination byte is kept,
// or cleared with ClearFourth.
template <bool Add, bool ClearFourth>
inline int AddAlphaRow(std::uint8_t* d, const std::uint8_t* s, int n) {
    const __m128i zero = _mm_setzero_si128(), colour = _mm_set1_epi32(0x00FFFFFF);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        std::uint8_t* dp = d + 4 * i;
        const __m128i sb = Load(s + 4 * i);
        if (AllClear(sb)) {
            if constexpr (ClearFourth) FinishFourth(dp, 0);
            continue;
        }
        __m128i term;
        if (AllOpaque(sb)) {
            term = _mm_and_si128(sb, colour);
        } else {
            const __m128i sl = _mm_unpacklo_epi8(sb, zero), sh = _mm_unpackhi_epi8(sb, zero);
            term = _mm_and_si128(_mm_packus_epi16(Div255(_mm_mullo_epi16(sl, SpreadAlpha(sl))),
                                                  Div255(_mm_mullo_epi16(sh, SpreadAlpha(sh)))),
                                 colour);
        }
        const __m128i db = Load(dp);
        __m128i out = Add ? _mm_adds_epu8(db, term) : _mm_subs_epu8(db, term);
        if constexpr (ClearFourth) out = _mm_and_si128(out, colour);
        Store(dp, out);
    }
    return i;
}

}  // namespace blit::rows

#endif
