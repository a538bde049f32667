// How DIB surfaces follow a display change: kept when their type suits the
// new screen, reloaded from their picture, carried over with their pixels,
// re-made empty, or rendered again (text).
#include <gtest/gtest.h>

#include "graphics/text_surface.h"
#include "image_test_support.h"
#include "text_test_support.h"

namespace {

// A screen whose pixel type the test switches.
using SwitchingScreen = FakeScreen;

// Whatever ReadPixel returns is dropped, and p starts at 0, so a read that writes nothing shows up
// as a pixel of 0.
std::uint32_t Pixel(CSurface& s, int x, int y) {
    std::uint32_t p = 0;
    s.GetSurfaceInfo()->ReadPixel(x, y, &p);
    return p;
}

TEST(DisplayChange, PicturesReloadAndPlainSurfacesComeBackEmpty) {
    TempFolder folder;
    folder.Write("pic.bmp", MakeBmp(2, 1, {0xFF0000, 0x00FF00}));
    SwitchingScreen screen(Rgb565);
    CDIBSurface picture(&screen), blank(&screen), kept(&screen), alpha(&screen);
    ASSERT_EQ(picture.Load(folder.System("pic.bmp")), 0);
    ASSERT_EQ(picture.GetSurfaceType(), Rgb565);
    ASSERT_EQ(blank.CreateSurface(4, 4, false), 0);
    blank.SetFillColor(0x00FFFFFF);
    blank.Clear(nullptr);
    ASSERT_EQ(kept.CreateSurface(4, 4, false), 0);
    kept.keepContent = true;
    // 0xF8 has its low three bits clear, so this red passes through the 5-bit field of 565
    // unchanged (31, then back to 0xF8) and can be compared exactly after the switch.
    kept.SetFillColor(0x00F80000);
    kept.Clear(nullptr);
    ASSERT_EQ(alpha.CreateSurface(4, 4, true), 0);
    ASSERT_EQ(alpha.GetSurfaceType(), Argb565);
    alpha.SetFillColor(0xFF00FC00);
    alpha.Clear(nullptr);
    const std::uint8_t* alphaBits = alpha.GetSurfaceInfo()->bits;

    // Between two 565 modes every one of them suits: nothing moves.
    screen.Switch(Rgb565);
    EXPECT_EQ(alpha.GetSurfaceInfo()->bits, alphaBits);
    // White filled into 565 reads back with its low bits clear: fields 31, 63 and 31 become F8, FC
    // and F8.
    EXPECT_EQ(Pixel(blank, 0, 0), 0xF8FCF8u);

    screen.Switch(Xrgb8888);
    EXPECT_EQ(picture.GetSurfaceType(), Xrgb8888) << "reloaded in the new format";
    // A red carried over from the 565 surface would read 0xF80000, so the full 0xFF can only come
    // from loading the file again.
    EXPECT_EQ(Pixel(picture, 0, 0), 0xFF0000u) << "from the file, at full depth";
    EXPECT_EQ(picture.GetFileName(), folder.System("pic.bmp"));
    EXPECT_EQ(blank.GetSurfaceType(), Xrgb8888);
    EXPECT_EQ(Pixel(blank, 0, 0) & 0xFFFFFF, 0xFFFFFFu & blank.GetFillColor()) << "re-made and cleared";
    int w = 0, h = 0;
    ASSERT_EQ(blank.GetSize(&w, &h), 0);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(kept.GetSurfaceType(), Xrgb8888);
    EXPECT_EQ(Pixel(kept, 3, 3), 0xF80000u) << "the pixels carried over";
    EXPECT_EQ(alpha.GetSurfaceType(), Argb8888) << "the alpha type of the new screen";
    for (int r : screen.results) EXPECT_EQ(r, 0);
}

TEST(DisplayChange, MissingPictureReportsAndEmptySurfacesStayAlone) {
    TempFolder folder;
    folder.Write("gone.bmp", MakeBmp(1, 1, {0x123456}));
    SwitchingScreen screen(Rgb565);
    // The order of declaration matters: the results are indexed below, with picture answering at 1
    // and never at 2.
    CDIBSurface picture(&screen), never(&screen);
    ASSERT_EQ(picture.Load(folder.System("gone.bmp")), 0);
    // Removed only after the load has succeeded, so the failure expected below is that of the
    // reload.
    std::remove(folder.Host("gone.bmp").c_str());
    screen.results.clear();
    screen.Switch(Xrgb8888);
    ASSERT_EQ(screen.results.size(), 3u);  // the primary, then the two in order
    EXPECT_NE(screen.results[1], 0) << "the reload's failure is answered";
    EXPECT_EQ(screen.results[2], 0);
    EXPECT_EQ(never.GetSurfaceType(), FormatQueryFailed);
}

TEST(DisplayChange, TextIsRenderedAgain) {
    // Not named again in this test, but it has to be alive while the text is rendered, both here
    // and during the switch.
    SyntheticRasterizer raster;
    SwitchingScreen screen(Rgb565);
    CTextSurface text(&screen);
    text.font.SetText("X");
    text.font.SetShadowColor(CFont::kNoColor);
    ASSERT_EQ(text.RenderAntialias2x(), 0);
    ASSERT_EQ(text.GetSurfaceType(), Argb565);
    screen.Switch(Xrgb8888);
    EXPECT_EQ(text.GetSurfaceType(), Argb8888);
    // Nothing here calls the render again after the switch. The 5 and 6-bit colour fields of the
    // earlier Argb565 pixels could not hold a full white.
    EXPECT_EQ(Pixel(text, 0, 0), 0xFFFFFFFFu) << "white text, fully covered, rendered again";
}

}  // namespace
