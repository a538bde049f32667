// The reading modes driven frame by frame over an engine: reveal speeds,
// advancing, the window buttons and keys, the page timers, the window-hidden
// view and the bounded searches of the replay.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "game/menus/choice_button_row.h"
#include "game/menus/choice_mode.h"
#include "game/menus/event_replay_mode.h"
#include "game/menus/reading_steps.h"
#include "game/menus/window_modes.h"
#include "game/shell/game_vars.h"
#include "game/shell/plane_loader.h"
#include "platform/text.h"
#include "tests/game/engine/engine_probe.h"
#include "tests/game/menus/mode_rig.h"

namespace {

class ReadingModesTest : public ::testing::Test {
protected:
    void SetUp() override {
        rig.vars->SetRunningScene(27);
        rig.vars->SetBaseMode(mode::kReading);
    }
    ModeRig rig;
};

// The frames until a message of 10 glyphs shows whole, by speed index:
// 5 a frame, 1 a frame, one every two frames, all at once.
TEST_F(ReadingModesTest, EachSpeedRevealsTheMessageAtItsRate) {
    struct Case {
        int speed;
        int framesToWhole;
    };
    for (const Case c : {Case{0, 2}, Case{1, 10}, Case{2, 20}, Case{3, 1}}) {
        ModeRig local;
        local.vars->SetRunningScene(27);
        local.vars->SetFlag(1, c.speed);
        local.SetMessage(10);
        local.Start();  // the empty stack takes mode 0, which moves once
        ASSERT_EQ(local.Mode(), 0);
        int frames = 1;
        while (local.engine.GetRevealed() < 10 && frames < 100) {
            local.Frame();
            ++frames;
        }
        EXPECT_EQ(frames, c.framesToWhole) << "speed " << c.speed;
        // The message counts as shown one frame after its last glyph.
        EXPECT_FALSE(local.engine.IsMessageShown()) << "speed " << c.speed;
        local.Frame();
        EXPECT_TRUE(local.engine.IsMessageShown()) << "speed " << c.speed;
    }
}

TEST_F(ReadingModesTest, AClickFirstShowsTheWholeMessageThenAdvances) {
    rig.vars->SetFlag(1, 2);
    rig.SetMessage(30);
    rig.Start();
    rig.LeftClick();
    EXPECT_EQ(rig.engine.GetRevealed(), CScenarioEngine::kRevealAll);
    EXPECT_FALSE(rig.engine.IsStopped());
    rig.Frame();
    EXPECT_TRUE(rig.engine.IsMessageShown());
    // The next click runs the next message: this text has none, so the
    // story ends.
    rig.LeftClick();
    EXPECT_TRUE(rig.engine.IsStopped());
}

TEST_F(ReadingModesTest, SpeedButtonAndF1CycleTheFourSpeeds) {
    rig.vars->SetFlag(1, 0);
    rig.SetMessage(5);
    rig.Start();
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        if (i % 2 == 0) {
            rig.ClickButton(0);
        } else {
            rig.keyboard->held = {0x3B};
        }
        rig.Frame();
        rig.keyboard->held.clear();
        rig.Frame();
        seen.push_back(rig.vars->GetMessageSpeed());
        EXPECT_EQ(Probe(rig.engine).reveal.step, rig.engine.GetMessageSpeedStep(seen.back()));
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 0}));
}

// Flag 1 comes from the system data file: whatever it holds, the speed
// button goes on to one of the four speeds (the largest value used to
// overflow on the way).
TEST_F(ReadingModesTest, TheSpeedButtonStartsOverFromAnyStoredFlag) {
    struct Case {
        int stored;
        int next;
    };
    for (const Case c : {Case{2, 3}, Case{3, 0}, Case{-1, 0}, Case{4, 0}, Case{INT_MAX, 0}, Case{INT_MIN, 0}}) {
        rig.vars->SetFlag(1, c.stored);
        reading::CycleMessageSpeed(rig.engine);
        EXPECT_EQ(rig.vars->GetMessageSpeed(), c.next) << c.stored;
        EXPECT_EQ(Probe(rig.engine).reveal.step, rig.engine.GetMessageSpeedStep(c.next)) << c.stored;
    }
}

TEST_F(ReadingModesTest, WindowButtonsAndFunctionKeysOpenTheirModes) {
    struct Case {
        int button;
        int mode;
    };
    for (const Case c : {Case{1, 1}, Case{2, 2}, Case{3, 12}}) {
        for (bool byKey : {false, true}) {
            ModeRig local;
            local.vars->SetRunningScene(27);
            local.SetMessage(3);
            local.Start();
            if (byKey) {
                local.keyboard->held = {0x3B + c.button};
            } else {
                local.ClickButton(c.button);
            }
            local.Frame();
            local.keyboard->held.clear();
            // The jump made in the input step shows in the next frame.
            EXPECT_EQ(local.Mode(), 0);
            local.Frame();
            EXPECT_EQ(local.Mode(), c.mode) << "button " << c.button << (byKey ? " by key" : "");
        }
    }
}

TEST_F(ReadingModesTest, EscapeOpensTheMenuWithItsGuardTime) {
    rig.SetMessage(3);
    rig.Start();
    rig.keyboard->held = {ModeDriver::kEscape};
    rig.Frame();
    rig.keyboard->held.clear();
    EXPECT_TRUE(rig.mouse->IsGuard());
    rig.Frame();
    EXPECT_EQ(rig.Mode(), 5);
}

TEST_F(ReadingModesTest, PictureAreaButtonTogglesFlag115) {
    rig.SetMessage(3);
    rig.Start();
    rig.ClickButton(4);
    rig.Frame();
    EXPECT_EQ(rig.vars->GetFlag(115), 1);
    rig.mouse->SetGuardTime(0);
    rig.ClickButton(4);
    rig.Frame();
    EXPECT_EQ(rig.vars->GetFlag(115), 0);
}

TEST_F(ReadingModesTest, ControlHeldShowsAndAdvancesEveryOtherFrame) {
    rig.vars->SetFlag(1, 2);
    rig.SetMessage(40);
    rig.Start();
    rig.keyboard->held = {ModeDriver::kControl};
    rig.Frame();
    EXPECT_EQ(rig.engine.GetRevealed(), CScenarioEngine::kRevealAll);
    EXPECT_FALSE(rig.engine.IsStopped());
    rig.Frame();  // shown now; the advance follows in the next input step
    rig.Frame();
    EXPECT_TRUE(rig.engine.IsStopped());
}

TEST_F(ReadingModesTest, SkipModeMarksOnePagePerSkipPeriod) {
    Probe(rig.engine).skipFrames = 5;
    rig.SetMessage(3);
    rig.vars->SetBaseMode(mode::kSkip);
    std::vector<int> shownAt;
    for (int frame = 1; frame <= 12; ++frame) {
        rig.Move();
        if (frame == 1) {
            ASSERT_EQ(rig.Mode(), 2);
        }
        if (rig.engine.IsMessageShown()) shownAt.push_back(frame);
    }
    EXPECT_EQ(shownAt, (std::vector<int>{5, 10}));
    EXPECT_EQ(rig.vars->GetBaseMode(), mode::kSkip);
    EXPECT_EQ(rig.engine.GetBaseMode(), mode::kSkip);
}

TEST_F(ReadingModesTest, SkipModeStopsOnAClickAndReturnsToReading) {
    rig.SetMessage(3);
    rig.vars->SetBaseMode(mode::kSkip);
    rig.Start();
    ASSERT_EQ(rig.Mode(), 2);
    rig.LeftClick();
    rig.Frame();
    EXPECT_EQ(rig.Mode(), 0);
}

TEST_F(ReadingModesTest, AutoPlayWaitsTheAutoPlayFramesOnAWholeMessage) {
    Probe(rig.engine).autoPlayFrames = 4;
    rig.engine.SetMessageStep(1);
    rig.vars->SetBaseMode(mode::kAutoPlay);
    rig.SetMessage(3);
    std::vector<int> shownAt;
    for (int frame = 1; frame <= 12; ++frame) {
        rig.Move();
        if (frame == 1) {
            ASSERT_EQ(rig.Mode(), 1);
        }
        if (rig.engine.IsMessageShown()) shownAt.push_back(frame);
    }
    // Frames 1-3 type the three glyphs; from frame 4 the wait counts four
    // frames, and again after each page it marks (no input advances here).
    EXPECT_EQ(shownAt, (std::vector<int>{7, 11}));
}

TEST_F(ReadingModesTest, AutoPlayLeavesOnAClickToTheModeItCameFrom) {
    rig.SetMessage(3);
    rig.vars->SetBaseMode(mode::kAutoPlay);
    rig.engine.SetBaseMode(mode::kChoice);
    rig.vars->SetFlag(136, 9);
    rig.Start();
    ASSERT_EQ(rig.Mode(), 1);
    rig.LeftClick();
    rig.Frame();
    EXPECT_EQ(rig.Mode(), 9);
}

TEST_F(ReadingModesTest, WindowHiddenViewGivesThePictureAreaSettingBack) {
    for (int kept : {0, 1}) {
        ModeRig local;
        local.vars->SetRunningScene(27);
        local.vars->SetFlag(115, kept);
        local.SetMessage(3);
        local.Start();
        local.engine.GetModeControl()->JumpScene(4);
        local.Frame();
        ASSERT_EQ(local.Mode(), 4);
        EXPECT_EQ(local.vars->GetFlag(115), 1);
        const int revealed = local.engine.GetRevealed();
        local.Frames(3);
        EXPECT_EQ(local.engine.GetRevealed(), revealed) << "the message does not move while hidden";
        local.LeftClick();
        EXPECT_EQ(local.vars->GetFlag(115), kept);
        local.Frame();
        EXPECT_EQ(local.Mode(), 0);
    }
}

TEST_F(ReadingModesTest, WindowHiddenViewEndedByTheStoryStillGivesTheSettingBack) {
    rig.vars->SetFlag(115, 0);
    rig.SetMessage(3);
    rig.Start();
    rig.engine.GetModeControl()->JumpScene(4);
    rig.Frame();
    ASSERT_EQ(rig.vars->GetFlag(115), 1);
    rig.engine.StopAll();
    rig.Frame();
    EXPECT_TRUE(rig.engine.GetModeControl()->IsEnd());
    EXPECT_EQ(rig.vars->GetFlag(115), 0);
}

TEST(ChoiceButtonRowTest, HeightsByCountAndAtMostFourButtons) {
    const std::vector<std::vector<int>> heights = {{151}, {79, 223}, {79, 151, 223}, {79, 151, 223, 295}};
    for (int n = 1; n <= 4; ++n) {
        CChoiceButtonRow row(n);
        ASSERT_EQ(row.Count(), n);
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(row.Y(i), heights[static_cast<std::size_t>(n - 1)][static_cast<std::size_t>(i)]);
        EXPECT_FALSE(row.IsEnabled()) << "no pictures yet";
        row.SetEnabled(true);
        EXPECT_FALSE(row.IsEnabled());
        EXPECT_EQ(row.GetClicked(), -1);
    }
    EXPECT_EQ(CChoiceButtonRow(6).Count(), 4);
    EXPECT_EQ(CChoiceButtonRow(-1).Count(), 0);
    EXPECT_THROW(CChoiceButtonRow(2).SetMouse(smart_ptr<CMouse>()), CNullPointerException);
}

// The number of a case is a picture of the select-button list, whatever the
// number of choices: a choice near the list's end lacks its highlighted or
// pressed look (the list has one picture per choice text), and picking it
// still works, frame after frame, with its own picture shown.
TEST(ChoiceButtonRowTest, ACaseNumberNearTheListsEndIsShownAndPicked) {
    struct Case {
        std::vector<int> pictures;
        int pick;
    };
    const Case cases[] = {{{0, 2}, 1}, {{3, 1}, 0}, {{2, 3}, 1}, {{0, 1}, 0}};
    BoundScreen bound;
    TempFolder folder;
    auto list = MakeSmart<CPlaneLoaderEx>();
    ASSERT_EQ(list->Set(WritePictureList(folder, {40, 40, 40, 40})), 0);
    RecordingSurface* surface = nullptr;
    CPlane target = RecordingPlane(surface);
    for (const Case& c : cases) {
        SCOPED_TRACE("pictures " + std::to_string(c.pictures[0]) + ", " + std::to_string(c.pictures[1]));
        auto mouse = MakeSmart<ScriptedMouse>();
        CChoiceButtonRow row(2);
        row.SetPictureList(list);
        for (int i = 0; i < 2; ++i) row.SetChoice(i, c.pictures[static_cast<std::size_t>(i)]);
        row.SetMouse(mouse);
        row.SetEnabled(true);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(row.Picture(i), c.pictures[static_cast<std::size_t>(i)]);
            EXPECT_EQ(row.X(i), 300);
        }
        mouse->x = 320;
        mouse->y = row.Y(c.pick) + 20;
        std::vector<int> picked;
        ::testing::internal::CaptureStderr();
        for (int buttons : {0, 0, kLeft, 0, 0, 0, 0, 0}) {
            mouse->buttons = buttons;
            surface->calls.clear();
            ASSERT_NO_THROW(row.Update(&target));
            picked.push_back(row.GetClicked());
            ASSERT_NO_THROW(row.Draw(&target));
            EXPECT_EQ(surface->calls.size(), 2u) << "both buttons are drawn";
        }
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(picked, (std::vector<int>{-1, -1, c.pick, -1, -1, -1, -1, -1}));
    }
}

// A case whose picture the list does not have at all: that choice is not
// shown and the missing picture is named once; the other choice is picked.
TEST(ChoiceButtonRowTest, ACasePictureOutsideTheListIsReportedAndLeftOut) {
    BoundScreen bound;
    TempFolder folder;
    auto list = MakeSmart<CPlaneLoaderEx>();
    ASSERT_EQ(list->Set(WritePictureList(folder, {40, 40, 40})), 0);
    auto mouse = MakeSmart<ScriptedMouse>();
    CChoiceButtonRow row(2);
    row.SetPictureList(list);
    ::testing::internal::CaptureStderr();
    row.SetChoice(0, 7);
    row.SetChoice(0, 7);
    row.SetChoice(1, 0);
    // Named with the case that asked for it, the place comes first.
    row.SetChoice(0, 9, "scenario/a.html:3 (<case 9,b,0,0>)");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(row.Picture(0), -1);
    EXPECT_EQ(row.Picture(1), 0);
    const std::string expected = "choice picture 7 is missing from \"" + list->GetListFile() + "\"";
    EXPECT_NE(err.find(expected), std::string::npos) << err;
    EXPECT_EQ(err.find(expected), err.rfind(expected)) << "reported once: " << err;
    EXPECT_NE(err.find("morvel: scenario/a.html:3 (<case 9,b,0,0>): choice picture 9 is missing from \"" +
                       list->GetListFile() + "\" (3 pictures); that choice is not shown\n"),
              std::string::npos)
        << err;
    row.SetMouse(mouse);
    row.SetEnabled(true);
    RecordingSurface* surface = nullptr;
    CPlane target = RecordingPlane(surface);
    mouse->x = 320;
    mouse->y = row.Y(1) + 20;
    std::vector<int> picked;
    for (int buttons : {0, kLeft, 0}) {
        mouse->buttons = buttons;
        row.Update(&target);
        picked.push_back(row.GetClicked());
    }
    EXPECT_EQ(picked, (std::vector<int>{-1, 1, -1}));
}

TEST(NextSeenEntryTest, StepsToTheNextSeenEntryAndStopsAfterOneTurn) {
    struct Case {
        int current, step;
        std::set<int> seen;
        int expected;
    };
    const Case cases[] = {
        {9, 1, {9, 10}, 10},   // next within the table
        {0, -1, {0, 37}, 37},  // previous wraps below 0
        {37, 1, {0, 37}, 0},   // next wraps past the end
        {5, 1, {}, 5},         // nothing seen: stay
        {5, -1, {5}, 5},       // only the current one
        {50, 1, {3}, 3},       // an index outside the table starts at 0
        {-4, -1, {}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NextSeenEntry(c.current, 38, c.step, [&](int i) { return c.seen.count(i) != 0; }), c.expected)
            << c.current << " step " << c.step;
    }
}

}  // namespace

namespace {

TEST(ChoiceModeTest, DarkensOverSixteenFramesThenFreezesAndKeepsTheMenuGuardShort) {
    ModeRig rig;
    rig.vars->SetRunningScene(27);
    rig.SetMessage(3);
    Probe(rig.engine).choices = {{0, "a"}, {1, "b"}, {2, "c"}, {3, "d"}, {4, "e"}};
    rig.Start();
    Probe(rig.engine).scenarioPath = "選択肢.html";
    rig.engine.GetModeControl()->JumpScene(3);
    testing::internal::CaptureStderr();
    rig.Frame();
    // The scenario's name is Shift-JIS; the author reads it in the host's
    // encoding.
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("morvel: " + platform::SjisToUtf8("選択肢.html") +
                        ": 5 choices in one select block; the first 4 are shown\n"),
              std::string::npos)
        << said;
    ASSERT_EQ(rig.Mode(), 3);
    auto* mode = dynamic_cast<CAdvScenarioListMode*>(rig.engine.GetModeControl()->GetMode().get());
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->Row()->Count(), 4) << "more than four choices show the first four";
    EXPECT_EQ(rig.engine.GetBaseMode(), mode::kChoice);
    std::vector<int> levels{mode->FadeLevel()};
    for (int i = 0; i < 16; ++i) {
        rig.Frame();
        levels.push_back(mode->FadeLevel());
    }
    EXPECT_EQ(levels.front(), 8);
    EXPECT_EQ(levels[15], 128);
    EXPECT_FALSE(mode->IsFading());
    // Input is read once the scene is frozen: Esc opens the menu with a
    // guard of five frames.
    rig.keyboard->held = {ModeDriver::kEscape};
    rig.Frame();
    rig.keyboard->held.clear();
    EXPECT_TRUE(rig.mouse->IsGuard());
    rig.Frame();
    EXPECT_EQ(rig.Mode(), 5);
}

}  // namespace

namespace {

// The replay mode's next and previous buttons in the album (host 21) and
// the memory scene (host 18): the entry index moves to the next seen one.
TEST(EventReplayModeTest, NextAndPreviousStepToSeenEntriesByHost) {
    struct Case {
        int host, flag, from, button;
        std::vector<int> seen;
        int expected;
    };
    const Case cases[] = {
        {21, 134, 9, 1, {9, 10}, 10},  // album: next into heroine 2's first episode
        {21, 134, 0, 2, {0, 37}, 37},  // album: previous wraps to the last episode
        {18, 133, 40, 1, {0, 40}, 0},  // memories: next wraps to the first recollection
        {21, 134, 5, 1, {}, 5},        // nothing seen: the entry stays
    };
    for (const Case& c : cases) {
        ModeRig rig;
        rig.vars->SetRunningScene(c.host);
        rig.vars->SetFlag(c.flag, c.from);
        const int first = c.host == 21 ? 1800 : 1600;
        for (int i : c.seen) rig.vars->SetFlag(first + i, 1);
        rig.SetMessage(3);
        // The replay scenes ask for the mode themselves.
        rig.engine.GetModeControl()->JumpScene(9);
        rig.Start();
        ASSERT_EQ(rig.Mode(), 9) << "host " << c.host;
        EXPECT_EQ(rig.vars->GetFlag(136), 9);
        rig.ClickButton(c.button);
        rig.Frame();
        EXPECT_EQ(rig.vars->GetFlag(c.flag), c.expected) << "host " << c.host << " from " << c.from;
    }
}

TEST(EventReplayModeTest, EscapeEndsTheReplayAsBrokenOff) {
    ModeRig rig;
    rig.vars->SetRunningScene(20);
    rig.SetMessage(3);
    rig.engine.GetModeControl()->JumpScene(9);
    rig.Start();
    ASSERT_EQ(rig.Mode(), 9);
    rig.keyboard->held = {ModeDriver::kEscape};
    rig.Frame();
    EXPECT_TRUE(rig.engine.IsStopped());
    EXPECT_EQ(rig.vars->GetFlag(122), 1);
}

// The history replay reads forward from an older page, dropping the states
// it passes, and returns to reading once it reaches where the history ends.
TEST(HistoryReplayModeTest, ReadsForwardUntilItCatchesUp) {
    ModeRig rig;
    rig.vars->SetRunningScene(27);
    rig.vars->SetBaseMode(mode::kHistoryReplay);
    rig.SetMessage(3);
    rig.Start();
    ASSERT_EQ(rig.Mode(), 13);
    EXPECT_EQ(rig.engine.GetBaseMode(), mode::kHistoryReplay);
    EXPECT_TRUE(rig.text->colorOverride) << "replayed pages show in their own colour";
    EXPECT_EQ(rig.text->overrideColor, 0x0000FFFFu);
    // A right click leaves for reading at once.
    rig.mouse->nextRight = true;
    rig.Frame();
    rig.Frame();
    EXPECT_EQ(rig.Mode(), 0);
    EXPECT_FALSE(rig.text->colorOverride);
}

}  // namespace
