// What the engine tells an author about a command whose number names
// nothing: a picture, character, popup, name-plate, sound-effect or music
// number outside its list, a character slot, effect slot, game option,
// heroine, affection kind or game variable that is not one, an effect slot
// with no effect in it, a popup closed that is not open, and a transition
// effect the game does not have. Each is said once for its file
// and line however often the line runs, and the command still does what it
// did without the report (script_commands_test.cpp checks that).

#include <gtest/gtest.h>

#include <string>

#include "platform/text.h"
#include "tests/game/engine/engine_probe.h"
#include "tests/game/engine/story_engine_fixture.h"

namespace {

// Runs short scenarios through the engine and compares everything it said with the exact text
// expected, so a surplus report fails a test just as a missing one does. GoogleTest builds a new
// fixture for each test, so every test starts with its own engine and its own lists.
class CommandReportsTest : public ::testing::Test {
protected:
    // The sizes of these lists appear word for word in the expected messages: two names give "2
    // entries: 0 to 1", four backgrounds give "4 entries: 0 to 3". Adding an entry to a list here
    // means changing those texts, and a number that was just past the end would become a valid
    // one.
    CommandReportsTest() {
        // Two entries for the popup texts and the name plates; the fixture
        // has 4 backgrounds (also the popup pictures), 3 characters, 5 sound
        // effects and 8 pieces of music.
        f.folder.Write("names.txt", Bytes{'H', 'a', 'r', 'u', 'k', 'a', '\r', '\n', 'K', 'a', 'n', 'a', '\r', '\n'});
        f.popupTexts->Set(f.folder.System("names.txt"));
        // The popup text loader comes with the fixture, while the name plates need a loader made
        // here and handed to the engine.
        names = MakeSmart<CTextLoader>(&f.bound.screen);
        names->Set(f.folder.System("names.txt"));
        f.engine.SetNamePlateList(names);
    }

    // The scenario's message run (see StoryEngineFixture::RunScenarioFile),
    // which must succeed; what was said comes back.
    std::string RunScenario(const std::string& path, const std::string& text) {
        // Starting from kNotStarted means a run that never reports a result fails the check below.
        MessageStep result = MessageStep::kNotStarted;
        std::string said = f.RunScenarioFile(path, text, &result);
        // An ASSERT cannot be used in a function that returns a value, and going on is useful
        // anyway: the caller still gets the text to compare.
        EXPECT_EQ(result, MessageStep::kShown);
        return said;
    }

    StoryEngineFixture f;
    smart_ptr<CTextLoader> names;
};

// Each row is played in a scenario file of its own, twice: the first run must say exactly the
// row's message, the second must say nothing.
TEST_F(CommandReportsTest, ANumberThatNamesNothingIsSaidOnceWithItsFileAndLine) {
    // Shared ending for commands that are dropped whole. Rows where the command still has some
    // effect spell out that effect instead, such as a background change that ends with no
    // background shown.
    const std::string ignored = "the command is ignored";
    const std::string effect = "is none of the game's (0 to 82)";
    // Many rows come in pairs, one number just past the end of a list and one below zero, because
    // the two can end differently: popup text 2 is opened but shows nothing, while popup text -1
    // is ignored. The other arguments are kept valid so that one message is expected per row. In
    // <BGCG 5000, 44> effect 44 lies within 0 to 82, so only the background is reported.
    const struct {
        // Some rows need a tag in front to reach the check they are about. <EFFECTON 1> fills
        // effect slot 8, without which <EFFECTBG 8, 4> would be told that the slot holds no
        // effect, and a <BMPIn> opens the popup whose <BMPOut> has a bad transition effect. In the
        // row with two <BMPOut 1, 0> tags the first one closes the popup and only the second is
        // reported.
        const char* tags;
        // The message without its "morvel: file:line: " prefix and newline, which the loop adds.
        // It is a std::string because many rows join a literal with one of the shared endings
        // above.
        std::string said;
    } cases[] = {
        {"<BGCG 5000, 44>",
         "<BGCG>: background 5000 is not in the background list (4 entries: 0 to 3); no background "
         "is shown"},
        {"<BGCG -3>",
         "<BGCG>: background -3 is not in the background list (4 entries: 0 to 3); no background is "
         "shown"},
        {"<BGCG 1, 83>", "<BGCG>: transition effect 83 " + effect +
                             "; with transitions on, the new background is "
                             "never drawn"},
        {"<BGCG 1, -1>", "<BGCG>: transition effect -1 " + effect +
                             "; with transitions on, the new background is "
                             "never drawn"},
        {"<StandCharaIn 7, 1>",
         "<StandCharaIn>: character 7 is not in the character list (3 entries: 0 to 2); " + ignored},
        {"<StandCharaIn -1, 1, 3>",
         "<StandCharaIn>: character -1 is not in the character list (3 entries: 0 to 2); " + ignored},
        {"<StandCharaIn 0, 3>", "<StandCharaIn>: slot 3 is not a character slot (0 to 2); " + ignored},
        {"<StandCharaIn 0, 1, 90>",
         "<StandCharaIn>: transition effect 90 " + effect + "; with transitions on, the character is never drawn"},
        {"<StandCharaOut 5>", "<StandCharaOut>: slot 5 is not a character slot (0 to 2); " + ignored},
        {"<StandCharaOut 1, 200>",
         "<StandCharaOut>: transition effect 200 " + effect + "; with transitions on, the character vanishes at once"},
        {"<SEPLAY 5>", "<SEPLAY>: sound effect 5 is not in the sound-effect list (5 entries: 0 to 4); " + ignored},
        {"<SEPLAY -2, 1>", "<SEPLAY>: sound effect -2 is not in the sound-effect list (5 entries: 0 to 4); " + ignored},
        {"<SESTOP 9>",
         "<SESTOP>: sound effect 9 is not in the sound-effect list (5 entries: 0 to 4; -1: all); " + ignored},
        {"<SESTOP -2>",
         "<SESTOP>: sound effect -2 is not in the sound-effect list (5 entries: 0 to 4; -1: all); " + ignored},
        {"<BGMPLAY 8>", "<BGMPLAY>: music 8 is not in the music list (8 entries: 0 to 7); " + ignored},
        {"<BGMFADEPLAY -12, 0>", "<BGMFADEPLAY>: music -12 is not in the music list (8 entries: 0 to 7); " + ignored},
        {"<EFFECTON 1><EFFECTBG 8, 4>",
         "<EFFECTBG>: background 4 is not in the background list (4 entries: 0 to 3); " + ignored},
        {"<TextIn 2, 10, 10, 7>",
         "<TextIn>: popup text 2 is not in the popup text list (2 entries: 0 to 1); nothing "
         "is shown"},
        {"<TextIn -1, 10, 10, 7>",
         "<TextIn>: popup text -1 is not in the popup text list (2 entries: 0 to 1); " + ignored},
        {"<BMPIn 4, 0, 0, 7>",
         "<BMPIn>: popup picture 4 is not in the popup picture list (4 entries: 0 to 3); "
         "nothing is shown"},
        {"<TextIn 0, 0, 0, 99>",
         "<TextIn>: transition effect 99 " + effect + "; the popup shows without it once fully open"},
        {"<BMPIn 0, 0, 0, 0><BMPOut 0, 83>",
         "<BMPOut>: transition effect 83 " + effect + "; the popup vanishes at once"},
        {"<TextOut 1, 5>", "<TextOut>: popup text 1 is not open; " + ignored},
        {"<BMPIn 2, 0, 0, 0><BMPOut 3, 0>", "<BMPOut>: popup picture 3 is not open; " + ignored},
        {"<BMPIn 1, 0, 0, 0><BMPOut 1, 0><BMPOut 1, 0>", "<BMPOut>: popup picture 1 is not open; " + ignored},
        {"<EFFECTCHANGE 16, 0, 255>",
         "<EFFECTCHANGE>: effect slot 16 is not in the effect-slot table (16 entries: 0 to 15); " + ignored},
        {"<EFFECTOFF -1>",
         "<EFFECTOFF>: effect slot -1 is not in the effect-slot table (16 entries: 0 to 15); " + ignored},
        {"<EFFECTBG 3, 1>", "<EFFECTBG>: effect slot 3 holds no effect; " + ignored},
        {"<EFFECTBG 16, 1>",
         "<EFFECTBG>: effect slot 16 is not in the effect-slot table (16 entries: 0 to 15); " + ignored},
        {"<GAMEOPTION 16, 1>",
         "<GAMEOPTION>: game option 16 is not in the game-option table (16 entries: 0 to 15); " + ignored},
        {"<GAMEOPTION -3, 1>",
         "<GAMEOPTION>: game option -3 is not in the game-option table (16 entries: 0 to 15); " + ignored},
        {"<love1up 6, 9>", "<love1up>: heroine 6 is none of the game's (0 to 5); " + ignored},
        {"<love3down -1, 2>", "<love3down>: heroine -1 is none of the game's (0 to 5); " + ignored},
        {"<flagsetcheck 6, 0, 0, 70, 1>", "<flagsetcheck>: heroine 6 is none of the game's (0 to 5); " + ignored},
        {"<flagsetcomp 0, 9, 0, 0, 70, 1>", "<flagsetcomp>: heroine 9 is none of the game's (0 to 5); " + ignored},
        {"<flagsetcheck 0, 4, 0, 70, 1>", "<flagsetcheck>: affection kind 4 is none of 0 to 3; the affection reads 0"},
        {"<flagsetcomp 0, 1, -1, 0, 70, 1>",
         "<flagsetcomp>: affection kind -1 is none of 0 to 3; the affection reads 0"},
        {"<flagsetcheck 0, 0, 0, 4096, 1>",
         "<flagsetcheck>: game variable 4096 is not in the variable table (4096 entries: 0 to 4095); nothing is set"},
        {"<flagsetcomp 0, 1, 0, 0, -5, 1>",
         "<flagsetcomp>: game variable -5 is not in the variable table (4096 entries: 0 to 4095); nothing is set"},
        {"<flagset 4096, 1>",
         "<flagset>: game variable 4096 is not in the variable table (4096 entries: 0 to 4095); " + ignored},
        {"<flagset -1, 1>",
         "<flagset>: game variable -1 is not in the variable table (4096 entries: 0 to 4095); " + ignored},
        {"<NameString 2>",
         "<NameString>: name plate 2 is not in the name-plate list (2 entries: 0 to 1; -1: none); "
         "no name is shown"},
        {"<NameString -2>",
         "<NameString>: name plate -2 is not in the name-plate list (2 entries: 0 to 1; -1: "
         "none); " +
             ignored},
        {"<TextSize 0>", "<TextSize>: text size 0 is 0 or less; " + ignored},
    };
    for (const auto& c : cases) {
        // Names the row's tags in any failure below, including one raised inside RunScenario.
        SCOPED_TRACE(c.tags);
        // The loop variable is a reference into the array, so its distance from the start is the
        // row index; the first row plays as scenario/n1.html. Reports are remembered by file and
        // line, so a separate path keeps one row from silencing another.
        const std::string path = "scenario/n" + std::to_string(&c - cases + 1) + ".html";
        const std::string text = std::string("a<HR>\r\n") + c.tags + "b<HR>";
        EXPECT_EQ(RunScenario(path, text), "morvel: " + path + ":2: " + c.said + "\n");
        // The same line read again (the page after a load, a second
        // playthrough): not said again.
        EXPECT_EQ(RunScenario(path, text), "");
    }
}

TEST_F(CommandReportsTest, EachMistakeOfALineIsSaid) {
    const std::string said = RunScenario("scenario/two.html", "a<HR>\r\n\r\n<SEPLAY 7><SEPLAY 8><SEPLAY 7>b<HR>");
    EXPECT_EQ(said,
              "morvel: scenario/two.html:3: <SEPLAY>: sound effect 7 is not in the sound-effect list (5 entries: 0 "
              "to 4); the command is ignored\n"
              "morvel: scenario/two.html:3: <SEPLAY>: sound effect 8 is not in the sound-effect list (5 entries: 0 "
              "to 4); the command is ignored\n");
}

TEST_F(CommandReportsTest, BothHeroinesOfAComparisonAreSaid) {
    // The first bad heroine does not end the checking: 6 lies above the range and -2 below it, and
    // both are named in the order they are written.
    EXPECT_EQ(RunScenario("scenario/both.html", "a<HR>\r\n<flagsetcomp 6, -2, 0, 0, 70, 1>b<HR>"),
              "morvel: scenario/both.html:2: <flagsetcomp>: heroine 6 is none of the game's (0 to 5); the command is "
              "ignored\n"
              "morvel: scenario/both.html:2: <flagsetcomp>: heroine -2 is none of the game's (0 to 5); the command "
              "is ignored\n");
}

TEST_F(CommandReportsTest, TheCommandStillDoesWhatItDid) {
    // Gives the engine a background and a character to start from, so that the checks below can
    // tell a replaced value from an untouched one.
    f.Run("<BGCG 1><StandCharaIn 0, 0>a<HR>");
    // All four commands carry a bad number but treat it differently: the background is replaced by
    // none, the character is ignored, and the name plate and the popup keep their numbers although
    // there is nothing to draw for them.
    RunScenario("scenario/same.html", "a<HR>\r\n<BGCG 9, 3><StandCharaIn 5, 1><NameString 7><BMPIn 6, 1, 2, 3>b<HR>");
    EXPECT_EQ(f.engine.GetBgNumber(), -1) << "no background";
    // The change did take place: background 1 moved to the previous one although 9 names no
    // picture.
    EXPECT_EQ(Probe(f.engine).previousBg, 1);
    EXPECT_EQ(f.engine.GetCharacterId(0), 0);
    // Slot 1 is a valid slot, but character 5 is not in the list, so the slot stays empty.
    EXPECT_EQ(f.engine.GetCharacterId(1), -1);
    EXPECT_EQ(f.engine.GetNameString(), 7) << "kept, drawn as no name";
    // An ASSERT, because front() on an empty list in the next check would be undefined.
    ASSERT_EQ(f.engine.GetPopup()->GetItems().size(), 1u) << "kept, drawn as nothing";
    EXPECT_EQ(f.engine.GetPopup()->GetItems().front()->index, 6);
    // A bad effect number does not hold back the background: 2 is set, and 99 is stored as it was
    // given.
    RunScenario("scenario/same.html", "a<HR>\r\n<BGCG 2, 99>b<HR>");
    EXPECT_EQ(f.engine.GetBgNumber(), 2);
    EXPECT_EQ(Probe(f.engine).bgEffect, 99);
    // Numbers outside their tables change nothing; the others on the line
    // still run.
    f.vars->SetVar(1, 4);
    // Good and bad commands alternate, so each good one has to run after a bad one was turned
    // down. The two comparisons name heroine 6 and would set variables 70 and 71 if they ran;
    // <flagset 72, 1> comes last to show that the line was played to its end.
    RunScenario("scenario/same.html",
                "a<HR>\r\n<GAMEOPTION 3, 7><GAMEOPTION 16, 9><love1up 6, 9><love1up 0, 2><flagset 4096, 1>"
                "<flagsetcheck 6, 2, 0, 70, 1><flagsetcomp 0, 6, 2, 0, 71, 1><flagset 72, 1>b<HR>");
    // Option 3 is set by the command before the bad one, and the refused option 16 leaves it
    // alone.
    EXPECT_EQ(Probe(f.engine).gameOptions[3], 7);
    EXPECT_EQ(f.vars->GetVar(1), 6) << "heroine 0's love1: 4 + 2";
    EXPECT_EQ(f.vars->GetVar(70), 0);
    EXPECT_EQ(f.vars->GetVar(71), 0);
    EXPECT_EQ(f.vars->GetVar(72), 1);
}

TEST_F(CommandReportsTest, CommandsWithinTheirListsSayNothing) {
    // Stays on the edges of the ranges, where a check that is off by one would speak up:
    // background 3 with effect 82, sound effect 4, music 7, slot 15, heroine 5 and affection kind
    // 3. The special -1 of <SESTOP> and <NameString> is accepted too. Each popup is opened before
    // it is closed, and variable 249 is the last one a save keeps, so it brings no warning about
    // saves either.
    EXPECT_EQ(RunScenario("scenario/fine.html",
                          "a<HR>\r\n<BGCG 3, 82><BGCG><StandCharaIn 2, 2, 0><StandCharaOut 2, 5><SEPLAY 4><SESTOP -1>"
                          "<SESTOP 4><BGMPLAY 7><BGMFADEPLAY 0, 0><EFFECTON 1><EFFECTBG 8, 3><TextIn 1, 0, 0, 82>"
                          "<BMPIn 3, 0, 0, 0><TextOut 1, 5><BMPOut 3, 5><NameString -1><NameString 1><TextSize 20>"
                          "<EFFECTCHANGE 15, 0, 255><EFFECTOFF 0><GAMEOPTION 15, 1><GAMEOPTION 0, 1><love1up 5, 1>"
                          "<love3up 0, 1><love3down 0, 1><flagsetcheck 5, 0, 0, 70, 1><flagsetcomp 0, 5, 0, 0, 70, 1>"
                          "<flagsetcheck 5, 3, 0, 249, 1><flagsetcomp 0, 5, 3, 0, 0, 1>"
                          "<flagset 249, 1><flagset 0, 1><selectflag 249,1,0,0>b<HR>"),
              "");
}

// Variables past the 250 a saved game keeps work, and a save would lose
// them: said once for each place, with the variable.
TEST_F(CommandReportsTest, AVariableASaveDoesNotKeepIsSaidOnceWhereItIsSetOrRead) {
    const std::string text =
        "a<HR>\r\n<flagset 250, 1><flagsetcheck 5, 3, 0, 4095, 1>\r\n"
        "<flagsetcomp 0, 5, 3, 0, 300, 1><selectflag 250,1,0,0>b<HR>";
    const std::string kept = "is past the 250 a saved game keeps (0 to 249); ";
    // The three commands that set a variable share one ending. <selectflag> reads its variable, so
    // its ending tells what a loaded game would find there instead.
    EXPECT_EQ(RunScenario("scenario/keep.html", text),
              "morvel: scenario/keep.html:2: <flagset>: game variable 250 " + kept +
                  "the game plays on with it, but a save does not carry it\n"
                  "morvel: scenario/keep.html:2: <flagsetcheck>: game variable 4095 " +
                  kept +
                  "the game plays on with it, but a save does not carry it\n"
                  "morvel: scenario/keep.html:3: <flagsetcomp>: game variable 300 " +
                  kept +
                  "the game plays on with it, but a save does not carry it\n"
                  "morvel: scenario/keep.html:3: <selectflag>: game variable 250 " +
                  kept +
                  "the game plays on, but a save does not carry it: a loaded game reads what the run last set there (0 "
                  "after a "
                  "new start)\n");
    // The report must not stop the write: the values are in the table although a save would leave
    // them out.
    EXPECT_EQ(f.vars->GetVar(250), 1) << "the game plays on with it";
    EXPECT_EQ(f.vars->GetVar(4095), 1);
    EXPECT_EQ(f.vars->GetVar(300), 1);
    // The same file and lines are played again in the same engine, which remembers what it has
    // said.
    EXPECT_EQ(RunScenario("scenario/keep.html", text), "") << "said once";
}

}  // namespace
