/*
 * Runs tag texts through the two steps of command parsing and checks the results, then tests the
 * tag reader on its own. Each text becomes a CCommandTag, FindScriptCommand picks the form whose
 * keyword the tag begins with, and ReadCommandArgs reads from the same tag what that form asks
 * for. The lookup has to come first, since the reading needs the form it returns. The table of
 * cases serves two tests: one parses every entry, the other makes sure that no command is left
 * without one.
 */
#include "game/engine/command_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/engine/command_tag.h"

namespace {

// One tag and what parsing it must give. The lists numbers and given run in parallel: "BGMPLAY 7>"
// expects {7, 1} with {true, false}, so the 1 is the default for a number that was not written.
struct ParseCase {
    // The text from the byte after "<", as the text engine hands it over.
    const char* tag;
    ScriptCommand command;
    // The expected result of ReadCommandArgs. It is false when a required number is absent inside
    // the tag: in "StandCharaIn 1>2" the 2 stands behind the bracket and does not count. The
    // fields below are then left empty and are not compared.
    bool complete;
    std::vector<int> numbers;
    // Must be as long as numbers, because one index runs over both.
    std::vector<bool> given;
    // Blanks belong to the expected value: "Scene one, two>" gives " one" with its leading blank,
    // and "goscene a-02 >text" gives "a-02 " with its trailing one.
    std::string text;
    std::string text2;
};

std::string Describe(const ParseCase& c) { return std::string("<") + c.tag; }

// Every keyword, its argument forms, separators, defaults of optional
// numbers, and the tag's end bounding what is read.
const std::vector<ParseCase> kCases = {
    {"BGCG 3, 12>", ScriptCommand::kBGCG, true, {3, 12}, {true, true}, "", ""},
    {"bgcg 3>", ScriptCommand::kBGCG, true, {3, 0}, {true, false}, "", ""},
    // Letters after the keyword still make it the command; they stand where
    // the number should be.
    {"BGCGX 3>", ScriptCommand::kBGCG, true, {0, 0}, {false, false}, "", ""},
    {"BGCG>after 5", ScriptCommand::kBGCG, true, {0, 0}, {false, false}, "", ""},
    {"StandCharaIn 1 2 7>", ScriptCommand::kStandCharaIn, true, {1, 2, 7}, {true, true, true}, "", ""},
    {"StandCharaIn 1,,2>", ScriptCommand::kStandCharaIn, true, {1, 2, 0}, {true, true, false}, "", ""},
    {"StandCharaIn 1>2", ScriptCommand::kStandCharaIn, false, {}, {}, "", ""},
    {"StandCharaOut 2>", ScriptCommand::kStandCharaOut, true, {2, 0}, {true, false}, "", ""},
    {"NamePlate 4>", ScriptCommand::kNamePlate, true, {4}, {true}, "", ""},
    {"FaceMark 4>", ScriptCommand::kFaceMark, true, {4}, {true}, "", ""},
    {"SEPLAY 4, -3, 30>", ScriptCommand::kSEPlay, true, {4, -3, 30}, {true, true, true}, "", ""},
    {"SEPLAY 4>", ScriptCommand::kSEPlay, true, {4, 0, 0}, {true, false, false}, "", ""},
    {"SEPLAY 4 , 1>", ScriptCommand::kSEPlay, true, {4, 1, 0}, {true, true, false}, "", ""},
    {"SESTOP -1>", ScriptCommand::kSEStop, true, {-1}, {true}, "", ""},
    {"BGMPLAY 7>", ScriptCommand::kBGMPlay, true, {7, 1}, {true, false}, "", ""},
    {"BGMPLAY 7,0>", ScriptCommand::kBGMPlay, true, {7, 0}, {true, true}, "", ""},
    {"BGMFADEPLAY 2>", ScriptCommand::kBGMFadePlay, true, {2, 1}, {true, false}, "", ""},
    {"BGMSTOP>", ScriptCommand::kBGMStop, true, {}, {}, "", ""},
    {"BGMFADESTOP>", ScriptCommand::kBGMFadeStop, true, {}, {}, "", ""},
    {"EFFECTON 0>", ScriptCommand::kEffectOn, true, {0}, {true}, "", ""},
    {"EFFECTON>", ScriptCommand::kEffectOn, false, {}, {}, "", ""},
    {"EFFECTCHANGE 8, 0, 128>", ScriptCommand::kEffectChange, true, {8, 0, 128, 1}, {true, true, true, false}, "", ""},
    {"EFFECTCHANGE 8 255 0 -5>", ScriptCommand::kEffectChange, true, {8, 255, 0, -5}, {true, true, true, true}, "", ""},
    {"EFFECTOFF 8>", ScriptCommand::kEffectOff, true, {8}, {true}, "", ""},
    {"EFFECTBG 8, 2>", ScriptCommand::kEffectBG, true, {8, 2}, {true, true}, "", ""},
    {"GAMEOPTION 3, 9>", ScriptCommand::kGameOption, true, {3, 9}, {true, true}, "", ""},
    {"SetReadPosition 12>", ScriptCommand::kSetReadPosition, true, {12}, {true}, "", ""},
    {"Scene one, two>", ScriptCommand::kScene, true, {}, {}, " one", ""},
    {"goscene a-02 >text", ScriptCommand::kGoScene, true, {}, {}, "a-02 ", ""},
    {"goscene   b-01>", ScriptCommand::kGoScene, true, {}, {}, "b-01", ""},
    {"selectflag 5,1,a-01,a-02 >", ScriptCommand::kSelectFlag, true, {5, 1}, {true, true}, "a-01", "a-02"},
    // B without its closing blank ends with the tag, not in the text after it.
    {"selectflag 5,1,0,a-02>next text", ScriptCommand::kSelectFlag, true, {5, 1}, {true, true}, "0", "a-02"},
    {"selectflag 5>", ScriptCommand::kSelectFlag, false, {}, {}, "", ""},
    {"flatin>", ScriptCommand::kFlatIn, true, {}, {}, "", ""},
    {"flatout>", ScriptCommand::kFlatOut, true, {}, {}, "", ""},
    {"TextIn 2, 100, 50, 54>", ScriptCommand::kTextIn, true, {2, 100, 50, 54}, {true, true, true, true}, "", ""},
    {"TextIn 2, 100, 50>54", ScriptCommand::kTextIn, false, {}, {}, "", ""},
    {"TextOut 2, 54>", ScriptCommand::kTextOut, true, {2, 54}, {true, true}, "", ""},
    {"BGMFADEOUT>", ScriptCommand::kBGMFadeOut, true, {}, {}, "", ""},
    {"BMPIn 1 10 20 3>", ScriptCommand::kBMPIn, true, {1, 10, 20, 3}, {true, true, true, true}, "", ""},
    {"BMPOut 1 3>", ScriptCommand::kBMPOut, true, {1, 3}, {true, true}, "", ""},
    {"SEALLSTOP>", ScriptCommand::kSEAllStop, true, {}, {}, "", ""},
    {"VOICE ha_0001 />", ScriptCommand::kVoice, true, {}, {}, "ha_0001", ""},
    // The name ends with the tag even without a blank or "/".
    {"voice ka_0002>and on", ScriptCommand::kVoice, true, {}, {}, "ka_0002", ""},
    {"autoplay 90>", ScriptCommand::kAutoPlay, true, {90}, {true}, "", ""},
    {"autoplay>", ScriptCommand::kAutoPlay, false, {}, {}, "", ""},
    {"TextSize 20>", ScriptCommand::kTextSize, true, {20}, {true}, "", ""},
    {"TextSize x>", ScriptCommand::kTextSize, false, {}, {}, "", ""},
    {"NameString -1>", ScriptCommand::kNameString, true, {-1}, {true}, "", ""},
    {"love1up 0, 5>", ScriptCommand::kLove1Up, true, {0, 5}, {true, true}, "", ""},
    {"love1down 1 2>", ScriptCommand::kLove1Down, true, {1, 2}, {true, true}, "", ""},
    {"love2up 2,3>", ScriptCommand::kLove2Up, true, {2, 3}, {true, true}, "", ""},
    {"love2down 3,4>", ScriptCommand::kLove2Down, true, {3, 4}, {true, true}, "", ""},
    {"love3up 4,5>", ScriptCommand::kLove3Up, true, {4, 5}, {true, true}, "", ""},
    {"love3down 5,6>", ScriptCommand::kLove3Down, true, {5, 6}, {true, true}, "", ""},
    {"flagsetcheck 0,0,10,60,1>",
     ScriptCommand::kFlagSetCheck,
     true,
     {0, 0, 10, 60, 1},
     {true, true, true, true, true},
     "",
     ""},
    {"flagsetcomp 0,1,0,2,61,1>",
     ScriptCommand::kFlagSetComp,
     true,
     {0, 1, 0, 2, 61, 1},
     {true, true, true, true, true, true},
     "",
     ""},
    {"flagsetcomp 0,1,0,2,61>1", ScriptCommand::kFlagSetComp, false, {}, {}, "", ""},
    {"flagset 70, 3>", ScriptCommand::kFlagSet, true, {70, 3}, {true, true}, "", ""},
    {"select>", ScriptCommand::kSelect, true, {}, {}, "", ""},
};

// The trace names the tag, since all cases share the same few checks and a failure would not
// otherwise show which one it came from.
TEST(CommandTableTest, EveryKeywordReadsItsArgumentFormsUpToItsTagsEnd) {
    for (const ParseCase& c : kCases) {
        SCOPED_TRACE(Describe(c));
        CCommandTag tag(c.tag);
        const CommandForm* form = FindScriptCommand(tag);
        // Fatal because form is dereferenced next. It ends the whole test, so the cases after a
        // failing one are not run.
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->command, c.command);
        CommandArgs args;
        ASSERT_EQ(ReadCommandArgs(*form, tag, args), c.complete);
        // What an incomplete read leaves in args is not laid down, so only its result is checked.
        if (!c.complete) continue;
        // Compares just the numbers the case lists; further slots of args are not looked at.
        for (std::size_t i = 0; i < c.numbers.size(); ++i) {
            EXPECT_EQ(args.n[i], c.numbers[i]) << "number " << i;
            EXPECT_EQ(args.given[i], c.given[i]) << "number " << i;
        }
        // Compared for commands without strings too, so both texts must stay empty there.
        EXPECT_EQ(args.text, c.text);
        EXPECT_EQ(args.text2, c.text2);
    }
}

// Marks each command by its enum value, which serves as an index. This needs the values to run
// from 0 to kCommandCount - 1 in table order, as the next test checks. An incomplete case counts
// as coverage as well.
TEST(CommandTableTest, TheCasesCoverEveryCommand) {
    std::vector<bool> seen(kCommandCount, false);
    for (const ParseCase& c : kCases) seen[static_cast<int>(c.command)] = true;
    for (int i = 0; i < kCommandCount; ++i) EXPECT_TRUE(seen[i]) << ScriptCommandTable()[i].keyword;
}

TEST(CommandTableTest, KeywordsAreTestedInTableOrderAsPrefixes) {
    const auto& table = ScriptCommandTable();
    std::vector<std::string> keywords;
    for (const CommandForm& form : table) keywords.push_back(form.keyword);
    // Fatal, because the fixed positions below would otherwise index a list of unknown length. A
    // new command changes this count, and perhaps those positions.
    ASSERT_EQ(keywords.size(), 42u);
    EXPECT_EQ(keywords.front(), "BGCG");
    EXPECT_EQ(keywords[18], "goscene");
    EXPECT_EQ(keywords[19], "selectflag");
    EXPECT_EQ(keywords.back(), "select");
    // Table position and enum value must agree, so that a command can serve as an index into the
    // table.
    for (int i = 0; i < kCommandCount; ++i) EXPECT_EQ(static_cast<int>(table[i].command), i) << keywords[i];

    // Each keyword finds itself: no earlier keyword is a prefix of a later one.
    for (const std::string& keyword : keywords) {
        CCommandTag tag((keyword + " 1>").c_str());
        const CommandForm* form = FindScriptCommand(tag);
        ASSERT_NE(form, nullptr) << keyword;
        // The first keyword that fits wins, so a longer one has to stand before its own beginning:
        // with "flagset" ahead of "flagsetcheck", the tag "flagsetcheck 1>" would give "flagset"
        // here. Wrapping in std::string compares the characters, not the pointers.
        EXPECT_EQ(std::string(form->keyword), keyword);
    }
    // Longer words are taken for the keyword they begin with.
    const std::vector<std::pair<const char*, ScriptCommand>> longer = {
        {"selectflags 1,1,a,b>", ScriptCommand::kSelectFlag},
        {"flagsetcheckx 0,0,0,1,1>", ScriptCommand::kFlagSetCheck},
        {"  \r\n flagsetting 1,1>", ScriptCommand::kFlagSet},
        {"SELECTION>", ScriptCommand::kSelect},
    };
    // Besides longer words, these show that blanks and line breaks before the keyword are skipped
    // and that case does not matter: "SELECTION" begins with "select".
    for (const auto& [text, command] : longer) {
        CCommandTag tag(text);
        const CommandForm* form = FindScriptCommand(tag);
        ASSERT_NE(form, nullptr) << text;
        EXPECT_EQ(form->command, command) << text;
    }
}

TEST(CommandTableTest, TagsThatNameNoCommandMatchNothingAndKeepTheirCursor) {
    // Near misses: "BGC" and "sel" are shorter than the keywords they resemble, and "/select"
    // starts with a slash. The last two hold no word at all.
    for (const char* text : {"case 1,a,0,0>", "/select>", "BGC 1>", "sel 1>x", ">", ""}) {
        CCommandTag tag(text);
        EXPECT_EQ(FindScriptCommand(tag), nullptr) << text;
        // A failed lookup must not move the cursor, so the same tag can still be tested for
        // another word from its start.
        EXPECT_EQ(tag.GetOffset(), 0u) << text;
    }
    // "Select " with its blank is the text engine's own tag; it never reaches
    // the table, but "select" alone is the select block.
    CCommandTag block("select >");
    ASSERT_NE(FindScriptCommand(block), nullptr);
}

TEST(CommandTagTest, TheTagEndsAtItsClosingBracketOrTheEndOfTheText) {
    CCommandTag tag("goscene a-01>more<BR>");
    EXPECT_EQ(tag.GetText(), "goscene a-01");
    CCommandTag unclosed("case 1,name");
    EXPECT_EQ(unclosed.GetText(), "case 1,name");
    // A null pointer acts as an empty tag: reads fail or give an empty string.
    CCommandTag none(nullptr);
    EXPECT_TRUE(none.AtEnd());
    // A starting value other than 0 shows that a failed GetNum leaves its output alone, rather
    // than clearing it.
    int v = 7;
    EXPECT_FALSE(none.GetNum(v));
    EXPECT_EQ(v, 7);
    EXPECT_EQ(none.GetCsvString(), "");
    EXPECT_EQ(none.GetWord(), "");
}

TEST(CommandTagTest, ACommaStringWithoutACommaRunsToTheTagsEndOnly) {
    // The only comma lies behind the bracket. A search through the whole text would return " a
    // b>c"; the tag's end has to stop it first.
    CCommandTag tag("x a b>c,d");
    ASSERT_TRUE(tag.IsMatch("x"));
    EXPECT_EQ(tag.GetCsvString(), " a b");
    EXPECT_TRUE(tag.AtEnd());
}

TEST(CommandTagTest, DoubleByteCharactersStayWholeInsideTheTag) {
    // "case 1," + two Shift-JIS characters + ",0,0": trail bytes are never ">".
    const std::string text = "case 1,\x82\xa0\x8a\xbf,0,0>";
    CCommandTag tag(text.c_str());
    ASSERT_TRUE(tag.IsMatch("case"));
    int n = 0;
    ASSERT_TRUE(tag.GetNum(n));
    // Steps over the separator, so that the string starts at its first character and not at the
    // comma.
    tag.SkipComma();
    // Shift-JIS trail bytes start at 0x40, above both "," (0x2C) and ">" (0x3E), so the search for
    // either cannot stop inside a character. All four bytes come back, up to the comma before the
    // first 0.
    EXPECT_EQ(tag.GetCsvString(), "\x82\xa0\x8a\xbf");
}

}  // namespace
