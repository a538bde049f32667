// The in-game menu (mode 5) and the settings mode (mode 11) on the real
// scenario engine's mode stack, driven frame by frame with the mouse: the
// darkened capture, each button and where it leads, the marks and their
// count, the help line, the quit box, and the settings round trip.
#include "game/menus/adv_menu_mode.h"

#include <gtest/gtest.h>

#include "game/engine/scenario_engine.h"
#include "game/menus/adv_config_mode.h"
#include "game/menus/adv_mode_control.h"
#include "game/menus/adv_mode_factory.h"
#include "game/menus/save_manager.h"
#include "game/shell/game_system.h"
#include "tests/game/engine/engine_probe.h"
#include "tests/game/menus/menu_game.h"

namespace {

// The engine's modes hosted by the test scene as the main scene hosts them.
class ModeRun {
public:
    // Borrows the engine of the game's part group and hooks its modes into the host scene. No
    // frame is run here; the first one comes with Open.
    explicit ModeRun(MenuGame& game) : game_(game), engine(*game.Group().GetEngine()) {
        // The test game has no layout file, which would have made the
        // engine's mode stack: the stack the layout makes is made here.
        if (!engine.GetModeControl()) {
            // Probe reaches the engine's own member. The stack is set first because the next line
            // fetches it back through the engine to give it the factory that makes the modes.
            Probe(engine).modeControl = MakeSmart<CAdvModeControl>();
            engine.GetModeControl()->SetSceneFactory(MakeSmart<CAdvModeFactory>(&engine));
        }
        // Within a frame the modes move first and take their input afterwards; drawing has its own
        // hook.
        MenuHostScene::move = [this](CPlane* plane) {
            engine.MoveModes(plane);
            engine.InputModes();
        };
        MenuHostScene::draw = [this](CPlane* plane) { engine.DrawModes(plane); };
    }
    // The hooks hold `this` and must not outlive the run.
    ~ModeRun() {
        MenuHostScene::move = nullptr;
        MenuHostScene::draw = nullptr;
    }
    // Asks for the mode and runs the frame that brings it up. Opening the mode that is already on
    // makes it anew, which the tests use to let the menu see a changed capture or save.
    void Open(int mode) {
        engine.GetModeControl()->JumpScene(mode);
        game_.Frame();
    }
    int Mode() { return engine.GetModeControl()->GetSceneNo(); }
    // Null when the current mode is not an M. The pointer is good only while that mode is on, so
    // fetch it again after Open or after a click that changes the mode.
    template <class M>
    M* Top() {
        return dynamic_cast<M*>(engine.GetModeControl()->GetMode().get());
    }

private:
    MenuGame& game_;

public:
    CScenarioEngine& engine;
};

// The mask drops the top byte, so that only the 24 colour bits are compared.
std::uint32_t PixelAt(CSurface& surface, int x, int y) {
    std::uint32_t pixel = 0;
    surface.GetSurfaceInfo()->ReadPixel(x, y, &pixel);
    return pixel & 0xFFFFFF;
}

// A screen-sized picture of one colour, used as the capture; any other colour found later was put
// there by the menu.
smart_ptr<CSurface> Filled(std::uint32_t rgb) {
    CPlane plane;
    plane->Resize(640, 480);
    plane->SetFillColor(rgb);
    plane->Clear(nullptr);
    return plane;
}

class MenuModeTest : public ::testing::Test {
protected:
    ScratchFolder folder;
};

TEST_F(MenuModeTest, TheBackgroundIsTheCaptureDarkenedOrBlackWithoutOne) {
    RunMenuGame([&](MenuGame& game) {
        WireMenuParts(game, folder);
        ModeRun run(game);
        run.Open(5);
        ASSERT_EQ(run.Mode(), 5);
        EXPECT_EQ(PixelAt(*run.Top<CAdvMode5>()->GetBackground(), 300, 300), 0u) << "no capture: black";
        // The capture is stored before the menu is opened again, since the background belongs to
        // the mode object and the old one was made without a capture.
        game.GetGameSystem()->SetAt(Filled(0xF0F0F0), CGameSystem::kCaptureSlot);
        run.Open(5);
        const std::uint32_t dark = PixelAt(*run.Top<CAdvMode5>()->GetBackground(), 300, 300);
        // Half of 0xF0 is 0x78; the limits 0x50 and 0xA0 leave room for rounding but shut out both
        // black and the undarkened capture.
        EXPECT_GT(dark & 0xFF, 0x50u);
        EXPECT_LT(dark & 0xFF, 0xA0u) << "the capture is darkened to half";
        EXPECT_EQ(PixelAt(*run.Top<CAdvMode5>()->GetBackground(), 300, 420) & 0xFFFFFF, 0u)
            << "the message window's band is cleared, as in WINDOW mode";
    });
}

// Buttons 2 and 4 are not in the table: without a resume save 2 is disabled, and 4 opens the quit
// box instead of leading to a mode.
TEST_F(MenuModeTest, EachButtonLeadsToItsModeInTheNextFrame) {
    struct Row {
        int button;
        int mode;
    };
    for (const Row row : {Row{0, 14}, Row{1, 15}, Row{3, 11}, Row{5, 2}}) {
        // Each row runs a whole game of its own in its own folder, so nothing carries over from
        // the row before.
        ScratchFolder scratch;
        RunMenuGame([&](MenuGame& game) {
            WireMenuParts(game, scratch);
            ModeRun run(game);
            run.engine.SetBaseMode(mode::kSkip);
            game.GetGameSystem()->SetAt(Filled(0x102030), CGameSystem::kCaptureSlot);
            run.Open(5);
            game.ClickMenu(row.button);
            EXPECT_EQ(run.Mode(), row.mode) << row.button;
            if (row.button == 3) {
                // The settings show the menu as it was drawn, not the bare capture.
                smart_ptr<CSurface> shown = game.GetGameSystem()->GetAt(CGameSystem::kCaptureSlot);
                // The corner, where the menu has no panel, keeps the capture's full colour: the
                // stored picture is not the darkened background.
                EXPECT_EQ(PixelAt(*shown, 0, 0), 0x102030u);
                EXPECT_NE(PixelAt(*shown, 100, 60), 0x102030u) << "the menu panel is not on it";
                // The message window's band is cleared under the settings'
                // help line, as in WINDOW mode.
                EXPECT_EQ(PixelAt(*shown, 20, 400) & 0xFFFFFF, 0u);
                EXPECT_EQ(PixelAt(*shown, 620, 470) & 0xFFFFFF, 0u);
            }
        });
    }
}

// Both ways lead to mode 4, so the menu is opened again in between; otherwise the second would
// start from mode 4 and prove nothing.
TEST_F(MenuModeTest, RightClickOrEscapeHidesTheWindowInsteadOfGoingBack) {
    RunMenuGame([&](MenuGame& game) {
        WireMenuParts(game, folder);
        ModeRun run(game);
        run.Open(5);
        game.RightClick();
        EXPECT_EQ(run.Mode(), 4);
        run.Open(5);
        game.WaitGuard();
        game.Escape();
        EXPECT_EQ(run.Mode(), 4);
    });
}

TEST_F(MenuModeTest, TheResumeButtonIsDisabledWithoutAResumeSave) {
    RunMenuGame([&](MenuGame& game) {
        WireMenuParts(game, folder);
        ModeRun run(game);
        run.Open(5);
        EXPECT_EQ(game.Menu().GetStateAt(2), ButtonState::kDisabled);
        game.ClickMenu(2);
        EXPECT_EQ(run.Mode(), 5) << "a disabled button reports no press";
        smart_ptr<SaveSlotRecord> record;
        record.AddNew();
        record->state.SetName("./scenario/1-02.html");
        // Slot -1 holds the resume save. It is written while the menu is open, so the menu is
        // opened again before the button is read.
        ASSERT_TRUE(GetSaveManager()->WriteSlot(-1, record));
        run.Open(5);
        EXPECT_EQ(game.Menu().GetStateAt(2), ButtonState::kMomentary);
    });
}

TEST_F(MenuModeTest, MarksOfTheSetVariablesTheirCountAndTheHelpLine) {
    RunMenuGame([&](MenuGame& game) {
        WireMenuParts(game, folder);
        // Set before the menu opens. Variables 26 and 30 show marks 0 and 4, but 48 shows mark 13,
        // so a mark's number is not simply the variable less 26.
        for (int v : {26, 30, 48}) game.Vars().SetVar(v, 1);
        ModeRun run(game);
        run.Open(5);
        CAdvMode5& menu = *run.Top<CAdvMode5>();
        EXPECT_EQ(menu.GetMarkCount(), 3);
        std::vector<int> shown;
        for (int i = 0; i < CAdvMode5::kMarks; ++i)
            if (menu.IsMarkShown(i)) shown.push_back(i);
        EXPECT_EQ(shown, (std::vector<int>{0, 4, 13}));
        EXPECT_EQ(menu.GetHelpIndex(), 6);
        platform::script::MoveMouse(5, 5);
        game.Frame();
        EXPECT_EQ(menu.GetHelpIndex(), 6) << "6 until something is hovered";

        // Cleared so that entry 13 can only come from the cursor entering the mark.
        game.Group().soundListPlayer->ResetPlayState();
        platform::script::MoveMouse(112 + 5, 286 + 5);  // mark 4
        game.Frame();
        EXPECT_EQ(menu.GetHelpIndex(), 21);
        // The picture number is 229 while the cursor is on mark 4 and falls back to 228 once it
        // has left.
        EXPECT_EQ(menu.Mark(4).GetParam(), 213 + 16);
        EXPECT_NE(game.Group().soundListPlayer->m_countdown.at(13), 0);
        platform::script::MoveMouse(MenuButtonX(4) + 5, kMenuButtonY + 5);
        game.Frame();
        EXPECT_EQ(menu.GetHelpIndex(), 11);
        EXPECT_EQ(menu.Mark(4).GetParam(), 212 + 16);
        platform::script::MoveMouse(5, 5);
        game.Frame();
        // Off everything the index is now 0, not 6 again: the 6 belongs only to the time before
        // the first hover.
        EXPECT_EQ(menu.GetHelpIndex(), 0);
    });
}

TEST_F(MenuModeTest, TheQuitBoxClosesOnNoAndCancelAndYesStopsTheStory) {
    RunMenuGame([&](MenuGame& game) {
        WireMenuParts(game, folder);
        ModeRun run(game);
        run.Open(5);
        // Kept across the clicks below, which works because the box opens and closes inside the
        // same mode 5 object.
        CAdvMode5& menu = *run.Top<CAdvMode5>();
        game.ClickMenu(4);
        ASSERT_TRUE(menu.IsBoxOpen());
        EXPECT_EQ(menu.QuitBox()->GetQuestion(), CAdvMode5::kQuitQuestion);
        game.ClickButton(CYesNoBox::kNoX, CYesNoBox::kButtonY);
        EXPECT_FALSE(menu.IsBoxOpen());
        game.ClickMenu(4);
        ASSERT_TRUE(menu.IsBoxOpen());
        // Without the box this click would lead to mode 4; while the box is open it must go no
        // further than the box.
        game.RightClick();
        EXPECT_FALSE(menu.IsBoxOpen());
        EXPECT_EQ(run.Mode(), 5) << "a cancel in the box only closes the box";
        game.ClickMenu(4);
        ASSERT_TRUE(menu.IsBoxOpen());
        EXPECT_FALSE(run.engine.IsStopped());
        game.ClickButton(CYesNoBox::kYesX, CYesNoBox::kButtonY);
        EXPECT_TRUE(run.engine.IsStopped());
        // Yes does two things: it stops the engine and sets flag 122.
        EXPECT_EQ(game.Vars().GetFlag(122), 1);
    });
}

// The quit box stands over the menu as the player saw it, darkened: the
// window band the menu draws over the message window (cleared here) stays
// under the help line, instead of the bright page text of the bare capture.
TEST_F(MenuModeTest, TheQuitBoxStandsOverTheMenuAsShownDarkened) {
    RunMenuGame([&](MenuGame& game) {
        WireMenuParts(game, folder);
        // The strip checked below is cleared by this part, so the test stops here if the group has
        // none.
        ASSERT_TRUE(game.Group().bandPart);
        game.Vars().SetWholePictureArea(0);  // the band clears the message window's strip
        game.GetGameSystem()->SetAt(Filled(0xF0F0F0), CGameSystem::kCaptureSlot);
        ModeRun run(game);
        run.Open(5);
        CAdvMode5& menu = *run.Top<CAdvMode5>();
        // Read before the box opens, to compare the same point with and without it.
        const std::uint32_t story = PixelAt(*menu.GetBackground(), 300, 200);
        game.ClickMenu(4);
        ASSERT_TRUE(menu.IsBoxOpen());
        CSurface& box = *menu.GetBoxBackground();
        EXPECT_EQ(PixelAt(box, 300, 400), 0u) << "the message window's strip as the menu shows it";
        const std::uint32_t darker = PixelAt(box, 300, 200);
        // If the menu shows 0x78 (120) here, the limit is 90, so a second darkening to about half
        // passes and an unchanged picture fails. The check above 0 then rules out plain black.
        EXPECT_LT(darker & 0xFF, (story & 0xFF) * 3 / 4) << "the story area darker than in the menu";
        EXPECT_GT(darker & 0xFF, 0u);
    });
}

TEST_F(MenuModeTest, SettingsFromTheMenuAndBackBuildANewScreenEachTime) {
    RunMenuGame([&](MenuGame& game) {
        WireMenuParts(game, folder);
        ModeRun run(game);
        run.Open(5);
        game.ClickMenu(3);
        ASSERT_EQ(run.Mode(), 11);
        // Belongs to the settings mode now open, so it is used only until button 5 leaves that
        // mode.
        CSettingsScreen* first = run.Top<CAdvConfigMode>()->GetScreen();
        ASSERT_NE(first, nullptr);
        game.ClickMenu(0);  // tab 0
        // Page 0's button 8 is found through its frame, so the test does not depend on where the
        // page places it. Tab 0 has to be opened first for the click to reach it.
        int x = 0, y = 0;
        dynamic_cast<CConfigPage4*>(first->GetPage(0))->Buttons().At(8).GetButton().GetFrame().GetPos(x, y);
        game.ClickButton(x, y);
        EXPECT_EQ(game.Vars().GetFlag(102), 100);
        game.ClickMenu(5);
        EXPECT_EQ(run.Mode(), 5);
        // Read again after the settings are closed: the value lives in the game's flags and not in
        // the screen that set it.
        EXPECT_EQ(game.Vars().GetFlag(102), 100);
        game.ClickMenu(3);
        ASSERT_EQ(run.Mode(), 11);
        EXPECT_EQ(run.Top<CAdvConfigMode>()->GetScreen()->GetCurrent(), -1) << "a new screen, no tab open";
        // In the settings a right click goes back to the menu, as button 5 does, whereas in the
        // menu itself it hides the window.
        game.RightClick();
        EXPECT_EQ(run.Mode(), 5);
    });
}

}  // namespace
