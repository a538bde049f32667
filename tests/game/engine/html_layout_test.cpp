#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "graphics/font.h"
#include "tests/game/engine/html_text_test_support.h"

namespace {

// Glyph boxes as (left, top, right, bottom) quadruples.
std::vector<std::vector<int>> Boxes(const CHtmlText& text) {
    std::vector<std::vector<int>> out;
    for (const Rect& r : text.glyphBoxes) out.push_back({r.left, r.top, r.right, r.bottom});
    return out;
}

using BoxList = std::vector<std::vector<int>>;

// With the default state (width 640, line spacing 2, least line height 30,
// size 28, pitch 4) an ASCII glyph measures 18 x 28 and advances 18.
TEST(HtmlLayout, EmptyLinesTakeTheLeastLineHeight) {
    RecordingText text;
    text.committed.SetText("a<BR><BR>b<HR>");
    ASSERT_EQ(text.Layout(false), 0);
    EXPECT_EQ(Boxes(text), (BoxList{{0, 2, 14, 30}, {0, 64, 14, 92}}));
    EXPECT_TRUE(text.surfaces.empty());
    EXPECT_TRUE(text.drawn.empty());
}

TEST(HtmlLayout, OneProhibitedCharacterHangsPastTheWidth) {
    struct Case {
        const char* text;
        BoxList boxes;
    };
    const Case cases[] = {
        // The line is full after four glyphs: "," stays on it, "b" wraps.
        {"aaaa,b<HR>",
         {{0, 2, 14, 30}, {18, 2, 32, 30}, {36, 2, 50, 30}, {54, 2, 68, 30}, {72, 2, 86, 30}, {0, 34, 14, 62}}},
        // Two prohibited characters at the end of a line both go on.
        {"aaaa,,b<HR>",
         {{0, 2, 14, 30},
          {18, 2, 32, 30},
          {36, 2, 50, 30},
          {54, 2, 68, 30},
          {0, 34, 14, 62},
          {18, 34, 32, 62},
          {36, 34, 50, 62}}},
        // What follows the hanging character is not a character: it hangs.
        {"aaaa,<HR>", {{0, 2, 14, 30}, {18, 2, 32, 30}, {36, 2, 50, 30}, {54, 2, 68, 30}, {72, 2, 86, 30}}},
        {"aaaa,<BR>b<HR>",
         {{0, 2, 14, 30}, {18, 2, 32, 30}, {36, 2, 50, 30}, {54, 2, 68, 30}, {72, 2, 86, 30}, {0, 34, 14, 62}}},
        // An ordinary character wraps at once.
        {"aaaab<HR>", {{0, 2, 14, 30}, {18, 2, 32, 30}, {36, 2, 50, 30}, {54, 2, 68, 30}, {0, 34, 14, 62}}},
    };
    for (const Case& c : cases) {
        RecordingText text;
        text.prohibited = ",";
        text.committed.width = 72;
        text.committed.SetText(c.text);
        ASSERT_EQ(text.Layout(false), 0) << c.text;
        EXPECT_EQ(Boxes(text), c.boxes) << c.text;
    }
}

TEST(HtmlLayout, LinesAlignWithTheAlignmentBeforeTheirEnd) {
    RecordingText text;
    text.committed.width = 100;
    text.committed.SetText("<P align=\"center\">ab</P>c<P align=\"right\">ab<HR>");
    ASSERT_EQ(text.Layout(false), 0);
    // "c" was read while the alignment was left, but its line ends right-aligned.
    EXPECT_EQ(Boxes(text),
              (BoxList{{32, 2, 46, 30}, {50, 2, 64, 30}, {46, 34, 60, 62}, {64, 34, 78, 62}, {82, 34, 96, 62}}));
}

// A line that its hanging character makes wider than the text starts at
// the text's left edge at every alignment, so nothing of it, nor the ruby
// over its first glyph, is left of the page; the narrower line after it
// aligns as before.
TEST(HtmlLayout, ALineWiderThanTheTextStartsAtItsLeftEdge) {
    const struct {
        const char* align;
        int nextLeft;
    } cases[] = {{"left", 0}, {"center", 27}, {"right", 54}};
    for (const auto& c : cases) {
        for (const char* next : {"b<HR>", "<BR>b<HR>"}) {
            RecordingText text;
            text.prohibited = ",";
            text.committed.width = 72;
            const std::string message =
                "<P align=\"" + std::string(c.align) + "\">a<ruby><rb 0>r</rb></ruby>aaa," + next;
            text.committed.SetText(message.c_str());
            ASSERT_EQ(text.Layout(false), 0) << message;
            EXPECT_EQ(Boxes(text), (BoxList{{0, 2, 14, 30},
                                            {18, 2, 32, 30},
                                            {36, 2, 50, 30},
                                            {54, 2, 68, 30},
                                            {72, 2, 86, 30},
                                            {c.nextLeft, 34, c.nextLeft + 14, 62}}))
                << message;
            ASSERT_EQ(text.rubyEntries.size(), 1u);
            EXPECT_EQ(text.rubyEntries[0].left, 0) << message;
        }
    }
}

TEST(HtmlLayout, GlyphsSitInTheirLineByTheirOwnPlacement) {
    RecordingText text;
    text.committed.SetText("<Top>a<Middle>b<Bottom>c<FONT size=\"2\">D</FONT><HR>");
    ASSERT_EQ(text.Layout(false), 0);
    // The line is as high as D (56): a at the top, b centred, c and D below.
    EXPECT_EQ(Boxes(text), (BoxList{{0, 0, 14, 28}, {18, 14, 32, 42}, {36, 28, 50, 56}, {54, 0, 82, 56}}));
}

TEST(HtmlLayout, BracketIndentHoldsFromTheNextLine) {
    RecordingText text;
    text.indentTable[0] = 3;
    text.committed.SetText("<IndentForBracket 2>ab<BR>cd<BR>e<HR><IndentForBracket -1>a<BR>b<HR>");
    ASSERT_EQ(text.Layout(false), 0);
    EXPECT_EQ(Boxes(text),
              (BoxList{{0, 2, 14, 30}, {18, 2, 32, 30}, {36, 34, 50, 62}, {54, 34, 68, 62}, {36, 66, 50, 94}}));
    text.committed = text.working;
    ASSERT_EQ(text.Layout(false), 0);
    EXPECT_EQ(Boxes(text), (BoxList{{0, 2, 14, 30}, {54, 34, 68, 62}}));
    // The indent counts against the width.
    text.committed.SetText("<IndentForBracket 2>a<BR>bcd<HR>");
    text.committed.width = 72;
    ASSERT_EQ(text.Layout(false), 0);
    EXPECT_EQ(Boxes(text), (BoxList{{0, 2, 14, 30}, {36, 34, 50, 62}, {54, 34, 68, 62}, {36, 66, 50, 94}}));
}

TEST(HtmlLayout, DrawingPlacesGlyphsBelowTheRubyBandAndCollectsCommandsOnce) {
    RecordingText text;
    const char* source = "a<rb 2>x</rb>b<BGCG 1><B>c<HR>next";
    text.committed.SetText(source);
    ASSERT_EQ(text.Layout(true), 0);
    ASSERT_EQ(text.surfaces.size(), 1u);
    EXPECT_EQ(text.surfaces[0], std::make_pair(54, 32 + 12));
    const std::vector<RecordingText::Drawn> expected = {{'g', 0, 14, 'a', 28, false},
                                                        {'g', 18, 14, 'b', 28, false},
                                                        {'g', 36, 14, 'c', 28, true},
                                                        {'r', 2, 3, 'x', 12, false}};
    EXPECT_EQ(text.drawn, expected);
    // The glyph box grows over its ruby; the others only move down.
    EXPECT_EQ(Boxes(text), (BoxList{{0, 3, 14, 40}, {18, 14, 32, 40}, {36, 14, 50, 40}}));
    ASSERT_EQ(text.rubyEntries.size(), 1u);
    EXPECT_EQ(text.rubyEntries[0].glyphIndex, 1);
    ASSERT_EQ(text.commandTags.size(), 1u);
    EXPECT_EQ(text.commandTags[0], std::strstr(text.committed.start, "BGCG"));
    // The committed state stays; working stands at the next message.
    EXPECT_EQ(text.committed.GetPosition(), 0);
    EXPECT_STREQ(text.working.cursor, "next");

    RecordingText plain;
    plain.rubyEnabled = false;
    plain.committed.SetText(source);
    ASSERT_EQ(plain.Layout(true), 0);
    EXPECT_EQ(plain.drawn.size(), 3u);
    EXPECT_EQ(Boxes(plain)[0], (std::vector<int>{0, 14, 14, 40}));
}

// The text's surface reaches over a ruby that stands past the last glyph of
// the widest line on its glyph, so that it is not cut off; not over one that
// stands off its glyph, nor over rubies that are not drawn.
TEST(HtmlLayout, TheSurfaceReachesOverARubyPastTheWidestLine) {
    const struct {
        const char* text;
        bool rubyShown;
        int width;
    } cases[] = {
        // b stands from 18 to 32 with its margin to 36; its ruby from 30 to 42.
        {"ab<rb 12>x</rb><HR>", true, 42},
        {"ab<rb 12>x</rb><HR>", false, 36},  // no ruby drawn
        {"ab<rb 999>x</rb><HR>", true, 36},  // off its glyph
        {"ab<rb 0>x</rb><HR>", true, 36},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        RecordingText text;
        text.rubyEnabled = c.rubyShown;
        text.committed.SetText(c.text);
        ASSERT_EQ(text.Layout(true), 0);
        ASSERT_EQ(text.surfaces.size(), 1u);
        EXPECT_EQ(text.surfaces[0].first, c.width);
    }
}

TEST(HtmlLayout, RubyWithoutAGlyphBeforeItIsLeftOut) {
    RecordingText text;
    text.committed.SetText("<rb 0>x</rb>a<HR>");
    ASSERT_EQ(text.Layout(true), 0);
    ASSERT_EQ(text.drawn.size(), 1u);
    EXPECT_EQ(text.drawn[0].kind, 'g');
}

// A ruby's reading left empty (for later) or open (its "</rb>" forgotten)
// loses no text: the page is drawn as the text written without the mistake,
// an empty reading as no ruby and one that reaches another tag before its
// "</rb>" as its one character, and the next message is the same.
TEST(HtmlLayout, AnEmptyOrOpenReadingDrawsTheWholePage) {
    const struct {
        const char* mistaken;
        const char* meant;
    } cases[] = {
        {"硝<ruby><rb 0></rb></ruby>子の日。<HR>", "硝子の日。<HR>"},
        {"漢<ruby><rb 0></ruby>字<HR>", "漢字<HR>"},
        {"吹<ruby><rb 5>ふ</ruby>雪<ruby><rb 0>ぶ</rb></ruby>。<HR>",
         "吹<ruby><rb 5>ふ</rb></ruby>雪<ruby><rb 0>ぶ</rb></ruby>。<HR>"},
        {"吹<ruby><rb 5>ふ雪。<HR>", "吹<ruby><rb 5>ふ</rb></ruby>雪。<HR>"},
        {"漢<ruby><rb 0>か<rb 12>ん</rb></ruby>字<HR>", "漢<ruby><rb 0>か</rb><rb 12>ん</rb></ruby>字<HR>"},
        {"漢<ruby><RB 0>か</RB></ruby>字<HR>", "漢<ruby><rb 0>か</rb></ruby>字<HR>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mistaken);
        const std::string mistaken = std::string(c.mistaken) + "次<HR>";
        const std::string meant = std::string(c.meant) + "次<HR>";
        RecordingText read, written;
        read.committed.SetText(mistaken.c_str());
        written.committed.SetText(meant.c_str());
        ASSERT_EQ(read.Layout(true), 0);
        ASSERT_EQ(written.Layout(true), 0);
        EXPECT_EQ(read.drawn, written.drawn);
        EXPECT_EQ(read.surfaces, written.surfaces);
        EXPECT_STREQ(read.working.cursor, "次<HR>");
    }
}

TEST(HtmlLayout, ExternalCharactersTakeABoxButAreNotDrawn) {
    RecordingText text;
    text.committed.SetText("a<GAIJI 3>b<HR>");
    ASSERT_EQ(text.Layout(true), 0);
    EXPECT_EQ(text.glyphBoxes.size(), 3u);
    ASSERT_EQ(text.drawn.size(), 2u);
    EXPECT_EQ(text.drawn[1].x, 18 + 32);
}

// The pages a message is laid out into under the page height, "|" between
// pages: each page's command tags in braces, its glyphs, its ruby in
// parentheses, "!" when its first line ends below the page height and, when
// it marks choices, its select ranges after "#".
// Laying a page out without drawing ends it at the same place.
std::string Pages(const std::string& message, int pageHeight) {
    RecordingText text;
    text.pageHeight = pageHeight;
    text.committed.SetText(message.c_str());
    std::string out;
    for (int page = 0; page < 20; ++page) {
        if (const int r = text.Layout(false)) return out + "#" + std::to_string(r);
        const int end = text.working.GetPosition();
        const bool cut = text.pageCut;
        text.drawn.clear();
        if (const int r = text.Layout(true)) return out + "#" + std::to_string(r);
        EXPECT_EQ(text.working.GetPosition(), end) << message << ", page " << page;
        EXPECT_EQ(text.pageCut, cut) << message << ", page " << page;
        if (page > 0) out += "|";
        for (const char* tag : text.commandTags) out += "{" + std::string(tag, std::strchr(tag, '>')) + "}";
        for (const RecordingText::Drawn& d : text.drawn) {
            const std::string c = CHtmlText::CharacterText(d.code);
            out += d.kind == 'r' ? "(" + c + ")" : c;
        }
        if (text.pageOverrun) out += "!";
        if (!text.selectRanges.empty()) {
            out += "#";
            for (int v : text.selectRanges) out += std::to_string(v) + ",";
        }
        if (!text.pageCut) return out;
        text.committed = text.working;
    }
    return out + "(endless)";
}

// Lines start at y 0, 32, 64, ... (least height 30, spacing 2), and 35
// ASCII glyphs fill the 640-pixel width.
// The layout file bounds the pitch and spacing, but the text does not lean
// on that: a line that never breaks because each glyph takes back more than
// it gives, or lines that climb without end, hold their places at a far
// bound instead of wrapping round to the other side of the page.
TEST(HtmlLayout, PlacesFarOffThePageStopAtABoundInsteadOfWrapping) {
    RecordingText text;
    text.committed.pitch = -1'000'000'000;
    text.committed.lineSpacing = -1'000'000'000;
    text.committed.SetText("aaaaaa<BR>b<BR>c<BR>d<HR>");
    ASSERT_EQ(text.Layout(false), 0);
    const BoxList boxes = Boxes(text);
    ASSERT_EQ(boxes.size(), 9u);
    for (std::size_t i = 1; i < 6; ++i) EXPECT_LE(boxes[i][0], boxes[i - 1][0]) << "glyph " << i;
    EXPECT_LT(boxes[5][0], -(1 << 27));
    for (std::size_t i = 7; i < 9; ++i) EXPECT_LE(boxes[i][1], boxes[i - 1][1]) << "line " << i;
    EXPECT_LT(boxes[8][1], -(1 << 27));
}

TEST(HtmlLayout, AMessagePastThePageHeightGoesOnOnTheNextPage) {
    const std::string wideLine(35, 'a');
    const struct {
        std::string message;
        int pageHeight;
        std::string pages;
    } cases[] = {
        {"aaa<BR>bbb<BR>ccc<HR>", 0, "aaabbbccc"},  // no page height
        // The third line stands at 64 and is 30 high: its glyphs' ink, a
        // glyph's margin above its foot, ends at 90.
        {"aaa<BR>bbb<BR>ccc<HR>", 90, "aaabbbccc"},
        {"aaa<BR>bbb<BR>ccc<HR>", 89, "aaabbb|ccc"},
        {"aaa<BR>bbb<BR>ccc<HR>", 26, "aaa|bbb|ccc"},  // one line a page
        // A line is as high as its highest glyph, wherever it stands in the
        // line: a heading of size 2 (56 high) puts the lines after it lower.
        {"<FONT size=\"2\">H</FONT><BR>aaa<BR>bbb<HR>", 116, "Haaabbb"},
        {"<FONT size=\"2\">H</FONT><BR>aaa<BR>bbb<HR>", 115, "Haaa|bbb"},
        {"aaa<BR>b<FONT size=\"2\">B</FONT>b<HR>", 84, "aaabBb"},
        {"aaa<BR>b<FONT size=\"2\">B</FONT>b<HR>", 83, "aaa|bBb"},
        // A first line higher than the whole page stays on it, said cut ("!").
        {"<FONT size=\"5\">W</FONT><BR>a<HR>", 100, "W!|a"},
        {"a<FONT size=\"5\">W</FONT><HR>", 100, "aW!"},
        // Empty lines stay with the page before; a wrapped line goes on.
        {"ab<BR><BR><BR>c<HR>", 40, "ab|c"},
        {wideLine + "d<HR>", 26, wideLine + "|d"},
        // Tags and ruby go with the page they stand in; ruby read after a
        // page's last glyph still stands over it.
        {"<X>a<BR><Y>b<Z><HR>", 26, "{X}a|{Y}{Z}b"},
        {"a<rb 0>r</rb><BR>b<rb 0>s</rb><HR>", 26, "a(r)|b(s)"},
        {wideLine + "<rb 0>r</rb><W>d<HR>", 26, wideLine + "(r)|{W}d"},
        {"<Select 0>a</Select 0><BR><Select 1>b</Select 1><HR>", 26, "a#0,1,|b#-1,-1,0,1,"},
        // The end of the text on a later page.
        {"a<BR>b", 26, "a#3"},
    };
    for (const auto& c : cases) EXPECT_EQ(Pages(c.message, c.pageHeight), c.pages) << c.message;
}

struct Never : CTextCondition {
    std::uint8_t IsTrue(int) override { return 0; }
};

TEST(HtmlLayout, EndsAndFailures) {
    RecordingText open;
    open.committed.SetText("ab");
    EXPECT_EQ(open.Layout(true), 3);  // a last message without "<HR>"
    EXPECT_TRUE(open.surfaces.empty());

    RecordingText unclosed;
    unclosed.condition = MakeSmart<Never>();
    unclosed.committed.SetText("a<if 1>b<HR>");
    EXPECT_EQ(unclosed.Layout(false), 4);

    RecordingText failing;
    failing.failOn = 'b';
    failing.committed.SetText("ab<HR>");
    EXPECT_EQ(failing.Layout(true), -1);

    RecordingText empty;
    empty.committed.SetText("<BR><BGCG 2><HR>");
    ASSERT_EQ(empty.Layout(true), 0);
    EXPECT_EQ(empty.surfaces, (std::vector<std::pair<int, int>>{{1, 1}}));
    EXPECT_TRUE(empty.glyphBoxes.empty());
    EXPECT_EQ(empty.commandTags.size(), 1u);
}

TEST(HtmlLayout, SelectRangesCountGlyphs) {
    RecordingText text;
    text.committed.SetText("a<Select 0>bc</Select 0>d<Select 1>e<HR>");
    ASSERT_EQ(text.Layout(true), 0);
    int first = 0, end = 0;
    text.GetSelectRange(0, &first, &end);
    EXPECT_EQ(std::make_pair(first, end), std::make_pair(1, 3));
    text.GetSelectRange(1, &first, &end);
    EXPECT_EQ(std::make_pair(first, end), std::make_pair(4, -1));
}

TEST(HtmlLayout, SeekRebuildsTheStateOfALinearRead) {
    const char* source = "<FONT size=\"2\">ab<HR><P align=\"right\"><B>cd<HR>e</FONT><HR>f<HR>";
    RecordingText linear;
    linear.committed.SetText(source);
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(linear.Layout(false), 0);
        linear.committed = linear.working;
    }
    RecordingText seeking;
    seeking.committed.SetText(source);
    ASSERT_EQ(seeking.Seek(linear.committed.GetPosition()), 0);
    const CTextSource& a = linear.committed;
    const CTextSource& b = seeking.committed;
    EXPECT_EQ(b.GetPosition(), a.GetPosition());
    EXPECT_EQ(std::vector<int>({b.size, b.align, b.bold}), std::vector<int>({56, 2, 1}));
    EXPECT_EQ(std::vector<int>({b.size, b.align, b.bold}), std::vector<int>({a.size, a.align, a.bold}));
    EXPECT_EQ(b.sizeStack, a.sizeStack);
    ASSERT_EQ(seeking.Layout(false), 0);
    EXPECT_EQ(seeking.glyphBoxes.size(), 1u);  // "e"

    EXPECT_EQ(seeking.Seek(static_cast<int>(std::strlen(source)) + 5), 1);
    EXPECT_EQ(seeking.committed.GetPosition(), a.GetPosition());  // a failed seek keeps the state
}

TEST(HtmlLayout, CheckNextMessageLooksForAnotherMessage) {
    const std::pair<const char*, int> cases[] = {
        {"<BR><BR>a<HR>", 0}, {"<HR>", 0}, {"<BR><BGCG 1>", 3}, {"", 3}, {"<else>a", 4}};
    for (const auto& [source, expected] : cases) {
        RecordingText text;
        text.committed.SetText(source);
        EXPECT_EQ(text.CheckNextMessage(), expected) << source;
    }
}

TEST(HtmlTextSource, FontSizeAndPositions) {
    CTextSource s;
    s.lineSpacing = 4;
    s.SetFontSize(24);
    EXPECT_EQ(std::vector<int>({s.baseSize, s.size, s.minLineHeight}), std::vector<int>({24, 24, 28}));
    s.lineSpacing = 0;
    EXPECT_EQ(s.minLineHeight, 28);
    s.SetText("abc");
    s.SetPosition(2);
    EXPECT_EQ(s.cursor, s.start + 2);
    s.SetPosition(100);  // never past the end
    EXPECT_EQ(s.cursor, s.start + 3);
    s.SetPosition(-4);
    EXPECT_EQ(s.GetPosition(), 0);
}

// The source holds its text: a message whose string changes and goes
// before the layout, or one built in a temporary, still reads whole (the
// sanitizer build sees a read of freed memory otherwise), in the source and
// in its copies, which share one text.
TEST(HtmlTextSource, TheTextOutlivesTheCallersString) {
    struct Case {
        const char* what;
        std::function<void(CTextSource&)> set;
    };
    const Case cases[] = {
        {"a string changed and gone",
         [](CTextSource& s) {
             std::string message = "abc<HR>";
             s.SetText(message);
             message.assign(message.size(), 'x');
         }},
        {"a temporary", [](CTextSource& s) { s.SetText(std::string("ab") + "c<HR>"); }},
        {"the bytes of a temporary", [](CTextSource& s) { s.SetText((std::string("ab") + "c<HR>").c_str()); }},
        {"a copy of a source gone",
         [](CTextSource& s) {
             CTextSource gone;
             gone.SetText(std::string(4000, 'y') + "abc<HR>");
             gone.SetPosition(4000);
             s = gone;
         }},
    };
    for (const Case& c : cases) {
        RecordingText text;
        c.set(text.committed);
        const CTextSource copy = text.committed;
        EXPECT_EQ(copy.start, text.committed.start) << c.what << ": copies share the text";
        EXPECT_EQ(text.Layout(true), 0) << c.what;
        EXPECT_EQ(text.glyphBoxes.size(), 3u) << c.what;
        EXPECT_STREQ(copy.cursor, "abc<HR>") << c.what;
    }
}

// The default measuring goes through the font the glyph is drawn with.
class FontMeasuredText : public CHtmlText {
public:
    void DrawGlyph(const CTextSource&, int, int, int) override {}
    void PrepareSurface(int, int) override {}
};

TEST(HtmlLayout, GlyphsAreMeasuredWithTheirFont) {
    FontMeasuredText text;
    text.committed.SetText("<B>あ<GAIJI 0>　<HR>");
    text.working = text.committed;
    Rect glyph, external, space;
    ASSERT_EQ(text.MeasureGlyph(&glyph, 0), 0);
    CFont font;
    font.SetWeight(700);
    font.SetSize(28);
    font.SelectFace(0);
    font.SetQuality(4);
    font.SetText("あ");
    int w = 0, h = 0;
    ASSERT_EQ(font.GetTextExtent(&w, &h), 0);
    EXPECT_GT(w, 4);
    EXPECT_EQ(Boxes(text).size(), 0u);
    EXPECT_EQ(std::vector<int>({glyph.left, glyph.top, glyph.right, glyph.bottom}), std::vector<int>({0, 0, w, h}));
    ASSERT_EQ(text.MeasureGlyph(&external, 1), 0);
    ASSERT_EQ(text.MeasureGlyph(&space, 2), 0);
    EXPECT_EQ(external.Width(), space.Width());
    EXPECT_EQ(external.Height(), space.Height());
}

TEST(HtmlLayout, FontMappingFollowsTheStateOrTheOverride) {
    FontMeasuredText text;
    CTextSource s;
    s.size = 20;
    s.face = 2;
    s.italic = 1;
    s.color = 0x123456;
    s.shadowColor = 0x10;
    CFont font;
    text.ApplyFont(font, s, 'A');
    EXPECT_EQ(font.GetWeight(), 400);
    EXPECT_EQ(font.GetHeight(), 20);
    EXPECT_EQ(font.GetFaceName(), "ＭＳ 明朝");
    EXPECT_TRUE(font.IsItalic());
    EXPECT_EQ(font.GetColor(), 0x123456u);
    EXPECT_EQ(font.GetShadowColor(), 0x10u);
    EXPECT_EQ(font.GetQuality(), CFont::kNonAntialiasedQuality);
    EXPECT_EQ(font.GetText(), "A");
    text.colorOverride = true;
    text.ApplyFont(font, s, 0x82 | 0xA0 << 8);
    EXPECT_EQ(font.GetText(), "あ");
    EXPECT_EQ(font.GetColor(), 0x808080u);
    EXPECT_EQ(font.GetShadowColor(), CFont::kNoColor);
}

}  // namespace
