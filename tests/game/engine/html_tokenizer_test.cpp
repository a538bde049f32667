/*
 * Feeds short marked-up texts to a CHtmlText through RecordingText and compares what GetToken
 * answers with what is expected. ReadAll turns a whole text into one string for the table tests;
 * the others step with GetToken, because tags are applied on the way to the next token and leave
 * their effect in `working` or in members such as valueLists. SetText must come before the first
 * GetToken and replaces the text, while open fonts and select ranges carry over, which some tests
 * rely on. The bare result numbers are 0 for a character, 1 a line break, 2 a message end, 3 the
 * end of the text, 4 an unclosed if.
 */
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "frame/exceptions.h"
#include "tests/game/engine/html_text_test_support.h"

namespace {

// One markup text and the exact string ReadAll must make of it. The closing result is part of the
// string, so a row also fixes how the text ends: "#3" at its end, "#4" when an if is still open
// there.
struct TokenCase {
    const char* text;
    const char* tokens;
};

// How some rows come out: "<GAIJI 5>" gives {-6}, since external character n is returned as
// -(n+1), which keeps 0 apart from ordinary codes. An "<else>" met while reading means the branch
// taken is over, so the reader skips to the matching "<endif>"; in "<else>a<if
// 1>b<endif>c<endif>d" the inner pair is counted and only d is left. With no condition object an
// if is taken, hence "a|c" for "<if 1>a<else>b<endif>c". Markup that breaks off gives a plain
// "#3", the same as a normal end.
const TokenCase kTokenCases[] = {
    // A blank before a tag goes with the tag; a blank before text is text.
    {"a <B>b", "a|b|#3"},
    {"a b", "a| |b|#3"},
    {"a\r\nb", "a|b|#3"},
    {"x<BR>y<hr>z", "x|#1|y|#2|z|#3"},
    {"</p>", "#1|#3"},
    {"&lt; &GT;&amp;", "<|>|&|#3"},
    {"あい", "あ|い|#3"},
    {"<!-- note -->a", "a|#3"},
    {"<head>t</head>a", "a|#3"},
    {"<html><BODY>a</body></html>", "a|#3"},
    {"<P>a", "a|#3"},
    {"<P align=\"left\" align=\"right\" >a", "a|#3"},
    {"<GAIJI 0>", "{-1}|#3"},
    {"<GAIJI 5>", "{-6}|#3"},
    {"<ruby>漢<rb 0>か</rb><rb 12>ん</rb></ruby>", "漢|#3"},
    {"<rb>x</rb>a", "a|#3"},
    {"<BGCG 1, 2>a", "a|#3"},
    {"<endif>a", "a|#3"},
    {"<else>a<endif>b", "b|#3"},
    {"<else>a<if 1>b<endif>c<endif>d", "d|#3"},
    {"<if 1>a<else>b<endif>c", "a|c|#3"},
    {"<Select 1>a</Select 1>", "a|#3"},
    // A ruby's reading ends at its "</rb>", in either case. An empty one is
    // no ruby, and one that reaches another tag or the end first is its
    // character alone: the text after it is read as written.
    {"硝<ruby><rb 0></rb></ruby>子の日。", "硝|子|の|日|。|#3"},
    {"吹<ruby><rb 5>ふ</ruby>雪<ruby><rb 0>ぶ</rb></ruby>", "吹|雪|#3"},
    {"吹<ruby><rb 5>ふ雪<HR>a", "吹|雪|#2|a|#3"},
    {"漢<ruby><rb 0><HR>a", "漢|#2|a|#3"},
    {"漢<ruby><rb 0>か<rb 12>ん</rb></ruby>字", "漢|字|#3"},
    {"漢<ruby><RB 0>か</RB></ruby>字", "漢|字|#3"},
    {"<rb 1>xy", "y|#3"},
    // Malformed markup and the end of the text inside a tag end the text.
    {"", "#3"},
    {"<!-- open", "#3"},
    {"<!", "#3"},
    {"<head>t</HEAD>a", "#3"},
    {"<head>", "#3"},
    {"<rb", "#3"},
    {"<rb 1>", "#3"},
    {"<rb 1>x", "#3"},
    {"<rb 1>x</rb><rb", "#3"},
    {"<rb 1>\x82", "#3"},
    {"a\x82", "a|#3"},
    {"<GAIJI -1>", "#3"},
    {"<GAIJI>", "#3"},
    {"<GAIJI 1", "#3"},
    {"<unknown", "#3"},
    {"<P align=\"left>a", "#3"},
    {"<P align=\"middle\">a", "#3"},
    {"<P", "#3"},
    {"<FONT", "#3"},
    {"<FONT size=\"1\"", "#3"},
    {"<FONT size=1>a", "#3"},
    {"<FONT color=\"FF0000\">a", "#3"},
    {"<FONT color=\"#\">a", "#3"},
    {"<FONT face=\"Arial\">a", "#3"},
    {"<FONT face=\"ＭＳ ゴシック>a", "#3"},
    {"<FONT face=\"", "#3"},
    {"<FONT weight=\"1\">a", "#3"},
    {"<VDATA=\"1,2", "#3"},
    {"<VDATA=\"1,2\"", "#3"},
    {"<VDATA=\"16,1\">a", "#3"},
    {"<VDATA=\"-1,1\">a", "#3"},
    {"<VDATA=1,2>a", "#3"},
    {"<IndentForBracket -17>a", "#3"},
    {"<IndentForBracket 2", "#3"},
    {"<Select 4097>a", "#3"},
    {"<Select 2147483647>a", "#3"},
    {"<Select -1>a", "#3"},
    {"</Select 1", "#3"},
    {"<if -1>a", "#3"},
    {"<if 1", "#3"},
    {"<else>a", "#4"},
    {"<else>a<if 2>b<endif>", "#4"}};

// ReadAll gives up after 200 tokens and appends "(endless)", so a reader that stops advancing
// shows up as a failed comparison instead of a test that hangs.
TEST(HtmlTokenizer, ReadsTheTokensOfTheText) {
    for (const TokenCase& c : kTokenCases) {
        // A heap block of exactly the text's size: a read past its 0 is an
        // error under the address sanitizer.
        const std::size_t length = std::strlen(c.text) + 1;
        std::unique_ptr<char[]> exact(new char[length]);
        std::memcpy(exact.get(), c.text, length);
        // A new object for each row, so that fonts, an open if or a half-read ruby cannot pass
        // from one row to the next.
        RecordingText text;
        text.working.SetText(exact.get());
        EXPECT_EQ(ReadAll(text), c.tokens) << c.text;
    }
}

TEST(HtmlTokenizer, UnknownTagsAreCommandsOrText) {
    RecordingText text;
    const char* source = "a <BGCG 3><SEPLAY 1>b<HR>";
    text.working.SetText(source);
    // The "<HR>" ends a message but not the text: ReadAll goes on after "#2" and meets "#3". The
    // two unknown tags leave no token, and the blank before the first goes with it.
    EXPECT_EQ(ReadAll(text), "a|b|#2|#3");
    ASSERT_EQ(text.commandTags.size(), 2u);
    // A command is recorded as a pointer into the working text, just behind its "<". In "a <BGCG
    // 3><SEPLAY 1>" the brackets stand at 2 and 10, so the pointers are start + 3 and start + 11.
    EXPECT_EQ(text.commandTags[0], text.working.start + 3);
    EXPECT_EQ(text.commandTags[1], text.working.start + 11);

    RecordingText plain;
    // With collecting off, an unknown tag is no tag at all: its brackets and letters come back as
    // characters and nothing is recorded.
    plain.collectCommands = false;
    plain.working.SetText("<x>");
    EXPECT_EQ(ReadAll(plain), "<|x|>|#3");
    EXPECT_TRUE(plain.commandTags.empty());
}

// Each tag is read up to its own end and no further, so reading a page
// costs as much as its length however many tags it holds. Here every text
// stands at the very end of readable memory, with no terminating 0 after
// it (the next page cannot be read): a search that looked past the tag's
// end, or measured the rest of the text first, would fault.
TEST(HtmlTokenizer, EachTagIsReadNoFurtherThanItsEnd) {
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    // Two pages are mapped and the second is then made unreadable, so `end` is the first address
    // that faults. Each text is copied to finish exactly there.
    void* block = ::mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(block, MAP_FAILED);
    char* end = static_cast<char*>(block) + page;
    ASSERT_EQ(::mprotect(end, page, PROT_NONE), 0);
    const struct {
        const char* text;
        const char* tokens;
        std::size_t commands;
    } cases[] = {
        {"<!-- note --><HR>", "#2", 0},
        {"<BGCG 1><SEPLAY 2><HR>", "#2", 2},
        {"<head>title</head><HR>", "#2", 0},
        {"<ruby>漢<rb 0>か</rb><HR>", "漢|#2", 0},
    };
    for (const auto& c : cases) {
        const std::size_t length = std::strlen(c.text);
        char* at = end - length;
        std::memcpy(at, c.text, length);
        // The pointer handed to ShareText has a deleter that does nothing, because the bytes
        // belong to the mapping and are released by munmap at the end.
        RecordingText text;
        // Read where it stands, before the guard page: the block outlives it.
        text.working.ShareText(std::shared_ptr<const char>(at, [](const char*) {}));
        std::string tokens;
        // ReadAll cannot be used here: it reads on after a message end, and the next byte lies in
        // the guard page. This loop stops at "<HR>", the last tag of each case.
        for (int code = 0, r = 0; r != CHtmlText::kEndOfMessage && r != CHtmlText::kEndOfText;) {
            r = text.GetToken(&code, 0);
            if (!tokens.empty()) tokens += "|";
            tokens += r == CHtmlText::kCharacter ? CHtmlText::CharacterText(code) : "#" + std::to_string(r);
        }
        EXPECT_EQ(tokens, c.tokens) << c.text;
        EXPECT_EQ(text.commandTags.size(), c.commands) << c.text;
        // The cursor resting on `end` shows that the closing "<HR>" was consumed to its last byte,
        // and the absence of a fault shows that nothing behind it was touched.
        EXPECT_EQ(text.working.cursor, end) << c.text;
    }
    ::munmap(block, 2 * page);
}

TEST(HtmlTokenizer, FontSizesFollowTheBaseSize) {
    // Pairs of the number in the tag and the size it gives, from a base of 28. Small steps are
    // fractions with the remainder dropped: -1 is two thirds (18), -2 half (14), -3 a third (9),
    // -4 a quarter (7), and 1 is one and a half (42). From 5 and -5 on it is n * 28, so 17 gives
    // 476, while 18 would give 504 and is held to 480. The largest numbers would overflow an int
    // when multiplied, and must still end at the limit of their own sign.
    const std::vector<std::pair<int, int>> sizes = {{-4, 7},
                                                    {-3, 9},
                                                    {-2, 14},
                                                    {-1, 18},
                                                    {0, 28},
                                                    {1, 42},
                                                    {2, 56},
                                                    {3, 84},
                                                    {4, 112},
                                                    {5, 140},
                                                    {-5, -140},
                                                    {17, 476},
                                                    {-17, -476},
                                                    // Past the screen's height either way: held to it.
                                                    {18, 480},
                                                    {-18, -480},
                                                    {1000, 480},
                                                    {-2000000000, -480},
                                                    {2147483647, 480}};
    for (const auto& [n, expected] : sizes) {
        RecordingText text;
        const std::string source = "<FONT size=\"" + std::to_string(n) + "\">a";
        text.working.SetText(source.c_str());
        EXPECT_EQ(ReadAll(text), "a|#3") << n;
        EXPECT_EQ(text.working.size, expected) << n;
        // A held size is noted at its tag, for the engine to say where.
        const bool held = expected == 480 || expected == -480;
        ASSERT_EQ(text.heldFontSizes.size(), held ? 1u : 0u) << n;
        if (held) {
            // In `<FONT size="18">` the noted position, start + 11, is the quote that opens the
            // value.
            EXPECT_EQ(text.heldFontSizes[0], text.working.start + 11) << n;
        }
    }
}

// The leading "</FONT>" has nothing to close and must leave the stack alone. After it three fonts
// are opened and none is closed, so the second half of the test starts three deep.
TEST(HtmlTokenizer, FontTagsNestAndRestore) {
    RecordingText text;
    text.working.SetText(
        "</FONT><FONT size=\"+1\" color=\"#FF8000\" face=\"ＭＳ Ｐ明朝\">a"
        "<FONT face=\"\" color=\"#0000ff\">b<FONT face=\"ＭＳ 明朝\" color=\"#1234FF8000\">c");
    int code = 0;
    ASSERT_EQ(text.GetToken(&code, 0), 0);
    EXPECT_EQ(text.working.size, 42);
    EXPECT_EQ(text.working.color, 0x0080FFu);  // red in the low byte
    EXPECT_EQ(text.working.face, 3);
    EXPECT_TRUE(text.working.faceStack == std::vector<int>{0});
    ASSERT_EQ(text.GetToken(&code, 0), 0);
    EXPECT_EQ(text.working.face, 3);  // an empty name keeps the face
    EXPECT_EQ(text.working.color, 0xFF0000u);
    ASSERT_EQ(text.GetToken(&code, 0), 0);
    EXPECT_EQ(text.working.face, 2);
    EXPECT_EQ(text.working.color, 0x0080FFu);  // only the last six digits count

    // The new text keeps the three open fonts. Two closings bring back the first one (face 3, size
    // 42) before x; the third restores the starting values, and the fourth finds an empty stack
    // and changes nothing.
    text.working.SetText("</FONT></FONT>x</FONT></FONT>");
    ASSERT_EQ(text.GetToken(&code, 0), 0);
    EXPECT_EQ(text.working.face, 3);
    EXPECT_EQ(text.working.size, 42);
    ASSERT_EQ(text.GetToken(&code, 0), 3);
    EXPECT_EQ(text.working.face, 0);
    EXPECT_EQ(text.working.size, 28);
    EXPECT_EQ(text.working.color, 0xFFFFFFu);
    EXPECT_TRUE(text.working.faceStack.empty());

    for (const char* name : {"ＭＳ ゴシック", "ＭＳ Ｐゴシック", "ＭＳ 明朝", "ＭＳ Ｐ明朝"}) {
        RecordingText faces;
        const std::string source = std::string("<FONT face=\"") + name + "\">";
        faces.working.SetText(source.c_str());
        // 9 is none of the faces, so if it is still there afterwards the name was not recognised.
        faces.working.face = 9;
        EXPECT_EQ(faces.GetToken(&code, 0), 3);
        EXPECT_NE(faces.working.face, 9);
    }
}

TEST(HtmlTokenizer, StyleAndPlacementTags) {
    RecordingText text;
    int code = 0;
    text.working.SetText(
        "<B><I><U><S><Top>a</B></I></U></S><Middle><P align=\"center\">b<Bottom><P align=\"right\">c</P>");
    ASSERT_EQ(text.GetToken(&code, 0), 0);
    // A reference to the live state: each GetToken applies the tags in front of the next
    // character, so `s` then shows the style that character is drawn with.
    const CTextSource& s = text.working;
    EXPECT_EQ(std::vector<int>({s.bold, s.italic, s.underline, s.strikeOut, s.valign}),
              std::vector<int>({1, 1, 1, 1, 2}));
    ASSERT_EQ(text.GetToken(&code, 0), 0);
    EXPECT_EQ(std::vector<int>({s.bold, s.italic, s.underline, s.strikeOut, s.valign, s.align}),
              std::vector<int>({0, 0, 0, 0, 1, 1}));
    ASSERT_EQ(text.GetToken(&code, 0), 0);
    EXPECT_EQ(s.valign, 0);
    EXPECT_EQ(s.align, 2);
    // "</P>" is itself a token, a line break, and it puts the alignment back to 0.
    EXPECT_EQ(text.GetToken(&code, 0), 1);
    EXPECT_EQ(s.align, 0);
}

TEST(HtmlTokenizer, ValueListsIndentsAndSelectRanges) {
    RecordingText text;
    text.indentTable[0] = 5;
    text.indentTable[15] = 9;
    text.valueLists[3] = {1, 2, 3, 4};
    int code = 0;
    text.working.SetText("<VDATA=\"3,10,-2, 7\">a<IndentForBracket -1>b");
    ASSERT_EQ(text.GetToken(&code, 0), 0);
    // The first number picks the list and the rest replace its contents: "3,10,-2, 7" leaves three
    // values in list 3, and nothing of the four that were there.
    EXPECT_EQ(text.valueLists[3], std::vector<int>({10, -2, 7}));
    ASSERT_EQ(text.GetToken(&code, 0), 0);
    EXPECT_EQ(text.bracketIndent, 5);
    // A negative number -n reads indentTable[n - 1], so -1 gives entry 0 and -16 the last, entry
    // 15. A positive number is the indent itself, and a tag without a number means 1.
    for (const auto& [source, expected] : std::vector<std::pair<const char*, int>>{
             {"<IndentForBracket -16>", 9}, {"<IndentForBracket>", 1}, {"<IndentForBracket 3>", 3}}) {
        text.working.SetText(source);
        EXPECT_EQ(text.GetToken(&code, 0), 3);
        EXPECT_EQ(text.bracketIndent, expected) << source;
    }

    text.working.SetText("<Select 2>");
    EXPECT_EQ(text.GetToken(&code, 0), 3);
    // Select n owns the slots 2n for its start and 2n + 1 for its end. Opening number 2 therefore
    // grows the list to five entries, with -1 in the slots of the numbers not seen; the closing
    // tag adds the sixth.
    EXPECT_EQ(text.selectRanges, std::vector<int>({-1, -1, -1, -1, 0}));
    text.working.SetText("</Select 2>");
    EXPECT_EQ(text.GetToken(&code, 0), 3);
    EXPECT_EQ(text.selectRanges, std::vector<int>({-1, -1, -1, -1, 0, 0}));
    int first = 0, end = 0;
    // Number 7 would need slots 14 and 15, past the end of the list, and a negative number has no
    // slots: both are answered with -1.
    text.GetSelectRange(7, &first, &end);
    EXPECT_EQ(first, -1);
    EXPECT_EQ(end, -1);
    text.GetSelectRange(-3, &first, &end);
    EXPECT_EQ(first, -1);
}

// Answers true for a single number, so a row can decide which of its ifs is taken.
class ByNumber : public CTextCondition {
public:
    explicit ByNumber(int yes) : yes_(yes) {}
    std::uint8_t IsTrue(int n) override { return n == yes_; }

private:
    int yes_;
};

TEST(HtmlTokenizer, ConditionsChooseTheirBranch) {
    struct Case {
        const char* text;
        int yes;  // the number answered true; -2: no condition object
        const char* tokens;
    };
    // In the fourth row "<if 0>" is false, so everything up to its own else is skipped. The inner
    // "<if 1>" would be true, but it is only counted, and its else must not be mistaken for the
    // outer one: e and f remain. The fifth row takes the outer branch and picks the inner else,
    // giving a, c, d, f. The last two reach the end with no "<endif>", one while skipping and one
    // after its branch was read.
    const Case cases[] = {
        {"<if 3>a<else>b<endif>c", -2, "a|c|#3"},
        {"<if 3>a<else>b<endif>c", 3, "a|c|#3"},
        {"<if 3>a<else>b<endif>c", 0, "b|c|#3"},
        {"<if 0>a<if 1>b<else>c<endif>d<else>e<endif>f", 1, "e|f|#3"},
        {"<if 1>a<if 0>b<else>c<endif>d<else>e<endif>f", 1, "a|c|d|f|#3"},
        {"<if 3>a", 0, "#4"},
        {"<if 3>a<else>b", 3, "a|#4"},
    };
    for (const Case& c : cases) {
        RecordingText text;
        if (c.yes != -2) text.condition = MakeSmart<ByNumber>(c.yes);
        text.working.SetText(c.text);
        EXPECT_EQ(ReadAll(text), c.tokens) << c.text << " " << c.yes;
    }
}

TEST(HtmlTokenizer, ReplacementStrings) {
    RecordingText text;
    // Without a list the tag is a syntax error, not an exception.
    text.working.SetText("a<ReplaceString 0>b");
    EXPECT_EQ(ReadAll(text), "a|#3");

    // Entry 2 ends in a byte that makes no character. In a plain text that would end the reading,
    // but here it ends only the replacement, and the z after the tag is still read. An empty entry
    // adds no token; an index outside the three entries ends the text.
    text.replaceList = MakeSmart<std::vector<std::string>>(std::initializer_list<std::string>{"あい", "", "x\x82"});
    const std::pair<const char*, const char*> cases[] = {
        {"<ReplaceString 0>z", "あ|い|z|#3"}, {"<ReplaceString 1>z", "z|#3"}, {"<ReplaceString 2>z", "x|z|#3"},
        {"<ReplaceString 3>z", "#3"},         {"<ReplaceString -1>z", "#3"},  {"<ReplaceString 0", "#3"},
    };
    for (const auto& [source, tokens] : cases) {
        text.working.SetText(source);
        EXPECT_EQ(ReadAll(text), tokens) << source;
    }
}

TEST(HtmlTokenizer, ProhibitedCharacters) {
    RecordingText text;
    EXPECT_FALSE(text.IsListedChar(','));
    text.prohibited = "、。,";
    int code = 0;
    text.working.SetText("。、,a");
    for (bool listed : {true, true, true, false}) {
        ASSERT_EQ(text.GetToken(&code, 0), 0);
        EXPECT_EQ(text.IsListedChar(code), listed) << code;
    }
    // In UTF-8 this character is E3 81 82, and each of those bytes also occurs in the two listed
    // marks (E3 80 81 and E3 80 82). It must not count as listed, so the comparison has to go by
    // whole characters.
    text.working.SetText("あ");
    ASSERT_EQ(text.GetToken(&code, 0), 0);
    EXPECT_FALSE(text.IsListedChar(code));
}

}  // namespace
