#pragma once
// Unstretched keyed-copy rows 32 bytes at a time: 16 pixels of two bytes or
// 8 of four are compared with the key at once, every pixel on its own. A
// block of key pixels is skipped, a block without one is stored whole, a
// mixed block keeps its key pixels' destination bytes through a blend, so
// the result is the per-pixel keyed copy byte for byte. The AVX2 forms are
// compiled for that instruction set alone and called only when the
// processor has it (blit::cpu::Current()); the SSE2 forms run wherever the
// build has them (MORVEL_SSE2_ROWS).
// Rows shorter than a block go pixel by pixel.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "graphics/kernels/cpu_features.h"

#if defined(MORVEL_SSE2_ROWS)
#include <emmintrin.h>
#endif

namespace blit::keyrows {

// n two-byte pixels: d = s unless s == key.
void Copy16Sse2(std::uint8_t* d, const std::uint8_t* s, int n, std::uint16_t key);
void Copy16Avx2(std::uint8_t* d, const std::uint8_t* s, int n, std::uint16_t key);

// n four-byte pixels: d = (s & keep) | set unless (s & keyMask) == key.
struct Word32 {
    std::uint32_t keyMask, key, keep, set;
};
void Copy32Sse2(std::uint8_t* d, const std::uint8_t* s, int n, const Word32& w);
void Copy32Avx2(std::uint8_t* d, const std::uint8_t* s, int n, const Word32& w);

// n four-byte pixels none of which is a key pixel (a run of a source's run
// form): d = (s & keep) | set, without the compare. Convert32Sse2 is inline,
// below.
void Convert32Avx2(std::uint8_t* d, const std::uint8_t* s, int n, const Word32& w);

// n bytes (at least 32) from s to d, which do not overlap: 32-byte loads and
// stores, four at a time, the last block laid to end on the run's end.
void CopyBytesAvx2(std::uint8_t* d, const std::uint8_t* s, std::size_t n);

// The rows below are inline because the runs they serve are short and many:
// a run then costs no call, and a conversion's constants are made once per
// copy, not once per run.

// n bytes (at least 16) from s to d, which do not overlap, 16 at a time, the
// last block laid to end on the run's end. On runs of a few hundred bytes
// and more the library copy is as fast.
inline void CopyBytesSse2(std::uint8_t* d, const std::uint8_t* s, std::size_t n) {
#if defined(MORVEL_SSE2_ROWS)
    std::size_t o = 0;
    for (; o + 16 <= n; o += 16)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + o), _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + o)));
    if (o < n)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + n - 16),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + n - 16)));
#else
    std::memcpy(d, s, n);
#endif
}

// Convert32Avx2's 16-byte form, for any n.
inline void Convert32Sse2(std::uint8_t* d, const std::uint8_t* s, int n, const Word32& w) {
    const int bytes = 4 * n;
#if defined(MORVEL_SSE2_ROWS)
    if (bytes >= 16) {
        const __m128i keep = _mm_set1_epi32(static_cast<int>(w.keep)), set = _mm_set1_epi32(static_cast<int>(w.set));
        auto convert = [&](int o) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + o));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + o), _mm_or_si128(_mm_and_si128(v, keep), set));
        };
        int o = 0;
        for (; o + 16 <= bytes; o += 16) convert(o);
        // The last block laid to end on the run's end: a pixel converted
        // twice comes out the same.
        if (o < bytes) convert(bytes - 16);
        return;
    }
#endif
    for (int o = 0; o < bytes; o += 4) {
        std::uint32_t v;
        std::memcpy(&v, s + o, 4);
        v = (v & w.keep) | w.set;
        std::memcpy(d + o, &v, 4);
    }
}

}  // namespace blit::keyrows
