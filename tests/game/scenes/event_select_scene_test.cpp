// The event select started as the routing starts it after the heroine
// select: the heroine's event scenario under the event replay mode, the
// marks it leaves for the scenario, the return without an answer when the
// story stops, and a request without a usable heroine index.

#include <gtest/gtest.h>

#include "game/scenes/event_select_scene.h"
#include "game/shell/game_vars.h"
#include "tests/game/engine/engine_probe.h"
#include "tests/game/scenes/story_engine_rig.h"

namespace {

using Rig = StoryEngineRig;
using Answer = std::vector<std::int32_t>;

// The heroine select's answer {9, 12, heroine...} through the routing, then
// the scene it names.
CEventSelectScene* StartFromHeroineSelect(Rig& rig, std::vector<std::int32_t> values) {
    // With the modes dropped first, the replay mode seen later can only come from the scene under
    // test.
    rig.engine->GetModeControl()->DropAll();
    auto request = MakeSmart<CSerialize>();
    request->SetStoring(true);
    for (std::int32_t v : values) request->Serialize(v);
    // The answer goes in as the heroine select would leave it, and the routing hands back a
    // message that begins with the number of the next scene.
    smart_ptr<CSerialize> message = rig.harness.data.DispatchMessage(request);
    // The factory must hold the message before CreateScene runs, since the scene finds its heroine
    // index there.
    rig.harness.factory->SetMessage(message);
    // Switches the same object from writing to reading, so that the next Serialize fetches the
    // scene number instead of adding a value.
    message->SetStoring(false);
    std::int32_t sceneNo = -1;
    message->Serialize(sceneNo);
    rig.harness.control->CreateScene(sceneNo);
    // The cast gives null when the routing led to some other scene, which is why the callers check
    // the pointer before using it.
    return dynamic_cast<CEventSelectScene*>(rig.harness.control->GetScene().get());
}

TEST(EventSelectScene, EventScenarioOfEachHeroineAndNoneOutside) {
    EXPECT_EQ(CEventSelectScene::EventScenario(0), "scenario/suzuka_event.html");
    EXPECT_EQ(CEventSelectScene::EventScenario(3), "scenario/miyu_event.html");
    // -1 and 4 lie just outside the four heroines, and 1 << 30 shows that a wild index is refused
    // as well.
    for (int h : {-1, 4, 1 << 30}) EXPECT_EQ(CEventSelectScene::EventScenario(h), "") << h;
}

TEST(EventSelectScene, PlaysTheHeroinesEventsAndReturnsWhenTheStoryStops) {
    RunOnAppThread([](BodyFrame& frame) {
        Rig rig(frame);
        rig.folder.Put("scenario/misaki_event.html", "<html><body>event<HR>more<HR></body></html>");
        // Switched on here so that finding it off below proves the scene did it.
        rig.engine->SetHistorySwitch(true);
        auto* scene = StartFromHeroineSelect(rig, {9, 12, 2});
        ASSERT_NE(scene, nullptr);
        ASSERT_TRUE(scene->IsPlaying());
        EXPECT_EQ(rig.engine->GetScenarioFileName(), "scenario/misaki_event.html");
        EXPECT_EQ(rig.Vars().GetFlag(121), 2);
        // Flag 126 takes the scene's own number, 12 as in the request, while flag 121 takes the
        // heroine index 2.
        EXPECT_EQ(rig.Vars().GetFlag(126), 12);
        EXPECT_FALSE(Probe(*rig.engine).historySwitch);
        // Buttons 1 to 5 rise by four from 128 to 144; the first button stands outside that run
        // with 148.
        const int bases[6] = {148, 128, 132, 136, 140, 144};
        for (int i = 0; i < CButtonGroup::kCount; ++i) {
            EXPECT_EQ(rig.row->GetParamAt(i), bases[i]) << i;
            EXPECT_EQ(rig.row->GetStateAt(i), ButtonState::kMomentary) << i;
        }
        rig.Frames(5);
        EXPECT_EQ(rig.engine->GetModeControl()->GetModeNo(), mode::kReplayReading);
        EXPECT_FALSE(rig.Returned());
        // Gives the scene a pending sound to drop; without it the empty list below would prove
        // nothing.
        rig.sounds->Play(7);
        // Stops the engine directly instead of reading the scenario to its end; the scene notices
        // on its next frame.
        Probe(*rig.engine).stopped = true;
        rig.Frames(1);
        ASSERT_TRUE(rig.Returned());
        EXPECT_TRUE(rig.ArmedList().empty()) << "pending sounds are dropped";
        EXPECT_EQ(rig.Answer()[0], 12) << "its own message stays";
        EXPECT_EQ(rig.harness.Routed(), 9) << "back to the heroine select";
    });
}

TEST(EventSelectScene, AHeroineIndexOutsideTheTableStartsNothing) {
    for (std::int32_t h : {-1, 4, 99}) {
        RunOnAppThread([h](BodyFrame& frame) {
            Rig rig(frame);
            // The 1 differs from every index tried, so finding it unchanged shows that a refused
            // request does not write the flag.
            rig.Vars().SetFlag(121, 1);
            auto* scene = StartFromHeroineSelect(rig, {9, 12, h});
            ASSERT_NE(scene, nullptr) << h;
            EXPECT_FALSE(scene->IsPlaying()) << h;
            // A scene that plays nothing must still return on its first frame, or the game would
            // stay on it for good.
            rig.Frames(1);
            EXPECT_TRUE(rig.Returned()) << h;
            EXPECT_EQ(rig.engine->GetScenarioFileName(), "") << h;
            EXPECT_EQ(rig.Vars().GetFlag(121), 1) << h;
            EXPECT_EQ(rig.harness.Routed(), 9) << h;
        });
    }
}

TEST(EventSelectScene, AMessageWithoutAHeroineIndexStartsNothing) {
    RunOnAppThread([](BodyFrame& frame) {
        Rig rig(frame);
        rig.engine->GetModeControl()->DropAll();
        // Started by number alone, as the scene test menu may.
        auto* scene = rig.harness.Start<CEventSelectScene>(CEventSelectScene::kSceneNo);
        // Started this way there is no heroine index to read, and the outcome must match an index
        // out of range: no scenario and an immediate return.
        ASSERT_NE(scene, nullptr);
        EXPECT_FALSE(scene->IsPlaying());
        rig.Frames(1);
        EXPECT_TRUE(rig.Returned());
        EXPECT_EQ(rig.engine->GetScenarioFileName(), "");
    });
}

}  // namespace
