// The demo story's scenario files, read message by message with the text
// engine and the command table: every message lays out, every command tag
// is a command the table knows with all its numbers, and together the files
// run each of the 42 commands with the variants that matter.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/engine/command_table.h"
#include "game/engine/command_tag.h"
#include "tests/game/engine/demo_content_support.h"
#include "tests/game/engine/html_text_test_support.h"

namespace {

// Names without folder and extension; the test adds "scenario/" and ".html".
const char* const kScenarios[] = {"demo_start", "demo_park", "demo_river", "demo_hill", "HA1-1-01-01", "H06-2-01-04"};

// Totals over all scenario files. ReadScenario adds to them file by file, and the test checks them
// once at the end, so a variant may occur in any of the files.
struct Seen {
    // The arguments of each use, in reading order. A command has an entry only once it was read.
    std::map<ScriptCommand, std::vector<CommandArgs>> commands;
    // Whole tag texts; a choice that occurs twice is kept once.
    std::set<std::string> cases;
    int tagsOnlyMessages = 0;
    int rubyMessages = 0;
    int selectRangeMessages = 0;
    // Counts glyph boxes, not lines: a line with three glyphs starting between 1 and 39 adds
    // three. The test only asks for at least one.
    int indentedLines = 0;
    int centredOrRightLines = 0;
};

// Returns void because the fatal assertions need it. Such a failure leaves only this function, so
// the caller has to ask for it.
void ReadScenario(const std::string& name, const std::string& bytes, Seen& seen) {
    SCOPED_TRACE(name);
    ASSERT_NE(bytes, "<missing>");
    // The path may have at most 31 characters. "scenario/" and ".html" take 14, which leaves 17
    // for the name; "H06-2-01-04" makes a path of 25.
    ASSERT_LE(("scenario/" + name + ".html").size(), 31u);
    std::string text = bytes;
    RecordingText reader;
    reader.committed.SetText(text.c_str());
    int messages = 0;
    for (;; ++messages) {
        // Ends the test if the reader stops advancing, where the loop would otherwise run forever.
        ASSERT_LT(messages, 100);
        const int r = reader.Layout(true);
        if (r != 0) {
            EXPECT_EQ(r, CHtmlText::kEndOfText);
            // Only the closing markup is left after the last message.
            const std::string rest = reader.committed.cursor;
            EXPECT_EQ(rest.substr(rest.find_first_not_of("\r\n")), "</body></html>\r\n");
            break;
        }
        // A message that shows no glyph and only carries commands.
        if (reader.glyphBoxes.empty() && !reader.commandTags.empty()) ++seen.tagsOnlyMessages;
        if (!reader.rubyEntries.empty()) ++seen.rubyMessages;
        if (!reader.selectRanges.empty()) ++seen.selectRangeMessages;
        for (const Rect& box : reader.glyphBoxes) {
            if (box.left > 0 && box.left < 40) ++seen.indentedLines;
            if (box.left >= 100) ++seen.centredOrRightLines;
        }
        // Starts anew with each message, so a select block has to close in the message that opens
        // it.
        bool inSelect = false;
        for (const char* pointer : reader.commandTags) {
            CCommandTag tag(pointer);
            SCOPED_TRACE("<" + tag.GetText() + ">");
            // Inside a block the table is not asked: "case" and "/select" are no commands there,
            // and the lookup would return null.
            if (inSelect) {
                if (tag.IsMatch("/select")) {
                    inSelect = false;
                } else {
                    ASSERT_TRUE(tag.IsMatch("case"));
                    // GetText gives the whole tag even after IsMatch has matched its first word,
                    // so the set holds "case" too.
                    seen.cases.insert(tag.GetText());
                }
                continue;
            }
            const CommandForm* form = FindScriptCommand(tag);
            ASSERT_NE(form, nullptr);
            CommandArgs args;
            ASSERT_TRUE(ReadCommandArgs(*form, tag, args));
            seen.commands[form->command].push_back(args);
            // Set after the command itself is recorded, so the tags that follow are read as
            // choices. "selectflag" is a command of its own and opens no block.
            inSelect = form->command == ScriptCommand::kSelect;
        }
        EXPECT_FALSE(inSelect) << "a select block without its end";
        // Layout starts from committed and leaves its progress in working. Without this step the
        // same message would be laid out again until the limit of 100.
        reader.committed = reader.working;
    }
    EXPECT_GT(messages, 1);
}

// Takes a plain function pointer, so the lambdas passed in cannot capture anything. An empty list
// gives false, which makes an unused command fail its variants.
bool Any(const std::vector<CommandArgs>& all, bool (*test)(const CommandArgs&)) {
    for (const CommandArgs& a : all)
        if (test(a)) return true;
    return false;
}

TEST(DemoScenarios, TogetherTheyRunEveryCommandWithItsVariants) {
    std::string why;
    auto folder = WriteDemoContent(&why);
    // Skipped, not failed, when the content is not built or cannot be copied.
    if (!folder) GTEST_SKIP() << why;
    Seen seen;
    for (const char* name : kScenarios)
        ReadScenario(name, folder->Get(std::string("scenario/") + name + ".html"), seen);
    // The loop goes on to the next file after a fatal failure, but the totals are then incomplete
    // and the checks below would only add misleading failures.
    if (HasFatalFailure()) return;

    // Has to run before the checks below: their c[...] creates an empty entry for a command that
    // was not read, and count would then find it.
    for (const CommandForm& form : ScriptCommandTable())
        EXPECT_TRUE(seen.commands.count(form.command)) << form.keyword << " is never used";
    auto& c = seen.commands;
    using A = const CommandArgs&;
    // Pairs like this one ask for both forms of an optional number, written and left out. They
    // test given, since a default could equal a written value.
    EXPECT_TRUE(Any(c[ScriptCommand::kBGCG], [](A a) { return a.given[1]; }));
    EXPECT_TRUE(Any(c[ScriptCommand::kBGCG], [](A a) { return !a.given[1]; }));
    EXPECT_TRUE(Any(c[ScriptCommand::kBGCG], [](A a) { return a.n[0] == 0 && a.n[1] == 54; }));
    EXPECT_TRUE(Any(c[ScriptCommand::kStandCharaIn], [](A a) { return a.given[2]; }));
    EXPECT_TRUE(Any(c[ScriptCommand::kStandCharaIn], [](A a) { return !a.given[2]; }));
    EXPECT_TRUE(Any(c[ScriptCommand::kStandCharaOut], [](A a) { return a.given[1]; }));
    EXPECT_TRUE(Any(c[ScriptCommand::kStandCharaOut], [](A a) { return !a.given[1]; }));
    // One use has to meet both conditions, as "SEPLAY 4, -3, 30" would.
    EXPECT_TRUE(Any(c[ScriptCommand::kSEPlay], [](A a) { return a.n[1] < 0 && a.given[2]; }));
    EXPECT_TRUE(Any(c[ScriptCommand::kSEPlay], [](A a) { return a.n[1] > 0; }));
    EXPECT_TRUE(Any(c[ScriptCommand::kSEPlay], [](A a) { return !a.given[1]; }));
    EXPECT_TRUE(Any(c[ScriptCommand::kSEStop], [](A a) { return a.n[0] == -1; }));
    EXPECT_TRUE(Any(c[ScriptCommand::kSEStop], [](A a) { return a.n[0] >= 0; }));
    EXPECT_TRUE(Any(c[ScriptCommand::kBGMPlay], [](A a) { return !a.given[1]; }));
    EXPECT_TRUE(Any(c[ScriptCommand::kBGMPlay], [](A a) { return a.given[1] && a.n[1] == 0; }));
    EXPECT_TRUE(Any(c[ScriptCommand::kEffectChange], [](A a) { return a.n[0] == 8; }));
    EXPECT_TRUE(Any(c[ScriptCommand::kEffectBG], [](A a) { return a.n[0] == 8; }));
    EXPECT_TRUE(Any(c[ScriptCommand::kEffectOff], [](A a) { return a.n[0] == 8; }));
    EXPECT_TRUE(Any(c[ScriptCommand::kNameString], [](A a) { return a.n[0] == -1; }));
    EXPECT_TRUE(Any(c[ScriptCommand::kNameString], [](A a) { return a.n[0] >= 0; }));
    EXPECT_TRUE(Any(c[ScriptCommand::kSetReadPosition], [](A a) { return a.n[0] > 0; }));
    EXPECT_TRUE(Any(c[ScriptCommand::kSetReadPosition], [](A a) { return a.n[0] == 0; }));
    EXPECT_TRUE(Any(c[ScriptCommand::kAutoPlay], [](A a) { return a.n[0] > 0; }));
    EXPECT_TRUE(Any(c[ScriptCommand::kAutoPlay], [](A a) { return a.n[0] == 0; }));
    EXPECT_TRUE(Any(c[ScriptCommand::kSelectFlag], [](A a) { return a.text2 == "0"; }));
    EXPECT_TRUE(Any(c[ScriptCommand::kVoice], [](A a) { return !a.text.empty(); }));
    EXPECT_GE(c[ScriptCommand::kGoScene].size(), 2u);
    // One ending each road: variable 83 names the ending the staff roll
    // marks, and the two differ.
    std::set<int> endings;
    // Compared as an exact set: both values must occur, no other may, and repeats do not matter.
    for (A a : c[ScriptCommand::kFlagSet])
        if (a.n[0] == 83) endings.insert(a.n[1]);
    EXPECT_EQ(endings, (std::set<int>{3, 6}));
    // Each choice names the first of its three pictures (normal, under the
    // pointer, pressed).
    EXPECT_EQ(seen.cases,
              (std::set<std::string>{"case 0,demo_river,0,0", "case 3,demo_hill,60,1", "case 6,demo_home,61,9"}));

    EXPECT_GE(seen.tagsOnlyMessages, 2);
    EXPECT_GE(seen.rubyMessages, 1);
    EXPECT_GE(seen.selectRangeMessages, 1);
    EXPECT_GE(seen.indentedLines, 1) << "a bracket indent";
    EXPECT_GE(seen.centredOrRightLines, 1) << "centred or right-aligned text";
}

}  // namespace
