#pragma once
// Per-pixel arithmetic shared by the add, subtract and blend kernels:
// saturating add and subtract of packed 16-bit colours and of three colour
// bytes, the 4-bit alpha as a table index or weight, and the per-pixel
// routines the blend kernels call (level blend and two-weight mix into the
// alpha formats, two-weight mix from 8-bit alpha sources).
//
// A 4-bit alpha byte is masked to 0..15 wherever it selects a table row or
// weight, so memory written by someone else can never index outside a table.

#include <algorithm>
#include <cstdint>

#include "graphics/blend_tables.h"
#include "graphics/kernels/pixel_format.h"

namespace pixel {

// ---- 4-bit alpha --------------------------------------------------------

// The alpha of an Argb565/Argb555 pixel, 0..15.
inline int Alpha16(const std::uint8_t* p) { return p[2] & 15; }
// The same as an 8-bit weight: 15 gives 240.
inline int Alpha16Weight(const std::uint8_t* p) { return (p[2] & 15) * 16; }

// ---- saturating add and subtract of packed 16-bit colours ----------------
// Each field is moved apart from its neighbours with a guard bit above it,
// so one add or subtract handles all three; the guard bit then says which
// fields overflowed (add) or stayed non-negative (subtract).

// RGB565: red and blue stay in the low half, green moves to bits 21..26.
inline std::uint16_t AddSat565(std::uint16_t d, std::uint16_t s) {
    const std::uint32_t de = (d & 0xF81Fu) | (d & 0x07E0u) << 16, se = (s & 0xF81Fu) | (s & 0x07E0u) << 16;
    const std::uint32_t sum = de + se;
    const std::uint32_t rb = sum & 0x10020u, g = sum & 0x8000000u;  // carries out of blue, red, green
    const std::uint32_t full = (rb - (rb >> 5)) | (g - (g >> 6));
    const std::uint32_t r = sum | full;
    return static_cast<std::uint16_t>((r & 0xF81Fu) | (r >> 16 & 0x07E0u));
}

inline std::uint16_t SubSat565(std::uint16_t d, std::uint16_t s) {
    const std::uint32_t guards = 0x8010020u;
    const std::uint32_t de = (d & 0xF81Fu) | (d & 0x07E0u) << 16 | guards, se = (s & 0xF81Fu) | (s & 0x07E0u) << 16;
    const std::uint32_t diff = de - se;
    const std::uint32_t rb = diff & 0x10020u, g = diff & 0x8000000u;  // guards that survived
    const std::uint32_t keep = (rb - (rb >> 5)) | (g - (g >> 6));
    const std::uint32_t r = diff & keep;
    return static_cast<std::uint16_t>((r & 0xF81Fu) | (r >> 16 & 0x07E0u));
}

// RGB555: bit 15 of either input plays no part and the result's is 0.
inline std::uint16_t AddSat555(std::uint16_t d, std::uint16_t s) {
    const std::uint32_t de = (d & 0x7C1Fu) | (d & 0x03E0u) << 16, se = (s & 0x7C1Fu) | (s & 0x03E0u) << 16;
    const std::uint32_t sum = de + se;
    const std::uint32_t c = sum & 0x4008020u;
    const std::uint32_t r = sum | (c - (c >> 5));
    return static_cast<std::uint16_t>((r & 0x7C1Fu) | (r >> 16 & 0x03E0u));
}

inline std::uint16_t SubSat555(std::uint16_t d, std::uint16_t s) {
    const std::uint32_t guards = 0x4008020u;
    const std::uint32_t de = (d & 0x7C1Fu) | (d & 0x03E0u) << 16 | guards, se = (s & 0x7C1Fu) | (s & 0x03E0u) << 16;
    const std::uint32_t diff = de - se;
    const std::uint32_t c = diff & guards;
    const std::uint32_t r = diff & (c - (c >> 5));
    return static_cast<std::uint16_t>((r & 0x7C1Fu) | (r >> 16 & 0x03E0u));
}

// Two pixels held in one 32-bit word, each half on its own.
template <std::uint16_t (*Fn)(std::uint16_t, std::uint16_t)>
inline std::uint32_t Pair(std::uint32_t d, std::uint32_t s) {
    return Fn(static_cast<std::uint16_t>(d), static_cast<std::uint16_t>(s)) |
           static_cast<std::uint32_t>(Fn(static_cast<std::uint16_t>(d >> 16), static_cast<std::uint16_t>(s >> 16)))
               << 16;
}

// ---- saturating add and subtract of three colour bytes --------------------
// Bytes 0..2 of d and s; byte 3 of d is kept.
inline std::uint32_t AddSat3(std::uint32_t d, std::uint32_t s) {
    std::uint32_t out = d & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8)
        out |= static_cast<std::uint32_t>(std::min<int>((d >> shift & 0xFF) + (s >> shift & 0xFF), 255)) << shift;
    return out;
}

inline std::uint32_t SubSat3(std::uint32_t d, std::uint32_t s) {
    std::uint32_t out = d & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8)
        out |= static_cast<std::uint32_t>(
                   std::max<int>(static_cast<int>(d >> shift & 0xFF) - static_cast<int>(s >> shift & 0xFF), 0))
               << shift;
    return out;
}

// ---- routines on Argb565 / Argb555 destinations ---------------------------
// Only the colour word of the destination is written; its alpha and pad
// bytes stay.

inline void PixelAddSat_Argb565(std::uint8_t* d, const std::uint8_t* s) { Store16(d, AddSat565(Load16(d), Load16(s))); }
inline void PixelAddSat_Argb555(std::uint8_t* d, const std::uint8_t* s) { Store16(d, AddSat555(Load16(d), Load16(s))); }
inline void PixelSubSat_Argb565(std::uint8_t* d, const std::uint8_t* s) { Store16(d, SubSat565(Load16(d), Load16(s))); }
inline void PixelSubSat_Argb555(std::uint8_t* d, const std::uint8_t* s) { Store16(d, SubSat555(Load16(d), Load16(s))); }

// Each 8-bit form becomes Inv(w, d8) + Mul(w, s8), packed back.
template <bool Is565>
inline void BlendLevel16(std::uint8_t* d, const std::uint8_t* s, int w) {
    // Weights 0 and 255 keep or take a colour whole (555 without bit 15).
    if (w == 0 || w == 255) {
        Store16(d, Load16(w == 0 ? d : s) & (Is565 ? 0xFFFF : 0x7FFF));
        return;
    }
    const Rgba8 dc = Is565 ? Widen565(Load16(d)) : Widen555(Load16(d));
    const Rgba8 sc = Is565 ? Widen565(Load16(s)) : Widen555(Load16(s));
    auto mix = [w](std::uint8_t dv, std::uint8_t sv) {
        return static_cast<std::uint8_t>(InvMulTable[w][dv] + MulTable[w][sv]);
    };
    const Rgba8 out{mix(dc.r, sc.r), mix(dc.g, sc.g), mix(dc.b, sc.b), 0};
    Store16(d, Is565 ? Narrow565(out) : Narrow555(out));
}

inline void PixelBlendLevel_Argb565_Rgb565(std::uint8_t* d, const std::uint8_t* s, int level) {
    BlendLevel16<true>(d, s, level & 0xFF);
}
inline void PixelBlendLevel_Argb555_Rgb555(std::uint8_t* d, const std::uint8_t* s, int level) {
    BlendLevel16<false>(d, s, level & 0xFF);
}
inline void PixelBlendLevel_Argb565_Argb565(std::uint8_t* d, const std::uint8_t* s, int level) {
    BlendLevel16<true>(d, s, MulTable[Alpha16Weight(s)][level & 0xFF]);
}
inline void PixelBlendLevel_Argb555_Argb555(std::uint8_t* d, const std::uint8_t* s, int level) {
    BlendLevel16<false>(d, s, MulTable[Alpha16Weight(s)][level & 0xFF]);
}

// ---- two-weight mix ---------------------------------------------------------
// Each channel becomes Mul(ws, s) + Mul(wd, d), saturated at 255 (on 16-bit
// pixels at the field's maximum), so weights adding up to more than 255
// brighten instead of wrapping.

inline std::uint8_t Mix(int ws, std::uint8_t s, int wd, std::uint8_t d) {
    return static_cast<std::uint8_t>(std::min(MulTable[ws][s] + MulTable[wd][d], 255));
}

template <bool Is565>
inline void Blend2_16(std::uint8_t* d, const std::uint8_t* s, int ws, int wd) {
    const Rgba8 dc = Is565 ? Widen565(Load16(d)) : Widen555(Load16(d));
    const Rgba8 sc = Is565 ? Widen565(Load16(s)) : Widen555(Load16(s));
    const Rgba8 out{Mix(ws, sc.r, wd, dc.r), Mix(ws, sc.g, wd, dc.g), Mix(ws, sc.b, wd, dc.b), 0};
    Store16(d, Is565 ? Narrow565(out) : Narrow555(out));
}

inline void PixelBlend2_Argb565_Rgb565(std::uint8_t* d, const std::uint8_t* s, int w1, int w2) {
    Blend2_16<true>(d, s, w1 & 0xFF, MulTable[Alpha16Weight(d)][w2 & 0xFF]);
}
inline void PixelBlend2_Argb555_Rgb555(std::uint8_t* d, const std::uint8_t* s, int w1, int w2) {
    Blend2_16<false>(d, s, w1 & 0xFF, MulTable[Alpha16Weight(d)][w2 & 0xFF]);
}
inline void PixelBlend2_Argb565_Argb565(std::uint8_t* d, const std::uint8_t* s, int w1, int w2) {
    Blend2_16<true>(d, s, MulTable[Alpha16Weight(s)][w1 & 0xFF], MulTable[Alpha16Weight(d)][w2 & 0xFF]);
}
inline void PixelBlend2_Argb555_Argb555(std::uint8_t* d, const std::uint8_t* s, int w1, int w2) {
    Blend2_16<false>(d, s, MulTable[Alpha16Weight(s)][w1 & 0xFF], MulTable[Alpha16Weight(d)][w2 & 0xFF]);
}

// Byte-ordered pixels: destination byte i meets source byte map[i] (0..2).
// fourth: -1 leaves no fourth byte (24-bit destination), else the value
// written there.
inline void Blend2Bytes(std::uint8_t* d, const std::uint8_t* s, bool swap, int ws, int wd, int fourth) {
    const std::uint8_t s0 = swap ? s[2] : s[0], s2 = swap ? s[0] : s[2];
    d[0] = Mix(ws, s0, wd, d[0]);
    d[1] = Mix(ws, s[1], wd, d[1]);
    d[2] = Mix(ws, s2, wd, d[2]);
    if (fourth >= 0) d[3] = static_cast<std::uint8_t>(fourth);
}

// 24-bit or Xrgb32 destination from the 8-bit-alpha source of its own order.
inline void PixelBlend2_Rgb888_Argb8888(std::uint8_t* d, const std::uint8_t* s, int w1, int w2) {
    Blend2Bytes(d, s, false, MulTable[s[3]][w1 & 0xFF], w2 & 0xFF, -1);
}
inline void PixelBlend2_Bgr888_Abgr8888(std::uint8_t* d, const std::uint8_t* s, int w1, int w2) {
    PixelBlend2_Rgb888_Argb8888(d, s, w1, w2);
}
inline void PixelBlend2_Xrgb8888_Argb8888(std::uint8_t* d, const std::uint8_t* s, int w1, int w2) {
    Blend2Bytes(d, s, false, MulTable[s[3]][w1 & 0xFF], w2 & 0xFF, 0);
}
inline void PixelBlend2_Xbgr8888_Abgr8888(std::uint8_t* d, const std::uint8_t* s, int w1, int w2) {
    PixelBlend2_Xrgb8888_Argb8888(d, s, w1, w2);
}
// 8-bit-alpha destination from a source without alpha (bytes 0..2 read).
inline void PixelBlend2_Argb8888_Rgb(std::uint8_t* d, const std::uint8_t* s, int w1, int w2) {
    Blend2Bytes(d, s, false, w1 & 0xFF, MulTable[d[3]][w2 & 0xFF], 255);
}
inline void PixelBlend2_Argb8888_Bgr(std::uint8_t* d, const std::uint8_t* s, int w1, int w2) {
    Blend2Bytes(d, s, true, w1 & 0xFF, MulTable[d[3]][w2 & 0xFF], 255);
}
inline void PixelBlend2_Abgr8888_Bgr(std::uint8_t* d, const std::uint8_t* s, int w1, int w2) {
    PixelBlend2_Argb8888_Rgb(d, s, w1, w2);
}
inline void PixelBlend2_Abgr8888_Rgb(std::uint8_t* d, const std::uint8_t* s, int w1, int w2) {
    PixelBlend2_Argb8888_Bgr(d, s, w1, w2);
}
// Same 8-bit-alpha format on both sides.
inline void PixelBlend2_Argb8888_Argb8888(std::uint8_t* d, const std::uint8_t* s, int w1, int w2) {
    Blend2Bytes(d, s, false, MulTable[s[3]][w1 & 0xFF], MulTable[d[3]][w2 & 0xFF], 255);
}
inline void PixelBlend2_Abgr8888_Abgr8888(std::uint8_t* d, const std::uint8_t* s, int w1, int w2) {
    PixelBlend2_Argb8888_Argb8888(d, s, w1, w2);
}

}  // namespace pixel
