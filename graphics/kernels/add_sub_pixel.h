#pragma once
// Per-pixel saturated add and subtract (operations 2 and 3, and behind the
// colour key 4 and 5) and their level-scaled forms (6 and 7, keyed 8 and 9).
// Every colour channel clamps at its own limits and never carries into a
// neighbour.
//
// What the source contributes depends on the pair:
//  - 16-bit destination from Argb16: the source colour weighted by its alpha
//    through the 16-level tables; Rgb565 uses the alpha with its low bit
//    cleared, Rgb555 the whole alpha;
//  - 24/32-bit destination without alpha from Argb32: the colour times the
//    source alpha (plain add/subtract) or times the level (scaled forms,
//    where the source alpha plays no part);
//  - alpha destinations: the source colour as it is (or scaled by the
//    level); the source alpha plays no part, Argb32 destinations end opaque,
//    Argb16 destinations keep their alpha byte.
// Levels scale 16-bit sources through level-table row L >> 4 and every other
// source per 8-bit channel form by L / 255.

#include <algorithm>
#include <cstdint>

#include "graphics/kernels/byte_rows_avx2.h"
#include "graphics/kernels/kernel_registry.h"
#include "graphics/kernels/pixel_format.h"
#include "graphics/kernels/pixel_helpers.h"
#include "graphics/kernels/pixel_kind.h"
#include "graphics/kernels/word_rows.h"

namespace blit {

template <bool Is565Format, bool Add>
inline std::uint16_t Saturate16(std::uint16_t d, std::uint16_t s) {
    if constexpr (Is565Format)
        return Add ? pixel::AddSat565(d, s) : pixel::SubSat565(d, s);
    else
        return Add ? pixel::AddSat555(d, s) : pixel::SubSat555(d, s);
}

template <bool Add>
inline std::uint8_t SaturateByte(int d, int s) {
    return static_cast<std::uint8_t>(Add ? std::min(d + s, 255) : std::max(d - s, 0));
}

// The row an Argb16 alpha weights its colour with when added to an Rgb16
// pixel: 565 drops the alpha's low bit (15 reads row 14), 555 takes it whole.
template <bool Is565Format>
inline int AddAlphaRow(const std::uint8_t* argb16) {
    return Is565Format ? (argb16[2] & 14) : (argb16[2] & 15);
}

// A 16-bit colour with each 8-bit channel form scaled by level / 255.
template <bool Is565Format>
inline std::uint16_t ScaleColour(std::uint16_t w, int level) {
    pixel::Rgba8 c = Is565Format ? pixel::Widen565(w) : pixel::Widen555(w);
    c.r = static_cast<std::uint8_t>(Mul255(level, c.r));
    c.g = static_cast<std::uint8_t>(Mul255(level, c.g));
    c.b = static_cast<std::uint8_t>(Mul255(level, c.b));
    return Is565Format ? pixel::Narrow565(c) : pixel::Narrow555(c);
}

// Operations 2 (Add) and 3.
template <SurfaceType D, SurfaceType S, bool Add>
struct AddSubPixel {
    static constexpr SurfaceType kDst = D, kSrc = S;
    static constexpr bool kComputes = true;
    static constexpr bool kAdd = Add;
    explicit AddSubPixel(const BltOpParam&) {}

    void operator()(std::uint8_t* d, const std::uint8_t* s) const {
        if constexpr (Is16Bit(D)) {
            std::uint16_t term = pixel::Load16(s);
            if constexpr (IsRgb16(D) && IsArgb16(S)) term = LevelRow<Is565(D)>(AddAlphaRow<Is565(D)>(s))[term];
            pixel::Store16(d, Saturate16<Is565(D), Add>(pixel::Load16(d), term));
        } else if constexpr (IsArgb32(D)) {
            for (int i = 0; i < 3; ++i) d[i] = SaturateByte<Add>(d[i], s[SourceByte(D, S, i)]);
            d[3] = 255;
        } else if constexpr (IsArgb32(S)) {
            // Rgb24 or Xrgb32 from the alpha format of its own byte order;
            // a clear source adds nothing, an opaque one its whole colour.
            const int a = s[3];
            if (a == 255) {
                for (int i = 0; i < 3; ++i) d[i] = SaturateByte<Add>(d[i], s[i]);
            } else if (a != 0) {
                for (int i = 0; i < 3; ++i) d[i] = SaturateByte<Add>(d[i], Mul255(a, s[i]));
            }
            if constexpr (!Add && D == Xbgr8888) d[3] = 0;
        } else {
            for (int i = 0; i < 3; ++i) d[i] = SaturateByte<Add>(d[i], s[i]);
            // Same-format 32-bit pixels are summed as whole words: the
            // unused byte adds (or subtracts) modulo 256, 0 with 0 stays 0.
            if constexpr (IsXrgb32(D)) d[3] = static_cast<std::uint8_t>(Add ? d[3] + s[3] : d[3] - s[3]);
        }
    }

#if defined(MORVEL_SSE2_ROWS)
    void Row(std::uint8_t* __restrict d, const std::uint8_t* __restrict s, int n) const
        requires(IsXrgb32(D) && IsArgb32(S)) {
        constexpr bool kClearFourth = !Add && D == Xbgr8888;
        for (int i = rows::AddAlpha<Add, kClearFourth>(wide, d, s, n); i < n; ++i) (*this)(d + 4 * i, s + 4 * i);
    }

    void Row(std::uint8_t* __restrict d, const std::uint8_t* __restrict s, int n) const
        requires(IsRgb16(D) && IsArgb16(S)) {
        constexpr auto kRow = Is565(D) ? rows::Row16::EvenAlpha : rows::Row16::Alpha;
        for (int i = rows::Add16<Is565(D), Add, kRow>(wide, d, s, n); i < n; ++i) (*this)(d + 2 * i, s + 4 * i);
    }

    bool wide = rows::Wide();
#endif
};

// Operations 6 (Add) and 7.
template <SurfaceType D, SurfaceType S, bool Add>
struct LevelAddSubPixel {
    static constexpr SurfaceType kDst = D, kSrc = S;
    explicit LevelAddSubPixel(const BltOpParam& p) : level(p.level), row(LevelRow<Is565(D)>(p.level >> 4)) {}

    void operator()(std::uint8_t* d, const std::uint8_t* s) const {
        if constexpr (Is16Bit(D)) {
            std::uint16_t term;
            if constexpr (IsRgb16(S)) {
                term = row[pixel::Load16(s)];
            } else {
                term = ScaleColour<Is565(D)>(pixel::Load16(s), level);
                if constexpr (IsRgb16(D)) term = LevelRow<Is565(D)>(AddAlphaRow<Is565(D)>(s))[term];
            }
            pixel::Store16(d, Saturate16<Is565(D), Add>(pixel::Load16(d), term));
        } else if constexpr (IsArgb32(D)) {
            for (int i = 0; i < 3; ++i) d[i] = SaturateByte<Add>(d[i], Mul255(level, s[SourceByte(D, S, i)]));
            d[3] = 255;
        } else {
            // Rgb24 or Xrgb32 from its own format or from the alpha format of
            // its byte order; the level alone weights the source.
            for (int i = 0; i < 3; ++i) d[i] = SaturateByte<Add>(d[i], Mul255(level, s[i]));
            if constexpr (!Add && D == Xbgr8888 && S == Abgr8888) d[3] = 0;
        }
    }

    int level;
    const std::uint16_t* row;  // 16-bit sources without alpha: row L >> 4
};

}  // namespace blit
