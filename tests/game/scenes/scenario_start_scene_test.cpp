// The scenario start choice driven frame by frame: the entry fade that holds
// input back for 29 frames, the two centred choices and what each resets,
// starts and answers after its 29-frame exit fade, and going back by the
// row's button, a right click or Esc.

#include <gtest/gtest.h>

#include "game/scenes/scenario_start_scene.h"
#include "game/shell/game_vars.h"
#include "tests/game/scenes/story_engine_rig.h"

namespace {
using Rig = StoryEngineRig;
using Answer = std::vector<std::int32_t>;

// Choice pictures 200 and 300 wide: centred at x 220 and 170.
Rig::Options Widths() {
    Rig::Options options;
    // Each pair is a picture number and the width it is given, so the positions below do not
    // depend on real picture files.
    options.buttonWidths = {{280, 200}, {284, 300}};
    return options;
}
// Half of what the picture leaves free on the 640 wide screen: (640 - 200) / 2 = 220 and (640 -
// 300) / 2 = 170.
constexpr int kChoiceX[2] = {220, 170};
constexpr int kChoiceY[2] = {79, 151};

// Parks the mouse at the left edge, clear of both choices, before the scene exists, so that no
// test begins with a choice already hovered.
CScenarioStartScene* Start(Rig& rig) {
    platform::script::MoveMouse(5, 200);
    return rig.harness.Start<CScenarioStartScene>(CScenarioStartScene::kSceneNo);
}
// Start and the 29 frames of the entry fade.
CScenarioStartScene* StartShown(Rig& rig) {
    auto* scene = Start(rig);
    rig.Frames(29);
    return scene;
}

TEST(ScenarioStartScene, RowAndCentredChoicesOverItsBackground) {
    RunOnAppThread([](BodyFrame& frame) {
        Rig rig(frame, Widths());
        // The row starts out enabled, so the disabled states checked below can only come from the
        // scene.
        rig.row->SetStateAll(ButtonState::kMomentary);
        auto* scene = StartShown(rig);
        EXPECT_EQ(scene->GetFade(), 255);
        const int bases[6] = {268, 272, 276, 12, 8, 4};
        for (int i = 0; i < CButtonGroup::kCount; ++i) {
            EXPECT_EQ(rig.row->GetParamAt(i), bases[i]) << i;
            EXPECT_EQ(rig.row->GetStateAt(i), ButtonState::kDisabled) << i;
        }
        EXPECT_FALSE(rig.title->IsVisible());
        EXPECT_TRUE(rig.help->IsVisible());
        EXPECT_EQ(rig.help->GetPage(), 92);
        for (int i = 0; i < 2; ++i) {
            // The first column of the picture has the button's colour and the column just left of
            // it still has the background's, which pins the x position to the pixel.
            EXPECT_EQ(rig.Pixel(kChoiceX[i], kChoiceY[i] + 1), kButtonColour) << i;
            EXPECT_EQ(rig.Pixel(kChoiceX[i] - 1, kChoiceY[i] + 1), SystemColour(226)) << i;
        }
    });
}

TEST(ScenarioStartScene, NothingReactsDuringTheEntryFade) {
    RunOnAppThread([](BodyFrame& frame) {
        Rig rig(frame, Widths());
        auto* scene = Start(rig);
        // The fade climbs by 9 a frame up to 255, so after this single frame it stands at 9.
        rig.Frames(1);
        // The start menu's background shows through almost whole at first.
        EXPECT_NE(rig.Pixel(kChoiceX[0] + 2, kChoiceY[0] + 2), kButtonColour);
        // Dropping the sounds recorded so far makes the empty list further down speak for the
        // hover, the click and the Esc press alone.
        rig.ForgetSounds();
        rig.MoveTo(Rig::RowX(), Rig::RowY(5));
        rig.ClickAt(kChoiceX[0] + 5, kChoiceY[0] + 5);
        // Key 0x01 is Esc. It is held for exactly one frame, as a short press would be.
        platform::script::PressKey(0x01, true);
        rig.Frames(1);
        platform::script::PressKey(0x01, false);
        // MoveTo and ClickAt each run one frame, so the count is 1 + 1 + 1 + 1 + 24 = 28 frames,
        // and 28 * 9 = 252.
        rig.Frames(24);
        EXPECT_EQ(scene->GetFade(), 252) << "28 frames in";
        EXPECT_EQ(scene->GetChoice(), 0);
        EXPECT_EQ(scene->GetHelp(), 92);
        EXPECT_FALSE(rig.Returned());
        EXPECT_TRUE(rig.ArmedList().empty());
        // The 29th step would reach 261 and is held at 255.
        rig.Frames(1);
        EXPECT_EQ(scene->GetFade(), 255);
        EXPECT_EQ(scene->GetHelp(), 92) << "the frame that ends the fade takes no input yet";
        // The same hover that was ignored during the fade now changes the help page from 92 to 93.
        rig.MoveTo(Rig::RowX(), Rig::RowY(5));
        EXPECT_EQ(scene->GetHelp(), 93);
    });
}

// One choice by its index from 0, the answer it must leave, whose second number is the scene
// routed to, and whether the engine has a scenario loaded afterwards.
struct ChoiceCase {
    int button;
    Answer answer;
    bool storyStarted;
};

TEST(ScenarioStartScene, EachChoiceFadesOutResetsTheGameAndAnswers) {
    for (const ChoiceCase& c : {ChoiceCase{0, {10, 23}, false}, ChoiceCase{1, {10, 27}, true}}) {
        RunOnAppThread([&c](BodyFrame& frame) {
            Rig rig(frame, Widths());
            // The variable and the flag are markers: they must survive the whole exit fade and be
            // 0 once it ends.
            rig.Vars().SetVar(5, 7);
            rig.Vars().SetFlag(130, 1);
            auto* scene = StartShown(rig);
            rig.ForgetSounds();
            // Five pixels inside the corner is enough to hover; this arms sound 5, and the click
            // that follows arms sound 6.
            rig.MoveTo(kChoiceX[c.button] + 5, kChoiceY[c.button] + 5);
            EXPECT_EQ(rig.ArmedList(), std::vector<int>{5});
            rig.ClickAt(kChoiceX[c.button] + 5, kChoiceY[c.button] + 5);
            EXPECT_TRUE(rig.Armed(6));
            // GetChoice counts from 1, as 0 means that nothing has been chosen yet.
            EXPECT_EQ(scene->GetChoice(), c.button + 1);
            // The other choice cannot be taken any more.
            rig.ClickAt(kChoiceX[1 - c.button] + 5, kChoiceY[1 - c.button] + 5);
            EXPECT_EQ(scene->GetChoice(), c.button + 1);
            // The two clicks took a frame each, so this makes 28 frames of the exit fade: 255 - 28
            // * 9 = 3.
            rig.Frames(26);
            EXPECT_EQ(scene->GetFade(), 3);
            EXPECT_FALSE(rig.Returned());
            EXPECT_FALSE(rig.ModesEmpty());
            EXPECT_EQ(rig.Vars().GetVar(5), 7);
            // The last frame does everything together: it resets the variables, empties the modes
            // and leaves the answer. Up to here the old game is untouched, as the checks above
            // show.
            rig.Frames(1);
            EXPECT_TRUE(rig.Returned()) << "29 frames after the click";
            EXPECT_EQ(rig.Answer(), c.answer);
            EXPECT_EQ(rig.harness.Routed(), c.answer[1]);
            EXPECT_TRUE(rig.ModesEmpty());
            EXPECT_EQ(rig.Vars().GetVar(5), 0);
            EXPECT_EQ(rig.Vars().GetFlag(130), 0);
            EXPECT_EQ(rig.engine->GetScenarioFileName(), c.storyStarted ? "scenario/1-02.html" : "");
        });
    }
}

TEST(ScenarioStartScene, StoryFadesToBlackCinemaBackToTheStartMenu) {
    for (int button : {0, 1}) {
        RunOnAppThread([button](BodyFrame& frame) {
            Rig rig(frame, Widths());
            StartShown(rig);
            rig.ClickAt(kChoiceX[button] + 5, kChoiceY[button] + 5);
            // With the frame of the click this is 26 frames, so the fade stands at 255 - 26 * 9 =
            // 21, low enough for the black fade to leave a channel under 0x20.
            rig.Frames(25);
            // Both cases look at the place of the first choice: the story fades it to black, while
            // the other choice leaves only the background there, the same as at the empty spot (1,
            // 300).
            const std::uint32_t pixel = rig.Pixel(kChoiceX[0] + 2, kChoiceY[0] + 2);
            if (button == 1)
                EXPECT_LT(pixel & 0xFF, 0x20u) << "nearly black";
            else
                EXPECT_EQ(pixel, rig.Pixel(1, 300)) << "the start menu's background over everything";
            EXPECT_EQ(rig.Pixel(Rig::RowX(), Rig::RowY(5)), kButtonColour) << "the row is never faded";
        });
    }
}

enum class Back { Button, Right, Escape };

TEST(ScenarioStartScene, BackReturnsToTheStartMenuAtOnceWithItsSound) {
    for (Back how : {Back::Button, Back::Right, Back::Escape}) {
        RunOnAppThread([how](BodyFrame& frame) {
            Rig rig(frame, Widths());
            rig.Vars().SetVar(5, 7);
            StartShown(rig);
            rig.ForgetSounds();
            // Each way takes one frame with the input held. The button or key is let go afterwards
            // without a further frame, so the checks see the scene as the press left it.
            switch (how) {
                case Back::Button: rig.ClickAt(Rig::RowX(), Rig::RowY(5)); break;
                case Back::Right:
                    platform::script::PressMouseButton(platform::script::MouseButton::Right, true);
                    rig.Frames(1);
                    platform::script::PressMouseButton(platform::script::MouseButton::Right, false);
                    break;
                case Back::Escape:
                    platform::script::PressKey(0x01, true);
                    rig.Frames(1);
                    platform::script::PressKey(0x01, false);
                    break;
            }
            EXPECT_TRUE(rig.Returned());
            EXPECT_EQ(rig.Answer(), (Answer{10, 6}));
            EXPECT_EQ(rig.harness.Routed(), 6);
            // The row's button has its own sound, 4; the right click and Esc share 15. The second
            // check makes sure that the two are not both played.
            EXPECT_TRUE(rig.Armed(how == Back::Button ? 4 : 15));
            EXPECT_FALSE(rig.Armed(how == Back::Button ? 15 : 4));
            // The harness sets the guard time to 0 at the start, so a guard seen here was raised
            // by going back.
            EXPECT_TRUE(rig.Mouse()->IsGuard()) << "the mouse waits 10 frames";
            EXPECT_EQ(rig.Vars().GetVar(5), 7) << "going back resets nothing";
            // Unlike the two choices, going back leaves the engine's modes in place along with the
            // variables.
            EXPECT_FALSE(rig.ModesEmpty());
        });
    }
}

}  // namespace
