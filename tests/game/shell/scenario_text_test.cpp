#include <gtest/gtest.h>

#include "game/shell/part_group.h"
#include "game/shell/scenario_text_renderer.h"
#include "tests/game/shell/gui_test_support.h"

namespace {

// Pixels of the rectangle whose alpha is not 0.
int InkIn(CSurface* surface, const Rect& r) {
    int count = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            std::uint32_t pixel = 0;
            if (surface->GetSurfaceInfo()->ReadPixel(x, y, &pixel) == 0 && pixel >> 24 != 0) ++count;
        }
    return count;
}

TEST(ScenarioText, RendererLaysOutIntoAnAlphaPage) {
    BoundScreen bound;
    CScenarioTextRenderer text;
    text.SetScreen(&bound.screen);
    text.committed.SetText("あ<BR>い<HR>");
    ASSERT_EQ(text.Layout(true), 0);
    ASSERT_EQ(text.glyphBoxes.size(), 2u);
    CTextSurface* page = text.GetPage();
    int w = 0, h = 0;
    ASSERT_EQ(page->GetSize(&w, &h), 0);
    // As wide as the widest glyph with its margin, as high as the lines and
    // the ruby band above them.
    EXPECT_EQ(w, std::max(text.glyphBoxes[0].right, text.glyphBoxes[1].right) + 4);
    EXPECT_EQ(h, text.glyphBoxes[1].bottom + 4);
    EXPECT_TRUE(IsAlphaType(page->GetSurfaceType()));
    EXPECT_EQ(page->GetOwner(), &bound.screen);
    // Each glyph is drawn where its box is; the ruby band stays empty.
    for (const Rect& box : text.glyphBoxes) EXPECT_GT(InkIn(page, box), 10);
    EXPECT_EQ(InkIn(page, Rect{0, 0, w, text.rubySize}), 0);
}

TEST(ScenarioText, RubyIsDrawnAboveItsGlyph) {
    BoundScreen bound;
    CScenarioTextRenderer text;
    text.SetScreen(&bound.screen);
    text.committed.SetText("漢<rb 4>か</rb><HR>");
    ASSERT_EQ(text.Layout(true), 0);
    ASSERT_EQ(text.rubyEntries.size(), 1u);
    // The part of the ruby's box above the glyphs' band.
    const Rect ruby{text.rubyEntries[0].box.left, text.rubyEntries[0].box.top, text.rubyEntries[0].box.right,
                    text.rubySize};
    EXPECT_GT(InkIn(text.GetPage(), ruby), 5);
    text.rubyEnabled = false;
    ASSERT_EQ(text.Layout(true), 0);
    EXPECT_EQ(InkIn(text.GetPage(), ruby), 0);
}

// Underlined and struck-out text show their lines across the glyph's box in
// the page: the underline in its lower third, the strike-out in its middle
// third; a plain "い" has no row inked across.
TEST(ScenarioText, UnderlineAndStrikeOutShowTheirLines) {
    const struct {
        const char* message;
        bool low, middle;
    } cases[] = {{"い<HR>", false, false},
                 {"<U>い</U><HR>", true, false},
                 {"<S>い</S><HR>", false, true},
                 {"<U><S>い</S></U><HR>", true, true}};
    for (const auto& c : cases) {
        BoundScreen bound;
        CScenarioTextRenderer text;
        text.SetScreen(&bound.screen);
        text.committed.SetText(c.message);
        ASSERT_EQ(text.Layout(true), 0);
        ASSERT_EQ(text.glyphBoxes.size(), 1u);
        const Rect box = text.glyphBoxes[0];
        const int third = box.Height() / 3;
        bool low = false, middle = false;
        for (int y = box.top; y < box.bottom; ++y) {
            if (InkIn(text.GetPage(), Rect{box.left, y, box.right, y + 1}) < box.Width() * 3 / 4) continue;
            low = low || y >= box.bottom - third;
            middle = middle || (y >= box.top + third && y < box.bottom - third);
        }
        EXPECT_EQ(low, c.low) << c.message;
        EXPECT_EQ(middle, c.middle) << c.message;
    }
}

TEST(ScenarioText, WithoutAScreenNothingIsMadeAndNothingBreaks) {
    CScenarioTextRenderer unbound;
    unbound.committed.SetText("あ<HR>");
    EXPECT_EQ(unbound.Layout(true), 0);
    int w = 0, h = 0;
    EXPECT_NE(unbound.GetPage()->GetSize(&w, &h), 0);

    // The base class makes its page without a screen, so never a page.
    BoundScreen bound;
    CScenarioTextPlane base;
    CTextSurface* glyph = base.SetScreen(&bound.screen);
    ASSERT_NE(glyph, nullptr);
    EXPECT_EQ(glyph->GetOwner(), &bound.screen);
    EXPECT_EQ(base.GetScreen(), &bound.screen);
    EXPECT_NE(base.SetScreen(&bound.screen), glyph);  // a new glyph surface each time
    base.committed.SetText("あ<HR>");
    EXPECT_EQ(base.Layout(true), 0);
    EXPECT_NE(base.GetPage()->GetSize(&w, &h), 0);
}

TEST(ScenarioText, PartGroupMakesRenderers) {
    smart_ptr<CScenarioTextRenderer> handle;
    CPartGroup::NewRenderer(handle);
    ASSERT_TRUE(handle);
    CScenarioTextRenderer* first = handle.get();
    EXPECT_EQ(first->GetScreen(), nullptr);
    smart_ptr<CScenarioTextRenderer> kept = handle;
    CPartGroup::NewRenderer(handle);
    EXPECT_NE(handle.get(), first);
    EXPECT_EQ(kept.get(), first);  // the old one lives on with its other holders
}

}  // namespace
