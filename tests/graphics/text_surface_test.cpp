// CTextSurface: surfaces of the screen's kind per style, failures reported,
// re-rendering after a release, and Shift-JIS text drawn with the IPA fonts
// against small reference pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "graphics/text_bitmap.h"
#include "graphics/text_surface.h"
#include "image_test_support.h"
#include "text_test_support.h"

namespace {

// Reads one pixel as 0xAARRGGBB, whatever the surface stores. p starts at 0, so a failed read
// reports a test failure and still returns a defined value instead of ending the test.
std::uint32_t Read(CSurface& s, int x, int y) {
    std::uint32_t p = 0;
    EXPECT_EQ(s.GetSurfaceInfo()->ReadPixel(x, y, &p), 0);
    return p;
}

// Style 1 keeps the screen's own pixel kind. Styles 2 and 3 need alpha, so a 16-bit screen gets
// Argb565 and a 24-bit or 32-bit one gets Argb8888.
TEST(CTextSurface, StylesMakeSurfacesOfTheScreensKind) {
    // The rasteriser registers itself in its constructor and unregisters in its destructor, so it
    // is declared first and outlives each text surface that draws through it.
    SyntheticRasterizer raster;
    struct Case {
        SurfaceType screen;
        int style;
        SurfaceType expected;
    } cases[] = {{Rgb565, 1, Rgb565},     {Rgb565, 2, Argb565},    {Rgb565, 3, Argb565},
                 {Xrgb8888, 1, Xrgb8888}, {Xrgb8888, 2, Argb8888}, {Rgb888, 3, Argb8888}};
    for (const Case& c : cases) {
        FakeScreen screen(c.screen);
        CTextSurface text(&screen);
        // Two cells of 8 pixels make the width 16 + 3. The second line starts one line step lower,
        // at y = 20, so the height is 20 + 16 + 3. '.' draws nothing, which leaves (12, 5)
        // uncovered.
        text.font.SetText("X.\nX");
        // Font colours hold red in the lowest byte, while pixels are read with red in bits 16 to
        // 23: 0x0000FF here comes back as 0xFF0000.
        text.font.SetColor(0x0000FF);
        text.font.SetShadowColor(CFont::kNoColor);
        const int result = c.style == 1   ? text.RenderPlain()
                           : c.style == 2 ? text.RenderAntialias2x()
                                          : text.RenderAntialias4x();
        ASSERT_EQ(result, 0);
        EXPECT_EQ(text.GetSurfaceType(), c.expected) << c.screen << " " << c.style;
        EXPECT_EQ(text.GetStyle(), c.style);
        int w = 0, h = 0;
        ASSERT_EQ(text.GetSize(&w, &h), 0);
        EXPECT_EQ(w, 16 + 3);
        EXPECT_EQ(h, 20 + 16 + 3);
        // A 565 surface keeps only five bits of red and blue, so the mask compares the bits that
        // each surface kind can hold.
        EXPECT_EQ(Read(text, 0, 0) & 0xF8F8F8, 0xF80000u) << "red text";
        EXPECT_EQ(Read(text, 0, 22) & 0xF8F8F8, 0xF80000u) << "the second line";
        if (c.style == 1) {
            EXPECT_EQ(Read(text, 12, 5), 0u) << "black around the text";
        } else {
            EXPECT_GE(Read(text, 0, 0) >> 24, 0xF0u) << "covered: opaque (4-bit alpha reads 0xF0)";
            EXPECT_EQ(Read(text, 12, 5) >> 24, 0u) << "uncovered: transparent";
        }
    }
}

TEST(CTextSurface, FailuresAreReported) {
    SyntheticRasterizer raster;
    FakeScreen screen(Xrgb8888);
    CTextSurface text(&screen);
    EXPECT_EQ(text.RenderAntialias2x(), 1) << "an empty text";
    EXPECT_EQ(text.RenderPlain(), 1);
    EXPECT_EQ(text.GetStyle(), 0);
    EXPECT_EQ(text.RestoreContent(), 0) << "nothing rendered yet";

    // The surface is measured and made, then the text cannot be rendered.
    text.font.SetText("XX");
    // One measurement succeeds and takes the counter to 0, and the next one returns false.
    raster.measuresLeft = 1;
    EXPECT_EQ(text.RenderAntialias4x(), 1);
    EXPECT_EQ(text.GetStyle(), 0);

    CTextSurface unbound(nullptr);
    // A negative count lifts the limit again, so the failure below can only come from the null
    // screen.
    raster.measuresLeft = -1;
    unbound.font.SetText("XX");
    EXPECT_EQ(unbound.RenderPlain(), 1) << "only a text surface with a screen renders";
}

TEST(CTextSurface, RestoreRendersTheLastStyleAgain) {
    SyntheticRasterizer raster;
    FakeScreen screen(Rgb565);
    CTextSurface text(&screen);
    text.font.SetText("X");
    text.font.SetShadowColor(CFont::kNoColor);
    ASSERT_EQ(text.RenderAntialias2x(), 0);
    // Release drops the pixels, and GetSize then fails, but the text, the font settings and the
    // last style stay. RestoreContent can therefore render style 2 again and arrive at Argb565
    // once more.
    text.Release();
    int w = 0, h = 0;
    EXPECT_EQ(text.GetSize(&w, &h), 1);
    ASSERT_EQ(text.RestoreContent(), 0);
    ASSERT_EQ(text.GetSize(&w, &h), 0);
    EXPECT_EQ(text.GetSurfaceType(), Argb565);
    EXPECT_EQ(Read(text, 0, 0) & 0xF8F8F8, 0xF8F8F8u);

    // The upright cell is 8 by 16. After the quarter turn its height becomes the width, so the
    // surface is 16 + 3 wide and 8 + 3 high.
    text.SetVertical(true);
    ASSERT_EQ(text.RenderPlain(), 0);
    ASSERT_EQ(text.GetSize(&w, &h), 0);
    EXPECT_EQ(w, 16 + 3);
    EXPECT_EQ(h, 8 + 3);
}

// Reference pictures drawn with IPAGothic standing in for "ＭＳ ゴシック" at
// height 16: '#' text, '.' black for the plain style; alpha in ten steps
// (' ' none .. '@' full) for the 4x style.
const char* const kTaPlain[] = {
    "...................", "...................", "..############.....", "..#....#.....#.....", "..#....#.....#.....",
    "..#....#.....#.....", "..#....#.....#.....", "..############.....", "..#....#.....#.....", "..#....#.....#.....",
    "..#....#.....#.....", "..#....#.....#.....", "..#....#.....#.....", "..############.....", "..#..........#.....",
    "...................", "...................", "...................", "...................",
};
const char* const kA4x[] = {
    "                   ", "     .*            ", "     -*  -.        ", "  :==*%*@@*:       ", "  :==**:.          ",
    "     +=  #-        ", "     *###@%#:      ", "    +@+ ++ -%-     ", "   #+#=.%.  :%     ", "  +* *+#-    @:    ",
    "  @. +%*    .@.    ", " :#  ##     +#     ", " .%=##*   :*%.     ", "  :=..: :@%+.      ", "         :         ",
    "                   ", "                   ", "                   ", "                   ",
};
const char kSteps[] = " .:-=+*#%@";

// The position of a character in kSteps is its step: ' ' gives 0, '=' gives 4 and '@' gives 9. The
// pictures may use only these characters.
int Step(char c) { return static_cast<int>(std::string(kSteps).find(c)); }

// No SyntheticRasterizer is made here, so the glyphs come from the rasteriser the platform uses
// when none has been set.
TEST(CTextSurface, IpaTextMatchesTheReferences) {
    FakeScreen screen(Xrgb8888);
    CTextSurface plain(&screen);
    plain.font.SetText("田");
    plain.font.SetShadowColor(CFont::kNoColor);
    ASSERT_EQ(plain.RenderPlain(), 0);
    int w = 0, h = 0;
    ASSERT_EQ(plain.GetSize(&w, &h), 0);
    ASSERT_EQ(w, 19);
    ASSERT_EQ(h, 19);
    // A pixel is wrong when exactly one of surface and picture has text there. Only pure white
    // counts as text, so any other value is taken as background.
    int wrong = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) wrong += (Read(plain, x, y) == 0xFFFFFF) != (kTaPlain[y][x] == '#');
    EXPECT_LE(wrong, 4) << "pixels off the reference";

    CTextSurface soft(&screen);
    soft.font.SetText("あ");
    soft.font.SetShadowColor(CFont::kNoColor);
    ASSERT_EQ(soft.RenderAntialias4x(), 0);
    ASSERT_EQ(soft.GetSize(&w, &h), 0);
    ASSERT_EQ(w, 19);
    int far = 0, inked = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Scales alpha to the ten steps, rounding down: 28 gives 0, 29 gives 1, 63 gives 2,
            // and only 255 reaches 9.
            const int step = static_cast<int>((Read(soft, x, y) >> 24) * 9 / 255);
            far += std::abs(step - Step(kA4x[y][x])) > 2;
            inked += step > 0;
        }
    EXPECT_LE(far, 6) << "pixels more than two steps off the reference";
    EXPECT_GT(inked, 60);
}

// No shadow offset is set, so the two pixels expected at the end are the font's default.
TEST(CTextSurface, ShadowedIpaTextHasTheShadowBelowRight) {
    FakeScreen screen(Xrgb8888);
    CTextSurface text(&screen);
    text.font.SetText("ー");  // a horizontal bar
    text.font.SetColor(0xFFFFFF);
    text.font.SetShadowColor(0x0000FF);  // red
    ASSERT_EQ(text.RenderAntialias2x(), 0);
    int w = 0, h = 0;
    text.GetSize(&w, &h);
    int whiteBottom = -1, redBottom = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = Read(text, x, y);
            // Skips faint edge pixels, whose colour would say little about which layer they belong
            // to.
            if ((p >> 24) < 100) continue;
            const std::uint32_t red = p >> 16 & 0xFF, green = p >> 8 & 0xFF;
            // Green tells the layers apart: white text has it and the red shadow does not. Blends
            // from 64 to 128 count for neither. As y only grows, the last assignment leaves the
            // lowest row of each.
            if (green > 128) whiteBottom = y;            // mostly text
            if (green < 64 && red > 128) redBottom = y;  // mostly shadow
        }
    ASSERT_GE(whiteBottom, 0);
    EXPECT_EQ(redBottom, whiteBottom + 2) << "the shadow lies two pixels lower";
}

}  // namespace
