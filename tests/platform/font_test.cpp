// The FreeType rasteriser with the IPA fonts standing in for the Windows
// faces: face matching, cell metrics, drawing (plain, smooth, background,
// bold, underline, the vertical form) and clipping at the target's edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/font.h"

namespace {

// Sources are UTF-8 here; the rasteriser takes Shift-JIS.
const std::string kGothic = "\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E";           // ＭＳ ゴシック
const std::string kPGothic = "\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E";  // ＭＳ Ｐゴシック
const std::string kMincho = "\x82\x6C\x82\x72\x20\x96\xBE\x92\xA9";                           // ＭＳ 明朝
const std::string kPMincho = "\x82\x6C\x82\x72\x20\x82\x6F\x96\xBE\x92\xA9";                  // ＭＳ Ｐ明朝
const std::string kTa = "\x93\x63";                                                           // 田
const std::string kChoon = "\x81\x5B";                                                        // ー
const std::string kIchi = "\x88\xEA";                                                         // 一
const std::string kAiu = "\x82\xA0\x82\xA2\x82\xA4";                                          // あいう
const std::string kDaremo = "\x92\x4E\x82\xE0";                                               // 誰も
const std::string kAsa = "\x92\xA9";                                                          // 朝

struct Canvas {
    Canvas(int w, int h) : width(w), height(h), pixels(std::size_t(w) * h, 0xFF000000u) {}
    platform::TextTarget Target() { return {reinterpret_cast<std::uint8_t*>(pixels.data()), width * 4, width, height}; }
    std::uint32_t At(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
    // The box around every pixel that differs from the start value.
    void Ink(int* x0, int* y0, int* x1, int* y1) const {
        *x0 = width, *y0 = height, *x1 = -1, *y1 = -1;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (At(x, y) != 0xFF000000u) {
                    *x0 = std::min(*x0, x), *y0 = std::min(*y0, y), *x1 = std::max(*x1, x), *y1 = std::max(*y1, y);
                }
    }
    int width, height;
    std::vector<std::uint32_t> pixels;
};

std::shared_ptr<platform::Font> Make(const std::string& face, int height = 16, bool smooth = false, int weight = 400) {
    platform::FontRequest request;
    request.face = face;
    request.height = height;
    request.smooth = smooth;
    request.weight = weight;
    return platform::CreateFont(request);
}

TEST(FontMatch, WindowsFacesMapToIpaFonts) {
    const std::pair<std::string, const char*> cases[] = {{kGothic, "IPAGothic"},       {kPGothic, "IPAPGothic"},
                                                         {kMincho, "IPAMincho"},       {kPMincho, "IPAPMincho"},
                                                         {"@" + kGothic, "IPAGothic"}, {"IPAMincho", "IPAMincho"}};
    for (const auto& [name, family] : cases) EXPECT_EQ(platform::FindFace(name).family, family) << family;
    EXPECT_FALSE(platform::FindFace("no such face at all").file.empty()) << "fontconfig falls back to some face";
    EXPECT_FALSE(platform::FindFace("").file.empty());
}

// Preparing the matcher reads the font configuration on a thread of its
// own, once however often it is asked; the faces found afterwards are the
// same, and a process that ends meanwhile waits for it (in a fresh process:
// the other tests here have read the configuration already).
TEST(FontMatchDeathTest, PreparationReadsTheConfigurationBesideTheCaller) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (platform::IsFaceMatchingReady()) std::_Exit(2);
            platform::PrepareFaceMatching();
            platform::PrepareFaceMatching();
            for (int i = 0; i < 4000 && !platform::IsFaceMatchingReady(); ++i) platform::SleepMs(5);
            if (!platform::IsFaceMatchingReady()) std::_Exit(3);
            if (platform::FindFace(kGothic).family != "IPAGothic") std::_Exit(4);
            if (platform::FindFace(kPMincho).family != "IPAPMincho") std::_Exit(5);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(FontMetrics, CellHeightAndAdvances) {
    auto gothic = Make(kGothic);
    ASSERT_NE(gothic, nullptr);
    int cx = 0, cy = 0;
    ASSERT_TRUE(gothic->Measure(kAiu, &cx, &cy));
    EXPECT_EQ(cy, 16) << "a positive height is the cell height";
    EXPECT_EQ(cx, 3 * 16) << "a Windows face's stand-in fills its cell with the em";
    const int full = cx / 3;
    EXPECT_EQ(cx, 3 * full);
    ASSERT_TRUE(gothic->Measure("ab", &cx, &cy));
    EXPECT_EQ(cx, full) << "the fixed-pitch face has half-width ASCII";
    ASSERT_TRUE(gothic->Measure("", &cx, &cy));
    EXPECT_EQ(cx, 0);
    EXPECT_EQ(cy, 16);

    auto proportional = Make(kPGothic);
    int wide = 0, narrow = 0;
    proportional->Measure("WWWW", &wide, &cy);
    proportional->Measure("iiii", &narrow, &cy);
    EXPECT_GT(wide, narrow);

    auto bold = Make(kGothic, 16, false, 700);
    int boldCx = 0;
    bold->Measure(kAiu, &boldCx, &cy);
    EXPECT_EQ(boldCx, 3 * full + 3) << "bold widens each glyph by a pixel";

    auto big = Make(kMincho, 40);
    big->Measure(kAiu, &cx, &cy);
    EXPECT_EQ(cy, 40);
    platform::FontRequest em;
    em.face = kMincho;
    em.height = -32;  // an em size
    auto byEm = platform::CreateFont(em);
    byEm->Measure(kAiu, &cx, &cy);
    EXPECT_EQ(cx, 3 * 32);
    EXPECT_EQ(cy, 32) << "a Windows face's stand-in keeps their cell: the em";
    em.face = "IPAMincho";  // by its own name: its own Windows ascent and descent
    platform::CreateFont(em)->Measure(kAiu, &cx, &cy);
    EXPECT_GT(cy, 32);
}

TEST(FontDraw, PlainTextUsesOnlyTheColourInsideTheCell) {
    auto font = Make(kGothic);
    Canvas canvas(64, 32);
    ASSERT_TRUE(font->Draw(canvas.Target(), 10, 5, kTa, 0x123456, nullptr));
    int x0, y0, x1, y1;
    canvas.Ink(&x0, &y0, &x1, &y1);
    ASSERT_GE(x1, x0) << "something was drawn";
    EXPECT_GE(x0, 10);
    EXPECT_LT(x1, 10 + 16);
    EXPECT_GE(y0, 5);
    EXPECT_LT(y1, 5 + 16);
    for (std::uint32_t p : canvas.pixels) EXPECT_TRUE(p == 0xFF000000u || p == 0x00123456u) << std::hex << p;
    // 田: a closed box, so its ink rows and columns at the edges are long lines.
    int topRow = 0;
    for (int x = x0; x <= x1; ++x) topRow += canvas.At(x, y0) != 0xFF000000u;
    EXPECT_GE(topRow, (x1 - x0 + 1) * 3 / 4);
}

TEST(FontDraw, SmoothTextBlendsAndBackgroundFillsTheCell) {
    auto font = Make(kMincho, 24, true);
    Canvas canvas(80, 30);
    const std::uint32_t background = 0x0000FF;
    int cx = 0, cy = 0;
    font->Measure(kAiu, &cx, &cy);
    ASSERT_TRUE(font->Draw(canvas.Target(), 2, 3, kAiu, 0xFFFFFF, &background));
    int grey = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 80; ++x) {
            const std::uint32_t p = canvas.At(x, y);
            const bool inCell = x >= 2 && x < 2 + cx && y >= 3 && y < 3 + cy;
            if (!inCell) {
                EXPECT_EQ(p, 0xFF000000u) << x << "," << y;
                continue;
            }
            EXPECT_EQ(p >> 24, 0u) << "a drawn pixel's fourth byte is 0";
            const std::uint32_t r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
            EXPECT_EQ(b, 255u) << "white over blue keeps blue full";
            EXPECT_EQ(r, g);
            grey += r > 0 && r < 255;
        }
    EXPECT_GT(grey, 0) << "smooth text has grey levels";
}

// The ink of a line drawn white on black: the sum of its red levels, so a
// half-covered smooth pixel counts half.
long InkOf(const std::string& face, int height, bool smooth, int weight, const std::string& text) {
    auto font = Make(face, height, smooth, weight);
    if (!font) return -1;
    Canvas canvas(8 * height, 2 * height);
    if (!font->Draw(canvas.Target(), 4, 4, text, 0xFFFFFF, nullptr)) return -1;
    long ink = 0;
    for (std::uint32_t p : canvas.pixels)
        if (p != 0xFF000000u) ink += p >> 16 & 0xFF;
    return ink;
}

// The faces have no bold of their own: the drawn bold must still be told
// apart at a glance at the sizes the game writes in, its strokes clearly
// heavier than the plain run of the same characters, smooth or not (a
// one-pixel widening gives 1.2 to 1.5 times the ink, not enough to see).
TEST(FontDraw, BoldIsClearlyHeavierAtTheGameSizes) {
    for (const std::string& face : {kGothic, kMincho})
        for (int height : {16, 20, 24, 32})
            for (bool smooth : {false, true})
                for (const std::string& text : {kDaremo, kAsa}) {
                    const long plain = InkOf(face, height, smooth, 400, text);
                    const long bold = InkOf(face, height, smooth, 700, text);
                    ASSERT_GT(plain, 0);
                    EXPECT_GE(bold * 100, plain * 160)
                        << "height " << height << (smooth ? ", smooth" : ", mono") << ": bold ink " << bold
                        << " against plain " << plain << (face == kGothic ? " (gothic)" : " (mincho)");
                }
}

TEST(FontDraw, UnderlineAndClipping) {
    platform::FontRequest request;
    request.face = kGothic;
    request.underline = true;
    request.smooth = false;
    auto font = platform::CreateFont(request);
    Canvas canvas(40, 20);
    ASSERT_TRUE(font->Draw(canvas.Target(), 0, 0, "ab", 0xFFFFFF, nullptr));
    int cx = 0, cy = 0;
    font->Measure("ab", &cx, &cy);
    int fullRows = 0;
    for (int y = 0; y < 20; ++y) {
        int n = 0;
        for (int x = 0; x < cx; ++x) n += canvas.At(x, y) == 0x00FFFFFFu;
        fullRows += n == cx;
    }
    EXPECT_GE(fullRows, 1) << "the underline runs the whole extent";
    // Far outside and half outside: nothing breaks, nothing outside is written.
    Canvas small(8, 8);
    EXPECT_TRUE(font->Draw(small.Target(), -12, -9, kAiu, 0xFFFFFF, nullptr));
    EXPECT_TRUE(font->Draw(small.Target(), 1000, 1000, kAiu, 0xFFFFFF, nullptr));
    EXPECT_TRUE(font->Draw(small.Target(), 4, 4, std::string("\x82\xFF\x81", 3), 0xFFFFFF, nullptr))
        << "bytes that are not Shift-JIS draw a replacement";
}

// The underline of blanks is all the ink there is: it lies in the cell's
// descent, below the baseline and above the cell's last row (which callers
// cut away with the margin), at every size the game draws text at (the 4x
// sizes are the anti-aliased styles' renders).
TEST(FontDraw, TheUnderlineLiesInsideTheCellAboveItsLastRow) {
    for (const std::string& face : {kGothic, kMincho}) {
        for (int height : {12, 16, 22, 28, 48, 88, 112}) {
            SCOPED_TRACE(std::to_string(height));
            platform::FontRequest request;
            request.face = face;
            request.height = height;
            request.underline = true;
            auto font = platform::CreateFont(request);
            ASSERT_TRUE(font);
            int cx = 0, cy = 0;
            ASSERT_TRUE(font->Measure("  ", &cx, &cy));
            Canvas canvas(cx, 2 * cy);
            ASSERT_TRUE(font->Draw(canvas.Target(), 0, 0, "  ", 0xFFFFFF, nullptr));
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            canvas.Ink(&x0, &y0, &x1, &y1);
            ASSERT_LE(y0, y1) << "no underline";
            EXPECT_GE(y0, font->Ascent());
            EXPECT_LE(y1, cy - 2);
            EXPECT_EQ(x1 - x0 + 1, cx);
        }
    }
}

TEST(FontDraw, VerticalFormTurnsDoubleByteCharactersAndTakesVerticalGlyphs) {
    auto upright = Make(kGothic, 32);
    auto vertical = Make("@" + kGothic, 32);
    // The line is drawn across and turned a quarter to the right as a whole
    // later: a turned glyph lies on its side here.
    struct Case {
        std::string text;
        bool tallInVertical;
    } cases[] = {
        {kIchi, true},    // 一 has no vertical form: the flat bar is turned
        {kChoon, false},  // ー has one (a standing bar), which is turned
    };
    for (const Case& c : cases) {
        int x0, y0, x1, y1;
        Canvas a(64, 64), b(64, 64);
        upright->Draw(a.Target(), 0, 0, c.text, 0xFFFFFF, nullptr);
        a.Ink(&x0, &y0, &x1, &y1);
        EXPECT_GT(x1 - x0, 3 * (y1 - y0)) << "flat across";
        vertical->Draw(b.Target(), 0, 0, c.text, 0xFFFFFF, nullptr);
        b.Ink(&x0, &y0, &x1, &y1);
        if (c.tallInVertical)
            EXPECT_GT(y1 - y0, 3 * (x1 - x0));
        else
            EXPECT_GT(x1 - x0, 3 * (y1 - y0));
    }
    int cx = 0, cy = 0, cxUp = 0;
    vertical->Measure("l", &cx, &cy);
    upright->Measure("l", &cxUp, &cy);
    EXPECT_EQ(cx, cxUp) << "single-byte characters are not turned";
}

}  // namespace

namespace {

// Characters that reach far from the baseline or past their advance: Latin
// descenders and wide capitals, a bracket, the full-height rule and bar.
const std::string kReaching[] = {"g", "j", "y", "W", "M", "_", "|", "(", "\x84\xA0" /* │ */, "\x81\x62" /* ｜ */, kAsa};

}  // namespace

// With ink margins every glyph, alone, draws all its ink inside its advance
// less the x margin and its cell less the y margin, in every face, plain and
// bold, at sizes from small text to an enlarged render; the measure is that
// of the font without margins.
TEST(FontDraw, InkMarginsKeepEachGlyphInsideItsBoxAndTheMeasure) {
    for (const std::string& face : {kGothic, kPGothic, kMincho, kPMincho})
        for (const int weight : {400, 700})
            for (const int height : {11, 22, 44, 88})
                for (const int margin : {1, 4}) {
                    // The wider margin is that of an enlarged render.
                    if (margin > 1 && height < 44) continue;
                    platform::FontRequest request;
                    request.face = face;
                    request.height = height;
                    request.weight = weight;
                    request.smooth = false;
                    const auto plain = platform::CreateFont(request);
                    request.inkMarginX = request.inkMarginY = margin;
                    const auto kept = platform::CreateFont(request);
                    ASSERT_TRUE(plain && kept);
                    for (const std::string& text : kReaching) {
                        int cx = 0, cy = 0, keptX = 0, keptY = 0;
                        ASSERT_TRUE(plain->Measure(text, &cx, &cy));
                        ASSERT_TRUE(kept->Measure(text, &keptX, &keptY));
                        EXPECT_EQ(keptX, cx) << height << " " << text;
                        EXPECT_EQ(keptY, cy) << height << " " << text;
                        // Room all round, so that ink outside the box shows.
                        Canvas canvas(cx + 2 * height, cy + 2 * height);
                        ASSERT_TRUE(kept->Draw(canvas.Target(), height, height, text, 0xFFFFFF, nullptr));
                        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
                        canvas.Ink(&x0, &y0, &x1, &y1);
                        ASSERT_GE(x1, x0) << "no ink: " << height << " " << text;
                        EXPECT_GE(x0, height) << height << " weight " << weight << " " << text;
                        EXPECT_GE(y0, height) << height << " weight " << weight << " " << text;
                        EXPECT_LT(x1, height + cx - margin) << height << " weight " << weight << " " << text;
                        EXPECT_LT(y1, height + cy - margin) << height << " weight " << weight << " " << text;
                    }
                }
}
