#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/shell/scenario_text_renderer.h"
#include "tests/game/shell/gui_test_support.h"

namespace {

// The alpha of each pixel of the rectangle, row by row; 0 off the surface.
std::vector<std::uint32_t> AlphaIn(CSurface* surface, const Rect& r) {
    int w = 0, h = 0;
    surface->GetSize(&w, &h);
    std::vector<std::uint32_t> out;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            std::uint32_t pixel = 0;
            const bool on = x >= 0 && y >= 0 && x < w && y < h;
            out.push_back(on && surface->GetSurfaceInfo()->ReadPixel(x, y, &pixel) == 0 ? pixel >> 24 : 0);
        }
    return out;
}

// The leftmost column of the surface with any ink; -1 without ink.
int LeftmostInk(CSurface* surface) {
    int w = 0, h = 0;
    if (surface->GetSize(&w, &h) != 0) return -1;
    for (int x = 0; x < w; ++x)
        for (std::uint32_t alpha : AlphaIn(surface, Rect{x, 0, x + 1, h}))
            if (alpha != 0) return x;
    return -1;
}

// A renderer of the given font size on the screen, with "。" kept from the
// start of a line.
void Prepare(CScenarioTextRenderer& text, BoundScreen& bound, int size) {
    text.SetScreen(&bound.screen);
    text.prohibited = "。";
    text.committed.SetFontSize(size);
}

// A line of full-width characters exactly as wide as the text, then "。",
// which may not begin a line and so hangs past the right edge, then one more
// character on a line of its own: at every alignment the wide line starts at
// the text's left edge and each glyph is drawn whole, ink for ink as the same
// glyph drawn alone.
TEST(ScenarioTextEdge, AWideLineStartsAtTheEdgeAndEveryGlyphIsWhole) {
    const char* kFull = "海";
    const char* kStop = "。";
    const int kPerLine = 8;
    const char* const aligns[] = {"<P align=\"left\">", "<P align=\"center\">", "<P align=\"right\">"};
    const int fullCode = static_cast<unsigned char>(kFull[0]) | static_cast<unsigned char>(kFull[1]) << 8;
    for (const int size : {16, 22, 28, 40}) {
        BoundScreen bound;
        // Each glyph alone, left-aligned: its ink, and where the ink starts.
        const auto alone = [&](const char* glyph) {
            CScenarioTextRenderer text;
            Prepare(text, bound, size);
            // The text holds the message's bytes by address: keep them for its layout.
            const std::string message = std::string(glyph) + "<HR>";
            text.committed.SetText(message.c_str());
            EXPECT_EQ(text.Layout(true), 0);
            EXPECT_EQ(text.glyphBoxes.size(), 1u);
            return std::make_pair(AlphaIn(text.GetPage(), text.glyphBoxes.at(0)), LeftmostInk(text.GetPage()));
        };
        const auto [fullInk, fullLeft] = alone(kFull);
        const auto [stopInk, stopLeft] = alone(kStop);
        ASSERT_GE(fullLeft, 0) << size;
        ASSERT_GE(stopLeft, 0) << size;

        for (const char* tag : aligns) {
            CScenarioTextRenderer text;
            Prepare(text, bound, size);
            int w = 0, h = 0;
            ASSERT_EQ(text.MeasureCharacter(text.committed, fullCode, &w, &h), 0);
            text.committed.width = kPerLine * (w + text.committed.pitch - 4);
            std::string message = tag;
            for (int i = 0; i < kPerLine; ++i) message += kFull;
            message += std::string(kStop) + kFull + "<HR>";
            text.committed.SetText(message.c_str());
            ASSERT_EQ(text.Layout(true), 0) << size << tag;
            ASSERT_EQ(text.glyphBoxes.size(), std::size_t(kPerLine + 2)) << size << tag;
            // The stop hangs on the wide line; the last glyph begins the next.
            ASSERT_EQ(text.glyphBoxes[kPerLine].top, text.glyphBoxes[0].top) << size << tag;
            ASSERT_GT(text.glyphBoxes[kPerLine + 1].top, text.glyphBoxes[0].top) << size << tag;

            EXPECT_EQ(LeftmostInk(text.GetPage()), fullLeft) << size << tag;
            for (std::size_t i = 0; i < text.glyphBoxes.size(); ++i) {
                const Rect& box = text.glyphBoxes[i];
                EXPECT_GE(box.left, 0) << size << tag << " glyph " << i;
                EXPECT_TRUE(AlphaIn(text.GetPage(), box) == (i == std::size_t(kPerLine) ? stopInk : fullInk))
                    << size << tag << " glyph " << i << " differs from the same glyph drawn alone";
            }
        }
    }
}

}  // namespace
