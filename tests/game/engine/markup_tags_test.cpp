// The reader takes a tag itself exactly when a form of the markup table
// begins it, so the checks, which know the reader's tags by the table's
// words, know every tag the reader takes; the words are those of the table.

#include "game/engine/markup_tags.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "frame/string_scanner.h"
#include "game/engine/command_table.h"
#include "tests/game/engine/html_text_test_support.h"

namespace {

// The reader read the tag as its own: it is no command tag of the message.
// (A tag the reader takes but cannot read ends the text, also its own.)
bool ReaderTakes(const std::string& tag) {
    RecordingText text;
    text.replaceList = MakeSmart<std::vector<std::string>>(std::initializer_list<std::string>{"r"});
    const std::string source = tag + "x";
    text.working.SetText(source.c_str());
    ReadAll(text);
    return text.commandTags.empty();
}

// A form of the table begins the tag, its letters in either case.
bool TableBegins(const std::string& tag) {
    for (const markup::Form& form : markup::kForms) {
        const std::string f = form.text;
        if (tag.size() < f.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < f.size() && same; ++i)
            same = CStringScanner::ToUpper(tag[i]) == CStringScanner::ToUpper(f[i]);
        if (same) return true;
    }
    return false;
}

// Words a tag may be written with: every word of one or two letters, the
// table's and the commands' words in both cases, and words of HTML and of
// the table's words run on.
std::set<std::string> CandidateWords() {
    std::set<std::string> words;
    std::string letters;
    for (char c = 'A'; c <= 'Z'; ++c) letters += c;
    for (char c = 'a'; c <= 'z'; ++c) letters += c;
    for (char a : letters) {
        words.insert(std::string(1, a));
        for (char b : letters) words.insert(std::string{a, b});
    }
    const auto both = [&](std::string word) {
        words.insert(word);
        for (char& c : word) c = CStringScanner::ToUpper(c);
        words.insert(word);
    };
    for (const markup::Form& form : markup::kForms) both(markup::WordOf(form.text));
    for (const CommandForm& form : ScriptCommandTable()) both(form.keyword);
    for (const char* word : {"TABLE", "DIV",    "SPAN",   "CENTER", "BIG",  "SMALL", "STRONG", "TITLE", "META",
                             "NOBR",  "IMG",    "SUB",    "SUP",    "PRE",  "BLINK", "FONTS",  "RUBYX", "HEADER",
                             "BODYX", "ELSEIF", "ENDIFS", "rbx",    "Topx", "IFS",   "GAIJIS", "BRR",   "HRX"})
        both(word);
    words.erase("");
    return words;
}

TEST(MarkupTags, TheReaderTakesATagExactlyWhenTheTableBeginsIt) {
    std::size_t taken = 0;
    for (const std::string& word : CandidateWords()) {
        for (const std::string& tag : {"<" + word + ">", "</" + word + ">", "<" + word + " 1>", "<" + word + "=1>"}) {
            const bool reads = ReaderTakes(tag);
            EXPECT_EQ(reads, TableBegins(tag)) << tag;
            taken += reads;
        }
    }
    // Every form is among them, each taken.
    EXPECT_GE(taken, std::size(markup::kForms));
}

// Each form of the table, in a tag as an author writes it, is the reader's,
// and its word is a word of the table in either case; a command's word is
// not (but one).
TEST(MarkupTags, EveryFormIsTheReadersAndItsWordIsKnown) {
    const std::vector<std::string> tags = {"<BR>",
                                           "</P>",
                                           "<HR>",
                                           "<!-- a -->",
                                           "<head></head>",
                                           "<html>",
                                           "</html>",
                                           "<body>",
                                           "</body>",
                                           "<B>",
                                           "</B>",
                                           "<FONT size=\"1\">",
                                           "</FONT>",
                                           "<U>",
                                           "</U>",
                                           "<S>",
                                           "</S>",
                                           "<I>",
                                           "</I>",
                                           "<P>",
                                           "<P align=\"left\">",
                                           "<VDATA=\"1,2\">",
                                           "<IndentForBracket 2>",
                                           "<GAIJI 1>",
                                           "<ReplaceString 0>",
                                           "<Bottom>",
                                           "<Middle>",
                                           "<Top>",
                                           "<Select 1>",
                                           "</Select 1>",
                                           "<if 1>",
                                           "<else><endif>",
                                           "<endif>",
                                           "<ruby>",
                                           "</ruby>",
                                           "<rb 0>か</rb>"};
    std::set<std::string> words;
    for (const std::string& tag : tags) {
        EXPECT_TRUE(ReaderTakes(tag)) << tag;
        EXPECT_TRUE(TableBegins(tag)) << tag;
    }
    for (const markup::Form& form : markup::kForms) {
        const std::string word = markup::WordOf(form.text);
        if (form.text[0] != '<' || form.text[1] == '!') {
            EXPECT_EQ(word, "") << form.text;
            continue;
        }
        std::string upper = word;
        for (char& c : upper) c = CStringScanner::ToUpper(c);
        EXPECT_TRUE(markup::IsWord(word)) << form.text;
        EXPECT_TRUE(markup::IsWord(upper)) << form.text;
        words.insert(upper);
    }
    EXPECT_EQ(words, (std::set<std::string>{"B",      "BODY",
                                            "BOTTOM", "BR",
                                            "ELSE",   "ENDIF",
                                            "FONT",   "GAIJI",
                                            "HEAD",   "HR",
                                            "HTML",   "I",
                                            "IF",     "INDENTFORBRACKET",
                                            "MIDDLE", "P",
                                            "RB",     "REPLACESTRING",
                                            "RUBY",   "S",
                                            "SELECT", "TOP",
                                            "U",      "VDATA"}));
    // No command's word is one of the reader's but "select": the reader's
    // "<Select n>" marks the text of in-text choice n, the command "<select>"
    // offers a choice.
    for (const CommandForm& form : ScriptCommandTable())
        EXPECT_EQ(markup::IsWord(form.keyword), std::string(form.keyword) == "select") << form.keyword;
    EXPECT_FALSE(markup::IsWord(""));
    EXPECT_FALSE(markup::IsWord("FONTS"));
}

// A ruby's reading: one character up to its "</rb>", in either case; empty;
// or left open at the next tag or the text's end, its character alone.
TEST(MarkupTags, AReadingRunsToItsEndOrIsLeftOpen) {
    const struct {
        const char* text;
        const char* character;  // its bytes, empty for none
        const char* rest;       // where the text goes on
        const char* runsInto;   // the text from where it was left open; null when closed
        bool more;
    } cases[] = {
        {"か</rb>a", "か", "a", nullptr, false},
        {"かん</RB>a", "か", "a", nullptr, true},
        {"</rb></ruby>a", "", "</ruby>a", nullptr, false},
        {"か</ruby>a", "か", "</ruby>a", "</ruby>a", false},
        {"か<rb 12>ん</rb>", "か", "<rb 12>ん</rb>", "<rb 12>ん</rb>", false},
        {"かa<HR>", "か", "a<HR>", "<HR>", false},
        {"<HR>a", "", "<HR>a", "<HR>a", false},
        {"か", "か", "", "", false},
        {"", "", "", "", false},
        {"\x82", "\x82", "", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const markup::Reading r = markup::ReadingAt(c.text);
        std::string character;
        if (r.character) {
            const bool pair = CStringScanner::IsLeadByte(static_cast<unsigned char>(*r.character)) && r.character[1];
            character.assign(r.character, pair ? 2 : 1);
        }
        EXPECT_EQ(character, c.character);
        EXPECT_STREQ(r.end, c.rest);
        EXPECT_EQ(r.leftOpen, c.runsInto != nullptr);
        if (c.runsInto) {
            EXPECT_STREQ(r.runsInto, c.runsInto);
        }
        EXPECT_EQ(r.moreCharacters, c.more);
    }
}

}  // namespace
