#pragma once
// The cross-fade of one standing character into another: both pictures
// centred on the same column, drawn over the screen with their alpha, the
// old one fading out as the new one fades in. On 16-bit screens two opaque
// pixels are mixed through 16-level tables.

#include <cstdint>

class CSurface;

// [k][a][b] = (a * (16 - k) + b * k) / 16: b weighted by k sixteenths, for
// 5-bit (red, blue) and 6-bit (green) channels.
extern std::uint16_t BlendTable5[16][32][32];
extern std::uint16_t BlendTable6[16][64][64];

// Fills both tables once; later calls do nothing.
void InitBlend16Tables();

// Draws rows top..bottom-1 of from and to (pictures with alpha, 4 bytes a
// pixel, the same rows as the screen) over dst, each centred on centreX:
// from at weight 255 - level, to at weight level. Columns stay within 0..640
// and the destination; rows within all three surfaces. Destinations of 2, 3
// or 4 bytes a pixel are drawn; others, and sources of another pixel size,
// are left alone.
void BlendSurface16(CSurface* from, CSurface* to, CSurface* dst, std::uint8_t level, int centreX, int top, int bottom);
