#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

// A renderer that keeps each glyph as it was rendered alone (the whole
// glyph surface, before the page takes its part of it) and where it went.
class GlyphKeeper : public CScenarioTextRenderer {
public:
    struct Drawn {
        int x = 0, y = 0, code = 0, width = 0, height = 0;
        std::vector<std::uint32_t> alpha;
    };
    void DrawGlyph(const CTextSource& state, int x, int y, int code) override {
        CScenarioTextRenderer::DrawGlyph(state, x, y, code);
        Drawn drawn{x, y, code, 0, 0, {}};
        if (glyph_->GetSize(&drawn.width, &drawn.height) == 0)
            drawn.alpha = AlphaIn(glyph_.get(), Rect{0, 0, drawn.width, drawn.height});
        glyphs.push_back(std::move(drawn));
    }
    std::vector<Drawn> glyphs;
};

// The lowest row of the glyph's ink on the page, from its alone render; -1
// without ink.
int InkBottom(const GlyphKeeper::Drawn& g) {
    int bottom = -1;
    for (int r = 0; r < g.height; ++r)
        for (int c = 0; c < g.width; ++c)
            if (g.alpha[std::size_t(r * g.width + c)] != 0) bottom = std::max(bottom, g.y + r);
    return bottom;
}

int InkHeight(const GlyphKeeper::Drawn& g) {
    int top = g.height, bottom = -1;
    for (int r = 0; r < g.height; ++r)
        for (int c = 0; c < g.width; ++c)
            if (g.alpha[std::size_t(r * g.width + c)] != 0) top = std::min(top, r), bottom = std::max(bottom, r);
    return bottom < top ? 0 : bottom - top + 1;
}

// Every glyph of a line of Latin (descenders, wide capitals) and Japanese
// (brackets, a full-width bar) at each FONT size -2..4 over the base size 22,
// in every face the guide names, plain and bold, is on the page with all
// the ink it was rendered with alone: the part of the glyph surface the page
// takes holds all of it. The glyphs keep their size (a kanji stays most of
// the font size high) and their line (the letters without descenders end on
// one row).
TEST(ScenarioTextEdge, EveryGlyphKeepsAllItsInkOnThePage) {
    const char* const faces[] = {"ＭＳ ゴシック", "ＭＳ Ｐゴシック", "ＭＳ 明朝", "ＭＳ Ｐ明朝"};
    const std::string line = "gjpqyWMax日本語の「文字」｜";
    const std::string flat = "WMax";  // Latin letters without descenders
    const int kanji = static_cast<unsigned char>("日"[0]) | static_cast<unsigned char>("日"[1]) << 8;
    const int base = 22;
    BoundScreen bound;
    for (const char* face : faces)
        for (const bool bold : {false, true})
            for (int step = -2; step <= 4; ++step) {
                const std::string what =
                    std::string(face) + (bold ? " bold" : " plain") + " size " + std::to_string(step);
                GlyphKeeper text;
                text.SetScreen(&bound.screen);
                text.committed.SetFontSize(base);
                text.committed.width = 4000;
                const std::string message = "<FONT size=\"" + std::to_string(step) + "\" face=\"" + face + "\">" +
                                            (bold ? "<B>" : "") + line + "<HR>";
                text.committed.SetText(message.c_str());
                ASSERT_EQ(text.Layout(true), 0) << what;
                ASSERT_EQ(text.glyphs.size(), text.glyphBoxes.size()) << what;
                ASSERT_GE(text.glyphs.size(), 15u) << what;
                int flatBottom = -1, size = 0;
                for (const GlyphKeeper::Drawn& g : text.glyphs) {
                    ASSERT_GT(g.width, 4) << what;
                    std::vector<std::uint32_t> page =
                        AlphaIn(text.GetPage(), Rect{g.x, g.y, g.x + g.width, g.y + g.height});
                    int ink = 0, lost = 0;
                    for (std::size_t k = 0; k < g.alpha.size(); ++k) {
                        if (g.alpha[k] == 0) continue;
                        ++ink;
                        if (page[k] != g.alpha[k]) ++lost;
                    }
                    char hex[16];
                    std::snprintf(hex, sizeof hex, "%04X", unsigned(g.code));
                    const std::string glyph = std::string(hex) + " " + text.CharacterText(g.code);
                    EXPECT_GT(ink, 0) << what << " '" << glyph << "' has no ink";
                    EXPECT_EQ(lost, 0) << what << " '" << glyph << "': " << lost << " of its " << ink
                                       << " inked pixels are not on the page";
                    size = g.height - 3;
                    if (g.code == kanji) {
                        EXPECT_GE(InkHeight(g) * 10, size * 6) << what << " the kanji shrank to " << InkHeight(g);
                    }
                    if (g.code < 0x80 && flat.find(char(g.code)) != std::string::npos) {
                        if (flatBottom < 0) flatBottom = InkBottom(g);
                        // Round and pointed letters overshoot the baseline a little.
                        EXPECT_LE(std::abs(InkBottom(g) - flatBottom), 1 + size / 32)
                            << what << " '" << glyph << "' leaves the line's baseline";
                    }
                }
            }
}

}  // namespace
