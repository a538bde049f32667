#pragma once
// Rows of the character cross-fade onto a 16-bit screen (Rgb565, Rgb555),
// eight pixels at a time in SSE2 registers. The pictures hold 4-byte
// pixels: the screen's colour word in the low two bytes and a 4-bit alpha
// in the low nibble of the third.
//
// One picture over the screen at weight w (0..255): with
// a = (alpha * w) >> 8, every field becomes floor(s * a / 15) +
// floor(d * (15 - a) / 15), the level tables' rule, worked by the fields'
// factors of level16_rows.h (a is at most 14, so the source factor always
// fits; where a is 0 the screen's colour stays). Both pictures over one
// pixel: where both are opaque, each field is the mean
// floor((f * (16 - k) + t * k) / 16) with k the level in sixteenths;
// elsewhere the first picture and then the second go over the screen as
// above. The functions return how many pixels they did, a multiple of
// eight; the caller does the rest.

#include <cstdint>

#include "graphics/kernels/level16_rows.h"

#if defined(MORVEL_SSE2_ROWS)

namespace blit::rows::sse2 {

// Eight picture pixels: their colour words and their alphas, as words.
struct PictureWords {
    __m128i colour, alpha;
};

inline PictureWords LoadPicture(const std::uint8_t* s) {
    const __m128i lo = Load(s), hi = Load(s + 16);
    const auto low = [](__m128i v) { return _mm_srai_epi32(_mm_slli_epi32(v, 16), 16); };
    const __m128i nibble = _mm_set1_epi32(0x0F);
    const auto alpha = [&](__m128i v) { return _mm_and_si128(_mm_srli_epi32(v, 16), nibble); };
    return {_mm_packs_epi32(low(lo), low(hi)), _mm_packs_epi32(alpha(lo), alpha(hi))};
}

// The fields' factor of a level r of 0..14 in every lane: ceil(r * 65536 / 15),
// which is r * 4369 plus one for every r but 0 (r / 15 is under one).
inline __m128i LaneFactor(__m128i r) {
    return _mm_add_epi16(_mm_mullo_epi16(r, _mm_set1_epi16(4369)), _mm_min_epi16(r, _mm_set1_epi16(1)));
}
static_assert([] {
    for (int r = 0; r < 15; ++r)
        if (r * 4369 + (r > 0) != RowFactor(r)) return false;
    return true;
}());

template <bool Is565>
inline __m128i OverScreen(__m128i d, PictureWords s, __m128i weight) {
    const __m128i a = _mm_srli_epi16(_mm_mullo_epi16(s.alpha, weight), 8);
    const __m128i rest = _mm_sub_epi16(_mm_set1_epi16(15), a);
    // Where a is 0 the screen's factor would be 65536; those lanes keep the screen.
    const __m128i blended =
        _mm_add_epi16(ScaleFields<Is565>(s.colour, LaneFactor(a)), ScaleFields<Is565>(d, LaneFactor(rest)));
    const __m128i keep = _mm_cmpeq_epi16(a, _mm_setzero_si128());
    const __m128i screen = _mm_and_si128(d, _mm_set1_epi16(static_cast<short>(Fields16<Is565>::kColour)));
    return _mm_or_si128(_mm_and_si128(keep, screen), _mm_andnot_si128(keep, blended));
}

template <bool Is565>
inline __m128i MeanOfFields(__m128i f, __m128i t, int k) {
    constexpr int redShift = Is565 ? 11 : 10;
    const __m128i five = _mm_set1_epi16(0x1F), green = _mm_set1_epi16(Is565 ? 0x3F : 0x1F);
    const __m128i kf = _mm_set1_epi16(static_cast<short>(16 - k)), kt = _mm_set1_epi16(static_cast<short>(k));
    const auto mean = [&](__m128i a, __m128i b) {
        return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a, kf), _mm_mullo_epi16(b, kt)), 4);
    };
    const __m128i r =
        mean(_mm_and_si128(_mm_srli_epi16(f, redShift), five), _mm_and_si128(_mm_srli_epi16(t, redShift), five));
    const __m128i g = mean(_mm_and_si128(_mm_srli_epi16(f, 5), green), _mm_and_si128(_mm_srli_epi16(t, 5), green));
    const __m128i b = mean(_mm_and_si128(f, five), _mm_and_si128(t, five));
    return _mm_or_si128(_mm_or_si128(_mm_slli_epi16(r, redShift), _mm_slli_epi16(g, 5)), b);
}

// One picture over n screen words at weight 0..255.
template <bool Is565>
inline int CrossFadeOne16(std::uint8_t* d, const std::uint8_t* s, int n, int weight) {
    const __m128i w = _mm_set1_epi16(static_cast<short>(weight));
    int i = 0;
    for (; i + 8 <= n; i += 8) Store(d + 2 * i, OverScreen<Is565>(Load(d + 2 * i), LoadPicture(s + 4 * i), w));
    return i;
}

// Pictures f and t over n screen words; t weighs level (0..255) and k is
// level * 15 / 255.
template <bool Is565>
inline int CrossFadeTwo16(std::uint8_t* d, const std::uint8_t* f, const std::uint8_t* t, int n, int level, int k) {
    const __m128i wf = _mm_set1_epi16(static_cast<short>(255 - level)), wt = _mm_set1_epi16(static_cast<short>(level));
    const __m128i bothOpaque = _mm_set1_epi16(30);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const PictureWords from = LoadPicture(f + 4 * i), to = LoadPicture(t + 4 * i);
        const __m128i opaque = _mm_cmpeq_epi16(_mm_add_epi16(from.alpha, to.alpha), bothOpaque);
        const __m128i mean = MeanOfFields<Is565>(from.colour, to.colour, k);
        const __m128i over = OverScreen<Is565>(OverScreen<Is565>(Load(d + 2 * i), from, wf), to, wt);
        Store(d + 2 * i, _mm_or_si128(_mm_and_si128(opaque, mean), _mm_andnot_si128(opaque, over)));
    }
    return i;
}

}  // namespace blit::rows::sse2

#endif
