#pragma once
// Unstretched rows converting 32-bit byte-ordered pixels (Xrgb8888,
// Argb8888 and their B-G-R-order twins) to 24-bit ones (Rgb888, Bgr888): the
// three colour bytes of each pixel are kept as they are, in the destination's
// order, and the fourth byte is dropped. Swap: the orders differ, so bytes 0
// and 2 change places. Sixteen pixels at a time in SSE2 registers, thirty-two
// in AVX2 ones (compiled for AVX2 per function and taken only when
// cpu::Current().avx2 says so); every store lies inside the row. The
// functions return how many pixels they did; the caller does the rest pixel
// by pixel.

#include <cstdint>

#include "graphics/kernels/byte_rows_avx2.h"

#if defined(MORVEL_SSE2_ROWS)

namespace blit::rows {

namespace sse2 {

// Four pixels' colour bytes, in the destination's order, packed into the
// low twelve bytes (the rest zero).
template <bool Swap>
inline __m128i Pack12(__m128i x) {
    if constexpr (Swap) {
        const __m128i green = _mm_and_si128(x, _mm_set1_epi32(0x0000FF00));
        const __m128i low = _mm_and_si128(_mm_srli_epi32(x, 16), _mm_set1_epi32(0xFF));
        const __m128i high = _mm_and_si128(_mm_slli_epi32(x, 16), _mm_set1_epi32(0x00FF0000));
        x = _mm_or_si128(_mm_or_si128(green, low), high);
    }
    // Each half: the first pixel's three bytes, then the second's (six bytes).
    const __m128i six = _mm_or_si128(_mm_and_si128(x, _mm_set1_epi64x(0xFFFFFF)),
                                     _mm_and_si128(_mm_srli_epi64(x, 8), _mm_set1_epi64x(0xFFFFFF000000)));
    return _mm_or_si128(_mm_move_epi64(six), _mm_slli_si128(_mm_srli_si128(six, 8), 6));
}

template <bool Swap>
inline int To24Row(std::uint8_t* d, const std::uint8_t* s, int n) {
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        const std::uint8_t* sp = s + 4 * i;
        const __m128i a = Pack12<Swap>(Load(sp)), b = Pack12<Swap>(Load(sp + 16));
        const __m128i c = Pack12<Swap>(Load(sp + 32)), e = Pack12<Swap>(Load(sp + 48));
        std::uint8_t* dp = d + 3 * i;
        Store(dp, _mm_or_si128(a, _mm_slli_si128(b, 12)));
        Store(dp + 16, _mm_or_si128(_mm_srli_si128(b, 4), _mm_slli_si128(c, 8)));
        Store(dp + 32, _mm_or_si128(_mm_srli_si128(c, 8), _mm_slli_si128(e, 4)));
    }
    return i;
}

}  // namespace sse2

#if defined(MORVEL_AVX2_ROWS)
namespace avx2 {

// Eight pixels' colour bytes as three 32-bit words per group of four (each
// 128-bit lane: words 0..2 hold them, word 3 is zero).
template <bool Swap>
MORVEL_TARGET_AVX2 inline __m256i Pack12(__m256i x) {
    if constexpr (Swap)
        return _mm256_shuffle_epi8(x, _mm256_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1,  //
                                                       2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1));
    else
        return _mm256_shuffle_epi8(x, _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1,  //
                                                       0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1));
}

// Thirty-two pixels are 24 words of output in four packed registers
// (words 0-2 and 4-6 of each); each register's words are moved to where
// they go in the three stores (two of them feed two stores), then blended.
template <bool Swap>
MORVEL_TARGET_AVX2 int To24Row(std::uint8_t* d, const std::uint8_t* s, int n) {
    const __m256i first = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 3);
    const __m256i second = _mm256_setr_epi32(2, 4, 5, 6, 3, 3, 0, 1);
    const __m256i third = _mm256_setr_epi32(5, 6, 3, 3, 0, 1, 2, 4);
    const __m256i fourth = _mm256_setr_epi32(3, 3, 0, 1, 2, 4, 5, 6);
    int i = 0;
    for (; i + 32 <= n; i += 32) {
        const std::uint8_t* sp = s + 4 * i;
        const __m256i a = _mm256_permutevar8x32_epi32(Pack12<Swap>(Load(sp)), first);
        const __m256i b = _mm256_permutevar8x32_epi32(Pack12<Swap>(Load(sp + 32)), second);
        const __m256i c = _mm256_permutevar8x32_epi32(Pack12<Swap>(Load(sp + 64)), third);
        const __m256i e = _mm256_permutevar8x32_epi32(Pack12<Swap>(Load(sp + 96)), fourth);
        std::uint8_t* dp = d + 3 * i;
        Store(dp, _mm256_blend_epi32(a, b, 0xC0));
        Store(dp + 32, _mm256_blend_epi32(b, c, 0xF0));
        Store(dp + 64, _mm256_blend_epi32(c, e, 0xFC));
    }
    for (; i + 8 <= n; i += 8) {
        const __m256i a = _mm256_permutevar8x32_epi32(Pack12<Swap>(Load(s + 4 * i)), first);
        std::uint8_t* dp = d + 3 * i;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dp), _mm256_castsi256_si128(a));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dp + 16), _mm256_extracti128_si256(a, 1));
    }
    return i;
}

}  // namespace avx2
#endif

template <bool Swap>
inline int To24(bool wide, std::uint8_t* d, const std::uint8_t* s, int n) {
#if defined(MORVEL_AVX2_ROWS)
    if (wide) return avx2::To24Row<Swap>(d, s, n);
#endif
    (void)wide;
    return sse2::To24Row<Swap>(d, s, n);
}

}  // namespace blit::rows

#endif
