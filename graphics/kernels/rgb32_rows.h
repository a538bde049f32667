#pragma once
// Unstretched rows widening 24-bit pixels (Rgb888, Bgr888) to 32-bit
// byte-ordered ones (Xrgb8888, Argb8888 and their B-G-R-order twins): the
// three colour bytes of each pixel in the destination's order, then the
// fourth byte, 0 for the X types and 255 (opaque) for the alpha types, as the
// per-pixel conversion gives them. Swap: the orders differ, so bytes 0 and 2
// change places. Eight pixels at a time in AVX2 registers (compiled for AVX2
// per function and taken only when cpu::Current().avx2 says so); every load
// and store lies inside its row. The function returns how many pixels it
// did; the caller does the rest pixel by pixel.

#include <cstdint>

#include "graphics/kernels/byte_rows_avx2.h"

#if defined(MORVEL_AVX2_ROWS)

namespace blit::rows::avx2 {

template <bool Swap, bool Opaque>
MORVEL_TARGET_AVX2 int From24Row(std::uint8_t* d, const std::uint8_t* s, int n) {
    constexpr char Z = char(0x80);  // a shuffle index that gives 0
    const __m256i spread = Swap ? _mm256_setr_epi8(2, 1, 0, Z, 5, 4, 3, Z, 8, 7, 6, Z, 11, 10, 9, Z,  //
                                                   2, 1, 0, Z, 5, 4, 3, Z, 8, 7, 6, Z, 11, 10, 9, Z)
                                : _mm256_setr_epi8(0, 1, 2, Z, 3, 4, 5, Z, 6, 7, 8, Z, 9, 10, 11, Z,  //
                                                   0, 1, 2, Z, 3, 4, 5, Z, 6, 7, 8, Z, 9, 10, 11, Z);
    const __m256i fourth = _mm256_set1_epi32(Opaque ? int(0xFF000000u) : 0);
    int i = 0;
    // Each half loads sixteen bytes for its twelve: the loop stops while the
    // second half's load still ends inside the row (3 * i + 28 <= 3 * n).
    for (; i + 10 <= n; i += 8) {
        const std::uint8_t* sp = s + 3 * i;
        const __m256i twelve =
            _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(sp))),
                                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(sp + 12)), 1);
        Store(d + 4 * i, _mm256_or_si256(_mm256_shuffle_epi8(twelve, spread), fourth));
    }
    return i;
}

}  // namespace blit::rows::avx2

#endif
