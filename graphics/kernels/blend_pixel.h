#pragma once
// Per-pixel blends: by the source alpha (operation 10), by a level times the
// source alpha (13; behind the colour key 14), and the two-weight mix (16;
// keyed 17).
//
// Three arithmetics, by destination:
//  - Rgb16: whole pixels through the 16-level tables, L[15 - r][d] + L[r][s],
//    with the weight reduced to 4 bits;
//  - Argb16: per 8-bit channel form, Inv(w, d) + Mul(w, s), packed back; the
//    alpha byte stays (except under operation 10, which composites alphas);
//  - 24/32-bit: d + w * (s - d) / 255 truncated toward zero per byte; Xrgb32
//    destinations get 0 in the unused byte, Argb32 destinations alpha 255.
// An alpha source scales the weight by its alpha (a 4-bit alpha counts 16
// times, so 15 weighs 240).

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "graphics/kernels/byte_rows_avx2.h"
#include "graphics/kernels/kernel_registry.h"
#include "graphics/kernels/level16_rows.h"
#include "graphics/kernels/pixel_format.h"
#include "graphics/kernels/pixel_helpers.h"
#include "graphics/kernels/pixel_kind.h"
#include "graphics/kernels/word_rows.h"

namespace blit {

// One 16-bit colour blended with row r of 15: L[15 - r][d] + L[r][s]. The two
// rows add up to 15, so no field overflows.
template <bool Is565Format>
inline std::uint16_t Blend16(std::uint16_t d, std::uint16_t s, int r) {
    return static_cast<std::uint16_t>(LevelRow<Is565Format>(15 - r)[d] + LevelRow<Is565Format>(r)[s]);
}

// Source over destination for 4-bit alphas: the new alpha is what both
// cover together, and each colour counts by its share of it.
template <bool Is565Format>
inline void CompositeArgb16(std::uint8_t* d, const std::uint8_t* s) {
    const int sa = pixel::Alpha16Weight(s), da = pixel::Alpha16Weight(d);
    if (sa == 240) {  // an opaque source covers alone: its colour (555 without bit 15), alpha 15
        pixel::Store16(d, pixel::Load16(s) & (Is565Format ? 0xFFFF : 0x7FFF));
        d[2] = 15;
        return;
    }
    const int t = MulTable[da][240 - sa];
    const int cover = t + sa;  // at most 240
    d[2] = static_cast<std::uint8_t>(cover >> 4);
    if (cover == 0) return;
    const int ws = sa * 15 / cover, wd = t * 15 / cover;
    pixel::Store16(d, static_cast<std::uint16_t>(LevelRow<Is565Format>(ws)[pixel::Load16(s)] +
                                                 LevelRow<Is565Format>(wd)[pixel::Load16(d)]));
}

// The same for 8-bit alphas. The destination's alpha becomes the covered
// share t + sa, so a half-transparent source over a transparent destination
// stays half-transparent.
inline void CompositeArgb32(std::uint8_t* d, const std::uint8_t* s) {
    const int sa = s[3];
    if (sa == 0) return;  // the destination's own cover and colour
    if (sa == 255) {
        std::memcpy(d, s, 3);
        d[3] = 255;
        return;
    }
    const int t = MulTable[d[3]][255 - sa];
    const int cover = t + sa;  // at most 255
    if (cover == 0) return;
    const int ws = sa * 255 / cover, wd = t * 255 / cover;
    for (int i = 0; i < 3; ++i) d[i] = static_cast<std::uint8_t>(Mul255(ws, s[i]) + Mul255(wd, d[i]));
    d[3] = static_cast<std::uint8_t>(cover);
}

// Writes besides the colour of a blended 24/32-bit destination.
template <SurfaceType D>
inline void FinishBytePixel(std::uint8_t* d) {
    if constexpr (IsArgb32(D)) d[3] = 255;
    if constexpr (IsXrgb32(D)) d[3] = 0;
}

// The colour bytes of a 24/32-bit destination blended toward the source by
// w; weights 0 and 255 (clear and opaque sources) keep or copy the colour
// without the arithmetic.
template <SurfaceType D, SurfaceType S>
inline void BlendColourBytes(std::uint8_t* d, const std::uint8_t* s, int w) {
    if (w == 255) {
        for (int i = 0; i < 3; ++i) d[i] = s[SourceByte(D, S, i)];
    } else if (w != 0) {
        for (int i = 0; i < 3; ++i) d[i] = BlendByte(d[i], s[SourceByte(D, S, i)], w);
    }
    FinishBytePixel<D>(d);
}

// Operation 10 (and 15 on destinations without alpha).
template <SurfaceType D, SurfaceType S>
struct AlphaBlendPixel {
    static constexpr SurfaceType kDst = D, kSrc = S;
    static constexpr bool kComputes = true;
    explicit AlphaBlendPixel(const BltOpParam&) {}

    void operator()(std::uint8_t* d, const std::uint8_t* s) const {
        if constexpr (IsRgb16(D)) {
            pixel::Store16(d, Blend16<Is565(D)>(pixel::Load16(d), pixel::Load16(s), pixel::Alpha16(s)));
        } else if constexpr (IsArgb16(D)) {
            CompositeArgb16<Is565(D)>(d, s);
        } else if constexpr (IsArgb32(D)) {
            CompositeArgb32(d, s);
        } else {
            BlendColourBytes<D, S>(d, s, s[3]);
        }
    }

    // Pictures are mostly transparent or opaque: rows 0 and 15 give the
    // destination's or the source's colour as they are (the 555 table drops
    // bit 15), without the two table reads.
    void Row(std::uint8_t* __restrict d, const std::uint8_t* __restrict s, int n) const requires(IsRgb16(D)) {
        constexpr std::uint16_t kColour = Is565(D) ? 0xFFFF : 0x7FFF;
        int i = 0;
#if defined(MORVEL_SSE2_ROWS)
        i = rows::Blend16<Is565(D), rows::Row16::Alpha>(wide, d, s, n, 0);
#endif
        for (; i < n; ++i) {
            const int a = pixel::Alpha16(s + 4 * i);
            std::uint8_t* dp = d + 2 * i;
            if (a == 15)
                pixel::Store16(dp, pixel::Load16(s + 4 * i) & kColour);
            else if (a == 0)
                pixel::Store16(dp, pixel::Load16(dp) & kColour);
            else
                (*this)(dp, s + 4 * i);
        }
    }

#if defined(MORVEL_SSE2_ROWS)
    void Row(std::uint8_t* __restrict d, const std::uint8_t* __restrict s, int n) const requires(IsXrgb32(D)) {
        for (int i = rows::Blend<rows::Weight::SourceAlpha, false>(wide, d, s, n, 0, 0); i < n; ++i)
            (*this)(d + 4 * i, s + 4 * i);
    }

    // Four pixels in one register with the row's arithmetic (weights 0 and
    // 255 come out as the destination and the source too): the blocks of
    // two rows of two pixels and the rows of four that transitions scatter.
    __m128i Four(__m128i db, __m128i sb) const requires(IsXrgb32(D) && IsArgb32(S) && SourceByte(D, S, 0) == 0) {
        return _mm_and_si128(rows::TowardByAlpha(db, sb), _mm_set1_epi32(0x00FFFFFF));
    }
    void Block2x2(std::uint8_t* __restrict d, std::ptrdiff_t dPitch, const std::uint8_t* __restrict s,
                  std::ptrdiff_t sPitch) const requires requires(__m128i v) {
        Four(v, v);
    }
    { rows::PutPairs(d, dPitch, Four(rows::LoadPairs(d, dPitch), rows::LoadPairs(s, sPitch))); }
    void Row4(std::uint8_t* __restrict d, const std::uint8_t* __restrict s) const requires requires(__m128i v) {
        Four(v, v);
    }
    { rows::Store(d, Four(rows::Load(d), rows::Load(s))); }

    bool wide = rows::Wide();
#endif
};

// Operation 13 (and 15 on alpha destinations); with KeepEqual, operation
// 14's rule for same-format 16-bit pixels: a destination already equal to
// its source is not rewritten, so an area showing the source keeps it
// exactly (the table blend of equal colours can lose a step).
template <SurfaceType D, SurfaceType S, bool KeepEqual = false>
struct LevelBlendPixel {
    static constexpr SurfaceType kDst = D, kSrc = S;
    static constexpr bool kComputes = true;
    explicit LevelBlendPixel(const BltOpParam& p) : level(p.level) {}

    void operator()(std::uint8_t* d, const std::uint8_t* s) const {
        if constexpr (IsRgb16(D)) {
            const std::uint16_t dw = pixel::Load16(d), sw = pixel::Load16(s);
            if constexpr (IsRgb16(S)) {
                if constexpr (KeepEqual)
                    if (dw == sw) return;
                pixel::Store16(d, Blend16<Is565(D)>(dw, sw, level >> 4));
            } else {
                pixel::Store16(d, Blend16<Is565(D)>(dw, sw, MulTable[level][pixel::Alpha16Weight(s)] >> 4));
            }
        } else if constexpr (IsArgb16(D)) {
            const int w = IsArgb16(S) ? MulTable[pixel::Alpha16Weight(s)][level] : level;
            pixel::BlendLevel16<Is565(D)>(d, s, w);
        } else {
            BlendColourBytes<D, S>(d, s, IsArgb32(S) ? Mul255(s[3], level) : level);
        }
    }

#if defined(MORVEL_SSE2_ROWS)
    void Row(std::uint8_t* __restrict d, const std::uint8_t* __restrict s, int n) const
        requires((IsXrgb32(D) || IsArgb32(D)) && (IsXrgb32(S) || IsArgb32(S))) {
        constexpr bool kSwap = SourceByte(D, S, 0) == 2;
        constexpr std::uint8_t kFourth = IsArgb32(D) ? 255 : 0;
        int i;
        if constexpr (!IsArgb32(S))
            i = rows::Blend<rows::Weight::Level, kSwap>(wide, d, s, n, level, kFourth);
        else if (level == 255)  // alpha times 255 / 255 is the alpha: opaque runs become copies
            i = rows::Blend<rows::Weight::SourceAlpha, kSwap>(wide, d, s, n, level, kFourth);
        else
            i = rows::Blend<rows::Weight::SourceAlphaTimesLevel, kSwap>(wide, d, s, n, level, kFourth);
        for (; i < n; ++i) (*this)(d + 4 * i, s + 4 * i);
    }

    // Four pixels in one register with the row's arithmetic: the level
    // alone (the whole level gives the source), or the source alpha times
    // the level. For the blocks of two rows of two pixels and the rows of
    // four that transitions scatter.
    __m128i Four(__m128i db, __m128i raw) const requires((IsXrgb32(D) || IsArgb32(D)) && (IsXrgb32(S) || IsArgb32(S))) {
        constexpr bool kSwap = SourceByte(D, S, 0) == 2;
        const __m128i sb = rows::Order<kSwap>(raw);
        __m128i out;
        if constexpr (IsArgb32(S)) {
            const rows::Gap gap(db, sb);
            const __m128i w =
                rows::Div255(_mm_mullo_epi16(rows::AlphaWeights(raw), _mm_set1_epi16(static_cast<short>(level))));
            out = gap.Move(db, rows::ScaleByWeights(gap.Size(), w));
        } else if (level == 255) {
            out = sb;
        } else {
            const rows::Gap gap(db, sb);
            out = gap.Move(
                db, rows::ScaleByLevel(gap.Size(), _mm_set1_epi16(static_cast<short>(rows::LevelFactor(level)))));
        }
        constexpr int kFourth = IsArgb32(D) ? static_cast<int>(0xFF000000u) : 0;
        return _mm_or_si128(_mm_and_si128(out, _mm_set1_epi32(0x00FFFFFF)), _mm_set1_epi32(kFourth));
    }
    void Block2x2(std::uint8_t* __restrict d, std::ptrdiff_t dPitch, const std::uint8_t* __restrict s,
                  std::ptrdiff_t sPitch) const requires requires(__m128i v) {
        Four(v, v);
    }
    { rows::PutPairs(d, dPitch, Four(rows::LoadPairs(d, dPitch), rows::LoadPairs(s, sPitch))); }
    void Row4(std::uint8_t* __restrict d, const std::uint8_t* __restrict s) const requires requires(__m128i v) {
        Four(v, v);
    }
    { rows::Store(d, Four(rows::Load(d), rows::Load(s))); }

    void Row(std::uint8_t* __restrict d, const std::uint8_t* __restrict s, int n) const
        requires(IsRgb16(D) && IsArgb16(S)) {
        for (int i = rows::Blend16<Is565(D), rows::Row16::AlphaTimesLevel>(wide, d, s, n, level); i < n; ++i)
            (*this)(d + 2 * i, s + 4 * i);
    }

    // Fades of a 16-bit screen. Not with KeepEqual: that rule is per pixel.
    void Row(std::uint8_t* __restrict d, const std::uint8_t* __restrict s, int n) const
        requires(IsRgb16(D) && D == S && !KeepEqual) {
        for (int i = rows::LevelBlend16<Is565(D)>(wide, d, s, n, level); i < n; ++i) (*this)(d + 2 * i, s + 2 * i);
    }

    bool wide = rows::Wide();
#endif

    int level;
};

// Operation 16: source times weight 1 plus destination times weight 2, each
// weight scaled by its own pixel's alpha where it has one. Channels saturate
// at their maximum when the weights add up to more than the whole.
template <SurfaceType D, SurfaceType S>
struct MixPixel {
    static constexpr SurfaceType kDst = D, kSrc = S;
    explicit MixPixel(const BltOpParam& p)
        : w1(p.weight1),
          w2(p.weight2),
          srcRow(LevelRow<Is565(D)>(p.weight1 >> 4)),
          // An Rgb16 destination counts as fully opaque (4-bit 15, weight 240)
          // beside an Argb16 source, and as the whole weight beside an Rgb16 one.
          dstRow(LevelRow<Is565(D)>(IsArgb16(S) ? MulTable[p.weight2][240] >> 4 : p.weight2 >> 4)) {}

    void operator()(std::uint8_t* d, const std::uint8_t* s) const {
        if constexpr (IsRgb16(D)) {
            const std::uint16_t sw = pixel::Load16(s);
            const std::uint16_t st =
                IsArgb16(S) ? LevelRow<Is565(D)>(MulTable[w1][pixel::Alpha16Weight(s)] >> 4)[sw] : srcRow[sw];
            pixel::Store16(d, Saturate<Is565(D)>(dstRow[pixel::Load16(d)], st));
        } else if constexpr (IsArgb16(D)) {
            const int ws = IsArgb16(S) ? MulTable[pixel::Alpha16Weight(s)][w1] : w1;
            pixel::Blend2_16<Is565(D)>(d, s, ws, MulTable[pixel::Alpha16Weight(d)][w2]);
        } else {
            const int ws = IsArgb32(S) ? Mul255(s[3], w1) : w1;
            const int wd = IsArgb32(D) ? Mul255(d[3], w2) : w2;
            for (int i = 0; i < 3; ++i)
                d[i] = static_cast<std::uint8_t>(std::min(Mul255(ws, s[SourceByte(D, S, i)]) + Mul255(wd, d[i]), 255));
            FinishBytePixel<D>(d);
        }
    }

    template <bool Is565Format>
    static std::uint16_t Saturate(std::uint16_t a, std::uint16_t b) {
        return Is565Format ? pixel::AddSat565(a, b) : pixel::AddSat555(a, b);
    }

    int w1, w2;
    const std::uint16_t* srcRow;  // Rgb16 destinations from Rgb16: row w1 >> 4
    const std::uint16_t* dstRow;  // Rgb16 destinations: the destination's row
};

}  // namespace blit
