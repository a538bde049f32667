#pragma once
// Unstretched rows converting 32-bit byte-ordered pixels (Xrgb8888,
// Argb8888 and their B-G-R-order twins) to 16-bit ones, the conversion every
// picture loaded for a 16-bit screen goes through: each channel keeps its
// top bits (red and blue 5, green 6 or 5), nothing rounds, a 555 pixel never
// gets bit 15. Eight pixels at a time in SSE2 registers, sixteen in AVX2 ones
// (compiled for AVX2 per function and taken only when cpu::Current().avx2
// says so, once per row). The functions return how many pixels they did;
// the caller does the rest pixel by pixel.

#include <cstdint>

#include "graphics/kernels/byte_rows_avx2.h"

#if defined(MORVEL_SSE2_ROWS)

namespace blit::rows {

// Shifts and masks taking a 32-bit pixel (low byte first) to the 16-bit
// colour in the high half of its lane (SSE2, packed with a signed pack) or
// the low half (AVX2, packed unsigned). RedLow: red in byte 0.
template <bool Is565, bool RedLow>
struct Narrowing {
    // Each field's left shift (negative: right) to bit 16 + its place.
    static constexpr int kRedToHigh = (Is565 ? 27 : 26) - (RedLow ? 3 : 19);
    static constexpr int kGreenToHigh = 21 - (Is565 ? 10 : 11);
    static constexpr int kBlueToHigh = 16 - (RedLow ? 19 : 3);
    static constexpr std::uint32_t kRedMask = (Is565 ? 0x1Fu << 27 : 0x1Fu << 26);
    static constexpr std::uint32_t kGreenMask = Is565 ? 0x3Fu << 21 : 0x1Fu << 21;
    static constexpr std::uint32_t kBlueMask = 0x1Fu << 16;
};

namespace sse2 {

template <int Shift>
inline __m128i Shift32(__m128i v) {
    if constexpr (Shift >= 0) return _mm_slli_epi32(v, Shift);
    else return _mm_srli_epi32(v, -Shift);
}

template <bool Is565, bool RedLow>
inline __m128i NarrowHigh(__m128i v) {
    using N = Narrowing<Is565, RedLow>;
    const __m128i r = _mm_and_si128(Shift32<N::kRedToHigh>(v), _mm_set1_epi32(static_cast<int>(N::kRedMask)));
    const __m128i g = _mm_and_si128(Shift32<N::kGreenToHigh>(v), _mm_set1_epi32(static_cast<int>(N::kGreenMask)));
    const __m128i b = _mm_and_si128(Shift32<N::kBlueToHigh>(v), _mm_set1_epi32(static_cast<int>(N::kBlueMask)));
    return _mm_srai_epi32(_mm_or_si128(_mm_or_si128(r, g), b), 16);
}

template <bool Is565, bool RedLow>
inline int NarrowRow(std::uint8_t* d, const std::uint8_t* s, int n) {
    int i = 0;
    for (; i + 8 <= n; i += 8)
        Store(d + 2 * i, _mm_packs_epi32(NarrowHigh<Is565, RedLow>(Load(s + 4 * i)),
                                         NarrowHigh<Is565, RedLow>(Load(s + 4 * i + 16))));
    return i;
}

}  // namespace sse2

#if defined(MORVEL_AVX2_ROWS)
namespace avx2 {

template <int Shift>
MORVEL_TARGET_AVX2 inline __m256i Shift32(__m256i v) {
    if constexpr (Shift >= 16) return _mm256_slli_epi32(v, Shift - 16);
    else return _mm256_srli_epi32(v, 16 - Shift);
}

// The 16-bit colour in the low half of each lane.
template <bool Is565, bool RedLow>
MORVEL_TARGET_AVX2 inline __m256i NarrowLow(__m256i v) {
    using N = Narrowing<Is565, RedLow>;
    const __m256i r = _mm256_and_si256(Shift32<N::kRedToHigh>(v), _mm256_set1_epi32(static_cast<int>(N::kRedMask >> 16)));
    const __m256i g = _mm256_and_si256(Shift32<N::kGreenToHigh>(v), _mm256_set1_epi32(static_cast<int>(N::kGreenMask >> 16)));
    const __m256i b = _mm256_and_si256(Shift32<N::kBlueToHigh>(v), _mm256_set1_epi32(static_cast<int>(N::kBlueMask >> 16)));
    return _mm256_or_si256(_mm256_or_si256(r, g), b);
}

template <bool Is565, bool RedLow>
MORVEL_TARGET_AVX2 int NarrowRow(std::uint8_t* d, const std::uint8_t* s, int n) {
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m256i packed = _mm256_packus_epi32(NarrowLow<Is565, RedLow>(Load(s + 4 * i)),
                                                   NarrowLow<Is565, RedLow>(Load(s + 4 * i + 32)));
        Store(d + 2 * i, _mm256_permute4x64_epi64(packed, _MM_SHUFFLE(3, 1, 2, 0)));
    }
    return i + sse2::NarrowRow<Is565, RedLow>(d + 2 * i, s + 4 * i, n - i);
}

}  // namespace avx2
#endif

template <bool Is565, bool RedLow>
inline int Narrow(bool wide, std::uint8_t* d, const std::uint8_t* s, int n) {
#if defined(MORVEL_AVX2_ROWS)
    if (wide) return avx2::NarrowRow<Is565, RedLow>(d, s, n);
#endif
    (void)wide;
    return sse2::NarrowRow<Is565, RedLow>(d, s, n);
}

}  // namespace blit::rows

#endif
