// CFont: defaults and setters, the face and quality tables, the extent
// formula, the shadow and background passes (on the synthetic rasteriser),
// texts longer than any fixed buffer, and extents with the IPA fonts.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "graphics/dib_bitmap.h"
#include "graphics/font.h"
#include "text_test_support.h"

namespace {

// The extent tests build on these defaults: height 16, line step 20 and a shadow offset of 2 each
// way.
TEST(CFont, Defaults) {
    CFont font;
    EXPECT_EQ(font.GetColor(), 0xFFFFFFu);
    EXPECT_EQ(font.GetShadowColor(), 0x808080u);
    EXPECT_EQ(font.GetBackColor(), CFont::kNoColor);
    int dx = 0, dy = 0;
    font.GetShadowOffset(&dx, &dy);
    EXPECT_EQ(dx, 2);
    EXPECT_EQ(dy, 2);
    EXPECT_EQ(font.GetHeight(), 16);
    EXPECT_EQ(font.GetLineStep(), 20);
    EXPECT_EQ(font.GetWeight(), 300);
    EXPECT_EQ(font.GetQuality(), 2);
    EXPECT_EQ(font.GetFaceName(), "ＭＳ ゴシック");
    EXPECT_FALSE(font.IsItalic() || font.IsUnderline() || font.IsStrikeOut() || font.IsVertical());
    EXPECT_TRUE(font.GetText().empty());
}

TEST(CFont, QualityAndFaceTables) {
    CFont font;
    const int quality[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 4}, {4, 3}};
    for (const auto& q : quality) {
        font.SetQuality(q[0]);
        EXPECT_EQ(font.GetQuality(), q[1]) << q[0];
    }
    // The loop ended on index 4, which stored 3. Both calls must leave that 3 standing.
    font.SetQuality(5);
    font.SetQuality(-1);
    EXPECT_EQ(font.GetQuality(), 3) << "other indices change nothing";

    const char* faces[] = {"ＭＳ ゴシック", "ＭＳ Ｐゴシック", "ＭＳ 明朝", "ＭＳ Ｐ明朝", "", ""};
    const int indices[] = {0, 1, 2, 3, 4, -1};
    for (int i = 0; i < 6; ++i) {
        font.SelectFace(indices[i]);
        EXPECT_EQ(font.GetFaceName(), faces[i]) << indices[i];
    }
    font.SelectFace(2);
    font.SetVertical(true);
    EXPECT_EQ(font.GetFaceName(), "@ＭＳ 明朝");
    // The vertical flag is still on, and the name itself now starts with the at sign. Reading it
    // must not put a second one in front.
    font.SetFaceName("@ＭＳ 明朝");
    EXPECT_EQ(font.GetFaceName(), "@ＭＳ 明朝") << "one at sign, not two";
    // Turning the flag off removes only what the flag added. The at sign stays here because it is
    // part of the name that was set.
    font.SetVertical(false);
    EXPECT_EQ(font.GetFaceName(), "@ＭＳ 明朝");

    // SetSize sets the line step along with the height, so a line step of its own has to be set
    // after the size, as below.
    font.SetSize(24);
    EXPECT_EQ(font.GetHeight(), 24);
    EXPECT_EQ(font.GetLineStep(), 24);
    font.SetLineStep(30);
    EXPECT_EQ(font.GetHeight(), 24);
    EXPECT_EQ(font.GetLineStep(), 30);
}

TEST(CFont, FormattedTextOfAnyLength) {
    CFont font;
    font.SetTextFormat("%s=%d", "score", 1200);
    EXPECT_EQ(font.GetText(), "score=1200");
    const std::string long_(2000, 'a');
    font.SetTextFormat("[%s]", long_.c_str());
    EXPECT_EQ(font.GetText(), "[" + long_ + "]") << "no fixed 512-byte buffer";
}

TEST(CFont, ExtentFormula) {
    SyntheticRasterizer raster;
    CFont font;
    // Started at -1 so that the zeros below prove the failing call wrote both results.
    int w = -1, h = -1;
    EXPECT_EQ(font.GetTextExtent(&w, &h), 1) << "empty text";
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);

    struct Case {
        std::string text;
        bool italic;
        int width, height;
    } cases[] = {
        {"XX", false, 16 + 3, 16 + 3},
        {"XX\nXXXX", false, 32 + 3, 20 + 16 + 3},
        {"XXXX\nX\n", false, 32 + 3, 2 * 20 + 16 + 3},
        {"XX\nXXXX", true, 32 + 4 + 3, 20 + 16 + 3},
        {std::string(300, 'X'), false, 300 * 8 + 3, 16 + 3},  // longer than any fixed line buffer
    };
    // Width is 8 for each character of the longest line, plus 4 when italic, plus 3. Height is 20
    // for each line before the last, plus 16, plus 3. The newline ending "XXXX\nX\n" opens a
    // third, empty line, giving 2 * 20 + 16 + 3 = 59. One font serves all the cases, so italic is
    // set each time, or the fourth case would widen the fifth.
    for (const Case& c : cases) {
        font.SetText(c.text);
        font.SetItalic(c.italic);
        ASSERT_EQ(font.GetTextExtent(&w, &h), 0);
        EXPECT_EQ(w, c.width) << c.text.substr(0, 10);
        EXPECT_EQ(h, c.height) << c.text.substr(0, 10);
    }
    // The font still holds the 300 characters of the last case, so this 1 comes from the refused
    // font and not from an empty text.
    raster.refuseFonts = true;
    EXPECT_EQ(font.GetTextExtent(&w, &h), 1) << "no face";
    EXPECT_EQ(w, 0);
}

// A size at the top of the int range (content once asked for one) gives the
// largest extent instead of one wrapped round to a small or negative number.
TEST(CFont, ExtentsOfSizesAtTheTopOfTheRangeDoNotWrap) {
    SyntheticRasterizer raster;
    CFont font;
    constexpr int kTop = std::numeric_limits<int>::max();
    font.SetSize(kTop);
    font.SetItalic(true);
    // One, two and four lines. As the size is also the line step, the heights come to 1, 2 and 4
    // times kTop plus 3. Wrapped to 32 bits these would be a negative number, 1 and -1.
    for (const char* text : {"XX", "X\nXX", "XX\n\n\nXX"}) {
        font.SetText(text);
        int w = 0, h = 0;
        ASSERT_EQ(font.GetTextExtent(&w, &h), 0) << text;
        EXPECT_EQ(w, kTop) << text;
        EXPECT_EQ(h, kTop) << text;
    }
}

TEST(CFont, FontCarriesTheAttributes) {
    SyntheticRasterizer raster;
    CFont font;
    font.SetText("X");
    font.SelectFace(1);
    font.SetVertical(true);
    font.SetWeight(700);
    font.SetItalic(true);
    font.SetUnderline(true);
    font.SetSize(24);
    int w, h;
    // The extent itself is not looked at. Measuring makes the font ask the rasteriser for a face,
    // and that request is what the test reads.
    font.GetTextExtent(&w, &h);
    // Must stop the test here, since back() on an empty container is undefined.
    ASSERT_FALSE(raster.requests.empty());
    const platform::FontRequest& request = raster.requests.back();
    EXPECT_EQ(request.face, "@ＭＳ Ｐゴシック");
    EXPECT_EQ(request.height, 24);
    EXPECT_EQ(request.weight, 700);
    EXPECT_TRUE(request.italic && request.underline && !request.strikeOut);
    EXPECT_FALSE(request.smooth) << "proof quality draws whole pixels";
    // Index 3 is stored as quality 4, as the table test shows.
    font.SetQuality(3);
    font.GetTextExtent(&w, &h);
    // Read through back() again, because the reference above was taken before this second
    // measurement.
    EXPECT_TRUE(raster.requests.back().smooth) << "antialiased quality smooths";
}

TEST(CFont, ShadowThenTextAndTheBackgroundOnlyUnderTheShadow) {
    SyntheticRasterizer raster;
    CDIBitmap plane;
    ASSERT_EQ(plane.CreateSurface(40, 30, 32, false), 0);
    CFont font;
    font.SetText("X.");             // one full cell, one empty
    font.SetColor(0x0000FF);        // red as 0x00BBGGRR
    font.SetShadowColor(0x00FF00);  // green
    font.SetBackColor(0xFF0000);    // blue
    // Cells are 8 by 16. Drawn at (1, 1), the text cells cover x 1 to 8 and 9 to 16, y 1 to 16.
    // The shadow cells lie 2 further right and down: x 3 to 10 and 11 to 18, y 3 to 18. So (9, 17)
    // is in the shadow of the X but outside its text cell, (12, 10) is in the empty shadow cell,
    // and (20, 10) is past both.
    font.OnDraw(plane.GetDC(), 1, 1);
    const DrawContext* dc = plane.GetDC();
    // Plane pixels read as 0x00RRGGBB, the reverse of the font's colour order, so the font's
    // 0x0000FF is expected as 0xFF0000. The mask drops the top byte.
    auto at = [&](int x, int y) { return PlanePixel(dc->bits, dc->pitch, x, y) & 0xFFFFFF; };
    EXPECT_EQ(at(1, 1), 0xFF0000u) << "text over its shadow";
    EXPECT_EQ(at(9, 17), 0x00FF00u) << "the shadow below and right of the text";
    EXPECT_EQ(at(12, 10), 0x0000FFu) << "the shadow pass fills its background";
    EXPECT_EQ(at(0, 0), 0u);
    EXPECT_EQ(at(20, 10), 0u) << "outside both cells";

    // Without a shadow the text pass fills the background itself.
    CDIBitmap second;
    second.CreateSurface(40, 30, 32, false);
    font.SetShadowColor(CFont::kNoColor);
    font.OnDraw(second.GetDC(), 0, 0);
    // From (0, 0) the empty second cell spans x 8 to 15, so (10, 5) shows the background alone.
    EXPECT_EQ(PlanePixel(second.GetDC()->bits, second.GetDC()->pitch, 10, 5) & 0xFFFFFF, 0x0000FFu);

    // No text colour: only the shadow is drawn; a second line goes a line step down.
    CDIBitmap third;
    // Taller than the other planes: the shadow of the second line starts at 2 + 20 = 22 and runs
    // to row 37, beyond a height of 30.
    third.CreateSurface(40, 50, 32, false);
    font.SetColor(CFont::kNoColor);
    font.SetShadowColor(0x00FF00);
    font.SetBackColor(CFont::kNoColor);
    font.SetText("X\nX");
    font.OnDraw(third.GetDC(), 0, 0);
    const DrawContext* t = third.GetDC();
    EXPECT_EQ(PlanePixel(t->bits, t->pitch, 0, 0) & 0xFFFFFF, 0u);
    EXPECT_EQ(PlanePixel(t->bits, t->pitch, 2, 2) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(PlanePixel(t->bits, t->pitch, 2, 22) & 0xFFFFFF, 0x00FF00u);
    // The first shadow line ends at row 17 and the second begins at row 22, so row 19 belongs to
    // neither.
    EXPECT_EQ(PlanePixel(t->bits, t->pitch, 2, 19) & 0xFFFFFF, 0u) << "between the lines";
}

TEST(CFont, TwoLinesWithIpaGothic) {
    CFont font;  // the real rasteriser
    // Four characters, then nine. Each advances by the full height of 16, so the second line sets
    // the width: 9 * 16 + 3 = 147.
    font.SetText("漢字かな\nひらがなとカタカナ");
    int w = 0, h = 0;
    ASSERT_EQ(font.GetTextExtent(&w, &h), 0);
    EXPECT_EQ(w, 9 * 16 + 3) << "the longer line's advances";
    EXPECT_EQ(h, 20 + 16 + 3);
    font.SetText(std::string(400, 'a') + "\n" + "b");
    ASSERT_EQ(font.GetTextExtent(&w, &h), 0);
    EXPECT_EQ(w, 400 * 8 + 3) << "a line past 255 bytes is measured whole";
}

}  // namespace
