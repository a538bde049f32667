// The side row of the menu screens on the part group's six buttons, driven
// by the headless mouse: help follows the pointer over enabled buttons only,
// the pointer sound plays on entering, a choice plays its sound and sets the
// guard, a disabled button never counts, and a cancel is a right push or Esc.

#include <gtest/gtest.h>

#include "game/scenes/side_button_row.h"
#include "tests/game/scenes/story_parts_rig.h"

namespace {

const SideButtonTable kTable = {{{312, ButtonState::kMomentary, 112},
                                 {316, ButtonState::kDisabled, 113},
                                 {320, ButtonState::kMomentary, 114},
                                 {324, ButtonState::kMomentary, 115},
                                 {328, ButtonState::kMomentary, 116},
                                 {4, ButtonState::kMomentary, 117}}};

// Runs the row through whole frames of the harness: input, the row's update,
// then the step under test.
struct RowRun {
    explicit RowRun(BodyFrame& frame, SideRowSounds sounds = {}) : rig(frame), side(kTable, sounds) {
        side.Apply(*rig.row);
        rig.row->SetVisible(true);
    }
    SideRowInput Frame() {
        rig.harness.Poll();
        rig.row->Update(&rig.harness.target);
        return last =
                   side.Step(*rig.row, help, rig.sounds.get(), rig.Mouse(), rig.harness.GameMain().GetKeyInput().get());
    }
    SideRowInput At(int i) {
        platform::script::MoveMouse(StoryPartsRig::RowX(), StoryPartsRig::RowY(i));
        return Frame();
    }
    // A press over button i (the row's buttons choose on the press); the
    // result of that frame. The button goes up before the next frame.
    SideRowInput ClickOn(int i) {
        At(i);
        platform::script::PressMouseButton(platform::script::MouseButton::Left, true);
        const SideRowInput input = Frame();
        platform::script::PressMouseButton(platform::script::MouseButton::Left, false);
        return input;
    }
    StoryPartsRig rig;
    CSideButtonRow side;
    int help = 118;
    SideRowInput last;
};

TEST(SideButtonRow, ApplySetsStatesAndPictureBases) {
    RunOnAppThread([](BodyFrame& frame) {
        RowRun run(frame);
        for (int i = 0; i < CButtonGroup::kCount; ++i) {
            EXPECT_EQ(run.rig.row->GetStateAt(i), kTable[i].state) << i;
            EXPECT_EQ(run.rig.row->GetParamAt(i), kTable[i].pictureBase) << i;
        }
    });
}

TEST(SideButtonRow, HelpAndPointerSoundFollowEnabledButtonsOnly) {
    RunOnAppThread([](BodyFrame& frame) {
        RowRun run(frame);
        platform::script::MoveMouse(10, 10);
        run.Frame();
        EXPECT_EQ(run.help, 118) << "nothing hovered: the help keeps its value";
        run.At(0);
        EXPECT_EQ(run.help, 112);
        EXPECT_EQ(run.rig.ArmedList(), std::vector<int>{3});
        run.rig.ForgetSounds();
        run.At(0);
        EXPECT_TRUE(run.rig.ArmedList().empty()) << "the pointer sound plays on entering only";
        run.At(1);
        EXPECT_EQ(run.help, 112) << "a disabled button shows no help";
        EXPECT_TRUE(run.rig.ArmedList().empty()) << "and plays no sound";
        run.At(5);
        EXPECT_EQ(run.help, 117);
        platform::script::MoveMouse(10, 10);
        run.Frame();
        EXPECT_EQ(run.help, 117);
    });
}

TEST(SideButtonRow, ChoiceOfAnEnabledButtonPlaysAndGuards) {
    RunOnAppThread([](BodyFrame& frame) {
        RowRun run(frame);
        run.At(3);
        run.rig.ForgetSounds();
        const SideRowInput input = run.ClickOn(3);
        EXPECT_EQ(input.chosen, 3);
        EXPECT_FALSE(input.cancel);
        EXPECT_TRUE(run.rig.Armed(4));
        EXPECT_TRUE(run.rig.Mouse()->IsGuard());
        // The guard hides the next pushes for ten frames.
        platform::script::PressMouseButton(platform::script::MouseButton::Right, true);
        EXPECT_FALSE(run.Frame().cancel);
        EXPECT_EQ(run.Frame().chosen, -1) << "one choice per press";
    });
}

TEST(SideButtonRow, DisabledButtonIsNeverChosen) {
    RunOnAppThread([](BodyFrame& frame) {
        RowRun run(frame);
        run.rig.ForgetSounds();
        EXPECT_EQ(run.ClickOn(1).chosen, -1);
        // A disabled button's own click test fires on the release: the row
        // still does not take it.
        const SideRowInput release = run.Frame();
        EXPECT_TRUE(run.rig.row->GetButton(1).GetGui().IsClicked());
        EXPECT_EQ(run.rig.row->FindPressed(), 1);
        EXPECT_EQ(release.chosen, -1);
        EXPECT_TRUE(run.rig.ArmedList().empty());
        EXPECT_FALSE(run.rig.Mouse()->IsGuard());
    });
}

TEST(SideButtonRow, CancelByRightPushOrEscapeWithItsSoundAndGuard) {
    struct Case {
        bool escape;
    };
    for (Case c : {Case{false}, Case{true}}) {
        RunOnAppThread([c](BodyFrame& frame) {
            SideRowSounds sounds;
            sounds.cancel = SoundEffect::kCancel;
            RowRun run(frame, sounds);
            platform::script::MoveMouse(10, 10);
            run.Frame();
            if (c.escape)
                platform::script::PressKey(0x01, true);
            else
                platform::script::PressMouseButton(platform::script::MouseButton::Right, true);
            const SideRowInput input = run.Frame();
            EXPECT_TRUE(input.cancel) << c.escape;
            EXPECT_EQ(input.chosen, -1);
            EXPECT_EQ(run.rig.ArmedList(), std::vector<int>{15});
            EXPECT_TRUE(run.rig.Mouse()->IsGuard());
            // Held down, it is no new push.
            EXPECT_FALSE(run.Frame().cancel);
        });
    }
}

TEST(SideButtonRow, EscapeInTheFrameOfAChoiceStillCancels) {
    RunOnAppThread([](BodyFrame& frame) {
        RowRun run(frame);
        run.At(0);
        platform::script::PressKey(0x01, true);
        platform::script::PressMouseButton(platform::script::MouseButton::Left, true);
        const SideRowInput input = run.Frame();
        EXPECT_EQ(input.chosen, 0);
        EXPECT_TRUE(input.cancel) << "Esc is no mouse push: the guard does not hide it";
    });
}

TEST(SideButtonRow, RightPushInTheFrameOfAChoiceIsHiddenByTheGuard) {
    RunOnAppThread([](BodyFrame& frame) {
        RowRun run(frame);
        run.At(0);
        platform::script::PressMouseButton(platform::script::MouseButton::Right, true);
        platform::script::PressMouseButton(platform::script::MouseButton::Left, true);
        const SideRowInput input = run.Frame();
        EXPECT_EQ(input.chosen, 0);
        EXPECT_FALSE(input.cancel);
    });
}

}  // namespace
