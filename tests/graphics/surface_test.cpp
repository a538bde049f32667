/*
 * Drives the public members of CSurface through MemorySurface, which keeps its pixels in a vector
 * the tests can write and compare directly. Colour keys are set from a pixel or from RGB values
 * and must reach both the surface and its descriptor, because blits use them to skip pixels. The
 * remaining tests cover placing, clipping, the automatic choice of op and a chain of effects in
 * which each step works on the pixels left by the one before.
 */
#include "graphics/surface.h"

#include <gtest/gtest.h>

#include "test_surface.h"

namespace {

TEST(CSurface, FreshSurfaceKeyIsTheTopLeftPixel) {
    MemorySurface s(Rgb565, 4, 4);
    s.At(0, 0)[0] = 0x1F, s.At(0, 0)[1] = 0xF8;
    // The constructor ran this same pair of calls while the pixel was still zero, so both are
    // repeated once the pixel is written.
    s.ResetColorKey();
    EXPECT_EQ(s.UpdateColorKey(), 0);
    EXPECT_EQ(s.GetColorKey(), 0x00F800F8u);
    EXPECT_EQ(s.GetSurfaceInfo()->colorKey, 0x00F800F8u);
}

TEST(CSurface, ColorKeyRGBAndPositionKeys) {
    MemorySurface s(Argb8888, 5, 5);
    s.At(3, 4)[0] = 1, s.At(3, 4)[1] = 2, s.At(3, 4)[2] = 3, s.At(3, 4)[3] = 4;
    EXPECT_EQ(s.SetColorKeyRGB(255, 0, 255), 0);
    EXPECT_EQ(s.GetColorKey(), 0x00FF00FFu);
    EXPECT_EQ(s.GetSurfaceInfo()->colorKey, 0x00FF00FFu);
    EXPECT_EQ(s.SetColorKeyPos(3, 4), 0);
    // A key taken from a pixel keeps its alpha, here 4, while an RGB key has 0 in the top byte.
    EXPECT_EQ(s.GetColorKey(), 0x04030201u);
    EXPECT_EQ(s.GetSurfaceInfo()->colorKey, 0x04030201u);
    EXPECT_EQ(s.SetColorKeyPos(9, 9), -1);
}

TEST(CSurface, PixelKeyAndRgbKeyPackToTheSameWord) {
    MemorySurface src(Rgb565, 2, 1), a(Rgb565, 2, 1), b(Rgb565, 2, 1);
    src.At(0, 0)[0] = 0x1F, src.At(0, 0)[1] = 0xF8;  // magenta, read as 248, 0, 248
    src.At(1, 0)[0] = 0x34, src.At(1, 0)[1] = 0x12;
    src.SetColorKeyPos(0, 0);
    EXPECT_EQ(a.BltMode1(&src, 0, 0), 0);
    // 255 and the 248 read from the pixel both drop to 31, so each key packs to 0xF81F.
    src.SetColorKeyRGB(255, 0, 255);
    EXPECT_EQ(b.BltMode1(&src, 0, 0), 0);
    EXPECT_EQ(a.pixels, b.pixels);
    // Equal results could both be wrong, so these lines check that the key pixel was skipped,
    // leaving the zero, and that the other was copied.
    EXPECT_EQ(a.At(0, 0)[1], 0);
    EXPECT_EQ(a.At(1, 0)[1], 0x12);
}

TEST(CSurface, ShortcutsPlaceAndClip) {
    MemorySurface src(Rgb565, 2, 2), dst(Rgb565, 4, 4);
    std::fill(src.pixels.begin(), src.pixels.end(), 0x77);
    // The source would cover columns 2 and 3 of rows 1 and 2; the right edge 3 is exclusive and
    // cuts off column 3.
    const Rect clip{0, 0, 3, 4};
    EXPECT_EQ(dst.BltMode0(&src, 2, 1, nullptr, nullptr, &clip), 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(dst.At(x, y)[0], (x == 2 && (y == 1 || y == 2)) ? 0x77 : 0) << x << y;
    EXPECT_EQ(dst.BltMode0(nullptr, 0, 0), 1);
}

TEST(CSurface, BltAutoPicksByTheSourceType) {
    // No blend kernels need exist for this: op 10 onto an equal non-alpha
    // type is refused with 2, op 1 is served.
    MemorySurface alpha(Argb8888, 2, 2), plain(Rgb565, 2, 2), dst(Rgb565, 2, 2), rgb(Xrgb8888, 2, 2);
    EXPECT_EQ(dst.BltAuto(&plain, 0, 0), 0);
    // Comparing with the direct call checks the choice of op 10 without fixing what that op
    // returns.
    EXPECT_EQ(rgb.BltAuto(&alpha, 0, 0), rgb.BltMode10(&alpha, 0, 0));
}

TEST(CSurface, EffectsForwardTheirParameters) {
    MemorySurface s(Argb8888, 2, 2);
    s.SetFillColor(0x80FF0000);
    EXPECT_EQ(s.GetFillColor(), 0x80FF0000u);
    EXPECT_EQ(s.Clear(nullptr), 0);
    EXPECT_EQ(s.At(1, 1)[2], 0xFF);
    EXPECT_EQ(s.At(1, 1)[3], 0x80);
    EXPECT_EQ(s.FadeEffect(0x100 | 128, nullptr), 0);  // only the low byte counts
    EXPECT_EQ(s.At(1, 1)[2], 128);
    // The fade also raises the alpha from 0x80 to 255.
    EXPECT_EQ(s.At(1, 1)[3], 255);
    // 128 - 255 stops at 0 instead of wrapping.
    EXPECT_EQ(s.SubColorEffect(0x00FFFFFF, nullptr), 0);
    EXPECT_EQ(s.At(0, 0)[2], 0);
    EXPECT_EQ(s.AddColorEffect(0x00000010, nullptr), 0);
    EXPECT_EQ(s.At(0, 0)[0], 0x10);
    EXPECT_EQ(s.FlushEffect(nullptr), 0);
    // The effect inverts the colour: 255 - 0x10 = 0xEF.
    EXPECT_EQ(s.At(0, 0)[0], 0xEF);
    // A block size of 0 is refused with 1.
    EXPECT_EQ(s.MosaicEffect(0, nullptr), 1);
    EXPECT_EQ(s.MosaicEffect(2, nullptr), 0);
}

}  // namespace
