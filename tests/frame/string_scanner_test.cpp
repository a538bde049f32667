/*
 * Tests a scanner that reads text through the address of a cursor and moves the cursor past what
 * it used. In most readers 0 means success and other codes tell what was wrong, so the tables
 * check code, value and remaining text together. Text supplies a writable copy with its cursor.
 * The rest covers conversion of 64-bit numbers and a replace function that must treat the two
 * bytes of a code page 932 character as one unit.
 */
#include "frame/string_scanner.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

namespace {

// A writable copy of a text and a cursor into it.
struct Text {
    explicit Text(std::string s) : buf(std::move(s)), p(buf.data()) {}
    char** c() { return &p; }
    // Copies from the cursor up to the ending 0, so the cursor must still point into the buffer.
    std::string rest() const { return p; }
    std::size_t offset() const { return static_cast<std::size_t>(p - buf.data()); }
    // Declared before p because members are initialised in this order and p points into the
    // finished buffer. Copying a Text would leave the copy's cursor in the old buffer.
    std::string buf;
    char* p;
};

TEST(StringScanner, LeadBytesAndCaseFollowCodePage932NotTheLocale) {
    struct Case {
        unsigned char byte;
        bool lead;
    };
    // The bytes sit on both sides of each limit: 0x81 to 0x9F and 0xE0 to 0xFC start a double-byte
    // character, and those between stand alone.
    for (Case c : {Case{0x40, false},
                   {0x80, false},
                   {0x81, true},
                   {0x9F, true},
                   {0xA0, false},
                   {0xDF, false},
                   {0xE0, true},
                   {0xFC, true},
                   {0xFD, false},
                   {0xFF, false}}) {
        EXPECT_EQ(CStringScanner::IsLeadByte(c.byte), c.lead) << int(c.byte);
    }
    EXPECT_EQ(CStringScanner::ToUpper('a'), 'A');
    EXPECT_EQ(CStringScanner::ToUpper('z'), 'Z');
    EXPECT_EQ(CStringScanner::ToUpper('{'), '{');
    EXPECT_EQ(CStringScanner::ToUpper('\xE0'), '\xE0');  // a Latin-1 locale would change it
}

TEST(StringScanner, SkipSpaceAndSkipTo) {
    Text a("  \t\r\n,x");
    EXPECT_EQ(CStringScanner::SkipSpace(a.c()), 0);
    EXPECT_EQ(a.rest(), ",x");
    EXPECT_EQ(CStringScanner::SkipSpaceAndComma(a.c()), 0);
    EXPECT_EQ(a.rest(), "x");
    Text b(" \r\n ,");
    // The result is 1 because nothing follows the blanks and the comma.
    EXPECT_EQ(CStringScanner::SkipSpaceAndComma(b.c()), 1);
    EXPECT_EQ(b.offset(), b.buf.size());

    Text c("abc-->def-->");
    EXPECT_EQ(CStringScanner::SkipTo(c.c(), "-->"), 0);
    EXPECT_EQ(c.rest(), "def-->");
    // A mark that is not found costs the caller the rest of the text, as the cursor runs to the
    // end. Keep a copy of the cursor to try another mark.
    EXPECT_EQ(CStringScanner::SkipTo(c.c(), "xyz"), 1);
    EXPECT_EQ(c.offset(), c.buf.size());
    EXPECT_EQ(CStringScanner::SkipTo(c.c(), "-->"), 1);  // already ended

    char* none = nullptr;
    EXPECT_EQ(CStringScanner::SkipSpace(&none), 1);
    EXPECT_EQ(CStringScanner::SkipSpace(nullptr), 1);
}

TEST(StringScanner, GetStrToWritesOnlyWithinTheBuffer) {
    Text t("key=value;rest");
    char big[16];
    EXPECT_EQ(CStringScanner::GetStrTo(t.c(), ";", big), 0);
    EXPECT_STREQ(big, "key=value");
    EXPECT_EQ(t.rest(), "rest");

    Text u("key=value;rest");
    // Only four of the five bytes are offered, so the last '#' shows any write past the limit.
    // "key" and its ending 0 fill the four.
    char small[5] = {'#', '#', '#', '#', '#'};
    EXPECT_EQ(CStringScanner::GetStrTo(u.c(), ";", small, 4), 2);
    EXPECT_STREQ(small, "key");
    EXPECT_EQ(small[4], '#');
    // Even when the value is cut short the cursor passes the separator, so scanning goes on with
    // the next field and "=value" is lost.
    EXPECT_EQ(u.rest(), "rest");

    char untouched[4] = "old";
    // With no ';' left the buffer stays as it was, but the cursor still goes to the end.
    EXPECT_EQ(CStringScanner::GetStrTo(u.c(), ";", untouched), 1);
    EXPECT_STREQ(untouched, "old");
    EXPECT_EQ(u.offset(), u.buf.size());

    Text v("a, b,");
    std::string out;
    // The separator is matched as a whole string, so the final comma without a blank would not
    // count.
    EXPECT_EQ(CStringScanner::GetStrTo(v.c(), ", ", out), 0);
    EXPECT_EQ(out, "a");
    EXPECT_EQ(v.rest(), "b,");
}

TEST(StringScanner, StringReaders) {
    enum Kind { Word, ToTab, String, Csv, ToEq };
    struct Case {
        Kind kind;
        const char* text;
        const char* value;
        const char* rest;
    };
    // GetWord stops at a blank, a tab or a line feed but not at a carriage return, so "a\r\nb"
    // gives "a\r". GetCsvString takes the comma with it, while the other unquoted readers leave
    // the character they stopped at. GetString skips leading blanks and line ends, and an unclosed
    // quote reaches to the end of the text.
    const Case cases[] = {
        {Word, "ab cd", "ab", " cd"},     {Word, " ab", "", " ab"},  // no blanks skipped
        {Word, "a\r\nb", "a\r", "\nb"},   {Word, "ab\tc", "ab", "\tc"},    {ToTab, "a b\tc", "a b", "\tc"},
        {ToTab, "a b\nc", "a b", "\nc"},  {ToTab, "a b", "a b", ""},       {String, "  \"a b\" c", "a b", " c"},
        {String, "  \"open", "open", ""}, {String, "\r\n w x", "w", " x"}, {String, "   ", "", ""},
        {Csv, "a,b,c", "a", "b,c"},       {Csv, "abc", "abc", ""},         {Csv, ",b", "", "b"},
        {ToEq, "k=v", "k", "=v"},         {ToEq, "kv", "kv", ""},
    };
    for (const Case& c : cases) {
        Text t(c.text);
        std::string value;
        switch (c.kind) {
            case Word: value = CStringScanner::GetWord(t.c()); break;
            case ToTab: value = CStringScanner::GetStrToTab(t.c()); break;
            case String: value = CStringScanner::GetString(t.c()); break;
            case Csv: value = CStringScanner::GetCsvString(t.c()); break;
            case ToEq: value = CStringScanner::GetStrToChar(t.c(), '='); break;
        }
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_EQ(t.rest(), c.rest) << c.text;
    }
}

TEST(StringScanner, Numbers) {
    enum Kind { Num, Quoted, CsvFields, CsvList };
    struct Case {
        Kind kind;
        const char* text;
        int result;
        int value;  // INT_MAX: must stay untouched
        const char* rest;
    };
    // Code -1 means the text ended before a number and leaves the value alone; a missing number
    // stores 0. A missing quote gives 3, but the value depends on which one: "15 without its
    // closing quote has already stored 15, while 15" without its opening quote stores nothing and
    // does not move the cursor. For "-x" the sign is used up before the failure, leaving "x".
    const Case cases[] = {
        {Num, "  -12,3", 0, -12, ",3"},
        {Num, "abc", 1, 0, "abc"},
        {Num, "", -1, INT_MAX, ""},
        {Num, " \r\n", -1, INT_MAX, ""},
        {Num, "+7>", 0, 7, ">"},
        {Num, "-x", 1, 0, "x"},
        {Num, "-2147483648", 0, INT_MIN, ""},
        {Num, "2147483648", 0, INT_MIN, ""},  // wraps modulo 2^32
        {Num, "4294967297", 0, 1, ""},
        {Quoted, "\"+15\"x", 0, 15, "x"},
        {Quoted, " \"-3\"", 0, -3, ""},
        {Quoted, "\"15", 3, 15, ""},
        {Quoted, "15\"", 3, INT_MAX, "15\""},
        {Quoted, "\"x\"", 1, 0, "x\""},
        {Quoted, "  ", -1, INT_MAX, ""},
        {CsvFields, ",5", 0, 0, "5"},
        {CsvFields, "\t5", 0, 0, "5"},
        {CsvFields, "7\t8", 0, 7, "8"},
        {CsvFields, "7,8", 0, 7, "8"},
        {CsvFields, "7 8", 0, 7, " 8"},
        {CsvFields, "x", 2, 0, "x"},
        {CsvList, " , ,9>", 0, 9, ">"},
        {CsvList, "1,,2", 0, 1, ",,2"},
        {CsvList, " , ", 1, INT_MAX, ""},
        {CsvList, ",>", 2, 0, ">"},
    };
    for (const Case& c : cases) {
        Text t(c.text);
        int value = INT_MAX;
        int result = 0;
        switch (c.kind) {
            case Num: result = CStringScanner::GetNum(t.c(), value); break;
            case Quoted: result = CStringScanner::GetQuotedNum(t.c(), value); break;
            // With true, each comma or tab closes one field, so ",5" reads an empty field as 0 and
            // leaves "5". With false, leading blanks and commas are skipped as a run and the
            // separator after the number stays.
            case CsvFields: result = CStringScanner::GetNumFromCsv(t.c(), value, true); break;
            case CsvList: result = CStringScanner::GetNumFromCsv(t.c(), value, false); break;
        }
        EXPECT_EQ(result, c.result) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_EQ(t.rest(), c.rest) << c.text;
    }
}

TEST(StringScanner, Colors) {
    struct Case {
        const char* text;
        int result;
        std::uint32_t value;  // 0xDEADBEEF: untouched
    };
    // The text is in red, green, blue order but red ends up in the low byte: #FF8000 becomes
    // 0x0080FF. Of #12345678 the low 24 bits are 345678, turned round to 0x785634. Unlike
    // GetQuotedNum, a missing closing quote leaves the value untouched.
    const Case cases[] = {
        {" \"#0000ff\"", 0, 0xFF0000},  {"\"#FF8000\"", 0, 0x0080FF}, {"\"#aBcDeF\"", 0, 0xEFCDAB},
        {"\"#12345678\"", 0, 0x785634},  // only the low 24 bits are colour
        {"#FF\"", 3, 0xDEADBEEF},       {"\"FF\"", 3, 0xDEADBEEF},    {"\"#\"", 1, 0xDEADBEEF},
        {"\"#12", 3, 0xDEADBEEF},       {"", -1, 0xDEADBEEF},
    };
    for (const Case& c : cases) {
        Text t(c.text);
        std::uint32_t value = 0xDEADBEEF;
        EXPECT_EQ(CStringScanner::GetColor(t.c(), value), c.result) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(StringScanner, IsMatchIsACaseBlindPrefixTest) {
    struct Case {
        const char* text;
        const char* keyword;
        bool match;
        const char* rest;  // null: the cursor must not move
    };
    // A failed match gives back the skipped blanks as well, so several keywords can be tried in
    // turn. No word end is required: "casex" matches CASE, so a longer keyword such as ELSEIF must
    // be tried before ELSE.
    const Case cases[] = {
        {"  IF x", "if", true, " x"},       {"  I", "if", false, nullptr},      {"casex", "CASE", true, "x"},
        {"\r\nBgCg 1", "BGCG", true, " 1"}, {"ELSE", "ELSEIF", false, nullptr}, {"  IF", nullptr, false, nullptr},
        {"", "if", false, nullptr},
    };
    for (const Case& c : cases) {
        Text t(c.text);
        EXPECT_EQ(CStringScanner::IsMatch(t.c(), c.keyword), c.match) << c.text;
        if (c.rest)
            EXPECT_EQ(t.rest(), c.rest) << c.text;
        else
            EXPECT_EQ(t.offset(), 0u) << c.text;
    }
}

TEST(StringScanner, SixtyFourBitNumbers) {
    struct Case {
        const char* text;
        int result;
        std::int64_t value;
    };
    // Stricter at the start than GetNum: a leading blank or plus sign is refused. Failure stores 0
    // instead of keeping the old value, and text after the digits is ignored.
    const Case cases[] = {
        {"-1234567890", 0, -1234567890LL},
        {"-9876543210", 0, -9876543210LL},
        {"12abc", 0, 12},
        {"+1", 1, 0},
        {"-", 1, 0},
        {"", 1, 0},
        {" 5", 1, 0},
        {"9223372036854775807", 0, INT64_MAX},
        {"9223372036854775808", 0, INT64_MIN},  // wraps modulo 2^64
    };
    for (const Case& c : cases) {
        std::int64_t value = 77;
        EXPECT_EQ(CStringScanner::StrToLongLong(c.text, value), c.result) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    struct Out {
        std::int64_t value;
        const char* text;
    };
    // INT64_MIN has no positive counterpart, so simply negating it before taking digits would
    // overflow.
    for (Out o : {Out{-5, "-5"},
                  {0, "0"},
                  {1234, "1234"},
                  {INT64_MAX, "9223372036854775807"},
                  {INT64_MIN, "-9223372036854775808"}}) {
        // Old content must be replaced, not added to.
        std::string s = "junk";
        CStringScanner::Int64ToString(s, o.value);
        EXPECT_EQ(s, o.text);
    }
}

TEST(StringScanner, ReplaceStepsOverDoubleByteCharacters) {
    // "\x82\xA0" is one double-byte character; "\x83\x41" and "\x83\x61" are
    // two others whose second bytes are the ASCII codes of 'A' and 'a'.
    struct Case {
        const char* text;
        const char* from;
        const char* to;
        bool caseSensitive;
        const char* result;
    };
    // After a match the scan goes on behind it: "aaa" gives "b" for the first two letters and
    // keeps the third. The pattern A0 82 does occur in 82 A0 82 A0, but only from the middle of a
    // character, so it must not match. Ignoring case applies to single-byte letters alone. An
    // empty pattern changes nothing.
    const Case cases[] = {
        {"xABCx", "abc", "--", false, "x--x"},
        {"xABCx", "abc", "--", true, "xABCx"},
        {"aaa", "aa", "b", true, "ba"},
        {"abab", "ab", "abab", true, "abababab"},  // the replacement is not scanned again
        {"a.b.c", ".", "", true, "abc"},
        {"\x82\xA0\x82\xA0", "\xA0\x82", "X", true, "\x82\xA0\x82\xA0"},
        {"\x82\xA0\x82\xA0", "\xA0\x82", "X", false, "\x82\xA0\x82\xA0"},
        {"\x82\xA0z\x82\xA0", "\x82\xA0", "Y", false, "YzY"},
        {"\x83\x41", "a", "!", false, "\x83\x41"},         // a second byte is no letter
        {"\x83\x41", "\x83\x61", "!", false, "\x83\x41"},  // nor at the start of the pattern
        {"x\x83\x41", "X\x83\x61", "!", false, "x\x83\x41"},
        {"x\x83\x41", "X\x83\x41", "!", false, "!"},
        {"abc", "", "!", true, "abc"},
        {"", "a", "!", true, ""},
        {"ab\x83", "\x83", "!", false, "ab\x83"},  // a lead byte cut off at the end
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        CStringScanner::Replace(text, c.from, c.to, c.caseSensitive);
        EXPECT_EQ(text, c.result) << c.text << " / " << c.from;
    }
}

}  // namespace
