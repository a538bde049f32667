#pragma once
// Unstretched rows of 4-byte pixels four at a time in SSE2 registers, for the
// blends and adds a 32-bit screen runs every frame (characters, message
// windows, fades). Each lane computes the per-pixel operation's own integer
// formula exactly (products in 16 bits, every sum below 65536, and there
// floor(t / 255) = (t * 0x8081) >> 23), so results are the same bit for bit.
// Pictures are mostly transparent or opaque: source pixels of alpha 0 leave
// the destination's colour as it is, those of alpha 255 give the source's
// colour (for an add, the colour unscaled); whole blocks of them skip the
// arithmetic. The functions return how many pixels they did, a multiple of
// four; the caller finishes the row pixel by pixel. Without SSE2 nothing is
// declared and the kernels keep their per-pixel rows.

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "graphics/kernels/cpu_features.h"

#if defined(MORVEL_SSE2_ROWS)
#include <emmintrin.h>

// The rows' small helper lambdas are part of their loops: inlined always,
// also where a row function is used twice in one caller.
#define MORVEL_INLINE_LAMBDA __attribute__((always_inline))

namespace blit::rows {

// The last n pixels of a row, fewer than a block, through `block`, which
// works one whole block of kBlock pixels (kD destination and kS source bytes
// each): the pixels are copied into a block, worked there and copied back,
// so the row's end gets the vector arithmetic too (three pixels one at a
// time cost several times one block). Returns n.
template <int kBlock, int kD, int kS, class Block>
inline int PaddedTail(std::uint8_t* d, const std::uint8_t* s, int n, Block block) {
    if (n <= 0) return 0;
    alignas(16) std::uint8_t dd[kBlock * kD] = {};
    alignas(16) std::uint8_t ss[kBlock * kS] = {};
    // Pixel by pixel: a copy of a size known here is a move, a copy of n
    // pixels a library call.
    for (int i = 0; i < n; ++i) {
        std::memcpy(dd + i * kD, d + i * kD, kD);
        std::memcpy(ss + i * kS, s + i * kS, kS);
    }
    block(dd, static_cast<const std::uint8_t*>(ss));
    for (int i = 0; i < n; ++i) std::memcpy(d + i * kD, dd + i * kD, kD);
    return n;
}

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

// The fourth lane of each pixel spread over its four lanes.
inline __m128i SpreadAlpha(__m128i v) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

// floor(level * e / 255) for every e in 0..255 is the high half of e times
// ceil(level * 65536 / 255), for each level below 255: one multiply per lane
// instead of a multiply and a division.
constexpr std::uint16_t LevelFactor(int level) {
    return static_cast<std::uint16_t>((static_cast<unsigned>(level) * 65536u + 254u) / 255u);
}
constexpr bool LevelFactorIsExact() {
    for (unsigned level = 0; level < 255; ++level)
        for (unsigned e = 0; e <= 255; ++e)
            if ((e * LevelFactor(static_cast<int>(level))) >> 16 != level * e / 255) return false;
    return true;
}
static_assert(LevelFactorIsExact());

// Bit i set when byte i of the four pixels' alphas is 255 (all: 0xFFFF) or 0.
inline bool AllOpaque(__m128i b) {
    return (_mm_movemask_epi8(_mm_cmpeq_epi8(b, _mm_set1_epi8(-1))) & 0x8888) == 0x8888;
}
inline bool AllClear(__m128i b) {
    return (_mm_movemask_epi8(_mm_cmpeq_epi8(b, _mm_setzero_si128())) & 0x8888) == 0x8888;
}

inline __m128i Load(const std::uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store(std::uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// Two pixels of a row and the two below them (pitch bytes on) as one
// register of four, and back.
inline __m128i LoadPairs(const std::uint8_t* p, std::ptrdiff_t pitch) {
    return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)),
                              _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + pitch)));
}
inline void PutPairs(std::uint8_t* p, std::ptrdiff_t pitch, __m128i v) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p + pitch), _mm_unpackhi_epi64(v, v));
}

// The colour bytes as they are and the fourth byte made `fourth`; stored
// only when that changes something.
[[gnu::always_inline]] inline void FinishFourth(std::uint8_t* d, std::uint8_t fourth) {
    const __m128i db = Load(d), alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i out = _mm_or_si128(_mm_andnot_si128(alpha, db), _mm_set1_epi32(static_cast<int>(fourth) << 24));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(out, db)) != 0xFFFF) Store(d, out);
}

// The same for sixteen pixels whose fourth byte is 0 or 255 (the usual
// case: the screen's own) tested at once.
[[gnu::always_inline]] inline void FinishFourth16(std::uint8_t* d, std::uint8_t fourth) {
    const __m128i d0 = Load(d), d1 = Load(d + 16), d2 = Load(d + 32), d3 = Load(d + 48);
    if (fourth == 0 ? AllClear(_mm_or_si128(_mm_or_si128(d0, d1), _mm_or_si128(d2, d3)))
                    : AllOpaque(_mm_and_si128(_mm_and_si128(d0, d1), _mm_and_si128(d2, d3))))
        return;
    for (int k = 0; k < 4; ++k) FinishFourth(d + 16 * k, fourth);
}

// Bytes 0 and 2 of each pixel exchanged when Swap.
template <bool Swap>
inline __m128i Order(__m128i v) {
    if constexpr (Swap) {
        const __m128i outer = _mm_set1_epi32(0x00FF00FF);
        const __m128i rb = _mm_and_si128(v, outer);
        return _mm_or_si128(
            _mm_andnot_si128(outer, v),
            _mm_shufflehi_epi16(_mm_shufflelo_epi16(rb, _MM_SHUFFLE(2, 3, 0, 1)), _MM_SHUFFLE(2, 3, 0, 1)));
    } else {
        return v;
    }
}

// The blend d + w * (s - d) / 255 truncated toward zero, worked on bytes:
// with the gap e = |s - d| split into its rising and falling part (one of
// them 0), the result is d + min(m, rise) - min(m, fall) for
// m = floor(w * e / 255) <= e, which never leaves 0..255.
struct Gap {
    Gap(__m128i d, __m128i s) : rise(_mm_subs_epu8(s, d)), fall(_mm_subs_epu8(d, s)) {}
    __m128i Size() const { return _mm_or_si128(rise, fall); }
    __m128i Move(__m128i d, __m128i m) const {
        return _mm_sub_epi8(_mm_add_epi8(d, _mm_min_epu8(m, rise)), _mm_min_epu8(m, fall));
    }
    __m128i rise, fall;
};

// floor(level * e / 255) per byte, factor = LevelFactor(level).
inline __m128i ScaleByLevel(__m128i e, __m128i factor) {
    const __m128i zero = _mm_setzero_si128();
    return _mm_packus_epi16(_mm_mulhi_epu16(_mm_unpacklo_epi8(e, zero), factor),
                            _mm_mulhi_epu16(_mm_unpackhi_epi8(e, zero), factor));
}

// floor(w * e / 255) per byte, each pixel's w in both 16-bit halves of it:
// the even and the odd bytes of a pixel meet the same weight.
inline __m128i ScaleByWeights(__m128i e, __m128i w) {
    const __m128i even = Div255(_mm_mullo_epi16(_mm_and_si128(e, _mm_set1_epi16(0x00FF)), w));
    const __m128i odd = Div255(_mm_mullo_epi16(_mm_srli_epi16(e, 8), w));
    return _mm_or_si128(even, _mm_slli_epi16(odd, 8));
}

// floor(a * e / 255) for a byte e is the high half of e times a * 257 + 1
// (LevelFactor(a)) for every alpha a below 255, and for e in the high byte
// of a 16-bit lane that half's high byte is it: one multiply for the even
// bytes and one for the odd, no division. The factor is built from the
// alpha bytes as the two bytes a + 1 and a, so an alpha of 255 (whose
// factor, 65536, fits no lane) comes as 0xFF00, which no other alpha gives:
// there the scale is made 255, which moves the byte all the way.
constexpr bool AlphaFactorIsExact() {
    for (unsigned a = 0; a < 256; ++a) {
        const unsigned f = ((a << 8) | ((a + 1) & 0xFFu)) & 0xFFFFu;
        if ((f == 0xFF00u) != (a == 255)) return false;
        if (a == 255) continue;
        for (unsigned e = 0; e <= 255; ++e)
            if ((e * f) >> 16 != a * e / 255 || (((e << 8) * f) >> 16 & 0xFF00u) != (a * e / 255) << 8) return false;
    }
    return true;
}
static_assert(AlphaFactorIsExact());

// floor(a * e / 255) per byte, each pixel's factor (above) in both 16-bit
// halves of it; without Opaque, no pixel may have an alpha of 255.
template <bool Opaque>
inline __m128i ScaleByFactors(__m128i e, __m128i f) {
    const __m128i high = _mm_set1_epi16(static_cast<short>(0xFF00));
    const __m128i even = _mm_mulhi_epu16(_mm_andnot_si128(high, e), f);
    const __m128i odd = _mm_and_si128(_mm_mulhi_epu16(_mm_and_si128(e, high), f), high);
    if constexpr (Opaque) return _mm_or_si128(_mm_or_si128(even, odd), _mm_cmpeq_epi16(f, high));
    return _mm_or_si128(even, odd);
}

// Each pixel's alpha in both 16-bit halves of it.
inline __m128i AlphaWeights(__m128i s) {
    const __m128i a = _mm_srli_epi32(s, 24);
    return _mm_or_si128(a, _mm_slli_epi32(a, 16));
}

// Four pixels blended toward the source by its alpha, every byte (the
// caller sets the fourth).
inline __m128i TowardByAlpha(__m128i db, __m128i sb) {
    const Gap gap(db, sb);
    return gap.Move(db, ScaleByWeights(gap.Size(), AlphaWeights(sb)));
}

// Four pixels blended toward sb by a level (factor = LevelFactor(level),
// level below 255), the fourth byte made by finish.
template <class Finish>
[[gnu::always_inline]] inline void TowardByLevel(std::uint8_t* dp, __m128i sb, __m128i factor, Finish finish) {
    const __m128i db = Load(dp);
    const Gap gap(db, sb);
    Store(dp, finish(gap.Move(db, ScaleByLevel(gap.Size(), factor))));
}

// BlendRow by the source alpha (or the alpha times the level) onto a
// destination whose fourth byte is kFourth (0 or 255), sixteen pixels at a
// time; returns how many it did.
// The sixteen alphas are gathered into one register's bytes: they tell the
// blocks all opaque or all clear, they make the factors of ScaleByFactors
// (bytes a + 1 and a, then spread over both halves of each pixel), and a
// block with no pixel of weight 255, as in art translucent everywhere (or
// any art below the full level), skips the opaque pixels' fix.
template <Weight W, bool Swap, int kFourth>
[[gnu::noinline]] int AlphaBlend16(std::uint8_t* d, const std::uint8_t* s, int n, int level) {
    static_assert(W != Weight::Level);
    const auto finish = [](__m128i v) MORVEL_INLINE_LAMBDA {
        if constexpr (kFourth == 0) return _mm_and_si128(v, _mm_set1_epi32(0x00FFFFFF));
        return _mm_or_si128(v, _mm_set1_epi32(static_cast<int>(0xFF000000u)));
    };
    const __m128i factor = _mm_set1_epi16(static_cast<short>(LevelFactor(level < 255 ? level : 0)));
    const auto byLevel = [&](std::uint8_t* dp, __m128i sb)
                             MORVEL_INLINE_LAMBDA { TowardByLevel(dp, sb, factor, finish); };
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        std::uint8_t* dp = d + 4 * i;
        const __m128i s0 = Load(s + 4 * i), s1 = Load(s + 4 * i + 16), s2 = Load(s + 4 * i + 32),
                      s3 = Load(s + 4 * i + 48);
        const __m128i a = _mm_packus_epi16(_mm_packs_epi32(_mm_srli_epi32(s0, 24), _mm_srli_epi32(s1, 24)),
                                           _mm_packs_epi32(_mm_srli_epi32(s2, 24), _mm_srli_epi32(s3, 24)));
        const int opaque = _mm_movemask_epi8(_mm_cmpeq_epi8(a, _mm_set1_epi8(-1)));
        if (opaque == 0xFFFF) {
            if (W == Weight::SourceAlpha || level == 255) {
                Store(dp, finish(Order<Swap>(s0)));
                Store(dp + 16, finish(Order<Swap>(s1)));
                Store(dp + 32, finish(Order<Swap>(s2)));
                Store(dp + 48, finish(Order<Swap>(s3)));
            } else {
                // Alpha 255 times the level is the level.
                byLevel(dp, Order<Swap>(s0));
                byLevel(dp + 16, Order<Swap>(s1));
                byLevel(dp + 32, Order<Swap>(s2));
                byLevel(dp + 48, Order<Swap>(s3));
            }
            continue;
        }
        if (_mm_movemask_epi8(a) == 0 && _mm_movemask_epi8(_mm_cmpeq_epi8(a, _mm_setzero_si128())) == 0xFFFF) {
            FinishFourth16(dp, static_cast<std::uint8_t>(kFourth));
            continue;
        }
        // Each pixel's weight: its alpha, or floor(alpha * level / 255).
        __m128i w = a;
        if constexpr (W == Weight::SourceAlphaTimesLevel) {
            const __m128i zero = _mm_setzero_si128(), lv = _mm_set1_epi16(static_cast<short>(level));
            w = _mm_packus_epi16(Div255(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), lv)),
                                 Div255(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), lv)));
        }
        const __m128i w1 = _mm_sub_epi8(w, _mm_set1_epi8(-1));
        const __m128i f0 = _mm_unpacklo_epi8(w1, w), f1 = _mm_unpackhi_epi8(w1, w);
        const auto blend = [&](auto withOpaque) MORVEL_INLINE_LAMBDA {
            const auto one = [&](std::uint8_t* p, __m128i raw, __m128i f) MORVEL_INLINE_LAMBDA {
                const __m128i db = Load(p);
                const Gap gap(db, Order<Swap>(raw));
                Store(p, finish(gap.Move(db, ScaleByFactors<decltype(withOpaque)::value>(gap.Size(), f))));
            };
            one(dp, s0, _mm_unpacklo_epi16(f0, f0));
            one(dp + 16, s1, _mm_unpackhi_epi16(f0, f0));
            one(dp + 32, s2, _mm_unpacklo_epi16(f1, f1));
            one(dp + 48, s3, _mm_unpackhi_epi16(f1, f1));
        };
        // A weight of 255 needs an opaque pixel (and, times a level, the
        // full level).
        if (opaque != 0 && (W == Weight::SourceAlpha || level == 255))
            blend(std::true_type{});
        else
            blend(std::false_type{});
    }
    return i;
}

// Colour bytes blended toward the source; the fourth destination byte
// becomes `fourth` (0 for Xrgb, 255 for Argb destinations). By the alpha,
// rows onto those two go sixteen pixels at a time (AlphaBlend16: clear and
// opaque blocks skip the arithmetic); the rest, and any other fourth byte,
// four at a time.
template <Weight W, bool Swap>
[[gnu::always_inline]] inline int BlendRow(std::uint8_t* d, const std::uint8_t* s, int n, int level,
                                           std::uint8_t fourth) {
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF), top = _mm_set1_epi32(static_cast<int>(fourth) << 24);
    const auto finish = [&](__m128i v) MORVEL_INLINE_LAMBDA { return _mm_or_si128(_mm_and_si128(v, colour), top); };
    int i = 0;
    if constexpr (W == Weight::Level) {
        if (level == 255) {  // every pixel weighs 255: the source's colour
            for (; i + 4 <= n; i += 4) Store(d + 4 * i, finish(Order<Swap>(Load(s + 4 * i))));
            return i;
        }
        const __m128i factor = _mm_set1_epi16(static_cast<short>(LevelFactor(level)));
        for (; i + 4 <= n; i += 4) TowardByLevel(d + 4 * i, Order<Swap>(Load(s + 4 * i)), factor, finish);
        return i;
    } else {
        if (n >= 16 && fourth == 0) i = AlphaBlend16<W, Swap, 0>(d, s, n, level);
        if (n >= 16 && fourth == 255) i = AlphaBlend16<W, Swap, 255>(d, s, n, level);
        const __m128i lv = _mm_set1_epi16(static_cast<short>(level));
        for (; i + 4 <= n; i += 4) {
            // Weights 0 and 255 need no case of their own: they give d and s.
            const __m128i raw = Load(s + 4 * i);
            __m128i w = AlphaWeights(raw);
            if constexpr (W == Weight::SourceAlphaTimesLevel) w = Div255(_mm_mullo_epi16(w, lv));
            const __m128i db = Load(d + 4 * i);
            const Gap gap(db, Order<Swap>(raw));
            Store(d + 4 * i, finish(gap.Move(db, ScaleByWeights(gap.Size(), w))));
        }
        return i;
    }
}

// Saturated add (or subtract) of the source colour times its own alpha into
// a destination of the same byte order. The fourth destination byte is kept,
// or cleared with ClearFourth.
template <bool Add, bool ClearFourth>
inline int AddAlphaRow(std::uint8_t* d, const std::uint8_t* s, int n) {
    const __m128i zero = _mm_setzero_si128(), colour = _mm_set1_epi32(0x00FFFFFF);
    // The source colour times its alpha (an opaque alpha gives the colour,
    // a clear one nothing), added into four destination pixels.
    const auto put = [&](std::uint8_t* dp, __m128i term) MORVEL_INLINE_LAMBDA {
        term = _mm_and_si128(term, colour);
        const __m128i db = Load(dp);
        __m128i out = Add ? _mm_adds_epu8(db, term) : _mm_subs_epu8(db, term);
        if constexpr (ClearFourth) out = _mm_and_si128(out, colour);
        Store(dp, out);
    };
    const auto scaled = [&](__m128i sb) MORVEL_INLINE_LAMBDA {
        const __m128i sl = _mm_unpacklo_epi8(sb, zero), sh = _mm_unpackhi_epi8(sb, zero);
        return _mm_packus_epi16(Div255(_mm_mullo_epi16(sl, SpreadAlpha(sl))),
                                Div255(_mm_mullo_epi16(sh, SpreadAlpha(sh))));
    };
    int i = 0;
    // Sixteen pixels at a time: a picture's clear margin and opaque body
    // are tested once per sixteen.
    for (; i + 16 <= n; i += 16) {
        std::uint8_t* dp = d + 4 * i;
        const __m128i s0 = Load(s + 4 * i), s1 = Load(s + 4 * i + 16), s2 = Load(s + 4 * i + 32),
                      s3 = Load(s + 4 * i + 48);
        if (AllClear(_mm_or_si128(_mm_or_si128(s0, s1), _mm_or_si128(s2, s3)))) {
            if constexpr (ClearFourth) FinishFourth16(dp, 0);
            continue;
        }
        if (AllOpaque(_mm_and_si128(_mm_and_si128(s0, s1), _mm_and_si128(s2, s3)))) {
            put(dp, s0), put(dp + 16, s1), put(dp + 32, s2), put(dp + 48, s3);
            continue;
        }
        put(dp, scaled(s0)), put(dp + 16, scaled(s1)), put(dp + 32, scaled(s2)), put(dp + 48, scaled(s3));
    }
    for (; i + 4 <= n; i += 4) {
        std::uint8_t* dp = d + 4 * i;
        const __m128i sb = Load(s + 4 * i);
        if (AllClear(sb)) {
            if constexpr (ClearFourth) FinishFourth(dp, 0);
            continue;
        }
        put(dp, AllOpaque(sb) ? sb : scaled(sb));
    }
    return i;
}

// Four pixels' colour bytes times their alpha (floor(a * c / 255)), the
// fourth byte 0: what the add above adds.
inline __m128i Premultiplied(__m128i sb) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i sl = _mm_unpacklo_epi8(sb, zero), sh = _mm_unpackhi_epi8(sb, zero);
    return _mm_and_si128(
        _mm_packus_epi16(Div255(_mm_mullo_epi16(sl, SpreadAlpha(sl))), Div255(_mm_mullo_epi16(sh, SpreadAlpha(sh)))),
        _mm_set1_epi32(0x00FFFFFF));
}

// A row of a picture's premultiplied form (premultiplied_form.h), four
// pixels at a time; returns how many it did.
inline int Premultiply(std::uint8_t* d, const std::uint8_t* s, int n) {
    int i = 0;
    for (; i + 4 <= n; i += 4) Store(d + 4 * i, Premultiplied(Load(s + 4 * i)));
    return i;
}

// AddAlphaRow from the picture's premultiplied form p: a plain saturated
// byte add (or subtract) of it, the fourth destination byte kept (the
// form's is 0) or cleared with ClearFourth. The caller leaves out the clear
// ends of rows; clear pixels inside them are added like any other (a test
// per block cost the translucent pictures more than it saved the others).
template <bool Add, bool ClearFourth>
inline int AddBytesRow(std::uint8_t* d, const std::uint8_t* p, int n) {
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
    const auto put = [&](std::uint8_t* dp, __m128i term) MORVEL_INLINE_LAMBDA {
        const __m128i db = Load(dp);
        __m128i out = Add ? _mm_adds_epu8(db, term) : _mm_subs_epu8(db, term);
        if constexpr (ClearFourth) out = _mm_and_si128(out, colour);
        Store(dp, out);
    };
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        std::uint8_t* dp = d + 4 * i;
        put(dp, Load(p + 4 * i)), put(dp + 16, Load(p + 4 * i + 16));
        put(dp + 32, Load(p + 4 * i + 32)), put(dp + 48, Load(p + 4 * i + 48));
    }
    for (; i + 4 <= n; i += 4) put(d + 4 * i, Load(p + 4 * i));
    return i;
}

}  // namespace blit::rows

#endif
