// The message step around the commands: what goes to the backlog, the
// in-text choice flag, replayed and restored messages that run nothing, the
// end of the text, a glyph that cannot be measured, and the one jump that
// carries flags into variables.

#include <gtest/gtest.h>

#include <string>

#include "tests/game/engine/engine_probe.h"
#include "tests/game/engine/story_engine_fixture.h"

namespace {

using F = StoryEngineFixture;

TEST(MessageStepTest, AMessageWithGlyphsGoesToTheBacklogOneMadeOfTagsDoesNot) {
    F f;
    ASSERT_EQ(f.Run("<BGCG 1>first<HR>second<HR>"), MessageStep::kShown);
    EXPECT_EQ(f.engine.GetBackLog()->GetCount(), 1);
    ASSERT_EQ(f.Run("<BGCG 2><SEPLAY 1><HR>after<HR>"), MessageStep::kShown);
    EXPECT_EQ(f.engine.GetBgNumber(), 2);
    EXPECT_EQ(f.engine.GetBackLog()->GetCount(), 1);
    // A jump ends the pass; the message is still kept.
    ASSERT_EQ(f.Run("jump<goscene x-01><HR>"), MessageStep::kShown);
    EXPECT_EQ(f.engine.GetBackLog()->GetCount(), 2);
    f.engine.GetBackLog()->SetEnabled(false);
    ASSERT_EQ(f.Run("more<HR>"), MessageStep::kShown);
    EXPECT_EQ(f.engine.GetBackLog()->GetCount(), 2);
}

TEST(MessageStepTest, TheInTextChoiceFlagFollowsTheSelectRanges) {
    F f;
    Probe(f.engine).inTextChoiceCursor = 3;
    ASSERT_EQ(f.Run("<Select 0>yes</Select 0> <Select 1>no</Select 1><HR>"), MessageStep::kShown);
    EXPECT_TRUE(Probe(f.engine).inTextChoice);
    EXPECT_EQ(Probe(f.engine).inTextChoiceCursor, 0);
    ASSERT_EQ(f.Run("plain<HR>"), MessageStep::kShown);
    EXPECT_FALSE(Probe(f.engine).inTextChoice);
}

// The glyphs the message text drew, as characters.
std::string Drawn(const F& f) {
    std::string out;
    for (const RecordingText::Drawn& d : f.text->drawn) out += CHtmlText::CharacterText(d.code);
    return out;
}

// "<if n>" of the story's text reads game variable n as the message is laid
// out: not 0 shows the first part, 0 the second; a number past the
// variables is never set; a command of the same message runs after.
TEST(MessageStepTest, IfShowsItsFirstPartWhenTheGameVariableIsSet) {
    const struct {
        int variable, value;
        const char* message;
        const char* shown;
    } cases[] = {
        {5, 0, "<if 5>a<else>b<endif>c<HR>", "bc"},
        {5, 1, "<if 5>a<else>b<endif>c<HR>", "ac"},
        {5, -3, "<if 5>a<else>b<endif>c<HR>", "ac"},
        {6, 1, "<if 5>a<else>b<endif>c<HR>", "bc"},
        {5, 1, "<if 5><if 6>a<else>b<endif><endif>c<HR>", "bc"},
        {4095, 1, "<if 4095>a<else>b<endif><HR>", "a"},
        {0, 1, "<if 4096>a<else>b<endif><HR>", "b"},
        {0, 0, "<flagset 5, 1><if 5>a<else>b<endif><HR>", "b"},
    };
    for (const auto& c : cases) {
        F f;
        f.vars->SetVar(c.variable, c.value);
        ASSERT_EQ(f.Run(c.message), MessageStep::kShown) << c.message;
        EXPECT_EQ(Drawn(f), c.shown) << c.message << " with variable " << c.variable << " = " << c.value;
    }
}

// A message longer than the screen shows below the message position goes
// on on pages of its own: each page holds the lines that start on the
// screen, the commands run with the page they stand in, every page is kept
// in the backlog, and the story goes on to the next message. The scenario is
// named once.
TEST(MessageStepTest, AMessageLongerThanTheScreenGoesOnOnPagesOfItsOwn) {
    F f;
    Probe(f.engine).scenarioPath = "scenario/long.html";
    // 68 pixels below the ruby band: lines at 0 and 32, 30 high, 35 glyphs
    // each; the line at 64 would end below the screen.
    f.engine.SetMessagePos(0, 400);
    const std::string message = std::string(1000, 'a') + "<flagset 9, 1><HR>after<HR>";
    testing::internal::CaptureStderr();
    ASSERT_EQ(f.Run(message), MessageStep::kShown);
    EXPECT_EQ(f.text->glyphBoxes.size(), 70u);
    int offScreen = 0;
    for (const Rect& box : f.text->glyphBoxes) offScreen += 400 + box.bottom > 480;
    EXPECT_EQ(offScreen, 0);
    EXPECT_EQ(f.vars->GetVar(9), 0) << "the command at the message's end ran with its first page";
    int glyphs = static_cast<int>(f.text->glyphBoxes.size());
    int pages = 1;
    while (Drawn(f) != "after" && pages < 20) {
        f.text->drawn.clear();
        ASSERT_EQ(f.engine.AdvanceMessage(false), MessageStep::kShown);
        glyphs += static_cast<int>(f.text->glyphBoxes.size());
        ++pages;
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Drawn(f), "after");
    EXPECT_EQ(glyphs, 1000 + 5);
    EXPECT_EQ(pages, 15 + 1);
    EXPECT_EQ(f.vars->GetVar(9), 1);
    EXPECT_EQ(f.engine.GetBackLog()->GetCount(), pages);
    // The first page read again from the backlog.
    f.text->drawn.clear();
    ASSERT_EQ(f.engine.ShowBackLogEntry(pages - 1), 0);
    EXPECT_EQ(Drawn(f), std::string(70, 'a'));
    EXPECT_NE(said.find("scenario/long.html"), std::string::npos) << said;
    EXPECT_EQ(said.find("scenario/long.html", said.find("scenario/long.html") + 1), std::string::npos) << said;
}

TEST(MessageStepTest, TheEndOfTheTextGivesTwoAndRunsNothing) {
    F f;
    EXPECT_EQ(f.Run("<BGCG 1>no end"), MessageStep::kEnded);
    EXPECT_EQ(f.engine.GetBgNumber(), -1);
    EXPECT_EQ(f.engine.GetBackLog()->GetCount(), 0);
}

TEST(MessageStepTest, AGlyphThatCannotBeMeasuredEndsTheStoryAndSaysWhere) {
    F f;
    Probe(f.engine).scenarioPath = "scenario/broken.html";
    f.text->failOn = 'x';
    testing::internal::CaptureStderr();
    EXPECT_EQ(f.Run("<BGCG 1>abxd<HR>"), MessageStep::kEnded);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("scenario/broken.html"), std::string::npos) << said;
    EXPECT_NE(said.find("a character could not be measured; the story ends here"), std::string::npos) << said;
    EXPECT_EQ(f.engine.GetBgNumber(), -1);
}

TEST(MessageStepTest, RestoringLaysOutButRunsNoCommandAndKeepsNothing) {
    F f;
    Probe(f.engine).restoring = true;
    EXPECT_EQ(f.Run("<BGCG 1><flagset 9, 1><goscene x-01>text<HR>"), MessageStep::kShown);
    EXPECT_EQ(f.engine.GetBgNumber(), -1);
    EXPECT_EQ(f.vars->GetVar(9), 0);
    EXPECT_FALSE(f.engine.IsScenarioChanged());
    EXPECT_EQ(f.engine.GetBackLog()->GetCount(), 0);
    EXPECT_EQ(f.text->glyphBoxes.size(), 4u);
}

TEST(MessageStepTest, AReplayedBacklogEntryRunsItsCommandsNoSecondTime) {
    F f;
    ASSERT_EQ(f.Run("<love1up 0, 5><SEPLAY 1><select><case 0,a,0,0></select>first<HR>"), MessageStep::kShown);
    f.text->committed = f.text->working;
    ASSERT_EQ(f.Run("second<HR>"), MessageStep::kShown);
    f.StepSounds();
    f.TakeSeLog();
    f.modes->jumps.clear();
    ASSERT_EQ(f.engine.GetBackLog()->GetCount(), 2);

    EXPECT_EQ(f.engine.ShowBackLogEntry(1), 0);
    f.StepSounds(6);
    EXPECT_EQ(f.vars->GetVar(1), 5);
    EXPECT_EQ(f.TakeSeLog(), "");
    EXPECT_TRUE(f.modes->jumps.empty());
    EXPECT_EQ(f.engine.GetBackLog()->GetCount(), 2);
    // The old message was laid out again, in the override colour.
    EXPECT_EQ(f.text->glyphBoxes.size(), 5u);
    EXPECT_FALSE(Probe(f.engine).restoring);
}

TEST(MessageStepTest, OnlyTheJumpFrom133To103CarriesFlagsIntoVariables) {
    struct Case {
        const char* from;
        const char* to;
        int var46;
        bool copies;
    };
    for (const Case& c : {Case{"1-33", "1-03", 1, true}, Case{"1-33", "1-03", 0, false}, Case{"1-32", "1-03", 1, false},
                          Case{"1-33", "1-04", 1, false}}) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        F f;
        for (int flag = 13; flag <= 25; ++flag) f.vars->SetFlag(flag, flag * 10);
        f.vars->SetFlag(47, 470);
        f.vars->SetVar(46, c.var46);
        f.engine.LoadScenario(c.from);
        f.engine.LoadScenario(c.to);
        EXPECT_EQ(f.engine.GetScenarioName(), std::string("scenario/") + c.to + ".html");
        EXPECT_TRUE(f.engine.IsScenarioChanged());
        for (int i = 26; i <= 38; ++i) EXPECT_EQ(f.vars->GetVar(i), c.copies ? (i - 13) * 10 : 0) << i;
        EXPECT_EQ(f.vars->GetVar(48), c.copies ? 470 : 0);
    }
}

TEST(MessageStepTest, EachEngineRemembersOnlyTheScenariosItWasAskedFor) {
    F before;
    before.engine.LoadScenario("1-33");
    F f;
    for (int flag = 13; flag <= 25; ++flag) f.vars->SetFlag(flag, flag * 10);
    f.vars->SetFlag(47, 470);
    f.vars->SetVar(46, 1);
    f.engine.LoadScenario("1-03");
    for (int i = 26; i <= 38; ++i) EXPECT_EQ(f.vars->GetVar(i), 0) << i;
    EXPECT_EQ(f.vars->GetVar(48), 0);
}

// A name too long for a saved game is refused by the next move (the story
// stops for the title, scenario_diagnostics_test.cpp); it never becomes the
// previous path.
TEST(MessageStepTest, ARefusedNameLeavesThePreviousPath) {
    F f;
    f.vars->SetVar(46, 1);
    f.vars->SetFlag(13, 5);
    f.engine.LoadScenario("1-33");
    f.engine.LoadScenario("a_name_of_18_bytes");
    EXPECT_TRUE(Probe(f.engine).jumpTooLong);
    f.engine.LoadScenario("1-03");
    EXPECT_FALSE(Probe(f.engine).jumpTooLong);
    EXPECT_EQ(f.vars->GetVar(26), 5);
}

// Font sizes past the screen's height either way: a FONT size is held to it
// and TextSize is ignored, each said once, with the scenario file and the
// line of its tag however often the message is read.
TEST(MessageStepTest, FontSizesBeyondTheScreensHeightAreSaidOnceWithTheirLine) {
    F f;
    const std::string page =
        "first<HR>\r\n<FONT size=\"40\">B</FONT>\r\n<TextSize 481><TextSize 2147483647>"
        "<TextSize 480>a<HR>\r\n<TextSize 2147483647>b<HR>";
    Probe(f.engine).scenarioPath = "scenario/sizes.html";
    Probe(f.engine).SetScenarioText(page);
    f.text->committed.ShareText(f.engine.ShareScenarioText());
    ASSERT_EQ(f.engine.RunNextMessage(), MessageStep::kShown);
    const CTextSource second = f.text->working;
    std::string said;
    for (int again = 0; again < 2; ++again) {
        f.text->committed = second;
        f.text->drawn.clear();
        testing::internal::CaptureStderr();
        ASSERT_EQ(f.engine.RunNextMessage(), MessageStep::kShown);
        said += testing::internal::GetCapturedStderr();
        ASSERT_EQ(f.text->drawn.size(), 2u);
        EXPECT_EQ(f.text->drawn[0].size, 480);
        EXPECT_EQ(f.text->drawn[1].size, 28);
        EXPECT_EQ(f.popupTexts->GetFontSize(), 480);
    }
    const std::string beyond = ": a font size beyond 480 pixels (the screen's height) either way; ";
    // A glyph the screen's height does not fit below the ruby band either.
    EXPECT_EQ(said,
              "morvel: scenario/sizes.html:2: a line of the message is higher than the message window shows: "
              "its foot is cut off at the screen's edge (<FONT size=\"40\"> on line 2 is no size step: steps run "
              "from -4 to 4, and any other number multiplies the base size, so \"40\" draws it 40 times as large "
              "(write a step from -4 to 4))\n"
              "morvel: scenario/sizes.html:2: <FONT size>" +
                  beyond + "it is held to that size\n" + "morvel: scenario/sizes.html:3: <TextSize>" + beyond +
                  "the command is ignored\n");
    f.text->committed = f.text->working;
    testing::internal::CaptureStderr();
    ASSERT_EQ(f.engine.RunNextMessage(), MessageStep::kShown);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "morvel: scenario/sizes.html:4: <TextSize>" + beyond + "the command is ignored\n");
    EXPECT_EQ(f.popupTexts->GetFontSize(), 480);
}

TEST(MessageStepTest, FinishTransitionsEndsEveryChangeAtItsOwnEnd) {
    F f;
    ASSERT_EQ(f.Run("<BGCG 1, 12><StandCharaIn 0, 0, 3><StandCharaIn 1, 2><StandCharaOut 2, 5>a<HR>"),
              MessageStep::kShown);
    f.engine.UpdateBackground(nullptr);
    f.engine.UpdateStandCharacters(nullptr);
    EXPECT_EQ(Probe(f.engine).bgFade.current, 16);
    EXPECT_EQ(Probe(f.engine).charaFade[2].current, 240);
    EXPECT_FALSE(f.engine.IsFadeDone());
    f.engine.FinishTransitions();
    EXPECT_EQ(Probe(f.engine).bgFade.current, 256);
    EXPECT_EQ(Probe(f.engine).charaFade[0].current, 256);
    EXPECT_EQ(Probe(f.engine).charaFade[2].current, 0);
    EXPECT_TRUE(f.engine.IsFadeDone());
}

}  // namespace
