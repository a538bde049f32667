// The end screen driven frame by frame: the three centred choices with their
// help, the entry fade that holds input back, and for each choice its exit
// fade, the new game it begins (marked as coming from a cleared game, read
// in normal reading whatever mode the story before was read in) and where it
// leads.

#include <gtest/gtest.h>

#include "game/scenes/end_scene.h"
#include "game/shell/game_vars.h"
#include "tests/game/scenes/story_engine_rig.h"

namespace {
using Rig = StoryEngineRig;
using Answer = std::vector<std::int32_t>;

// Choice pictures 200, 300 and 100 wide: centred at x 220, 170 and 270.
Rig::Options Widths() {
    Rig::Options options;
    options.buttonWidths = {{280, 200}, {284, 300}, {384, 100}};
    return options;
}
// Each x is half of what the choice's width leaves of a 640 wide screen: (640 - 200) / 2 = 220,
// (640 - 300) / 2 = 170 and (640 - 100) / 2 = 270. A new width in Widths() needs a new entry here.
constexpr int kChoiceX[3] = {220, 170, 270};
constexpr int kChoiceY[3] = {79, 151, 223};

// Parks the pointer off the choices before the scene starts, so no hover changes the help, then
// runs the 29 frames after which the entry fade stands at 255 and input counts.
CEndScene* StartShown(Rig& rig) {
    platform::script::MoveMouse(5, 300);
    auto* scene = rig.harness.Start<CEndScene>(CEndScene::kSceneNo);
    rig.Frames(29);
    return scene;
}

TEST(EndScene, CentredChoicesEachWithItsHelp) {
    RunOnAppThread([](BodyFrame& frame) {
        Rig rig(frame, Widths());
        // The row is switched on beforehand, so the disabled states below can only be the scene's
        // own work.
        rig.row->SetStateAll(ButtonState::kMomentary);
        auto* scene = StartShown(rig);
        EXPECT_EQ(scene->GetFade(), 255);
        for (int i = 0; i < CButtonGroup::kCount; ++i) EXPECT_EQ(rig.row->GetStateAt(i), ButtonState::kDisabled) << i;
        // None of the row's buttons acts here: none is shown.
        for (int i = 0; i < CButtonGroup::kCount; ++i)
            EXPECT_NE(rig.Pixel(Rig::RowX(), Rig::RowY(i)), kButtonColour) << i;
        EXPECT_FALSE(rig.title->IsVisible());
        EXPECT_EQ(scene->GetHelp(), 92);
        const int helps[3] = {157, 158, 159};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(rig.Pixel(kChoiceX[i], kChoiceY[i] + 1), kButtonColour) << i;
            // One pixel to the left must miss the button, which pins the left edge exactly and not
            // just somewhere under the picture.
            EXPECT_NE(rig.Pixel(kChoiceX[i] - 1, kChoiceY[i] + 1), kButtonColour) << i;
            // Clearing the list for each choice leaves exactly one hover sound to find, with
            // nothing carried over from the choice before.
            rig.ForgetSounds();
            rig.MoveTo(kChoiceX[i] + 5, kChoiceY[i] + 5);
            EXPECT_EQ(scene->GetHelp(), helps[i]) << i;
            EXPECT_EQ(rig.help->GetPage(), helps[i]) << i;
            EXPECT_EQ(rig.ArmedList(), std::vector<int>{5}) << i;
        }
        // Off the choices the help becomes 0, not the 92 it had before the first hover.
        rig.MoveTo(5, 300);
        EXPECT_EQ(scene->GetHelp(), 0);
        // The row does nothing here, nor does a right click or Esc.
        rig.ClickAt(Rig::RowX(), Rig::RowY(5));
        platform::script::PressKey(0x01, true);
        rig.Frames(1);
        platform::script::PressKey(0x01, false);
        // Forty frames outlast an exit fade, so a click or key wrongly taken above would have made
        // the scene return by now.
        rig.Frames(40);
        EXPECT_FALSE(rig.Returned());
        EXPECT_EQ(scene->GetChoice(), 0);
    });
}

TEST(EndScene, NoInputDuringTheEntryFade) {
    RunOnAppThread([](BodyFrame& frame) {
        Rig rig(frame, Widths());
        platform::script::MoveMouse(5, 300);
        auto* scene = rig.harness.Start<CEndScene>(CEndScene::kSceneNo);
        rig.ForgetSounds();
        rig.MoveTo(kChoiceX[0] + 5, kChoiceY[0] + 5);
        rig.ClickAt(kChoiceX[0] + 5, kChoiceY[0] + 5);
        rig.Frames(26);
        EXPECT_EQ(scene->GetFade(), 255);
        EXPECT_EQ(scene->GetChoice(), 0);
        // The pointer rests on the first choice, whose help is 157, yet the opening 92 must stay
        // until the fade is over.
        EXPECT_EQ(scene->GetHelp(), 92);
        EXPECT_TRUE(rig.ArmedList().empty());
    });
}

// One choice and its outcome: the index into the position tables, the second value of the answer,
// which is also the scene routed to, and whether a scenario is already loaded when the scene
// returns.
struct ChoiceCase {
    int button;
    int request;
    bool storyStarted;
};

TEST(EndScene, EveryChoiceBeginsAClearedNewGameAndLeadsOn) {
    for (const ChoiceCase& c : {ChoiceCase{0, 23, false}, ChoiceCase{1, 27, true}, ChoiceCase{2, 34, false}}) {
        RunOnAppThread([&c](BodyFrame& frame) {
            Rig rig(frame, Widths());
            // These three values stand for the story before. The new game must turn 7 into 0,
            // clear flag 130 and replace skip mode by normal reading.
            rig.Vars().SetVar(5, 7);
            rig.Vars().SetFlag(130, 1);
            rig.Vars().SetBaseMode(mode::kSkip);
            auto* scene = StartShown(rig);
            rig.ForgetSounds();
            rig.ClickAt(kChoiceX[c.button] + 5, kChoiceY[c.button] + 5);
            EXPECT_TRUE(rig.Armed(6));
            // The choice counts from 1, because 0 means that nothing is chosen yet.
            EXPECT_EQ(scene->GetChoice(), c.button + 1);
            EXPECT_NE(rig.Pixel(Rig::RowX(), Rig::RowY(0)), kButtonColour) << "the row is not shown here";
            rig.Frames(27);
            // One frame before the end the old variable is still 7: the new game begins with the
            // return, not with the click, so the story's state survives the whole exit fade.
            EXPECT_FALSE(rig.Returned());
            EXPECT_EQ(rig.Vars().GetVar(5), 7);
            rig.Frames(1);
            EXPECT_TRUE(rig.Returned()) << "29 frames after the click";
            EXPECT_EQ(rig.Answer(), (Answer{32, c.request}));
            EXPECT_EQ(rig.harness.Routed(), c.request);
            EXPECT_TRUE(rig.ModesEmpty());
            EXPECT_EQ(rig.Vars().GetVar(5), 0);
            EXPECT_EQ(rig.Vars().GetVar(46), 1);
            EXPECT_EQ(rig.Vars().GetFlag(46), 1);
            EXPECT_EQ(rig.Vars().GetFlag(130), 0);
            EXPECT_EQ(rig.Vars().GetBaseMode(), mode::kReading) << "the new story starts in normal reading";
            EXPECT_EQ(rig.engine->GetScenarioFileName(), c.storyStarted ? "scenario/1-02.html" : "");
        });
    }
}

TEST(EndScene, TheFadesCoverWithTheirBackgroundOrBlack) {
    for (int button : {0, 1, 2}) {
        RunOnAppThread([button](BodyFrame& frame) {
            Rig rig(frame, Widths());
            StartShown(rig);
            rig.ClickAt(kChoiceX[button] + 5, kChoiceY[button] + 5);
            rig.Frames(27);
            // Fade level 3: the cover is all but whole.
            const std::uint32_t pixel = rig.Pixel(2, 2);
            // The middle choice fades to black, the first to background 0 and the last to
            // background 1.
            const std::uint32_t near = button == 1 ? 0 : BackgroundColour(button == 2 ? 1 : 0);
            // Compares the three colour bytes one at a time; the tolerance of 4 leaves room for
            // the trace of the old picture that level 3 still lets through.
            for (int shift : {0, 8, 16})
                EXPECT_NEAR(int(pixel >> shift & 0xFF), int(near >> shift & 0xFF), 4) << button << " " << shift;
        });
    }
}

}  // namespace
