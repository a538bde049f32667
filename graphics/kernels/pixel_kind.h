#pragma once
// Compile-time questions the arithmetic kernels ask about a pixel format,
// and the exact integer forms of the blend tables' products, which the
// compiler can vectorise where a table lookup per channel would not.

#include <cstdint>

#include "graphics/blend_tables.h"
#include "graphics/surface_type.h"

namespace blit {

constexpr bool IsRgb16(SurfaceType t) { return t == Rgb565 || t == Rgb555; }
constexpr bool IsArgb16(SurfaceType t) { return t == Argb565 || t == Argb555; }
constexpr bool Is16Bit(SurfaceType t) { return IsRgb16(t) || IsArgb16(t); }
constexpr bool Is565(SurfaceType t) { return t == Rgb565 || t == Argb565; }
constexpr bool IsXrgb32(SurfaceType t) { return t == Xrgb8888 || t == Xbgr8888; }
constexpr bool IsArgb32(SurfaceType t) { return t == Argb8888 || t == Abgr8888; }
// Red in byte 2 (B, G, R order) rather than byte 0.
constexpr bool IsRedHigh(SurfaceType t) { return t == Rgb888 || t == Xrgb8888 || t == Argb8888; }

// The source byte that meets destination byte i (0..2): channels are paired
// by colour, so formats of opposite order exchange bytes 0 and 2.
constexpr int SourceByte(SurfaceType d, SurfaceType s, int i) {
    return (i == 1 || IsRedHigh(d) == IsRedHigh(s)) ? i : 2 - i;
}

// floor(a * c / 255) for bytes a, c: MulTable[a][c].
inline int Mul255(int a, int c) {
    const int t = a * c;
    return (t + 1 + (t >> 8)) >> 8;
}

// w * e / 255 truncated toward zero for w in 0..255, e in -255..255: the
// value DiffMulTable[w][255 + e] stands for.
inline int DiffMul255(int w, int e) {
    const int m = Mul255(w, e < 0 ? -e : e);
    return e < 0 ? -m : m;
}

// d + DiffMul(w, s - d): the blend of one byte by weight w, always between
// d and s.
inline std::uint8_t BlendByte(int d, int s, int w) { return static_cast<std::uint8_t>(d + DiffMul255(w, s - d)); }

// A 16-bit level-table row: every field of the indexed colour times r / 15.
template <bool Is565Format>
inline const std::uint16_t* LevelRow(int r) {
    return Is565Format ? Level565Table[r & 15] : Level555Table[r & 15];
}

}  // namespace blit
