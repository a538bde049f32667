// CTextBitmap on the synthetic rasteriser: the plain style on black, the
// block reduction to alpha, the shadow composition and the quarter turn of
// the vertical form.
#include <gtest/gtest.h>

#include <cstdlib>

#include "graphics/text_bitmap.h"
#include "text_test_support.h"

namespace {

std::uint32_t At(CTextBitmap& b, int x, int y) { return PlanePixel(b.GetDC()->bits, b.GetDC()->pitch, x, y); }

class TextBitmap : public ::testing::Test {
protected:
    SyntheticRasterizer raster_;
    CTextBitmap bitmap_;
};

TEST_F(TextBitmap, PlainOnBlack) {
    bitmap_.font.SetText("X.");
    bitmap_.font.SetShadowColor(CFont::kNoColor);
    bitmap_.font.SetColor(0x332211);
    ASSERT_EQ(bitmap_.RenderPlain(), 0);
    int w = 0, h = 0;
    ASSERT_EQ(bitmap_.GetSize(&w, &h), 0);
    EXPECT_EQ(w, 16 + 3);
    EXPECT_EQ(h, 16 + 3);
    EXPECT_EQ(bitmap_.GetSurfaceInfo()->type, Xrgb8888);
    EXPECT_EQ(At(bitmap_, 0, 0), 0x112233u);
    EXPECT_EQ(At(bitmap_, 7, 15), 0x112233u);
    EXPECT_EQ(At(bitmap_, 8, 0), 0u);
    EXPECT_EQ(At(bitmap_, 18, 18), 0u);
}

TEST_F(TextBitmap, EmptyTextCannotBeMade) {
    EXPECT_EQ(bitmap_.RenderPlain(), 1);
    EXPECT_EQ(bitmap_.RenderAntialias2x(), 1);
    EXPECT_EQ(bitmap_.RenderAntialias4x(), 1);
}

TEST_F(TextBitmap, CoverageBecomesAlpha) {
    struct Case {
        const char* text;
        bool fourTimes;
        std::uint32_t alpha;
    } cases[] = {{"X", false, 255}, {"c", false, 63}, {"X", true, 255},
                 {"c", true, 63},   {"L", true, 63},  {".", false, 0}};
    for (const Case& c : cases) {
        CTextBitmap bitmap;
        bitmap.font.SetText(c.text);
        bitmap.font.SetShadowColor(CFont::kNoColor);
        bitmap.font.SetColor(0x563412);
        ASSERT_EQ(c.fourTimes ? bitmap.RenderAntialias4x() : bitmap.RenderAntialias2x(), 0);
        EXPECT_EQ(bitmap.GetSurfaceInfo()->type, Argb8888);
        EXPECT_EQ(At(bitmap, 0, 0), c.alpha << 24 | 0x123456u) << c.text << c.fourTimes;
        // Reduced width: min(11, (k * 8 + 3) / k), 9 at 2x and 8 at 4x.
        EXPECT_EQ(At(bitmap, 8, 0), c.fourTimes ? 0u : 0x123456u) << "beyond the glyph: colour without alpha";
        EXPECT_EQ(At(bitmap, 10, 0), 0u) << "past the enlarged extent / k nothing is written";
        // The render runs at k times the height with whole pixels and leaves the font as it was.
        const platform::FontRequest& request = raster_.requests.back();
        EXPECT_EQ(request.height, c.fourTimes ? 64 : 32);
        EXPECT_FALSE(request.smooth);
        EXPECT_EQ(bitmap.font.GetHeight(), 16);
        EXPECT_EQ(bitmap.font.GetLineStep(), 20);
        EXPECT_EQ(bitmap.font.GetColor(), 0x563412u);
        EXPECT_EQ(bitmap.font.GetQuality(), 2);
    }
}

// Past the largest enlarged height the text is drawn at its size with the
// font's own smoothing, whose grey levels become the alpha as they are; up to
// it, enlarged with whole pixels.
TEST_F(TextBitmap, LargeTextIsSmoothedByTheFontAtItsSize) {
    const struct {
        int height;
        bool fourTimes;
        int drawnHeight;
        bool smooth;
    } cases[] = {{128, true, 512, false}, {129, true, 129, true}, {256, false, 512, false},
                 {257, false, 257, true}, {480, true, 480, true}, {-480, true, -480, true}};
    for (const auto& c : cases) {
        CTextBitmap bitmap;
        bitmap.font.SetText("Xc");
        bitmap.font.SetSize(c.height);
        bitmap.font.SetShadowColor(0x000000);
        bitmap.font.SetShadowOffset(2, 2);
        bitmap.font.SetColor(0x563412);
        ASSERT_EQ(c.fourTimes ? bitmap.RenderAntialias4x() : bitmap.RenderAntialias2x(), 0) << c.height;
        const platform::FontRequest& request = raster_.requests.back();
        EXPECT_EQ(request.height, c.drawnHeight) << c.height;
        EXPECT_EQ(request.smooth, c.smooth) << c.height;
        EXPECT_EQ(bitmap.font.GetHeight(), c.height) << "the font comes back as it was";
        if (c.height < 0) continue;  // a character height: the rasteriser's own cell
        // 'X' fills its cell: opaque text; 'c' every other pixel of its
        // cell: at its size that is the pattern itself, enlarged a grey.
        EXPECT_EQ(At(bitmap, 0, 0), 255u << 24 | 0x123456u) << c.height;
        const int cell = std::abs(c.height) / 2;
        if (c.smooth) {
            EXPECT_EQ(At(bitmap, cell, 0) >> 24, 255u) << c.height;
            EXPECT_EQ(At(bitmap, cell + 1, 0) >> 24, 0u) << c.height;
        } else {
            EXPECT_EQ(At(bitmap, cell + 1, 1) >> 24, 63u) << c.height;
        }
    }
}

TEST_F(TextBitmap, ShadowUnderPartialText) {
    // "Lc": the 'c' cell's pixels are 63 alpha text; its shadow from "X"-like
    // cells would be full. Use a full-cell shadow under a partial text.
    bitmap_.font.SetText("cX");
    bitmap_.font.SetColor(0x0000FF);        // red
    bitmap_.font.SetShadowColor(0xFF0000);  // blue
    bitmap_.font.SetShadowOffset(8, 0);     // one cell to the right
    ASSERT_EQ(bitmap_.RenderAntialias2x(), 0);
    // Pixel (0, 0): text 'c' (63), no shadow there: unchanged.
    EXPECT_EQ(At(bitmap_, 0, 0), 63u << 24 | 0xFF0000u);
    // Pixel (8, 0): text 'X' (255) over the shadow of 'c': a text alpha of 255 is kept.
    EXPECT_EQ(At(bitmap_, 8, 0), 255u << 24 | 0xFF0000u);
    // Pixel (16, 0): only the shadow of 'X' (255): a2 = 255, shadow colour.
    EXPECT_EQ(At(bitmap_, 16, 0), 255u << 24 | 0x0000FFu);

    // Text 'c' (63) over the shadow of 'X' (255): a2 = 192, a = 255.
    CTextBitmap mixed;
    mixed.font.SetText("Xc");
    mixed.font.SetColor(0x0000FF);
    mixed.font.SetShadowColor(0xFF0000);
    mixed.font.SetShadowOffset(8, 0);
    ASSERT_EQ(mixed.RenderAntialias2x(), 0);
    const std::uint32_t a1 = 63, a2 = (255 - a1) * 255 / 255, a = a1 + a2;
    const std::uint32_t red = (0 * a2 + 255 * a1) / a, blue = (255 * a2 + 0 * a1) / a;
    EXPECT_EQ(At(mixed, 8, 0), a << 24 | red << 16 | blue);
    int dx = 0, dy = 0;
    mixed.font.GetShadowOffset(&dx, &dy);
    EXPECT_EQ(dx, 8);
    EXPECT_EQ(mixed.font.GetShadowColor(), 0xFF0000u) << "the font comes back as it was";
}

TEST_F(TextBitmap, VerticalTurnsAQuarterRight) {
    bitmap_.font.SetText("L");
    bitmap_.font.SetShadowColor(CFont::kNoColor);
    bitmap_.SetVertical(true);
    ASSERT_EQ(bitmap_.RenderPlain(), 0);
    int w = 0, h = 0;
    bitmap_.GetSize(&w, &h);
    EXPECT_EQ(w, 16 + 3) << "the upright extent's height";
    EXPECT_EQ(h, 8 + 3);
    // The upright left column (0, r) goes to the top row, right to left.
    for (int r = 0; r < 16; ++r) EXPECT_EQ(At(bitmap_, w - 1 - r, 0), 0xFFFFFFu) << r;
    EXPECT_EQ(At(bitmap_, w - 1 - 16, 0), 0u);
    EXPECT_EQ(At(bitmap_, w - 1, 1), 0u);
    EXPECT_EQ(raster_.requests.back().face, "@ＭＳ ゴシック") << "the vertical face";
    EXPECT_FALSE(bitmap_.font.IsVertical()) << "the font's flag comes back";

    CTextBitmap soft;
    soft.font.SetText("L");
    soft.font.SetShadowColor(CFont::kNoColor);
    soft.SetVertical(true);
    ASSERT_EQ(soft.RenderAntialias2x(), 0);
    soft.GetSize(&w, &h);
    EXPECT_EQ(w, 19);
    EXPECT_EQ(h, 11);
    EXPECT_EQ(At(soft, w - 1, 0) >> 24, 127u) << "half of each 2 x 2 block is the column";
}

}  // namespace
