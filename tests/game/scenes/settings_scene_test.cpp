// The settings scene hosts the settings screen on the part group and answers
// {25, 5} when the player closes it.

#include <gtest/gtest.h>

#include "game/menus/settings_screen.h"
#include "game/scenes/settings_scene.h"
#include "tests/game/scenes/story_parts_rig.h"

namespace {

using Rig = StoryPartsRig;

// Three ways of closing, each on a fresh rig, must give the same answer: the scene does not tell a
// confirm from a cancel.
TEST(SettingsScene, ClosingTheScreenGoesBackToTheTitle) {
    struct Case {
        const char* how;
        int button;  // -1: Esc
    };
    for (Case c : {Case{"Esc", -1}, Case{"confirm", CSettingsScreen::kConfirmButton},
                   Case{"cancel", CSettingsScreen::kCancelButton}}) {
        RunOnAppThread([c](BodyFrame& frame) {
            Rig rig(frame);
            auto* scene = rig.harness.Start<CSettingsScene>(CSettingsScene::kSceneNo);
            ASSERT_NE(scene->GetScreen(), nullptr);
            // The pointer rests in the corner while a few frames pass, to show that the scene
            // stays until the player acts.
            rig.MoveTo(5, 5);
            rig.Frames(3);
            EXPECT_FALSE(rig.Returned()) << c.how;
            if (c.button < 0) {
                // The key is down for one whole frame, so that the scene's input sees the push,
                // and is let go before the answer is checked.
                platform::script::PressKey(0x01, true);
                rig.Frames(1);
                platform::script::PressKey(0x01, false);
            } else {
                rig.MoveTo(Rig::RowX(), Rig::RowY(c.button));
                rig.ClickAt(Rig::RowX(), Rig::RowY(c.button));
            }
            // Whichever way was used, the answer is due after this frame.
            rig.Frames(1);
            EXPECT_TRUE(rig.Returned()) << c.how;
            EXPECT_EQ(rig.Answer(), (std::vector<std::int32_t>{25, 5})) << c.how;
            EXPECT_EQ(rig.harness.Routed(), 5);
        });
    }
}

}  // namespace
