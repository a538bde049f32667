#pragma once
// Per-format pixel access for the kernels: loading a pixel as 8-bit channel
// forms, storing 8-bit forms back, and the part of a pixel a colour key is
// compared with.
//
// Channel rules (no rounding, no bit replication anywhere): widening shifts
// left and fills with 0 (5 bits -> 8 is << 3, so 31 becomes 248; a 4-bit
// alpha is * 16, so 15 becomes 240); narrowing shifts right. Stores write 255
// into an 8-bit alpha and 15 into a 4-bit alpha when the source had none, 0
// into the unused byte of Xrgb/Xbgr, 0 into bit 15 of Rgb555; the pad byte of
// Argb565/Argb555 is never written.

#include <cstdint>
#include <cstring>

#include "graphics/surface_type.h"

namespace pixel {

// 8-bit channel forms of one pixel.
struct Rgba8 {
    std::uint8_t r, g, b, a;
};

inline std::uint16_t Load16(const std::uint8_t* p) {
    std::uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
inline void Store16(std::uint8_t* p, std::uint16_t v) { std::memcpy(p, &v, 2); }
inline std::uint32_t Load24(const std::uint8_t* p) { return static_cast<std::uint32_t>(p[0] | p[1] << 8 | p[2] << 16); }
inline std::uint32_t Load32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void Store32(std::uint8_t* p, std::uint32_t v) { std::memcpy(p, &v, 4); }

inline Rgba8 Widen565(std::uint16_t w) {
    return {static_cast<std::uint8_t>((w >> 8) & 0xF8), static_cast<std::uint8_t>((w >> 3) & 0xFC),
            static_cast<std::uint8_t>(w << 3), 255};
}
inline Rgba8 Widen555(std::uint16_t w) {
    return {static_cast<std::uint8_t>((w >> 7) & 0xF8), static_cast<std::uint8_t>((w >> 2) & 0xF8),
            static_cast<std::uint8_t>(w << 3), 255};
}
inline std::uint16_t Narrow565(Rgba8 c) {
    return static_cast<std::uint16_t>((c.r & 0xF8) << 8 | (c.g & 0xFC) << 3 | c.b >> 3);
}
inline std::uint16_t Narrow555(Rgba8 c) {
    return static_cast<std::uint16_t>((c.r & 0xF8) << 7 | (c.g & 0xF8) << 2 | c.b >> 3);
}

// Format<T>:
//   kBytes       bytes per pixel
//   kAlpha       the format carries an alpha (4 or 8 bits)
//   kCopyBytes   bytes a same-format copy moves (Argb16 leaves its pad byte)
//   Load(p)      8-bit forms; a = 255 for formats without alpha
//   Store(p, c)  writes the pixel from 8-bit forms (c.a used by alpha formats)
//   KeyPart(p)   the compared part of the pixel, as a u32 (low address low)
//   kKeyMask     the same part of a key packed as one source pixel
template <SurfaceType T>
struct Format;

template <>
struct Format<Pal8> {
    static constexpr int kBytes = 1, kCopyBytes = 1;
    static constexpr bool kAlpha = false;
};

template <>
struct Format<Rgb565> {
    static constexpr int kBytes = 2, kCopyBytes = 2;
    static constexpr bool kAlpha = false;
    static constexpr std::uint32_t kKeyMask = 0xFFFF;
    static Rgba8 Load(const std::uint8_t* p) { return Widen565(Load16(p)); }
    static void Store(std::uint8_t* p, Rgba8 c) { Store16(p, Narrow565(c)); }
    static std::uint32_t KeyPart(const std::uint8_t* p) { return Load16(p); }
};

template <>
struct Format<Rgb555> {
    static constexpr int kBytes = 2, kCopyBytes = 2;
    static constexpr bool kAlpha = false;
    static constexpr std::uint32_t kKeyMask = 0xFFFF;
    static Rgba8 Load(const std::uint8_t* p) { return Widen555(Load16(p)); }
    static void Store(std::uint8_t* p, Rgba8 c) { Store16(p, Narrow555(c)); }
    static std::uint32_t KeyPart(const std::uint8_t* p) { return Load16(p); }
};

// Byte-ordered formats: R at index kR, B at kB, G at 1.
template <int Bytes, int R, int B, bool Alpha>
struct ByteFormat {
    static constexpr int kBytes = Bytes, kCopyBytes = Bytes;
    static constexpr bool kAlpha = Alpha;
    // 24-bit and alpha formats compare the colour bytes; X formats all four.
    static constexpr std::uint32_t kKeyMask = (Bytes == 4 && !Alpha) ? 0xFFFFFFFFu : 0x00FFFFFFu;
    static Rgba8 Load(const std::uint8_t* p) { return {p[R], p[1], p[B], Alpha ? p[3] : std::uint8_t{255}}; }
    static void Store(std::uint8_t* p, Rgba8 c) {
        if constexpr (Bytes == 4) {
            const std::uint8_t fourth = Alpha ? c.a : 0;
            const std::uint32_t v = static_cast<std::uint32_t>(c.r) << (8 * R) | static_cast<std::uint32_t>(c.g) << 8 |
                                    static_cast<std::uint32_t>(c.b) << (8 * B) |
                                    static_cast<std::uint32_t>(fourth) << 24;
            Store32(p, v);
        } else {
            p[R] = c.r;
            p[1] = c.g;
            p[B] = c.b;
        }
    }
    static std::uint32_t KeyPart(const std::uint8_t* p) {
        if constexpr (Bytes == 4)
            return Load32(p) & kKeyMask;
        else
            return Load24(p);
    }
};

template <>
struct Format<Rgb888> : ByteFormat<3, 2, 0, false> {};
template <>
struct Format<Bgr888> : ByteFormat<3, 0, 2, false> {};
template <>
struct Format<Xrgb8888> : ByteFormat<4, 2, 0, false> {};
template <>
struct Format<Xbgr8888> : ByteFormat<4, 0, 2, false> {};
template <>
struct Format<Argb8888> : ByteFormat<4, 2, 0, true> {};
template <>
struct Format<Abgr8888> : ByteFormat<4, 0, 2, true> {};

// Argb565 / Argb555: colour word, alpha byte 0..15, pad byte.
template <bool Is565>
struct Alpha16Format {
    static constexpr int kBytes = 4, kCopyBytes = 3;
    static constexpr bool kAlpha = true;
    static constexpr std::uint32_t kKeyMask = 0xFFFF;
    static Rgba8 Load(const std::uint8_t* p) {
        Rgba8 c = Is565 ? Widen565(Load16(p)) : Widen555(Load16(p));
        c.a = static_cast<std::uint8_t>(p[2] * 16);
        return c;
    }
    static void Store(std::uint8_t* p, Rgba8 c) {
        Store16(p, Is565 ? Narrow565(c) : Narrow555(c));
        p[2] = static_cast<std::uint8_t>(c.a >> 4);
    }
    static std::uint32_t KeyPart(const std::uint8_t* p) { return Load16(p); }
};

template <>
struct Format<Argb565> : Alpha16Format<true> {};
template <>
struct Format<Argb555> : Alpha16Format<false> {};

// Every format the kernels know, for compile-time iteration.
inline constexpr SurfaceType kKernelFormats[] = {Rgb565,   Rgb555,  Rgb888,  Bgr888,   Xrgb8888,
                                                 Xbgr8888, Argb565, Argb555, Argb8888, Abgr8888};

}  // namespace pixel
