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

// Red and blue go to their places by one multiply-add: each pixel's two
// 16-bit halves hold one of them (red's and blue's top five bits, kept in
// place), and the two products are summed; green is masked into the same
// word. The sum holds the 16-bit colour shifted left by kLift bits, so the
// lowest field starts at bit kLift and red ends at bit 20.
template <bool Is565, bool RedLow>
struct MultiplyNarrowing {
    static constexpr int kLift = Is565 ? 5 : 6;  // where green's top bits stand: bit 10 (565) or 11 (555)
    static constexpr short kBlueFactor = static_cast<short>(1 << (kLift - 3));
    static constexpr short kRedFactor = static_cast<short>(1 << (16 - 3));
    static constexpr short kLowFactor = RedLow ? kRedFactor : kBlueFactor;
    static constexpr short kHighFactor = RedLow ? kBlueFactor : kRedFactor;
    static constexpr int kGreenMask = Is565 ? 0xFC00 : 0xF800;
};

// Four pixels' 16-bit colours as sign-extended 32-bit lanes (a 565 red of
// 16 or more is negative), ready for the signed pack.
template <bool Is565, bool RedLow>
inline __m128i NarrowSigned(__m128i v) {
    using N = MultiplyNarrowing<Is565, RedLow>;
    const __m128i outer = _mm_and_si128(v, _mm_set1_epi32(0x00F800F8));
    const __m128i sum = _mm_or_si128(
        _mm_madd_epi16(outer, _mm_setr_epi16(N::kLowFactor, N::kHighFactor, N::kLowFactor, N::kHighFactor,
                                             N::kLowFactor, N::kHighFactor, N::kLowFactor, N::kHighFactor)),
        _mm_and_si128(v, _mm_set1_epi32(N::kGreenMask)));
    // 555 colours are below 32768 already; 565 ones get red's top bit into
    // the lane's sign.
    if constexpr (Is565)
        return _mm_srai_epi32(_mm_slli_epi32(sum, 16 - N::kLift), 16);
    else
        return _mm_srli_epi32(sum, N::kLift);
}

template <bool Is565, bool RedLow>
inline int NarrowRow(std::uint8_t* d, const std::uint8_t* s, int n) {
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        _mm_prefetch(reinterpret_cast<const char*>(s + 4 * i + 1024), _MM_HINT_T0);
        const __m128i a = Load(s + 4 * i), b = Load(s + 4 * i + 16), c = Load(s + 4 * i + 32), e = Load(s + 4 * i + 48);
        Store(d + 2 * i, _mm_packs_epi32(NarrowSigned<Is565, RedLow>(a), NarrowSigned<Is565, RedLow>(b)));
        Store(d + 2 * i + 16, _mm_packs_epi32(NarrowSigned<Is565, RedLow>(c), NarrowSigned<Is565, RedLow>(e)));
    }
    for (; i + 8 <= n; i += 8)
        Store(d + 2 * i, _mm_packs_epi32(NarrowSigned<Is565, RedLow>(Load(s + 4 * i)),
                                         NarrowSigned<Is565, RedLow>(Load(s + 4 * i + 16))));
    return i;
}

}  // namespace sse2

#if defined(MORVEL_AVX2_ROWS)
namespace avx2 {

template <int Shift>
MORVEL_TARGET_AVX2 inline __m256i Shift32(__m256i v) {
    if constexpr (Shift >= 16)
        return _mm256_slli_epi32(v, Shift - 16);
    else
        return _mm256_srli_epi32(v, 16 - Shift);
}

// The 16-bit colour in the low half of each lane.
template <bool Is565, bool RedLow>
MORVEL_TARGET_AVX2 inline __m256i NarrowLow(__m256i v) {
    using N = Narrowing<Is565, RedLow>;
    const __m256i r =
        _mm256_and_si256(Shift32<N::kRedToHigh>(v), _mm256_set1_epi32(static_cast<int>(N::kRedMask >> 16)));
    const __m256i g =
        _mm256_and_si256(Shift32<N::kGreenToHigh>(v), _mm256_set1_epi32(static_cast<int>(N::kGreenMask >> 16)));
    const __m256i b =
        _mm256_and_si256(Shift32<N::kBlueToHigh>(v), _mm256_set1_epi32(static_cast<int>(N::kBlueMask >> 16)));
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
