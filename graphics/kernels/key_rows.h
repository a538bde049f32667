#pragma once
// Unstretched keyed-copy rows 32 bytes at a time: 16 pixels of two bytes or
// 8 of four are compared with the key at once, every pixel on its own. A
// block of key pixels is skipped, a block without one is stored whole, a
// mixed block keeps its key pixels' destination bytes through a blend, so
// the result is the per-pixel keyed copy byte for byte. The AVX2 forms are
// compiled for that instruction set alone and called only when the
// processor has it (blit::cpu::Current()); the SSE2 forms run everywhere.
// Rows shorter than a block go pixel by pixel.

#include <cstddef>
#include <cstdint>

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

// n bytes (at least 32) from s to d, which do not overlap: 32-byte loads and
// stores, four at a time, the last block laid to end on the run's end.
void CopyBytesAvx2(std::uint8_t* d, const std::uint8_t* s, std::size_t n);

// Whether this build has the vector forms at all (x86 with SSE2).
#if defined(__SSE2__)
inline constexpr bool kHaveRows = true;
#else
inline constexpr bool kHaveRows = false;
#endif

}  // namespace blit::keyrows
