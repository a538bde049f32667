// The tech scenario scene driven frame by frame: its scenario and row, the
// sound effects it steps itself, and the return without an answer that the
// routing follows with the announcement.

#include <gtest/gtest.h>

#include "game/scenes/tech_scenario_scene.h"
#include "game/shell/game_vars.h"
#include "tests/game/engine/engine_probe.h"
#include "tests/game/scenes/story_engine_rig.h"

namespace {

using Rig = StoryEngineRig;

// Runs the scene from start to return: the file and row it sets up, then one stepped sound, then
// the stop. The stop is set by hand, so neither of the scenario's two messages has to be played
// through.
TEST(TechScenarioScene, PlaysItsScenarioAndReturnsToTheAnnouncementWhenItStops) {
    RunOnAppThread([](BodyFrame& frame) {
        Rig rig(frame);
        // The rig's constructor pushes two modes; they are dropped before the start, so the scene
        // runs without them on the stack.
        rig.engine->GetModeControl()->DropAll();
        // Set before the start, so that the check further down can tell whether the scene changed
        // it.
        rig.engine->SetHistorySwitch(true);
        rig.folder.Put("scenario/tech_gian.html", "<html><body>tech<HR>more<HR></body></html>");
        auto* scene = rig.harness.Start<CTechScenarioScene>(CTechScenarioScene::kSceneNo);
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(rig.engine->GetScenarioFileName(), "scenario/tech_gian.html");
        EXPECT_EQ(rig.Vars().GetFlag(126), 28);
        EXPECT_TRUE(Probe(*rig.engine).historySwitch) << "left as it was";
        // Entry i of both arrays belongs to row button i: button 1, for example, must have
        // parameter 56 and be latching.
        const int bases[6] = {40, 56, 60, 64, 72, 76};
        const ButtonState states[CButtonGroup::kCount] = {ButtonState::kMomentary, ButtonState::kLatching,
                                                          ButtonState::kLatching,  ButtonState::kDisabled,
                                                          ButtonState::kDisabled,  ButtonState::kDisabled};
        for (int i = 0; i < CButtonGroup::kCount; ++i) {
            EXPECT_EQ(rig.row->GetParamAt(i), bases[i]) << i;
            EXPECT_EQ(rig.row->GetStateAt(i), states[i]) << i;
        }
        EXPECT_TRUE(rig.row->IsVisible());
        rig.Frames(2);
        // Clears what was armed during the first frames, so that entry 7's countdown comes from
        // the Play call below alone.
        rig.ForgetSounds();
        rig.sounds->Play(7);
        const int countdown = rig.sounds->m_countdown[7];
        ASSERT_GT(countdown, 0);
        rig.Frames(1);
        // Exactly one less: no step would leave the countdown as it was, and a second step in the
        // same frame would give countdown - 2.
        EXPECT_EQ(rig.sounds->m_countdown[7], countdown - 1) << "the scene steps the sound effects once a frame";
        EXPECT_FALSE(rig.Returned());
        Probe(*rig.engine).stopped = true;
        rig.Frames(1);
        EXPECT_TRUE(rig.Returned());
        // The first int32 of the mailbox is still 28 while the routing goes to 29, so the next
        // scene is not simply the number in the message.
        EXPECT_EQ(rig.Answer()[0], 28) << "its own message stays";
        EXPECT_EQ(rig.harness.Routed(), 29);
    });
}

}  // namespace
