#pragma once
// The game's random numbers: the generator of the C runtime the game's data
// was made with (state * 214013 + 2531011, 15-bit results), one per process.
// Effects and tables rely on its exact sequence after a given seed, which the
// host C library's rand() does not give.

#include <cstdint>

namespace crt {

void Srand(std::uint32_t seed);
// 0..32767.
int Rand();

}  // namespace crt
