#pragma once
// Pixel layouts of surfaces. Bytes are listed in address order; 16- and 32-bit
// words are little-endian.

#include <cstdint>

enum SurfaceType : std::int32_t {
    NoSurface = -1,         // nothing to query
    FormatQueryFailed = 0,  // also the type of a fresh descriptor
    FormatUnsupported = 1,
    Pal8 = 2,           // palette index
    Rgb565 = 3,         // u16: red 15-11, green 10-5, blue 4-0
    Rgb555 = 4,         // u16: bit 15 unused, red 14-10, green 9-5, blue 4-0
    Rgb888 = 5,         // B, G, R
    Bgr888 = 6,         // R, G, B
    Xrgb8888 = 7,       // B, G, R, unused byte (kept 0)
    Xbgr8888 = 8,       // R, G, B, unused byte (kept 0)
    ReservedType9 = 9,  // never produced; refused everywhere
    Argb565 = 10,       // RGB565 word, alpha 0..15, pad byte
    Argb555 = 11,       // RGB555 word, alpha 0..15, pad byte
    Argb8888 = 12,      // B, G, R, A
    Abgr8888 = 13,      // R, G, B, A
};

inline constexpr int kSurfaceTypeCount = 14;  // codes 0..13 index the kernel tables

inline constexpr int GetBytesPerPixel(SurfaceType type) {
    switch (type) {
        case Pal8: return 1;
        case Rgb565:
        case Rgb555: return 2;
        case Rgb888:
        case Bgr888: return 3;
        case Xrgb8888:
        case Xbgr8888:
        case Argb565:
        case Argb555:
        case Argb8888:
        case Abgr8888: return 4;
        default: return 0;
    }
}

// The alpha-carrying type used for pictures with transparency on a display of
// the given type.
inline constexpr SurfaceType AlphaTypeFor(SurfaceType type) {
    switch (type) {
        case Pal8:
        case Rgb555: return Argb555;
        case Rgb565: return Argb565;
        case Rgb888:
        case Xrgb8888: return Argb8888;
        case Bgr888:
        case Xbgr8888: return Abgr8888;
        default: return type;
    }
}

inline constexpr bool IsAlphaType(SurfaceType type) { return type >= Argb565 && type <= Abgr8888; }

// Types that have a pixel layout the kernels know (2..8, 10..13).
inline constexpr bool HasPixelLayout(SurfaceType type) {
    return type >= Pal8 && type <= Abgr8888 && type != ReservedType9;
}
