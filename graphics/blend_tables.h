#pragma once
// Process-wide lookup tables for the per-channel multiplications of blits and
// effects. The arithmetic ones are constant data made at build time.

#include <cstdint>

// [a][x] = a * x / 255, truncated. Row 255 is the identity, row 0 all zero.
extern const std::uint8_t MulTable[256][256];
// [a][x] = (255 - a) * x / 255, truncated.
extern const std::uint8_t InvMulTable[256][256];
// [a][d + 255] = a * d / 255 truncated toward zero, for d = -255..255, kept as
// its low byte so that adding it to a channel modulo 256 blends by a / 255.
// Column 511 stays 0.
extern const std::int8_t DiffMulTable[256][512];
// [a][p]: the 16-bit pixel p with each channel c replaced by c * a / 15
// (a = 0..15). The 555 table ignores bit 15 of p and never sets it.
extern const std::uint16_t Level565Table[16][65536];
extern const std::uint16_t Level555Table[16][65536];
// [r << 10 | g << 5 | b]: nearest palette index; filled by the screen from
// its palette, zero until then.
extern std::uint8_t Rgb555ToPal8Table[32768];
