// The menu test scene: the engine's start scene with the reading row, the
// sound effects stepped once a frame, and no end of its own.

#include <gtest/gtest.h>

#include "game/scenes/menu_test_scene.h"
#include "tests/game/engine/engine_probe.h"
#include "tests/game/scenes/story_engine_rig.h"

namespace {

using Rig = StoryEngineRig;

TEST(MenuTestScene, RunsTheStartSceneWithTheRowAndNeverEndsItself) {
    RunOnAppThread([](BodyFrame& frame) {
        Rig rig(frame);
        rig.engine->GetModeControl()->DropAll();
        // The start scene's name and its page must be in place before Start, because the file name
        // is checked straight after it.
        Probe(*rig.engine).startScene = "scenario/start.html";
        rig.folder.Put("scenario/start.html", "<html><body>start<HR>again<HR></body></html>");
        auto* scene = rig.harness.Start<CMenuTestScene>(CMenuTestScene::kSceneNo);
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(rig.engine->GetScenarioFileName(), "scenario/start.html");
        const int bases[6] = {40, 56, 60, 64, 72, 76};
        // The six states belong to the row as it stands right after Start: one momentary button,
        // two latching and three disabled.
        const ButtonState states[CButtonGroup::kCount] = {ButtonState::kMomentary, ButtonState::kLatching,
                                                          ButtonState::kLatching,  ButtonState::kDisabled,
                                                          ButtonState::kDisabled,  ButtonState::kDisabled};
        for (int i = 0; i < CButtonGroup::kCount; ++i) {
            EXPECT_EQ(rig.row->GetParamAt(i), bases[i]) << i;
            EXPECT_EQ(rig.row->GetStateAt(i), states[i]) << i;
        }
        EXPECT_TRUE(rig.row->IsVisible());
        rig.Frames(2);
        rig.sounds->Play(7);
        const int countdown = rig.sounds->m_countdown[7];
        // A countdown of zero could not be seen to step down, so the test ends here rather than
        // compare against it.
        ASSERT_GT(countdown, 0);
        rig.Frames(1);
        // Exactly one less after one frame: a scene that stepped the sounds twice, or not at all,
        // would fail here.
        EXPECT_EQ(rig.sounds->m_countdown[7], countdown - 1);
        // Even with the engine marked as stopped, five more frames bring no answer from the scene.
        Probe(*rig.engine).stopped = true;
        rig.Frames(5);
        EXPECT_FALSE(rig.Returned());
    });
}

}  // namespace
