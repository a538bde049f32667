// The reading modes over a real engine on a scratch story of three pages:
// the resume save the reading mode writes after each page (and the skip mode
// does not), which forgets the staff roll seen after the resume point
// before, and rewinding through the pages read.

#include <gtest/gtest.h>

#include "game/menus/message_mode.h"
#include "game/menus/save_manager.h"
#include "game/menus/save_slot_record.h"
#include "game/shell/game_numbers.h"
#include "tests/game/engine/engine_probe.h"
#include "tests/game/engine/state_engine_fixture.h"
#include "tests/game/menus/mode_rig.h"

namespace {

class ModesOnAStory : public StateEngineFixture {
protected:
    void SetUp() override {
        StateEngineFixture::SetUp();
        driver = std::make_unique<ModeDriver>(*engine);
        Vars().SetRunningScene(27);
        Vars().SetBaseMode(mode::kReading);
        Vars().SetFlag(1, 3);  // whole messages at once
        engine->SetHistorySwitch(true);
    }
    void TearDown() override { driver.reset(); }

    // Reads on: a click once the page is shown.
    void NextPage() {
        driver->Frames(2);
        driver->LeftClick();
    }
    // The slot once the writer has written what the mode handed over.
    smart_ptr<SaveSlotRecord> Resume() {
        FlushResumeSave();
        return manager.ReadSlot(-1);
    }

    BoundScreen bound;
    std::unique_ptr<ModeDriver> driver;
    CSaveManager manager;
};

TEST_F(ModesOnAStory, ReadingWritesTheResumeSlotAfterEachNewPage) {
    StartStory(0);
    driver->Start();
    ASSERT_EQ(driver->Mode(), 0);
    EXPECT_FALSE(manager.IsSlotUsed(Resume())) << "nothing is written before the first advance";

    NextPage();
    smart_ptr<SaveSlotRecord> first = Resume();
    ASSERT_TRUE(manager.IsSlotUsed(first));
    EXPECT_EQ(first->state.textPosition, TextPosition(*engine));
    EXPECT_EQ(first->stateListA.size(), engine->GetStateHistory().size());

    NextPage();
    smart_ptr<SaveSlotRecord> second = Resume();
    ASSERT_TRUE(manager.IsSlotUsed(second));
    EXPECT_GT(second->state.textPosition, first->state.textPosition);
    EXPECT_EQ(second->state.Name(), std::string_view(kStory));
}

// The staff roll seen after the old resume point says nothing of the new one.
TEST_F(ModesOnAStory, AResumeSaveForgetsTheRollSeenAfterTheResumePointBefore) {
    StartStory(0);
    driver->Start();
    Vars().SetFlag(flag::kResumeRollSeen, 1);
    driver->Frames(2);
    EXPECT_EQ(Vars().GetFlag(flag::kResumeRollSeen), 1) << "a page shown writes no resume save";
    NextPage();
    ASSERT_TRUE(manager.IsSlotUsed(Resume()));
    EXPECT_EQ(Vars().GetFlag(flag::kResumeRollSeen), 0);
}

// Skip and auto-play write no resume save, but a page they turn is read all
// the same: the story no longer stands on the page CONTINUE brought back,
// where the roll was seen. The resume point itself, and the roll seen after
// it, stay as they were: no resume save moved them.
TEST_F(ModesOnAStory, APageTurnedInAnyModeLeavesThePageContinued) {
    struct Case {
        const char* what;
        mode::ModeNo mode;
        int scene;
    };
    const Case cases[] = {
        {"skip", mode::kSkip, 27},
        {"auto-play", mode::kAutoPlay, 27},
        {"the script's auto-play", mode::kScriptAutoPlay, 27},
        {"skip in a recollection", mode::kSkip, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine->ClearHistory();
        StartStory(0);
        Vars().SetRunningScene(c.scene);
        Vars().SetBaseMode(mode::kReading);
        Probe(*engine).skipFrames = 1;
        Probe(*engine).autoPlayFrames = 1;
        Probe(*engine).scriptAutoPlay = c.mode == mode::kScriptAutoPlay;
        Vars().SetFlag(flag::kScriptAutoPlayFrames, 1);
        Vars().SetFlag(flag::kResumeRollSeen, 1);
        engine->SetOnResumedPage(true);
        const int first = TextPosition(*engine);
        driver->Start();
        engine->GetModeControl()->JumpScene(mode::Number(c.mode));
        driver->Frame();
        ASSERT_EQ(driver->Mode(), mode::Number(c.mode));
        driver->Frames(6);
        ASSERT_GT(TextPosition(*engine), first) << "a page was turned";
        EXPECT_FALSE(engine->IsOnResumedPage());
        EXPECT_EQ(Vars().GetFlag(flag::kResumeRollSeen), 1);
        engine->GetModeControl()->DropAll();
    }
}

// In the review every left push but one on its own REVIEW button returns to
// reading: a push on another of the window's buttons (which takes the push
// as its own) too.
TEST_F(ModesOnAStory, RewindReturnsOnAClickOnAnyWindowButtonButReview) {
    struct Case {
        int button;
        bool returns;
    };
    const Case cases[] = {{0, true}, {1, true}, {2, true}, {3, false}, {4, true}, {5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        engine->ClearHistory();
        StartStory(0);
        Vars().SetBaseMode(mode::kReading);
        driver->Start();
        NextPage();
        NextPage();
        driver->Frames(2);
        const int newest = TextPosition(*engine);
        driver->ClickButton(3);
        driver->Frames(2);
        ASSERT_EQ(driver->Mode(), 12);
        driver->mouse->SetGuardTime(0);
        driver->ClickButton(c.button);
        driver->Frames(2);
        if (c.returns) {
            EXPECT_EQ(driver->Mode(), 0);
            EXPECT_EQ(TextPosition(*engine), newest);
        } else {
            EXPECT_EQ(driver->Mode(), 12) << "REVIEW steps back and does not also return";
            EXPECT_LT(TextPosition(*engine), newest);
        }
        engine->GetModeControl()->DropAll();
    }
}

TEST_F(ModesOnAStory, AJumpsFirstPageIsTheNewestStateSoASaveMadeOnItKeepsIt) {
    StartStory(0);
    driver->Start();
    NextPage();
    engine->LoadScenario("other");  // as the story's own jump names it
    driver->Frame();
    ASSERT_EQ(engine->GetScenarioFileName(), kOther);
    ASSERT_FALSE(engine->GetStateHistory().empty());
    EXPECT_EQ(engine->GetStateHistory().back()->Name(), std::string_view(kOther));
    EXPECT_EQ(engine->GetStateHistory().back()->textPosition, TextPosition(*engine));
    ASSERT_TRUE(manager.SaveGame(3, engine, false));
    smart_ptr<SaveSlotRecord> saved = manager.ReadSlot(3);
    EXPECT_EQ(saved->state.Name(), std::string_view(kOther));
    EXPECT_EQ(saved->state.textPosition, TextPosition(*engine));
    // The resume slot holds it too, without another page read.
    smart_ptr<SaveSlotRecord> resume = Resume();
    ASSERT_TRUE(manager.IsSlotUsed(resume));
    EXPECT_EQ(resume->state.Name(), std::string_view(kOther));
    EXPECT_EQ(resume->state.textPosition, TextPosition(*engine));
}

// A jump taken while another mode stands over the reading (the choice mode
// fading out after a pick) still makes its first page the resume point once
// the reading mode is back: continuing does not go back before the jump.
TEST_F(ModesOnAStory, AJumpTakenUnderAnotherModeIsTheResumePointWhenReadingComesBack) {
    StartStory(0);
    driver->Start();
    NextPage();
    engine->GetModeControl()->JumpScene(4);
    driver->Frame();
    ASSERT_EQ(driver->Mode(), 4);
    engine->LoadScenario("other");
    driver->Frames(3);
    ASSERT_EQ(engine->GetScenarioFileName(), kOther);
    engine->GetModeControl()->JumpScene(0);
    driver->Frames(2);
    ASSERT_EQ(driver->Mode(), 0);
    smart_ptr<SaveSlotRecord> resume = Resume();
    ASSERT_TRUE(manager.IsSlotUsed(resume));
    EXPECT_EQ(resume->state.Name(), std::string_view(kOther));
    EXPECT_EQ(resume->state.textPosition, TextPosition(*engine));
}

TEST_F(ModesOnAStory, SkippingWritesNoResumeSave) {
    StartStory(0);
    Vars().SetBaseMode(mode::kSkip);
    Probe(*engine).skipFrames = 1;
    driver->Start();
    ASSERT_EQ(driver->Mode(), 2);
    driver->Frames(3);
    EXPECT_GT(engine->GetStateHistory().size(), 0u) << "the skip mode still records its pages";
    EXPECT_FALSE(manager.IsSlotUsed(Resume()));
}

TEST_F(ModesOnAStory, RewindStepsBackAndALeftClickCutsTheHistoryToTheShownPage) {
    StartStory(0);
    driver->Start();
    NextPage();
    NextPage();
    const std::size_t pages = engine->GetStateHistory().size();
    ASSERT_GE(pages, 3u);
    const int newest = TextPosition(*engine);

    driver->ClickButton(3);
    driver->Frames(2);
    ASSERT_EQ(driver->Mode(), 12);
    EXPECT_TRUE(engine->GetTextObject()->colorOverride) << "old pages show in the backlog colour";
    driver->ClickButton(3);
    driver->Frame();
    const int oneBack = TextPosition(*engine);
    EXPECT_LT(oneBack, newest);
    driver->ClickButton(3);
    driver->Frame();
    EXPECT_LT(TextPosition(*engine), oneBack);

    driver->mouse->SetGuardTime(0);
    driver->LeftClick();
    driver->Frame();
    EXPECT_EQ(driver->Mode(), 0);
    EXPECT_EQ(TextPosition(*engine), newest) << "the newest page is back";
    // Two pages were stepped back: the pages after the one shown last leave
    // the history, which then ends with the state of the page now on the
    // screen, so a save made next restores this page.
    EXPECT_EQ(engine->GetStateHistory().size(), pages - 1);
    EXPECT_EQ(engine->GetStateHistory().back()->textPosition, newest);
}

TEST_F(ModesOnAStory, RewindLeftWithEscapeKeepsTheWholeHistory) {
    StartStory(0);
    driver->Start();
    NextPage();
    NextPage();
    const std::size_t pages = engine->GetStateHistory().size();
    const int newest = TextPosition(*engine);
    driver->ClickButton(3);
    driver->Frames(2);
    driver->ClickButton(3);
    driver->Frame();
    driver->mouse->SetGuardTime(0);
    driver->keyboard->held = {ModeDriver::kEscape};
    driver->Frame();
    driver->keyboard->held.clear();
    driver->Frame();
    EXPECT_EQ(driver->Mode(), 0);
    EXPECT_EQ(engine->GetStateHistory().size(), pages);
    EXPECT_EQ(TextPosition(*engine), newest);
}

// Background 0 under effect 54 is the darkened screen; no state record
// holds the effect. The rewind shows old pages over the screen as it is, and
// leaving it (Esc, a right click, or a left click with no step back) puts
// the newest text back over that same screen: dark, not picture 0.
TEST_F(ModesOnAStory, RewindKeepsADarkenedScreenDark) {
    enum class Leave { Escape, Right, Left };
    struct Case {
        const char* what;
        Leave leave;
        int stepsBack;
    };
    const Case cases[] = {{"Esc after a step back", Leave::Escape, 1},
                          {"a right click after two", Leave::Right, 2},
                          {"Esc at once", Leave::Escape, 0},
                          {"a left click at once", Leave::Left, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine->ClearHistory();
        StartStory(0);
        driver->Start();
        NextPage();
        // What the story's darkening command leaves once it has run.
        Probe(*engine).bgNumber = 0;
        Probe(*engine).bgEffect = 54;
        Probe(*engine).bgFade.current = 256;
        NextPage();
        driver->Frames(2);
        ASSERT_EQ(driver->Mode(), 0);
        const int newest = TextPosition(*engine);

        driver->ClickButton(3);
        driver->Frames(2);
        ASSERT_EQ(driver->Mode(), 12);
        EXPECT_EQ(Probe(*engine).bgEffect, 54) << "entering the rewind";
        for (int i = 0; i < c.stepsBack; ++i) {
            driver->ClickButton(3);
            driver->Frame();
        }
        if (c.stepsBack > 0) {
            ASSERT_LT(TextPosition(*engine), newest);
        }
        EXPECT_EQ(Probe(*engine).bgEffect, 54) << "stepping back";

        driver->mouse->SetGuardTime(0);
        switch (c.leave) {
            case Leave::Escape:
                driver->keyboard->held = {ModeDriver::kEscape};
                driver->Frame();
                driver->keyboard->held.clear();
                break;
            case Leave::Right: driver->RightClick(); break;
            case Leave::Left: driver->LeftClick(); break;
        }
        driver->Frames(2);
        ASSERT_EQ(driver->Mode(), 0);
        EXPECT_EQ(TextPosition(*engine), newest);
        EXPECT_EQ(engine->GetBgNumber(), 0);
        EXPECT_EQ(Probe(*engine).bgEffect, 54);
        EXPECT_EQ(Probe(*engine).bgFade.current, 256);
    }
}

TEST_F(ModesOnAStory, RewindWithAnEmptyHistoryStartsFromTheShownPage) {
    StartStory(1);
    engine->ClearHistory();
    Vars().SetBaseMode(mode::kRewind);
    driver->Start();
    ASSERT_EQ(driver->Mode(), 12);
    ASSERT_EQ(engine->GetStateHistory().size(), 1u);
    driver->ClickButton(3);
    driver->Frame();
    EXPECT_EQ(engine->GetStateHistory().size(), 1u) << "one page: the rewind button only guards";
}

}  // namespace
