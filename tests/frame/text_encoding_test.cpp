// A text saved as UTF-8 is told apart from the Shift-JIS every text of the
// game must be: by its byte-order mark or by UTF-8 sequences, while Shift-JIS
// texts (kana, kanji, half-width katakana, plain ASCII) never pass.

#include "frame/text_encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(TextEncodingTest, UTF8IsToldApartFromShiftJIS) {
    const struct {
        const char* name;
        std::vector<unsigned char> bytes;
        bool utf8;
    } cases[] = {
        {"a byte-order mark before ASCII", {0xEF, 0xBB, 0xBF, '<', 'H', 'R', '>'}, true},
        {"a byte-order mark before kana in UTF-8", {0xEF, 0xBB, 0xBF, 0xE3, 0x81, 0x82}, true},
        {"a byte-order mark before kana in Shift-JIS",
         {0xEF, 0xBB, 0xBF, '<', 'B', '>', 0x82, 0xA0, 0x82, 0xA2},
         false},
        {"kana in UTF-8 (\"あい\")", {'<', 'B', '>', 0xE3, 0x81, 0x82, 0xE3, 0x81, 0x84, '\r', '\n'}, true},
        {"a two-byte sequence (e acute)", {'c', 'a', 'f', 0xC3, 0xA9}, true},
        {"kana in Shift-JIS (\"あい\")", {'<', 'B', '>', 0x82, 0xA0, 0x82, 0xA2, '\r', '\n'}, false},
        {"a kanji with a high lead byte in Shift-JIS (\"朝\")", {0x92, 0xA9}, false},
        {"half-width katakana (\"ｱｲ\")", {0xB1, 0xB2}, false},
        {"Shift-JIS whose first character looks like a UTF-8 lead", {0xE3, 0x81, 0x82, 0xA0}, false},
        {"a UTF-8 sequence cut off by the end", {'a', 0xE3, 0x81}, false},
        {"an overlong lead", {0xC0, 0xAF}, false},
        {"plain ASCII", {'<', 'H', 'R', '>'}, false},
        {"nothing", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SavedAsUtf8(c.bytes.data(), c.bytes.size()), c.utf8);
    }
    EXPECT_FALSE(SavedAsUtf8(nullptr, 4));
}

// The mark before a Shift-JIS text is all of it that is UTF-8: said so,
// with the mark's removal alone, while a UTF-8 text, with the mark or
// without, and a Shift-JIS one without it are not.
TEST(TextEncodingTest, AShiftJisTextBehindTheByteOrderMarkIsToldApart) {
    const std::vector<std::uint8_t> marked = {0xEF, 0xBB, 0xBF, 0x92, 0xA9, '<', 'H', 'R', '>'};
    const std::vector<std::uint8_t> utf8 = {0xEF, 0xBB, 0xBF, 0xE6, 0x9C, 0x9D};
    const std::vector<std::uint8_t> sjis = {0x92, 0xA9, '<', 'H', 'R', '>'};
    const std::vector<std::uint8_t> ascii = {0xEF, 0xBB, 0xBF, 'a'};
    EXPECT_TRUE(MarkBeforeShiftJis(marked.data(), marked.size()));
    for (const auto* other : {&utf8, &sjis, &ascii}) EXPECT_FALSE(MarkBeforeShiftJis(other->data(), other->size()));
    const std::string removeMark =
        "scenario/a.html: begins with the UTF-8 byte-order mark, but the rest is Shift-JIS already (scenarios are "
        "Shift-JIS): remove the mark alone (sed -i '1s/^\\xEF\\xBB\\xBF//' scenario/a.html) and convert nothing: "
        "iconv -f UTF-8 stops at its first Shift-JIS character";
    EXPECT_EQ(EncodingNote("scenario/a.html", "scenarios are Shift-JIS", marked.data(), marked.size()), removeMark);
    EXPECT_EQ(EncodingNote("scenario/a.html", "scenarios are Shift-JIS", utf8.data(), utf8.size()),
              SavedAsUtf8Message("scenario/a.html", "scenarios are Shift-JIS", true));
    EXPECT_EQ(EncodingNote("scenario/a.html", "scenarios are Shift-JIS", sjis.data(), sjis.size()), "");
}

// A file found by case is named in the commands as the disk spells it.
TEST(TextEncodingTest, TheCommandsNameTheFileRead) {
    EXPECT_EQ(SavedAsUtf8Message("scenario/A.html", "scenarios are Shift-JIS", true, "scenario/a.html"),
              "scenario/A.html (the file scenario/a.html): saved as UTF-8; scenarios are Shift-JIS: remove the "
              "byte-order mark it begins with, at which iconv stops (sed -i '1s/^\\xEF\\xBB\\xBF//' scenario/a.html), "
              "then convert it with iconv -f UTF-8 -t CP932 (lines end in CR LF)");
    EXPECT_EQ(MarkBeforeShiftJisMessage("cfg/A.txt", "lists are Shift-JIS", "cfg/a.txt"),
              "cfg/A.txt (the file cfg/a.txt): begins with the UTF-8 byte-order mark, but the rest is Shift-JIS "
              "already (lists are Shift-JIS): remove the mark alone (sed -i '1s/^\\xEF\\xBB\\xBF//' cfg/a.txt) and "
              "convert nothing: iconv -f UTF-8 stops at its first Shift-JIS character");
    EXPECT_EQ(SavedAsUtf8Message("cfg/a.txt", "lists are Shift-JIS", false, "cfg/a.txt"),
              SavedAsUtf8Message("cfg/a.txt", "lists are Shift-JIS", false));
}

// With the byte-order mark first, iconv stops at the mark (it is a character
// Shift-JIS has no form for) and writes nothing: the mark goes first.
TEST(TextEncodingTest, TheMessageNamesTheFileTheRuleAndTheConversion) {
    EXPECT_EQ(SavedAsUtf8Message("scenario/a.html", "scenarios are Shift-JIS", false),
              "scenario/a.html: saved as UTF-8; scenarios are Shift-JIS: convert it with iconv -f UTF-8 -t CP932 "
              "(lines end in CR LF)");
    EXPECT_EQ(SavedAsUtf8Message("cfg/a.txt", "lists are Shift-JIS", true),
              "cfg/a.txt: saved as UTF-8; lists are Shift-JIS: remove the byte-order mark it begins with, at which "
              "iconv stops (sed -i '1s/^\\xEF\\xBB\\xBF//' cfg/a.txt), then convert it with iconv -f UTF-8 -t CP932 "
              "(lines end in CR LF)");
    const std::vector<std::uint8_t> marked = {0xEF, 0xBB, 0xBF, 'a'}, unmarked = {'a', 0xEF, 0xBB, 0xBF};
    EXPECT_TRUE(StartsWithByteOrderMark(marked.data(), marked.size()));
    EXPECT_FALSE(StartsWithByteOrderMark(marked.data(), 2));
    EXPECT_FALSE(StartsWithByteOrderMark(unmarked.data(), unmarked.size()));
    EXPECT_FALSE(StartsWithByteOrderMark(nullptr, 3));
}

// Bytes that no Shift-JIS text holds are found with their line; every kind
// of Shift-JIS character passes.
TEST(TextEncodingTest, BytesThatCannotBeShiftJISAreFoundWithTheirLine) {
    const struct {
        const char* name;
        std::vector<unsigned char> bytes;
        const char* why;
    } cases[] = {
        {"kana, kanji, half-width katakana and ASCII",
         {0x82, 0xA0, 0x92, 0xA9, 0xB1, '<', 'H', 'R', '>', '\r', '\n'},
         ""},
        {"a lead byte with the highest trail", {0x81, 0xFC}, ""},
        {"nothing", {}, ""},
        {"a NUL byte", {'a', '\r', '\n', 'b', 0, 'c'}, "a NUL byte on line 2"},
        {"0x80 alone", {0x80}, "byte 0x80 on line 1 begins no Shift-JIS character"},
        {"0xA0 alone", {'a', '\n', '\n', 0xA0}, "byte 0xA0 on line 3 begins no Shift-JIS character"},
        {"0xFF", {0xFF, 'a'}, "byte 0xFF on line 1 begins no Shift-JIS character"},
        {"a lead byte before a line end",
         {0x82, '\r'},
         "byte 0x82 on line 1 begins a Shift-JIS character that byte 0x0D cannot end"},
        {"a lead byte at the end", {'a', 0xE0}, "byte 0xE0 on line 1 begins a Shift-JIS character the text ends in"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WhyNotShiftJis(c.bytes.data(), c.bytes.size()), c.why);
    }
}

// A text saved as UTF-16 is named with the encoding iconv converts it from:
// by its byte-order mark, or by where the NUL bytes of its ASCII stand, also
// among kanji whose code ends in 0x00 (U+4E00). A Shift-JIS text with a
// stray NUL byte (damaged) is none.
TEST(TextEncodingTest, UTF16IsNamedByItsMarkOrItsByteOrder) {
    // "<HR>一二一\r\n" in UTF-16, little-endian.
    const std::vector<unsigned char> little = {'<',  0,    'H',  0,    'R',  0,    '>', 0,    0x00,
                                               0x4E, 0x8C, 0x4E, 0x00, 0x4E, '\r', 0,   '\n', 0};
    std::vector<unsigned char> big;
    for (std::size_t i = 0; i < little.size(); i += 2) big.insert(big.end(), {little[i + 1], little[i]});
    const struct {
        const char* name;
        std::vector<unsigned char> bytes;
        const char* encoding;
    } cases[] = {
        {"the mark of little-endian", {0xFF, 0xFE, 'a', 0}, "UTF-16"},
        {"the mark of big-endian", {0xFE, 0xFF, 0, 'a'}, "UTF-16"},
        {"little-endian without the mark", little, "UTF-16LE"},
        {"big-endian without the mark", big, "UTF-16BE"},
        {"Shift-JIS with a NUL byte", {'<', 'H', 'R', '>', '\r', '\n', 0x82, 0xA0, 0, 'a', '<', 'H', 'R', '>'}, ""},
        {"Shift-JIS ending in NUL bytes", {'<', 'H', 'R', '>', 0x82, 0xA0, 0, 0, 0, 0, 0, 0}, ""},
        {"one byte", {0xFF}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf16Encoding(c.bytes.data(), c.bytes.size()), c.encoding);
    }
    EXPECT_EQ(Utf16Encoding(nullptr, 4), "");
    EXPECT_EQ(SavedAsUtf16Reason("UTF-16LE", "scenarios are Shift-JIS"),
              "it is saved as UTF-16 (little-endian, without a byte-order mark), and scenarios are Shift-JIS: convert "
              "it with iconv -f UTF-16LE -t CP932 (lines end in CR LF)");
}

TEST(TextEncodingTest, LinesEndingInLFAloneAreFound) {
    const auto lf = [](const std::string& text) {
        return HasLfLineEnds(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    };
    EXPECT_TRUE(lf("a\nb\n"));
    EXPECT_TRUE(lf("a\r\nb\nc\r\n")) << "one line among CR LF ones";
    EXPECT_TRUE(lf("\n"));
    EXPECT_FALSE(lf("a\r\nb\r\n"));
    EXPECT_FALSE(lf("one line without an end"));
    EXPECT_FALSE(lf(""));
    EXPECT_EQ(LfLineEndsMessage("cfg/bg_list.txt", "the list reads as one line"),
              "cfg/bg_list.txt: its lines end in LF alone, and a line ends only at CR LF: the list reads as one line; "
              "convert it with sed 's/$/\\r/' (or save it with CR LF line ends)");
}

}  // namespace
