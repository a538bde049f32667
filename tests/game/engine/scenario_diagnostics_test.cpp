// What the engine tells an author about mistakes in a scenario, each once
// with the file and the line: a tag that ends the text because it cannot be
// read, a tag that is not a command of the game, a scenario saved as UTF-8,
// and a jump that cannot be taken (a missing scenario, a name longer than a
// save keeps), which names the tag that asked for it and takes the road back
// to the title.

#include "game/engine/scenario_diagnostics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frame/file.h"
#include "frame/pack_archive.h"
#include "game/shell/game_numbers.h"
#include "platform/diagnostics.h"
#include "platform/text.h"
#include "tests/game/engine/engine_probe.h"
#include "tests/game/engine/story_engine_fixture.h"

namespace {

class ScenarioDiagnosticsTest : public ::testing::Test {
protected:
    ~ScenarioDiagnosticsTest() override {
        if (!oldBase_.empty()) CFile::SetCurrentDir(oldBase_);
    }

    std::string RunScenario(const std::string& path, const std::string& text, MessageStep* result = nullptr) {
        return f.RunScenarioFile(path, text, result);
    }
    // The game reads its files from the fixture's folder, which holds a
    // scenario folder, until the test ends.
    void ReadFromFolder() {
        oldBase_ = CFile::GetCurrentDir();
        CFile::SetCurrentDir(f.folder.SystemFolder());
        f.folder.MakeFolder("scenario");
    }

    StoryEngineFixture f;

private:
    std::string oldBase_;
};

TEST_F(ScenarioDiagnosticsTest, ATagThatCannotBeReadIsSaidWithItsLineAndWhatIsWrong) {
    const struct {
        const char* name;
        std::string text;
        std::string said;
    } cases[] = {
        {"misspelled attribute", "one\r\ntwo <FONT colour=\"#FF6060\">red</FONT><HR>",
         "scenario/m1.html:2: <FONT colour=\"#FF6060\">: unknown attribute colour"},
        {"second attribute misspelled", "<P align=\"center\">\r\n\r\n<FONT size=\"1\" colr=\"#FF0000\">a<HR>",
         "scenario/m2.html:3: <FONT size=\"1\" colr=\"#FF0000\">: unknown attribute colr"},
        {"a size without quotes", "<FONT size=2>big<HR>",
         "scenario/m3.html:1: <FONT size=2>: the value of size cannot be read (size takes a step from \"-4\" "
         "to \"4\" in double quotes)"},
        {"an alignment the text does not know", "a\r\n<P align=\"middle\">b<HR>",
         "scenario/m4.html:2: <P align=\"middle\">: the value of align cannot be read (align takes \"left\", "
         "\"center\" or \"right\")"},
        {"a face the game does not have", "<FONT face=\"Arial\">a<HR>",
         "scenario/m5.html:1: <FONT face=\"Arial\">: the value of face cannot be read (face takes "
         "\"ＭＳ ゴシック\", \"ＭＳ Ｐゴシック\", \"ＭＳ 明朝\", \"ＭＳ Ｐ明朝\" or \"\")"},
        {"a colour by name", "<FONT color=\"red\">a<HR>",
         "scenario/m6.html:1: <FONT color=\"red\">: the value of color cannot be read (color takes "
         "\"#RRGGBB\")"},
        {"an external character without its number", "a<GAIJI x>b<HR>",
         "scenario/m7.html:1: <GAIJI x>: it cannot be read from \"x>\" on"},
        // Left open at the end of the file: the reading stops on the text's
        // own end, inside the tag.
        {"a command left open at the end", "a<HR>\r\n<BGCG 1, 4",
         "scenario/m8.html:2: <BGCG 1, 4: it has no closing >"},
        {"a comment left open after text", "a<HR>\r\nb\r\n<!-- note",
         "scenario/m9.html:3: <!-- note: it has no closing >"},
        // A head is skipped up to its end in these exact bytes; without it
        // the rest of the file would go in silence.
        {"a head without its end", "a<HR>\r\n<html><head><title>one</title>\r\n<body>b<HR>",
         "scenario/m10.html:2: <head>: it has no </head> before the end of the file"},
        {"a head whose end is in capitals", "a<HR>\r\nb<HR>\r\n\r\n<HEAD>c</HEAD>d<HR>",
         "scenario/m11.html:4: <HEAD>: it has no </head> before the end of the file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = "scenario/m" + std::to_string(&c - cases + 1) + ".html";
        MessageStep result = MessageStep::kShown;
        const std::string said = RunScenario(path, c.text, &result);
        EXPECT_EQ(result, MessageStep::kEnded) << "the story ends";
        EXPECT_EQ(said,
                  "morvel: " + platform::SjisToUtf8(c.said) + "; the text ends at this tag, so the story ends here\n");
        // Laid out again (a replay, a second reading): not said again.
        EXPECT_EQ(RunScenario(path, c.text), "");
    }
}

TEST_F(ScenarioDiagnosticsTest, TheTextsOwnEndSaysNothing) {
    for (const char* text : {"a<HR>\r\n", "a<HR>\r\n</body></html>\r\n", "a<HR>\r\n<!-- the end -->\r\n\r\n"}) {
        SCOPED_TRACE(text);
        MessageStep result = MessageStep::kShown;
        EXPECT_EQ(RunScenario("scenario/end.html", text, &result), "");
        EXPECT_EQ(result, MessageStep::kEnded);
    }
}

// The last message of a file without its <HR> is not shown and its commands
// do not run (the story ends there): said once, at its first command (the
// jump or the choice the author meant) or, without one, at its text.
TEST_F(ScenarioDiagnosticsTest, ALastMessageWithoutItsHrIsSaidWithTheCommandThatDoesNotRun) {
    const std::string ends = "the file ends without the <HR> that ends this message: ";
    const std::string end = "and the story ends here (end the message with <HR>)";
    const struct {
        const char* name;
        std::string text;
        std::string said;
    } cases[] = {
        {"a jump", "a<HR>\r\n\r\n<goscene next>\r\n</body></html>",
         "e1.html:3: " + ends + "<goscene next> does not run, " + end},
        {"a choice", "a<HR>\r\n<select><case 0,x,0,0>\r\n<case 3,y,0,0></select>",
         "e2.html:2: " + ends + "<select> does not run, " + end},
        {"a branch", "a<HR>\r\n<selectflag 70,1,x,y>",
         "e3.html:2: " + ends + "<selectflag 70,1,x,y> does not run, " + end},
        {"text and commands", "a<HR>\r\nThe last words.\r\n<BGCG 2><SEPLAY 1>",
         "e4.html:3: " + ends + "its text is not shown, <BGCG 2> and <SEPLAY 1> do not run, " + end},
        {"text alone", "a<HR>\r\n\r\nThe last words.", "e5.html:3: " + ends + "its text is not shown, " + end},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = "scenario/e" + std::to_string(&c - cases + 1) + ".html";
        MessageStep result = MessageStep::kShown;
        EXPECT_EQ(RunScenario(path, c.text, &result), "morvel: scenario/" + c.said + "\n");
        EXPECT_EQ(result, MessageStep::kEnded) << "the story ends";
        EXPECT_FALSE(f.engine.IsScenarioChanged()) << "no jump";
        EXPECT_EQ(RunScenario(path, c.text), "") << "said once";
    }
}

// A tag that cannot be read ends the text; the commands of its message, on
// both sides of it, are named as not run.
TEST_F(ScenarioDiagnosticsTest, TheCommandsOfAMessageThatEndsTheTextAreNamed) {
    const std::string ends = "; the text ends at this tag, so the story ends here";
    const struct {
        const char* name;
        std::string text;
        std::string said;
    } cases[] = {
        {"a misspelled alignment among commands", "<BGCG 2><BGMPLAY 0>\r\n<P allign=\"center\"><SEPLAY 1>Morning<HR>",
         "c1.html:2: <P allign=\"center\">: unknown attribute allign" + ends +
             "; <BGCG 2>, <BGMPLAY 0> and <SEPLAY 1> of its message do not run"},
        {"a jump whose end has no >", "a<HR>\r\n<goscene next><HR",
         "c2.html:2: <HR: it has no closing >" + ends + "; <goscene next> of its message does not run"},
        {"the next message's commands are not named", "<FONT colour=\"#FF0000\">a<HR><BGCG 1>b<HR>",
         "c3.html:1: <FONT colour=\"#FF0000\">: unknown attribute colour" + ends},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MessageStep result = MessageStep::kShown;
        EXPECT_EQ(RunScenario("scenario/c" + std::to_string(&c - cases + 1) + ".html", c.text, &result),
                  "morvel: scenario/" + c.said + "\n");
        EXPECT_EQ(result, MessageStep::kEnded);
        EXPECT_EQ(f.engine.GetBgNumber(), -1) << "no command ran";
    }
}

TEST_F(ScenarioDiagnosticsTest, AnIfWithoutItsEndifIsSaidWithItsLine) {
    // Variable 3 is 0: the text after the false "<if>" is skipped to an
    // "<else>" or "<endif>" that never comes.
    EXPECT_EQ(RunScenario("scenario/if.html", "a<HR>\r\nb\r\n<if 3>b<BGCG 1><HR>"),
              "morvel: scenario/if.html:3: <if 3>: it has no <endif> before the end of the file; the text ends at "
              "this tag, so the story ends here; <BGCG 1> of its message does not run\n");
    // Variable 4 is not 0: its first part is read, and the "<else>" skips to
    // an "<endif>" that never comes.
    f.vars->SetVar(4, 1);
    EXPECT_EQ(RunScenario("scenario/else.html", "<if 4>b\r\n<else>c<HR>"),
              "morvel: scenario/else.html:2: <else>: its <if> has no <endif> before the end of the file; the text "
              "ends at this tag, so the story ends here\n");
}

// The first message of a scenario started (by a jump, the story's start)
// ends the story like any other when it ends the text: the reading does not
// go on from inside the tag, showing its markup as text.
TEST_F(ScenarioDiagnosticsTest, AFirstMessageThatEndsTheTextEndsTheStory) {
    ReadFromFolder();
    const std::string text = "<BGCG 2>\r\n<P allign=\"center\">Morning</P><HR>\r\nnext<HR>";
    f.folder.Write("scenario/first.html", Bytes(text.begin(), text.end()));
    testing::internal::CaptureStderr();
    EXPECT_EQ(f.engine.StartScenario("scenario/first.html"), MessageStep::kEnded);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "morvel: scenario/first.html:2: <P allign=\"center\">: unknown attribute allign; the text ends at this "
              "tag, so the story ends here; <BGCG 2> of its message does not run\n");
    EXPECT_TRUE(f.engine.IsStopped());
    EXPECT_EQ(f.vars->GetFlag(flag::kStoryBroken), 0) << "the story ends (the staff roll), as the message says";
}

TEST_F(ScenarioDiagnosticsTest, ATagThatIsNoCommandIsSaidOncePerScenario) {
    const std::string text = "<BGCG 1>\r\n<wait 60>a<NameStrng 3>\r\n<WAIT 10><select><case 0,b,0,0></select><HR>";
    EXPECT_EQ(RunScenario("scenario/u1.html", text),
              "morvel: scenario/u1.html:2: <wait 60>: not a command of the game; it does nothing "
              "(docs/content.md lists the commands)\n"
              "morvel: scenario/u1.html:2: <NameStrng 3>: not a command of the game; it does nothing "
              "(docs/content.md lists the commands)\n");
    EXPECT_EQ(f.engine.GetBgNumber(), 1) << "the commands around them run";
    EXPECT_EQ(RunScenario("scenario/u1.html", text), "");
    // Another scenario with the same mistake is told too.
    EXPECT_NE(RunScenario("scenario/u2.html", "<wait 60>a<HR>").find("scenario/u2.html:1: <wait 60>: not a command"),
              std::string::npos);
    // Known commands, cases and the block's end are not.
    EXPECT_EQ(RunScenario("scenario/u3.html", "<bgcg 2><flagset 9, 1><select><case 0,b,0,0></select><HR>"), "");
}

// A command with too few numbers, or whose word goes on past its keyword, is
// said with what the game did instead; the other commands run.
TEST_F(ScenarioDiagnosticsTest, ACommandReadShortIsSaidWithWhatTheGameDidInstead) {
    const std::string ignored = "; the command is ignored";
    const std::string goesOn = "the word goes on past the command's keyword: read as ";
    const struct {
        std::string tag;
        std::string said;
    } cases[] = {
        {"<StandCharaIn 4>",
         "too few numbers for <StandCharaIn c, s [, e]>: only 1 of its 2 numbers are given" + ignored},
        {"<SEPLAY>", "too few numbers for <SEPLAY n [, a [, b]]>: its number is missing" + ignored},
        {"<flagset 10>", "too few numbers for <flagset F, V>: only 1 of its 2 numbers are given" + ignored},
        {"<TextIn>", "too few numbers for <TextIn n, x, y, e>: none of its 4 numbers is given" + ignored},
        {"<SEPLAYS 5>", goesOn + "<SEPLAY> with \"S 5\" after it, from which its numbers cannot be read" + ignored},
        {"<StandCharaInside 4, 2, 28>",
         goesOn + "<StandCharaIn> with \"side 4, 2, 28\" after it, from which its numbers cannot be read" + ignored},
        {"<BGCGX 1>", goesOn + "<BGCG> with \"X 1\" after it, from which no number is read; it runs as <BGCG> "
                               "without numbers"},
        {"<BGMSTOPS>", goesOn + "<BGMSTOP> with \"S\" after it, from which nothing is read; it runs as <BGMSTOP>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        const std::string path = "scenario/r" + std::to_string(&c - cases + 1) + ".html";
        Probe(f.engine).bgNumber = 3;
        const std::string text = "a<HR>\r\n\r\n" + c.tag + "<BGCG 1>b<HR>";
        EXPECT_EQ(RunScenario(path, text), "morvel: " + path + ":3: " + c.tag + ": " + c.said + "\n");
        EXPECT_EQ(f.engine.GetBgNumber(), 1) << "the command after it runs";
        EXPECT_EQ(RunScenario(path, text), "") << "said once";
    }
    // A command whose missing number ends the message's command pass says so.
    EXPECT_EQ(RunScenario("scenario/pass.html", "<autoplay><BGCG 2>b<HR>"),
              "morvel: scenario/pass.html:1: <autoplay>: too few numbers for <autoplay n>: its number is missing; the "
              "command is ignored, and so are the commands after it in its message\n");
    EXPECT_EQ(f.engine.GetBgNumber(), 1) << "<BGCG 2> did not run";
    // Written whole, nothing is said.
    EXPECT_EQ(RunScenario("scenario/whole.html", "<StandCharaIn 0, 1><SEPLAY 1><flagset 10, 1><BGMSTOP><BGCG>b<HR>"),
              "");
}

// A number that is there but cannot be read (full-width digits or blank
// from an input method, a word) is said for every command, with what the
// command does without it, as a required one is; a number past the 32-bit
// range is said as written, with what it reads as.
TEST_F(ScenarioDiagnosticsTest, ANumberThatCannotBeReadIsSaidForEveryCommand) {
    const std::string without = "; the command runs without that number and those after it";
    const std::string wide = ": it is written in full-width characters (write numbers with the digits 0 to 9)";
    const struct {
        std::string tags;
        std::string said;
        int background;
    } cases[] = {
        {"<BGCG ２>", "<BGCG ２>: \"２\" cannot be read as a number" + wide + without, -1},
        {"<BGCG　2>",
         "<BGCG　2>: \"　2\" cannot be read as a number: it begins with a full-width blank (write an ASCII blank "
         "before a number)" +
             without,
         -1},
        {"<BGCG park>", "<BGCG park>: \"park\" cannot be read as a number" + without, -1},
        {"<BGCG 2, fade>", "<BGCG 2, fade>: \"fade\" cannot be read as a number" + without, 2},
        {"<BGCG 2><SEPLAY 1, －１>", "<SEPLAY 1, －１>: \"－１\" cannot be read as a number" + wide + without, 2},
        {"<StandCharaIn ０, １><BGCG 2>",
         "<StandCharaIn ０, １>: too few numbers for <StandCharaIn c, s [, e]>: none of its 2 numbers is given "
         "(\"０\" cannot be read as a number" +
             wide + "); the command is ignored",
         2},
        {"<BGCG 4294967298>",
         "<BGCG 4294967298>: 4294967298 is past the numbers a command reads (-2147483648 to 2147483647); it is read "
         "as 2",
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tags);
        const std::string path = "scenario/n" + std::to_string(&c - cases + 1) + ".html";
        Probe(f.engine).bgNumber = 3;
        const std::string text = "a<HR>\r\n\r\n" + c.tags + "b<HR>";
        const std::string said = RunScenario(path, text);
        EXPECT_EQ(said, platform::SjisToUtf8("morvel: " + path + ":3: " + c.said + "\n"));
        EXPECT_EQ(f.engine.GetBgNumber(), c.background);
        EXPECT_EQ(RunScenario(path, text), "") << "said once";
    }
    // Numbers written whole say nothing.
    EXPECT_EQ(RunScenario("scenario/numbers.html", "<BGCG 1, 12><SEPLAY 1, -2, 30><BGMPLAY 0, 0>b<HR>"), "");
}

// A case of a select block whose number is missing or cannot be read ends
// the block before it: said with why, and the choices before it are offered;
// with none before it the story stops for the title, said as such.
TEST_F(ScenarioDiagnosticsTest, ACaseWhoseNumberCannotBeReadIsSaid) {
    const struct {
        std::string block;
        std::vector<std::string> said;
        bool offered;
    } cases[] = {
        {"<select><case ０,a,0,0><case 3,b,0,0></select>",
         {"<case ０,a,0,0>: \"０\" cannot be read as a number: it is written in full-width characters (write numbers "
          "with the digits 0 to 9); the block ends before this <case>",
          "<select>: no <case> before the one that cannot be read is offered, so there is no choice to click; the "
          "story stops"},
         false},
        {"<select><case 0,a,0,0><case 3,b></select>",
         {"<case 3,b>: a number of <case N,name,F,V> is missing; the block ends before this <case>"},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block);
        Probe(f.engine).stopped = false;
        f.modes->jumps.clear();
        const std::string path = "scenario/case" + std::to_string(&c - cases + 1) + ".html";
        std::string said;
        for (const std::string& line : c.said) said += "morvel: " + path + ":2: " + line + "\n";
        EXPECT_EQ(RunScenario(path, "a<HR>\r\n" + c.block + "<HR>"), platform::SjisToUtf8(said));
        EXPECT_EQ(f.engine.IsStopped(), !c.offered);
        EXPECT_EQ(f.modes->jumps.empty(), !c.offered) << "the choice mode";
    }
}

// A game variable a saved game keeps in a byte, set to a value the byte
// cannot hold, is said at the command that set it, the value as written;
// saving then says nothing more of it.
TEST_F(ScenarioDiagnosticsTest, AVariableValueASaveCannotKeepIsSaidAtItsCommand) {
    const std::string keeps = ", and a saved game keeps it as a number from 0 to 255; a save stores ";
    const struct {
        std::string tag;
        std::vector<std::string> said;
    } cases[] = {
        {"<flagset 10, -1>", {"<flagset>: game variable 10 becomes -1" + keeps + "0 for it"}},
        {"<flagset 11, 300>", {"<flagset>: game variable 11 becomes 300" + keeps + "255 for it"}},
        {"<flagset 12, 99999999999>",
         {"<flagset 12, 99999999999>: 99999999999 is past the numbers a command reads (-2147483648 to 2147483647); "
          "it is read as 1215752191",
          "<flagset>: game variable 12 becomes 99999999999 (read as 1215752191)" + keeps + "255 for it"}},
        {"<love1up 0, 300>", {"<love1up>: game variable 1 becomes 300" + keeps + "255 for it"}},
        // Heroine 0's love1 (kind 2) is 300 now.
        {"<flagsetcheck 0, 2, 1, 13, 256>", {"<flagsetcheck>: game variable 13 becomes 256" + keeps + "255 for it"}},
        {"<flagset 14, 255><flagset 15, 0>", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        const std::string path = "scenario/v" + std::to_string(&c - cases + 1) + ".html";
        std::string said;
        for (const std::string& line : c.said) said += "morvel: " + path + ":2: " + line + "\n";
        EXPECT_EQ(RunScenario(path, "a<HR>\r\n" + c.tag + "b<HR>"), said);
    }
    testing::internal::CaptureStderr();
    f.engine.CaptureState();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "said at the commands already";
}

// Ruby that is not drawn as written: more than one character in a <rb>, a
// ruby before the message's first character, and a second ruby drawn over
// another of the same character. Rubies over one character at their own
// places are not said.
TEST_F(ScenarioDiagnosticsTest, RubyThatIsNotDrawnAsWrittenIsSaid) {
    const std::string kanji = "\x8A\xBF";  // a kanji, Shift-JIS
    const std::string ka = "\x82\xA9", n = "\x82\xF1";
    const std::string text = "a<HR>\r\n" + kanji + "<ruby><rb 0>" + ka + "</rb><rb 12>" + n + "</rb></ruby>\r\n" +
                             kanji + "<ruby><rb 0>" + ka + "</rb></ruby><ruby><rb 4>" + n + "</rb></ruby>\r\n" + kanji +
                             "<ruby><rb 0>" + ka + n + "</rb></ruby><HR>";
    EXPECT_EQ(RunScenario("scenario/ruby.html", text),
              platform::SjisToUtf8("morvel: scenario/ruby.html:3: <rb 4>" + n + "</rb>: it is drawn over <rb 0>" + ka +
                                   "</rb> on the same character, which is not seen (a ruby character is 12 pixels "
                                   "across: give each its own x, that many apart)\n"
                                   "morvel: scenario/ruby.html:4: <rb 0>" +
                                   ka + n + "</rb>: a ruby is one character: only \"" + ka +
                                   "\" is drawn (write one <rb x> for each character, x pixels from the left of the "
                                   "character below)\n"));
    EXPECT_EQ(RunScenario("scenario/ruby.html", text), "") << "said once";
    EXPECT_EQ(RunScenario("scenario/lead.html", "<ruby><rb 0>" + ka + "</rb></ruby>" + kanji + "<HR>"),
              platform::SjisToUtf8("morvel: scenario/lead.html:1: <rb 0>" + ka +
                                   "</rb>: a ruby stands over the character before it, and this message has none "
                                   "before it; it is not drawn\n"));
    // Of the rubies before that it is drawn over, the first is named, not
    // the one with the least x.
    EXPECT_EQ(
        RunScenario("scenario/near.html",
                    kanji + "<ruby><rb 20>" + ka + "</rb><rb 0>" + n + "</rb><rb 10>" + ka + "</rb></ruby><HR>"),
        platform::SjisToUtf8("morvel: scenario/near.html:1: <rb 10>" + ka + "</rb>: it is drawn over <rb 20>" + ka +
                             "</rb> on the same character, which is not seen (a ruby character is 12 pixels "
                             "across: give each its own x, that many apart)\n"));
}

// A ruby placed off its character (far from it and from the other rubies
// over it), or cut off at the text's left edge, is said; a reading of three
// characters in a row, and a ruby a little left of a character inside a
// line, are not.
TEST_F(ScenarioDiagnosticsTest, ARubyOffItsCharacterOrCutAtTheTextsEdgeIsSaid) {
    const std::string kanji = "\x8A\xBF", ka = "\x82\xA9";
    const auto rb = [&](const char* x) { return std::string("<ruby><rb ") + x + ">" + ka + "</rb></ruby>"; };
    const std::string off =
        ": it stands off the character before the tag: x counts from that character's left "
        "edge, and the rubies of one reading stand in a row over it, 12 pixels apart\n";
    const struct {
        std::string text;
        std::string said;
    } cases[] = {
        {kanji + rb("99999"), "<rb 99999>" + ka + "</rb>" + off},
        {kanji + kanji + rb("-40"), "<rb -40>" + ka + "</rb>" + off},
        {kanji + rb("-7"), "<rb -7>" + ka +
                               "</rb>: it begins 7 pixels left of the text's left edge and is cut off "
                               "there\n"},
        {kanji + kanji + rb("-7"), ""},
        {kanji + rb("0") + rb("12") + rb("24") + rb("36"), ""},
        {kanji + rb("30"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        const std::string path = "scenario/place" + std::to_string(&c - cases + 1) + ".html";
        EXPECT_EQ(RunScenario(path, "a<HR>\r\n" + c.text + "<HR>"),
                  c.said.empty() ? std::string() : platform::SjisToUtf8("morvel: " + path + ":2: " + c.said));
    }
}

// A file of ten thousand mistakes of three kinds in one message:
// rubies before its first character, rubies drawn over the one before them
// and sound effects not in the list. The first 100 are said with their
// lines, the rest counted; the file is looked through for its lines once,
// not once for each mistake (that took the frame a minute for a hundred
// thousand; bench/hostile_content.cpp times that many).
TEST_F(ScenarioDiagnosticsTest, TenThousandMistakesAreCountedWithOneLookForTheirLines) {
    const std::string kanji = "\x8A\xBF", ka = "\x82\xA9";
    const std::string ruby = "<ruby><rb 0>" + ka + "</rb></ruby>\r\n";
    constexpr int kEach = 3334;
    std::string text;
    for (int i = 0; i < kEach; ++i) text += ruby;  // no character before them
    text += kanji + "\r\n";
    for (int i = 0; i < kEach; ++i) text += ruby;  // each but the first over the first
    for (int i = 0; i < kEach - 1; ++i) text += "<SEPLAY 9>\r\n";
    text += "<HR>";
    const std::string said = RunScenario("scenario/flood.html", text);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), platform::kShownPerSource);
    const std::string first = platform::SjisToUtf8("morvel: scenario/flood.html:1: <rb 0>" + ka + "</rb>: a ruby");
    EXPECT_EQ(said.substr(0, first.size()), first);
    EXPECT_NE(said.find("scenario/flood.html:100: <rb 0>"), std::string::npos);
    EXPECT_EQ(said.find("scenario/flood.html:101:"), std::string::npos);
    EXPECT_EQ(Probe(f.engine).ScenarioLines().ScannedBytes(), text.size() + 1);

    testing::internal::CaptureStderr();
    platform::ReportHeldBackMistakes();
    EXPECT_NE(testing::internal::GetCapturedStderr().find(
                  "morvel: scenario/flood.html: 9900 more mistakes of this file not shown (the first 100 were)\n"),
              std::string::npos);
}

TEST_F(ScenarioDiagnosticsTest, AJumpToAMissingScenarioNamesTheTagThatAsked) {
    ReadFromFolder();
    // The jumps stand in the scenario's last message; its first ones are
    // counted in the line.
    const struct {
        const char* name;
        std::string text;
        std::string asker;
    } cases[] = {
        {"goscene", "a<HR>\r\n\r\n<goscene nothere><HR>", "scenario/j1.html:3 (<goscene nothere>)"},
        {"selectflag", "<selectflag 5,0,nothere,0><HR>", "scenario/j2.html:1 (<selectflag 5,0,nothere,0>)"},
        {"case", "a\r\n<select><case 0,other,0,0>\r\n<case 3,nothere,0,0></select><HR>",
         "scenario/j3.html:3 (<case 3,nothere,0,0>)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Probe(f.engine).stopped = false;
        f.vars->SetFlag(flag::kStoryBroken, 0);
        RunScenario("scenario/j" + std::to_string(&c - cases + 1) + ".html", c.text);
        if (f.engine.GetChoiceList().size() == 2)
            f.engine.LoadScenario(f.engine.GetChoiceList()[1].text, f.engine.GetChoiceAsker(1));
        ASSERT_EQ(f.engine.GetScenarioName(), "scenario/nothere.html");
        testing::internal::CaptureStderr();
        const std::string pending = f.engine.GetScenarioName();
        EXPECT_EQ(f.engine.StartScenario(pending), MessageStep::kNotStarted);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "morvel: scenario \"scenario/nothere.html\" not loaded: not found, neither as a file nor in an "
                  "archive; asked by " +
                      c.asker + "; the story stops\n");
        EXPECT_TRUE(f.engine.IsStopped());
        EXPECT_EQ(f.vars->GetFlag(flag::kStoryBroken), 1) << "the title comes back";
    }
}

// A line higher than the whole message window (the text at y 360 leaves
// 108 pixels) is kept on its page, its foot cut off: said with its message's
// line, and with the FONT tag of the message whose size is no step, which
// multiplies the base size (a negative one too, the real game's fonts draw
// "-6" six times as large: tests/e2e/author_mistakes.py). A page of lines
// that fit says nothing.
TEST_F(ScenarioDiagnosticsTest, ALineHigherThanTheMessageWindowIsSaid) {
    const std::string cut =
        "a line of the message is higher than the message window shows: its foot is cut off at the screen's edge (";
    const std::string steps = "steps run from -4 to 4, and any other number multiplies the base size";
    const struct {
        int y;
        const char* text;
        std::string said;
    } cases[] = {
        {360, "a<HR>\r\n\r\n<FONT size=\"5\">W</FONT>w<HR>",
         ":3: " + cut + "<FONT size=\"5\"> on line 3 is no size step: " + steps +
             ", so \"5\" draws it 5 times as large (write a step from -4 to 4))"},
        {360, "a<HR>\r\n<B>b\r\n<FONT color=\"#FFFFFF\" size=\"6\">W</FONT>w<HR>",
         ":2: " + cut + "<FONT color=\"#FFFFFF\" size=\"6\"> on line 3 is no size step: " + steps +
             ", so \"6\" draws it 6 times as large (write a step from -4 to 4))"},
        // A step too high for a window this low: the plain advice.
        {400, "a<HR>\r\n<FONT size=\"4\">W</FONT>w<HR>", ":2: " + cut + "make its FONT size smaller: " + steps + ")"},
        {360, "a<HR>\r\n<FONT size=\"2\">W</FONT>w<BR>b<HR>", ""},
        {360, "a<HR>\r\n<FONT size=\"-4\">W</FONT>w<HR>", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        f.engine.SetMessagePos(40, c.y);
        const std::string path = "scenario/tall" + std::to_string(&c - cases) + ".html";
        EXPECT_EQ(RunScenario(path, c.text), c.said.empty() ? "" : "morvel: " + path + c.said + "\n");
    }
}

// A choice whose picture does not load shows no button: a block whose
// offered choices all lack theirs (files missing, or past the list's end)
// stops the story for the title instead of leaving the player before a
// darkened scene with nothing to click; one good choice is enough to offer.
TEST_F(ScenarioDiagnosticsTest, AChoiceWhosePicturesAllFailToLoadStopsTheStory) {
    WritePictureList(f.folder, {8});
    std::string list;
    for (int i = 0; i < 3; ++i) list += f.folder.System("p0.bmp") + "\r\n";
    for (int i = 0; i < 3; ++i) list += f.folder.System("gone.bmp") + "\r\n";
    f.folder.Write("choices.txt", Bytes(list.begin(), list.end()));
    f.engine.GetSelectButtonList()->Set(f.folder.System("choices.txt"));
    const struct {
        const char* block;
        bool stops;
    } cases[] = {
        {"<select><case 3,a,0,0><case 90,b,0,0></select><HR>", true},
        {"<select><case 3,a,0,0><case 0,b,0,0></select><HR>", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block);
        Probe(f.engine).stopped = false;
        f.vars->SetFlag(flag::kStoryBroken, 0);
        f.modes->jumps.clear();
        const std::string path = "scenario/pick" + std::to_string(&c - cases) + ".html";
        const std::string said = RunScenario(path, std::string("a<HR>\r\n") + c.block);
        EXPECT_EQ(f.engine.IsStopped(), c.stops);
        EXPECT_EQ(f.vars->GetFlag(flag::kStoryBroken), c.stops ? 1 : 0) << "the title comes back";
        EXPECT_EQ(f.modes->jumps.empty(), c.stops) << "the choice mode";
        const std::string stop = "morvel: " + path +
                                 ":2: <select>: no picture of the <case>s the block offers could be loaded from " +
                                 f.folder.System("choices.txt") + ", so there is no choice to click; the story stops\n";
        EXPECT_EQ(said.find(stop) != std::string::npos, c.stops) << said;
    }
}

// The conditions of a scenario that do not pair as meant are said when it
// starts, whichever way its variables read (here all 1, and then all 0,
// where the reading may say more of its own): a nested <if> whose inner
// <endif> is missing, an <if> whose <endif> is missing, an <else> written
// twice, an <else> or <endif> with no <if> open. Conditions that pair, also
// over several messages, say nothing.
TEST_F(ScenarioDiagnosticsTest, ConditionsThatDoNotPairAreSaidWhenTheScenarioStarts) {
    ReadFromFolder();
    const std::string never =
        ": the words after it up to the <endif> are never shown (an <if> has one <else>; is "
        "an <endif> missing before it?)";
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> said;
    } cases[] = {
        {"an inner <endif> missing",
         "<if 5>A\r\n<if 6>B\r\nC<endif>D<HR>\r\nE<HR>\r\n",
         {":2: <if 6>: it takes the <endif> on line 3, and <if 5> around it (line 1) has none before the end of the "
          "file: if that <endif> was meant for <if 5>, this <if> lacks its own and holds the words after it up to "
          "there"}},
        {"an inner <endif> missing before the outer <else>",
         "<if 5>A\r\n<if 6>B<else>C\r\n<else>D<endif>E<HR>\r\n",
         {":3: <else>: a second <else> of <if 6> (line 2)" + never,
          ":2: <if 6>: it takes the <endif> on line 3, and <if 5> around it (line 1) has none before the end of the "
          "file: if that <endif> was meant for <if 5>, this <if> lacks its own and holds the words after it up to "
          "there"}},
        {"an <else> written twice",
         "<if 5>A<else>B\r\n<else>C<endif>D<HR>\r\n",
         {":2: <else>: a second <else> of <if 5> (line 1)" + never}},
        {"an <else> with no <if>",
         "A<HR>\r\nB<else>C<endif>D<HR>\r\n",
         {":2: <else>: no <if> is open before it: the words after it are skipped up to the next <endif>"}},
        {"an <endif> with no <if>",
         "<if 5>A<endif>B<endif>C<HR>\r\n",
         {":1: <endif>: no <if> is open before it; it ends none"}},
        {"an <if> without its <endif>",
         "A<HR>\r\n<if 5>B<HR>\r\nC<HR>\r\n",
         {":2: <if 5>: no <endif> ends it before the end of the file: while game variable 5 is 0, the text ends at it "
          "and the story ends there; while it is not 0, the words after it run on to the end of the file (end it "
          "with <endif>)"}},
        {"an <if> and its <else> without their <endif>",
         "A<HR>\r\n<if 5>B<HR>\r\n<else>C<HR>\r\nD<HR>\r\n",
         {":2: <if 5>: no <endif> ends it before the end of the file: while game variable 5 is not 0, the text ends "
          "at its <else> (line 3) and the story ends there; while it is 0, the words after that <else> run on to the "
          "end of the file (end it with <endif>)"}},
        {"two <if> without their <endif>",
         "A<HR>\r\n<if 5>B\r\n<if 6>C<HR>\r\n",
         {":2: <if 5>: no <endif> ends it before the end of the file: while game variable 5 is 0, the text ends at it "
          "and the story ends there; while it is not 0, the words after it run on to the end of the file (end it "
          "with <endif>)",
          ":3: <if 6>: no <endif> ends it before the end of the file: while game variable 6 is 0, the text ends at it "
          "and the story ends there; while it is not 0, the words after it run on to the end of the file (end it "
          "with <endif>)"}},
        {"conditions that pair", "<IF 5>A<if 6>B<else>C<endif>D<else>E<ENDIF>F<HR>\r\n", {}},
        {"a condition over messages", "<if 5>A<HR>\r\nB<HR>\r\n<endif>C<HR>\r\n", {}},
    };
    for (int value : {1, 0}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", variables " + std::to_string(value));
            f.vars->SetVar(5, value);
            f.vars->SetVar(6, value);
            const std::string path = "scenario/if" + std::to_string(value) + std::to_string(&c - cases) + ".html";
            f.folder.Write(path, Bytes(c.text.begin(), c.text.end()));
            testing::internal::CaptureStderr();
            f.engine.StartScenario(path);
            f.engine.StartScenario(path);
            const std::string said = testing::internal::GetCapturedStderr();
            std::string lines;
            for (const std::string& line : c.said) lines += "morvel: " + path + line + "\n";
            if (value == 1)
                EXPECT_EQ(said, lines);
            else
                EXPECT_EQ(said.substr(0, lines.size()), lines);
        }
    }
}

// A ruby's reading left open, its "</rb>" forgotten, is said when the
// scenario starts, with its line, what it ran into and the ruby drawn; the
// text after it shows. An empty reading, left for later, and a reading
// closed in capitals say nothing.
TEST_F(ScenarioDiagnosticsTest, ARubysReadingLeftOpenIsSaidWhenTheScenarioStarts) {
    ReadFromFolder();
    const std::string open = ": the reading is left open: no </rb> ends it before ";
    const std::string end = " (end each reading with </rb>)";
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> said;
    } cases[] = {
        {"a forgotten </rb>",
         "a<HR>\r\n吹<ruby><rb 5>ふ</ruby>雪<ruby><rb 0>ぶ</rb></ruby>。<HR>\r\n",
         {":2: <rb 5>ふ" + open + "</ruby>, so \"ふ\" is its ruby, and the text goes on after it" + end}},
        {"an empty reading run into the message's end",
         "a<HR>\r\n漢<ruby><rb 0><HR>\r\n",
         {":2: <rb 0>" + open + "<HR>, so it is empty: no ruby is drawn" + end}},
        {"a reading run into the next <rb> and one into the file's end",
         "a<HR>\r\n漢<ruby><rb 0>か<rb 12>ん</rb></ruby>字<HR>\r\n字<ruby><rb 2>じ",
         {":2: <rb 0>か" + open + "<rb 12>, so \"か\" is its ruby, and the text goes on after it" + end,
          ":3: <rb 2>じ" + open + "the end of the file, so \"じ\" is its ruby, and the text goes on after it" + end}},
        {"readings as the reader takes them",
         "硝<ruby><rb 0></rb></ruby>子の日。<HR>\r\n漢<ruby><RB 0>か</RB><rb 12>ん</rb></ruby>字<HR>\r\n",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = "scenario/reading" + std::to_string(&c - cases) + ".html";
        f.folder.Write(path, Bytes(c.text.begin(), c.text.end()));
        Probe(f.engine).stopped = false;
        testing::internal::CaptureStderr();
        f.engine.StartScenario(path);
        f.engine.StartScenario(path);
        std::string lines;
        for (const std::string& line : c.said) lines += "morvel: " + path + line + "\n";
        EXPECT_EQ(testing::internal::GetCapturedStderr(), platform::SjisToUtf8(lines));
    }
}

// What the reader takes otherwise than its author meant is said with the
// file and line, once however often the scenario starts: a comment ended by a
// ">" inside it before its "-->" (what follows shows, its tags run), a tab in
// the text (drawn as a box; once for the file, with its other lines), a
// lone "<" in the text (a tag up to the next ">", taking the <HR> there), a
// tag written with full-width brackets (shown as text). What the reader
// takes as written says nothing.
TEST_F(ScenarioDiagnosticsTest, TextTheReaderTakesOtherwiseThanMeantIsSaidWithItsLine) {
    ReadFromFolder();
    const std::string comment =
        ": a comment ends at the first \">\" after its \"<!\", not at \"-->\": what follows, up to the \"-->\" on ";
    const std::string lone =
        ": a \"<\" in the text begins a tag: this one runs to the next \">\" and is not shown, and <HR> went with it, "
        "so the message does not end there: it runs on into the next (write &lt; for the character \"<\")";
    const std::string tab =
        ": a tab in the text is drawn as a box (the font has no character for it): write blanks instead, or remove "
        "it (a tab right before a tag goes with the tag)";
    const std::string wide =
        ": written with full-width brackets, so it shows as text and is no tag; a tag is written with ASCII \"<\" "
        "and \">\"";
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> said;
    } cases[] = {
        {"an arrow in a comment",
         "<!-- 凪 -> 陶子の順 -->\r\n<BGCG 1>a<HR>\r\n",
         {":1: <!-- 凪 ->" + comment + "line 1, shows as text (write no \">\" inside a comment)"}},
        {"a message commented out over lines",
         "a<HR>\r\n<!--\r\n<BGCG 2>b<HR>\r\n-->\r\nc<HR>\r\n",
         {":2: <!--" + comment + "line 4, shows as text and its tags run (write no \">\" inside a comment)"}},
        {"a tag commented out, its end on the next line",
         "<!-- <HR> \r\n -->a<HR>\r\n",
         {":1: <!-- <HR>" + comment + "line 2, shows as text (write no \">\" inside a comment)"}},
        {"comments the reader ends as written",
         "<!DOCTYPE html><!-- one --><!---->\r\n<!-- two - three -->a<HR>\r\n<!-- a note >b<HR>\r\n<!-- c -->d<HR>"
         "\r\n<!-- a last note >e<HR>\r\n",
         {}},
        {"a lone < in the text", "x < y<HR>\r\nz<HR>\r\n", {":1: < y<HR>" + lone}},
        {"a lone < before a digit", "<BGCG 1>1<2<HR>\r\nz<HR>\r\n", {":1: <2<HR>" + lone}},
        {"a lone < that nothing closes",
         "x <= y",
         {":1: <= y: a \"<\" in the text begins a tag, and this one has no closing > (write &lt; for the character "
          "\"<\"); the text ends at this tag, so the story ends here"}},
        {"a tag whose > is missing",
         "<wait 60\r\na<HR>\r\nb<HR>\r\n",
         {":1: <wait 60: not a command of the game, and it has no \">\" before the \"<\" of the tag after it: it runs "
          "to that tag's \">\" and does nothing, and <HR> went with it, so the message does not end there: it runs "
          "on into the next"}},
        {"tabs in the text",
         "a\tb<HR>\r\n\tc<HR>\r\n\t<BGCG 1>d<HR>\r\ne\t\r\nf<HR>\r\n",
         {":1" + tab + "; so are those on lines 2 and 4"}},
        {"tabs before tags and entities", "\t<BGCG 1>a\t<B>b\t&lt;\r\n\t<HR>\r\n", {}},
        {"tags in full-width brackets",
         "a＜HR＞<HR>\r\nb＜ＢＲ＞＜BGCG 1>＜／Ｂ＞<HR>\r\n＜はい＞＜注＞＜HRは＞<HR>\r\n",
         {":1: ＜HR＞" + wide, ":2: ＜ＢＲ＞" + wide, ":2: ＜BGCG 1>" + wide, ":2: ＜／Ｂ＞" + wide}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = "scenario/slip" + std::to_string(&c - cases) + ".html";
        f.folder.Write(path, Bytes(c.text.begin(), c.text.end()));
        Probe(f.engine).stopped = false;
        testing::internal::CaptureStderr();
        f.engine.StartScenario(path);
        f.engine.StartScenario(path);
        std::string lines;
        for (const std::string& line : c.said) lines += "morvel: " + path + line + "\n";
        EXPECT_EQ(testing::internal::GetCapturedStderr(), platform::SjisToUtf8(lines));
    }
}

// A command written after a goscene in one message never runs: the jump is
// taken there. Said when the scenario starts, once for each jump however
// often it starts, with the command's line and the jump's. Commands before
// the jump, in the next message, after a condition's tag (read in the
// jump's stead on another road) and markup say nothing.
TEST_F(ScenarioDiagnosticsTest, ACommandAfterAJumpInItsMessageIsSaid) {
    ReadFromFolder();
    const std::string never =
        " in one message, and the jump is taken there: the commands after it never run (write them before the jump, "
        "or at the start of the scenario it goes to)";
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> said;
    } cases[] = {
        {"a flagset and a sound after the jump",
         "a<HR>\r\n<BGCG 1><goscene b><flagset 70, 1><SEPLAY 2><HR>\r\n",
         {":2: <flagset 70, 1>: it stands after <goscene b> (line 2)" + never}},
        {"on the next line of the message",
         "a<HR>\r\n<goscene b>\r\n\r\n<selectflag 1,1,c,d><HR>\r\n",
         {":4: <selectflag 1,1,c,d>: it stands after <goscene b> (line 2)" + never}},
        {"two messages, one jump each",
         "<goscene b><BGMPLAY 0><HR>\r\nx<HR>\r\n<goscene c>\r\n<StandCharaIn 0, 1><HR>\r\n",
         {":1: <BGMPLAY 0>: it stands after <goscene b> (line 1)" + never,
          ":4: <StandCharaIn 0, 1>: it stands after <goscene c> (line 3)" + never}},
        {"commands before the jump and in the next message",
         "<flagset 1, 1><goscene b><HR>\r\n<flagset 2, 2>c<HR>\r\n",
         {}},
        {"a condition after the jump", "a<HR>\r\n<goscene b><if 5><flagset 1, 1><endif><HR>\r\n", {}},
        {"markup after the jump",
         "a<HR>\r\n<goscene b><B>x</B><BR><FONT size=\"1\">y</FONT><Select 1>z</Select 1><HR>\r\n",
         {}},
        {"a jump in a comment", "a<!-- then <goscene b --><BGCG 1><HR>\r\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = "scenario/after" + std::to_string(&c - cases) + ".html";
        f.folder.Write(path, Bytes(c.text.begin(), c.text.end()));
        Probe(f.engine).stopped = false;
        testing::internal::CaptureStderr();
        f.engine.StartScenario(path);
        f.engine.StartScenario(path);
        std::string lines;
        for (const std::string& line : c.said) lines += "morvel: " + path + line + "\n";
        EXPECT_EQ(testing::internal::GetCapturedStderr(), lines);
    }
}

// A jump to the scenario itself from its first message starts it again at
// that message without end: said once. From a later message it is a loop
// the story leaves by its choices, and says nothing.
TEST_F(ScenarioDiagnosticsTest, AJumpToItselfFromTheFirstMessageIsSaid) {
    const std::string said =
        "morvel: scenario/loop.html:1: <goscene Loop>: a jump to this scenario from its first message starts it "
        "again at this message, which jumps again, without end: the story goes no further (jump from a later "
        "message, or to another scenario)\n";
    EXPECT_EQ(RunScenario("scenario/loop.html", "Hello<goscene Loop><HR>b<HR>"), said);
    EXPECT_TRUE(f.engine.IsScenarioChanged()) << "the jump is taken as before";
    EXPECT_EQ(RunScenario("scenario/loop.html", "Hello<goscene Loop><HR>b<HR>"), "") << "said once";
    EXPECT_EQ(RunScenario("scenario/later.html", "a<HR>\r\n<goscene later><HR>"), "");
    EXPECT_EQ(RunScenario("scenario/other.html", "<goscene loop><HR>"), "");
}

// A scenario name that no file spells, while two match it by case alone: the
// one read is named, and the other. An exact spelling, or one file by case,
// says nothing.
TEST_F(ScenarioDiagnosticsTest, ANameMatchingTwoScenariosByCaseAloneNamesTheOneRead) {
    ReadFromFolder();
    const std::string text = "a<HR>\r\n";
    for (const char* name : {"scenario/story_a.html", "scenario/STORY_A.html", "scenario/Story_b.html"})
        f.folder.Write(name, Bytes(text.begin(), text.end()));
    RunScenario("scenario/start.html", "<goscene Story_A><HR>");
    testing::internal::CaptureStderr();
    f.engine.MoveModes(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "morvel: scenario \"scenario/Story_A.html\": no file is spelled so; STORY_A.html was read, and "
              "story_a.html differs from it by case only; asked by scenario/start.html:1 (<goscene Story_A>) (spell "
              "the name as the file meant is spelled)\n");
    EXPECT_EQ(f.engine.GetScenarioFileName(), "scenario/Story_A.html");
    testing::internal::CaptureStderr();
    EXPECT_EQ(f.engine.StartScenario("scenario/story_a.html"), MessageStep::kShown);
    EXPECT_EQ(f.engine.StartScenario("scenario/story_b.html"), MessageStep::kShown);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// Characters Shift-JIS has no form for, pasted into a Shift-JIS scenario as
// their four UTF-8 bytes (an emoji, a rare kanji), are said with their line
// and code point when it starts; Shift-JIS characters whose bytes merely
// look like such a sequence from the middle are not.
TEST_F(ScenarioDiagnosticsTest, CharactersWrittenInUtf8InAShiftJisScenarioAreSaid) {
    ReadFromFolder();
    const std::string text =
        "<BGCG 1>\x8A\xBF\x8E\x9A<HR>\r\n\xF0\x9F\x98\x80<HR>\r\n\x82\xA0\xF0\xA0\xAE\xB7<HR>\r\n"
        "\x81\xF0\x9F\x98\x82\xA0<HR>\r\n";
    f.folder.Write("scenario/emoji.html", Bytes(text.begin(), text.end()));
    const std::string shows =
        " written in UTF-8, a character Shift-JIS has no form for: it shows as two other "
        "characters (leave it out, or show it in a picture)\n";
    testing::internal::CaptureStderr();
    EXPECT_EQ(f.engine.StartScenario("scenario/emoji.html"), MessageStep::kShown);
    EXPECT_EQ(f.engine.StartScenario("scenario/emoji.html"), MessageStep::kShown);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "morvel: scenario/emoji.html:2: bytes F0 9F 98 80 are U+1F600" + shows +
                  "morvel: scenario/emoji.html:3: bytes F0 A0 AE B7 are U+20BB7" + shows);
}

// An empty scenario plays as a story that ends at once: said, and where an
// archive holds the same name, that the loose file is read first.
TEST_F(ScenarioDiagnosticsTest, AnEmptyScenarioIsSaidWithTheArchiveItHides) {
    ReadFromFolder();
    std::vector<std::uint8_t> archive;
    std::string error;
    const std::string good = "<BGCG 1>a<HR>\r\n";
    ASSERT_TRUE(BuildPackArchive(1, {{"hidden.html", {good.begin(), good.end()}}}, archive, error));
    f.folder.Write("scenario.dat", Bytes(archive.begin(), archive.end()));
    f.folder.Write("scenario/hidden.html", Bytes());
    f.folder.Write("scenario/blank.html", Bytes());
    const struct {
        const char* path;
        std::string said;
    } cases[] = {
        {"scenario/hidden.html",
         "scenario \"scenario/hidden.html\" is empty (0 bytes); the story ends there; the archive scenario.dat holds "
         "it too, but a loose file is read first: remove the empty file to play the archive's"},
        {"scenario/blank.html", "scenario \"scenario/blank.html\" is empty (0 bytes); the story ends there"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Probe(f.engine).stopped = false;
        testing::internal::CaptureStderr();
        EXPECT_EQ(f.engine.StartScenario(c.path), MessageStep::kEnded);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "morvel: " + c.said + "\n");
        EXPECT_TRUE(f.engine.IsStopped());
        EXPECT_EQ(f.vars->GetFlag(flag::kStoryBroken), 0) << "the story's end, as before";
    }
}

// A name longer than a save keeps takes the same road as a missing scenario:
// said with the tag that asked, the story stopped for the title, not ended.
TEST_F(ScenarioDiagnosticsTest, AJumpToANameLongerThanASaveKeepsStopsTheStoryForTheTitle) {
    RunScenario("scenario/long.html", "a\r\n<goscene abcdefghijklmnopqr><HR>");
    ASSERT_TRUE(f.engine.IsScenarioChanged());
    testing::internal::CaptureStderr();
    f.engine.MoveModes(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "morvel: scenario \"scenario/abcdefghijklmnopqr.html\" not started: its path is longer than the 31 "
              "bytes a saved game keeps; asked by scenario/long.html:2 (<goscene abcdefghijklmnopqr>); the "
              "story stops\n");
    EXPECT_TRUE(f.engine.IsStopped());
    EXPECT_FALSE(f.engine.IsScenarioChanged());
    EXPECT_EQ(f.engine.GetScenarioFileName(), "scenario/long.html");
    EXPECT_EQ(f.vars->GetFlag(flag::kStoryBroken), 1) << "the title comes back, not the staff roll";
}

TEST_F(ScenarioDiagnosticsTest, AScenarioSavedAsUTF8IsSaidOnceInsteadOfItsLength) {
    ReadFromFolder();
    // "あ" in UTF-8, many times: far longer than the message window.
    std::string text = "<BGCG 1>";
    for (int i = 0; i < 400; ++i) text += "\xE3\x81\x82";
    text += "<HR>";
    f.folder.Write("scenario/utf8.html", Bytes(text.begin(), text.end()));
    testing::internal::CaptureStderr();
    EXPECT_EQ(f.engine.StartScenario("scenario/utf8.html"), MessageStep::kShown);
    EXPECT_EQ(f.engine.StartScenario("scenario/utf8.html"), MessageStep::kShown);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "morvel: scenario/utf8.html: saved as UTF-8; scenarios are Shift-JIS: convert it with iconv -f UTF-8 "
              "-t CP932 (lines end in CR LF)\n");
}

// A scenario whose bytes cannot be text (NUL bytes, broken Shift-JIS: an
// archive entry with random bytes over it, a file saved as UTF-16) takes the
// road of a missing one: said with the archive that holds it, the story
// stopped for the title; one saved as UTF-16 is said as such, with how to
// convert it.
TEST_F(ScenarioDiagnosticsTest, AScenarioThatIsNotTextIsSaidWithItsArchiveAndStopsTheStory) {
    ReadFromFolder();
    const std::string nul = std::string("<BGCG 1>a<HR>\r\nb") + '\0' + "c<HR>";
    f.folder.Write("scenario/nul.html", Bytes(nul.begin(), nul.end()));
    std::vector<std::uint8_t> archive;
    std::string error;
    // "<BGCG 1>凪<HR>" and a line end in UTF-16, little-endian unless said.
    const auto utf16 = [](bool bigEndian, bool mark) {
        const std::vector<char16_t> units = {u'<',   u'B', u'G', u'C', u'G', u' ',  u'1', u'>',
                                             0x51EA, u'<', u'H', u'R', u'>', u'\r', u'\n'};
        std::vector<std::uint8_t> bytes;
        if (mark) bytes = bigEndian ? std::vector<std::uint8_t>{0xFE, 0xFF} : std::vector<std::uint8_t>{0xFF, 0xFE};
        for (const char16_t u : units) {
            const auto high = static_cast<std::uint8_t>(u >> 8), low = static_cast<std::uint8_t>(u & 0xFF);
            bytes.push_back(bigEndian ? high : low);
            bytes.push_back(bigEndian ? low : high);
        }
        return bytes;
    };
    for (const auto& [name, bytes] : {std::pair{"marked", utf16(false, true)},
                                      {"marked_be", utf16(true, true)},
                                      {"le", utf16(false, false)},
                                      {"be", utf16(true, false)}})
        f.folder.Write("scenario/" + std::string(name) + ".html", Bytes(bytes.begin(), bytes.end()));
    ASSERT_TRUE(BuildPackArchive(
        1, {{"broken.html", {'<', 'H', 'R', '>', 0x82, '\r', '\n'}}, {"packed16.html", utf16(false, true)}}, archive,
        error));
    f.folder.Write("scenario.dat", Bytes(archive.begin(), archive.end()));
    const std::string convert = ", and scenarios are Shift-JIS: convert it with iconv -f ";
    const struct {
        const char* path;
        std::string why;
    } cases[] = {
        {"scenario/nul.html", "its bytes are not Shift-JIS text (a NUL byte on line 2): damaged, or not a text"},
        {"scenario/broken.html",
         "its entry in the archive scenario.dat is damaged: its bytes are not Shift-JIS "
         "text (byte 0x82 on line 1 begins a Shift-JIS character that byte 0x0D cannot end)"},
        // Saved as UTF-16: said so, with the iconv that converts it (the
        // mark tells the order; without it, the name of the order does).
        {"scenario/marked.html", "it is saved as UTF-16 (with a byte-order mark)" + convert +
                                     "UTF-16 -t CP932 (lines "
                                     "end in CR LF)"},
        {"scenario/marked_be.html",
         "it is saved as UTF-16 (with a byte-order mark)" + convert + "UTF-16 -t CP932 (lines end in CR LF)"},
        {"scenario/le.html", "it is saved as UTF-16 (little-endian, without a byte-order mark)" + convert +
                                 "UTF-16LE -t CP932 (lines end in CR LF)"},
        {"scenario/be.html", "it is saved as UTF-16 (big-endian, without a byte-order mark)" + convert +
                                 "UTF-16BE -t CP932 (lines end in CR LF)"},
        {"scenario/packed16.html",
         "its entry in the archive scenario.dat: it is saved as UTF-16 (with a byte-order "
         "mark)" +
             convert + "UTF-16 -t CP932 (lines end in CR LF)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Probe(f.engine).stopped = false;
        f.vars->SetFlag(flag::kStoryBroken, 0);
        testing::internal::CaptureStderr();
        EXPECT_EQ(f.engine.StartScenario(c.path), MessageStep::kNotStarted);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "morvel: scenario \"" + std::string(c.path) + "\" not loaded: " + c.why + "; the story stops\n");
        EXPECT_TRUE(f.engine.IsStopped());
        EXPECT_EQ(f.vars->GetFlag(flag::kStoryBroken), 1) << "the title comes back";
        EXPECT_NE(f.engine.GetScenarioFileName(), c.path) << "the text was not taken";
    }
}

}  // namespace
