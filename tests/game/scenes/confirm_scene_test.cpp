// The quit confirmation over the title's copy: its dialog, the yes pause,
// the no and the cancel that waits for the dialog to stand.

#include <gtest/gtest.h>

#include "game/scenes/confirm_scene.h"
#include "game/shell/game_system.h"
#include "tests/game/scenes/scene_clock.h"
#include "tests/game/scenes/story_parts_rig.h"

namespace {

using Rig = StoryPartsRig;

constexpr std::uint32_t kSnapshotColour = 0x2040A0;

CConfirmScene* Start(Rig& rig) {
    CPlane snapshot;
    snapshot->Resize(640, 480);
    snapshot->SetFillColor(kSnapshotColour);
    snapshot->Clear(nullptr);
    rig.harness.GameMain().GetGameSystem()->SetAt(snapshot, 1);
    rig.harness.target->Clear(nullptr);
    return rig.harness.Start<CConfirmScene>(CConfirmScene::kSceneNo);
}

TEST(ConfirmScene, DialogOverTheDimmedTitleCopy) {
    RunOnAppThread([](BodyFrame& frame) {
        Rig rig(frame);
        auto* scene = Start(rig);
        rig.MoveTo(5, 5);
        EXPECT_EQ(scene->GetState(), 1);
        EXPECT_EQ(scene->GetFrame(), 1);
        EXPECT_EQ(rig.Pixel(193, 129), SystemColour(61)) << "dialog frame";
        EXPECT_EQ(rig.Pixel(213, 149), SystemColour(115)) << "question";
        EXPECT_EQ(rig.Pixel(236, 212), kButtonColour) << "yes";
        EXPECT_EQ(rig.Pixel(332, 212), kButtonColour) << "no";
        // The copy is blended at half level over what the screen held.
        const std::uint32_t dim = rig.Pixel(5, 5);
        EXPECT_NE(dim, kSnapshotColour);
        EXPECT_NE(dim, 0u);
        rig.Frames(1);
        EXPECT_EQ(scene->GetFrame(), 3) << "two a frame while asking";
    });
}

TEST(ConfirmScene, YesQuitsAfterThePause) {
    RunOnAppThread([](BodyFrame& frame) {
        SceneClock clock;
        Rig rig(frame);
        auto* scene = Start(rig);
        rig.MoveTo(240, 215);
        EXPECT_TRUE(rig.Armed(9)) << "pointer sound";
        platform::script::PressMouseButton(platform::script::MouseButton::Left, true);
        rig.Frames(1);
        platform::script::PressMouseButton(platform::script::MouseButton::Left, false);
        EXPECT_TRUE(rig.Armed(10)) << "choice sound";
        EXPECT_EQ(scene->GetState(), 2);
        EXPECT_FALSE(rig.Returned());
        // The answering step on its own (the frame loop around it sleeps
        // too), then drawn: the copy alone, no dialog.
        clock.sleeps.clear();
        scene->OnMove(&rig.harness.target);
        EXPECT_EQ(clock.sleeps, std::vector<std::uint32_t>{CConfirmScene::kQuitPauseMs});
        EXPECT_EQ(rig.Answer(), (std::vector<std::int32_t>{26, 38}));
        scene->OnDraw(&rig.harness.target);
        EXPECT_NE(rig.Pixel(193, 129), SystemColour(61));
        rig.Frames(1);
        EXPECT_TRUE(rig.Returned());
        EXPECT_EQ(rig.harness.Routed(), 38);
    });
}

TEST(ConfirmScene, NoGoesBackToTheTitle) {
    RunOnAppThread([](BodyFrame& frame) {
        SceneClock clock;
        Rig rig(frame);
        auto* scene = Start(rig);
        rig.MoveTo(336, 215);
        platform::script::PressMouseButton(platform::script::MouseButton::Left, true);
        rig.Frames(1);
        ASSERT_EQ(scene->GetState(), 2);
        // The answering step on its own: the frame loop around it sleeps too.
        clock.sleeps.clear();
        scene->OnMove(&rig.harness.target);
        EXPECT_TRUE(clock.sleeps.empty()) << "no pause";
        EXPECT_EQ(rig.Answer(), (std::vector<std::int32_t>{26, 5}));
        rig.Frames(1);
        EXPECT_TRUE(rig.Returned());
        EXPECT_EQ(rig.harness.Routed(), 5);
    });
}

TEST(ConfirmScene, CancelIsTakenFromTheNinthFrameOnly) {
    for (bool escape : {false, true}) {
        RunOnAppThread([escape](BodyFrame& frame) {
            Rig rig(frame);
            auto* scene = Start(rig);
            auto cancel = [&] {
                if (escape) {
                    platform::script::PressKey(0x01, true);
                    rig.Frames(1);
                    platform::script::PressKey(0x01, false);
                } else {
                    platform::script::PressMouseButton(platform::script::MouseButton::Right, true);
                    rig.Frames(1);
                    platform::script::PressMouseButton(platform::script::MouseButton::Right, false);
                }
            };
            // A new push needs a frame with the key up before it: pushes in
            // frames 1, 3, 5 and 7 only sound, the one in frame 9 is taken.
            platform::script::MoveMouse(5, 5);
            for (int f = 1; f <= 7; f += 2) {
                rig.ForgetSounds();
                cancel();
                EXPECT_TRUE(rig.Armed(15)) << f;
                EXPECT_EQ(scene->GetState(), 1) << f;
                rig.Frames(1);
            }
            EXPECT_EQ(scene->GetFrame(), 15) << "2n - 1 after n frames";
            cancel();
            EXPECT_EQ(scene->GetState(), 2);
            rig.Frames(1);
            EXPECT_EQ(rig.Answer(), (std::vector<std::int32_t>{26, 5}));
        });
    }
}

}  // namespace
