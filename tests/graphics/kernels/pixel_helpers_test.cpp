// The shared per-pixel arithmetic against plain per-channel definitions.

#include "graphics/kernels/pixel_helpers.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using namespace pixel;

// Compares packed 16-bit and 32-bit pixel arithmetic with slow models that handle one channel at a
// time in plain int. For 16-bit saturation, Split takes a word apart, ModelSat clamps each field
// and Join packs the result again. The blend routines change the destination in place, so the
// random blend test works out its expected word and saves the old bytes before the call. Fixed
// literals cover the corners, such as carries between fields and bytes that must survive.
struct Fields {
    int r, g, b;
};
// The same word gives different fields in each layout: 0xA000 has red 20 as 565 but red 8 as 555,
// where bit 15 is masked off.
Fields Split(int p, bool is565) {
    return is565 ? Fields{p >> 11 & 31, p >> 5 & 63, p & 31} : Fields{p >> 10 & 31, p >> 5 & 31, p & 31};
}
// Expects fields already in range, since a larger one would run into its neighbour. A 555 result
// then has bit 15 clear.
int Join(Fields f, bool is565) { return is565 ? f.r << 11 | f.g << 5 | f.b : f.r << 10 | f.g << 5 | f.b; }

int ModelSat(int d, int s, bool is565, bool add) {
    const Fields a = Split(d, is565), b = Split(s, is565);
    const int gmax = is565 ? 63 : 31;
    // Plain int leaves room for results outside the field, so the clamp can see them: red 31 + 1
    // is 32 and is held at 31, and 0 - 1 is -1 and becomes 0.
    auto op = [add](int x, int y, int mx) { return add ? std::min(x + y, mx) : std::max(x - y, 0); };
    return Join(Fields{op(a.r, b.r, 31), op(a.g, b.g, gmax), op(a.b, b.b, 31)}, is565);
}

TEST(PixelHelpers, Saturating16BitMatchesPerChannelOnRandomAndBoundaryWords) {
    std::mt19937 rng(3);
    std::vector<std::pair<int, int>> cases;
    for (int i = 0; i < 1000000; ++i)
        cases.push_back({static_cast<int>(rng() & 0xFFFF), static_cast<int>(rng() & 0xFFFF)});
    // Every combination of the field values 0, 1, middle, max-1 and max.
    const int r5[] = {0, 1, 15, 16, 30, 31}, g6[] = {0, 1, 31, 32, 62, 63};
    // Holds 6 x 6 x 6 = 216 words, which paired with each other add 46,656 cases.
    std::vector<int> edges;
    // The words are built in the 565 layout but also go to the 555 routines, where 565 green 63
    // (0x07E0) reads as green 31 and red 1.
    for (int r : r5)
        for (int g : g6)
            for (int b : r5) edges.push_back(r << 11 | g << 5 | b);
    for (int d : edges)
        for (int s : edges) cases.push_back({d, s});
    for (const auto& [d, s] : cases) {
        const auto dw = static_cast<std::uint16_t>(d), sw = static_cast<std::uint16_t>(s);
        ASSERT_EQ(AddSat565(dw, sw), ModelSat(d, s, true, true)) << std::hex << d << " " << s;
        ASSERT_EQ(SubSat565(dw, sw), ModelSat(d, s, true, false)) << std::hex << d << " " << s;
        ASSERT_EQ(AddSat555(dw, sw), ModelSat(d, s, false, true)) << std::hex << d << " " << s;
        ASSERT_EQ(SubSat555(dw, sw), ModelSat(d, s, false, false)) << std::hex << d << " " << s;
    }
}

TEST(PixelHelpers, Saturating16BitVectors) {
    EXPECT_EQ(AddSat565(0xF800, 0x0800), 0xF800);
    // Green 63 + 1: a carry would reach the lowest red bit.
    EXPECT_EQ(AddSat565(0x07E0, 0x0020), 0x07E0);
    EXPECT_EQ(SubSat565(0x0000, 0x0800), 0x0000);
    EXPECT_EQ(AddSat555(0xFFFF, 0x8000), 0x7FFF);  // bit 15 plays no part
    // Pair works on the two halves separately: 0xF800 + 0x0800 stays 0xF800 above, and 1 + 1 gives
    // 2 below.
    EXPECT_EQ((Pair<AddSat565>(0xF8000001u, 0x08000001u)), 0xF8000002u);
    // Blue 1 - 2 in the upper half and red 1 - 2 in the lower both stop at 0, so neither borrows
    // from a neighbour.
    EXPECT_EQ((Pair<SubSat555>(0x00010400u, 0x00020800u)), 0x00000000u);
}

TEST(PixelHelpers, ThreeByteSaturationKeepsTheFourthByte) {
    // From the low byte up, 0x80 + 0x80 and 0xFF + 0x01 stop at 0xFF, 0x10 + 0x10 is 0x20, and
    // 0xAB stays.
    EXPECT_EQ(AddSat3(0xAB10FF80u, 0x00100180u), 0xAB20FFFFu);
    EXPECT_EQ(SubSat3(0x7F102030u, 0x00FF1030u), 0x7F001000u);
    std::mt19937 rng(4);
    for (int i = 0; i < 100000; ++i) {
        // The second word has top byte 0, while the first keeps a random one for the fourth-byte
        // checks below.
        const std::uint32_t d = rng(), s = rng() & 0xFFFFFF;
        const std::uint32_t add = AddSat3(d, s), sub = SubSat3(d, s);
        for (int k = 0; k < 3; ++k) {
            const int dv = d >> (8 * k) & 255, sv = s >> (8 * k) & 255;
            ASSERT_EQ(static_cast<int>(add >> (8 * k) & 255), std::min(dv + sv, 255));
            ASSERT_EQ(static_cast<int>(sub >> (8 * k) & 255), std::max(dv - sv, 0));
        }
        ASSERT_EQ(add >> 24, d >> 24);
        ASSERT_EQ(sub >> 24, d >> 24);
    }
}

TEST(PixelHelpers, FourBitAlphaIsMaskedWhereItPicksARowOrWeight) {
    const std::uint8_t valid[4] = {0, 0, 15, 0}, foreign[4] = {0, 0, 0xFF, 0};
    EXPECT_EQ(Alpha16Weight(valid), 240);
    EXPECT_EQ(Alpha16(foreign), 15);
    // Only the low four bits count, giving 15 * 16 = 240; unmasked, 0xFF would give 4080.
    EXPECT_EQ(Alpha16Weight(foreign), 240);
}

TEST(PixelHelpers, Argb16RoutinesWriteOnlyTheColourWord) {
    std::uint8_t d[4] = {0x00, 0xA0, 7, 0x5A};  // 565 red 20
    const std::uint8_t s[4] = {0x00, 0xA0, 3, 0x11};
    // Red 20 + 20 = 40 is held at 31.
    PixelAddSat_Argb565(d, s);
    EXPECT_EQ(d[0] | d[1] << 8, 31 << 11);
    EXPECT_EQ(d[2], 7);
    EXPECT_EQ(d[3], 0x5A);
    std::uint8_t e[4] = {0xFF, 0xFF, 9, 0x22};
    const std::uint8_t black[4] = {0, 0, 15, 0};
    // Subtracting black changes no field, yet bit 15 of 0xFFFF comes out clear.
    PixelSubSat_Argb555(e, black);
    EXPECT_EQ(e[0] | e[1] << 8, 0x7FFF);
    EXPECT_EQ(e[2], 9);
}

TEST(PixelHelpers, LevelBlendInto4BitAlphaFormats) {
    std::mt19937 rng(8);
    for (int i = 0; i < 20000; ++i) {
        std::uint8_t d[4], s[4];
        for (auto& b : d) b = static_cast<std::uint8_t>(rng());
        for (auto& b : s) b = static_cast<std::uint8_t>(rng());
        const int level = static_cast<int>(rng() & 0xFF);
        // i % 4 runs through four routines: 565 then 555 with the level alone, then 565 and 555
        // with source alpha as well.
        const bool is565 = i % 2 == 0, fromAlpha = i % 4 >= 2;
        // Alpha 15 with level 128 gives 15 * 16 * 128 / 255 = 120. The high bits of s[2] are
        // random, so the mask matters.
        const int w = fromAlpha ? (s[2] & 15) * 16 * level / 255 : level;
        const Rgba8 dc = is565 ? Widen565(Load16(d)) : Widen555(Load16(d));
        const Rgba8 sc = is565 ? Widen565(Load16(s)) : Widen555(Load16(s));
        // Each product is divided and truncated by itself. With w 128 and both values 100 this
        // gives 49 + 50 = 99, where one shared division would give 100.
        auto ch = [w](int dv, int sv) { return static_cast<std::uint8_t>((255 - w) * dv / 255 + w * sv / 255); };
        const Rgba8 out{ch(dc.r, sc.r), ch(dc.g, sc.g), ch(dc.b, sc.b), 0};
        const int expected = is565 ? Narrow565(out) : Narrow555(out);
        const std::uint8_t alpha = d[2], pad = d[3];
        if (is565)
            fromAlpha ? PixelBlendLevel_Argb565_Argb565(d, s, level) : PixelBlendLevel_Argb565_Rgb565(d, s, level);
        else
            fromAlpha ? PixelBlendLevel_Argb555_Argb555(d, s, level) : PixelBlendLevel_Argb555_Rgb555(d, s, level);
        ASSERT_EQ(Load16(d), expected);
        ASSERT_EQ(d[2], alpha);
        ASSERT_EQ(d[3], pad);
    }
}

TEST(PixelHelpers, TwoWeightMixSaturates) {
    // Opaque white on white with both weights 200: 200 + 200 saturates.
    std::uint8_t d[4] = {255, 255, 255, 255};
    const std::uint8_t s[4] = {255, 255, 255, 255};
    PixelBlend2_Argb8888_Argb8888(d, s, 200, 200);
    EXPECT_EQ(d[0], 255);
    EXPECT_EQ(d[3], 255);
    // Destination alpha 128 halves its weight: 200 -> 100, alpha 255.
    std::uint8_t half[4] = {200, 200, 200, 128};
    // The third argument weighs the source and the fourth the destination. Here the destination
    // weight becomes 255 * 128 / 255 = 128, and 200 * 128 / 255 truncates to 100.
    PixelBlend2_Argb8888_Rgb(half, s, 0, 255);
    EXPECT_EQ(half[0], 100);
    EXPECT_EQ(half[3], 255);
    // Source alpha 0 onto Rgb888 with wd 128: 200 -> 100.
    std::uint8_t rgb[3] = {200, 200, 200};
    const std::uint8_t transparent[4] = {9, 9, 9, 0};
    PixelBlend2_Rgb888_Argb8888(rgb, transparent, 255, 128);
    EXPECT_EQ(rgb[0], 100);
    // Xrgb destination gets X 0; swapped orders meet red with red.
    std::uint8_t x[4] = {0, 0, 0, 7};
    const std::uint8_t rgbSrc[3] = {10, 20, 30};  // Rgb888: B 10, G 20, R 30
    PixelBlend2_Abgr8888_Rgb(x, rgbSrc, 255, 0);
    EXPECT_EQ(x[0], 30);
    EXPECT_EQ(x[2], 10);
    EXPECT_EQ(x[3], 255);
    std::uint8_t xr[4] = {1, 1, 1, 7};
    const std::uint8_t argb[4] = {10, 20, 30, 255};
    PixelBlend2_Xrgb8888_Argb8888(xr, argb, 255, 0);
    EXPECT_EQ(xr[0], 10);
    EXPECT_EQ(xr[3], 0);
    // Argb565 alpha 15, weights 0 / 255: wd = 240, red 31 -> 29.
    std::uint8_t a16[4] = {0x00, 0xF8, 15, 0x33};
    const std::uint8_t any[4] = {0xFF, 0xFF, 15, 0};
    // Source weight 0 drops the white source, and 31 * 240 / 255 truncates to 29.
    PixelBlend2_Argb565_Argb565(a16, any, 0, 255);
    EXPECT_EQ(Load16(a16) >> 11, 29);
    EXPECT_EQ(a16[2], 15);
    EXPECT_EQ(a16[3], 0x33);
    // 16-bit sums saturate per field instead of carrying.
    std::uint8_t w16[4] = {0xFF, 0xFF, 15, 0};
    // Here the source array is read as Rgb565, whose pixel is only its first two bytes.
    PixelBlend2_Argb565_Rgb565(w16, any, 255, 255);
    EXPECT_EQ(Load16(w16), 0xFFFF);
}

}  // namespace
