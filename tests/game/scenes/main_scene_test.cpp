// The main scene driven frame by frame over a real engine: entry (the reading
// row, the running-scene mark, a new story started from flag 130), a
// settings request made by a mode and acted on in the same move step with
// the scene kept for its return, and the answer once the story has stopped.

#include <gtest/gtest.h>

#include "game/scenes/main_scene.h"
#include "game/shell/game_vars.h"
#include "tests/game/engine/engine_probe.h"
#include "tests/game/scenes/story_engine_rig.h"

namespace {

using Rig = StoryEngineRig;

CMainScene* Start(Rig& rig) {
    rig.engine->GetModeControl()->DropAll();
    Probe(*rig.engine).startScene = "scenario/1-02.html";
    return rig.harness.Start<CMainScene>(CMainScene::kSceneNo);
}

TEST(MainScene, EntryPreparesTheRowAndStartsANewStory) {
    for (int newStory : {0, 1}) {
        RunOnAppThread([newStory](BodyFrame& frame) {
            Rig rig(frame);
            rig.Vars().SetFlag(130, newStory);
            rig.Vars().SetFlag(115, 0);
            rig.engine->SetOnResumedPage(true);
            CMainScene* scene = Start(rig);
            ASSERT_NE(scene, nullptr);
            EXPECT_TRUE(Probe(*rig.engine).historySwitch);
            EXPECT_EQ(rig.Vars().GetFlag(126), 27);
            const int bases[6] = {40, 56, 60, 64, 68, 76};
            const ButtonState states[CButtonGroup::kCount] = {ButtonState::kMomentary, ButtonState::kLatching,
                                                              ButtonState::kLatching,  ButtonState::kDisabled,
                                                              ButtonState::kDisabled,  ButtonState::kDisabled};
            for (int i = 0; i < CButtonGroup::kCount; ++i) {
                EXPECT_EQ(rig.row->GetParamAt(i), bases[i]) << i;
                EXPECT_EQ(rig.row->GetStateAt(i), states[i]) << i;
            }
            EXPECT_EQ(rig.engine->GetScenarioFileName(), newStory ? "scenario/1-02.html" : "") << newStory;
            // A new story is a new reading, no longer on the page CONTINUE
            // brought back; the main scene entered for CONTINUE stays there.
            EXPECT_EQ(rig.engine->IsOnResumedPage(), !newStory) << newStory;
        });
    }
}

TEST(MainScene, AStoppedStoryAnswersWithItsTwoMarks) {
    struct Case {
        int flag122, flag4;
        std::uint8_t broken, notFour;
        int routed;
    };
    for (const Case c : {Case{1, 1, 1, 0, 5}, Case{0, 0, 0, 1, 30}}) {
        RunOnAppThread([c](BodyFrame& frame) {
            Rig rig(frame);
            rig.Vars().SetFlag(130, 1);
            Start(rig);
            rig.Frames(2);
            rig.Vars().SetFlag(122, c.flag122);
            rig.Vars().SetFlag(4, c.flag4);
            Probe(*rig.engine).stopped = true;
            rig.Frames(1);
            ASSERT_TRUE(rig.Returned());
            const std::vector<std::uint8_t> answer = rig.harness.Mailbox();
            ASSERT_EQ(answer.size(), 6u);
            EXPECT_EQ(answer[0], 27);
            EXPECT_EQ(answer[4], c.broken);
            EXPECT_EQ(answer[5], c.notFour);
            EXPECT_EQ(rig.harness.Routed(), c.routed);
        });
    }
}

}  // namespace

namespace {
// An engine whose mode stack asks for the settings in one chosen move.
class AskingEngine : public CScenarioEngine {
public:
    int MoveModes(CPlane* target) override {
        const int result = CScenarioEngine::MoveModes(target);
        if (askNow) GetGameVars()->SetFlag(123, 1);
        askNow = false;
        return result;
    }
    bool askNow = false;
};

TEST(MainScene, ASettingsRequestKeepsTheSceneAndItsStory) {
    RunOnAppThread([](BodyFrame& frame) {
        Rig rig(frame);
        auto engine = MakeSmart<AskingEngine>();
        engine->SetTextObject(rig.engine->GetTextObject());
        engine->SetGameVars(rig.engine->GetGameVars());
        Probe(*engine).modeControl = MakeSmart<CAdvModeControl>();
        engine->GetModeControl()->SetSceneFactory(MakeSmart<CAdvModeFactory>(engine.get()));
        rig.harness.data.GetPartGroup()->engine = engine;
        rig.engine = engine;
        rig.Vars().SetFlag(130, 1);
        CMainScene* scene = Start(rig);
        rig.Frames(2);
        const int position = engine->GetTextObject()->committed.GetPosition();
        // The request comes in a move step; the scene asks for the settings
        // there, and the next frame's step opens them.
        engine->askNow = true;
        rig.Frames(1);
        EXPECT_EQ(rig.harness.control->GetSceneNo(), 27);
        EXPECT_EQ(rig.Vars().GetFlag(123), 0);
        rig.Frames(1);
        EXPECT_EQ(rig.harness.control->GetSceneNo(), 25);
        // Back from the settings: the same scene, the story where it was.
        rig.harness.control->ReturnScene();
        rig.Frames(1);
        EXPECT_EQ(rig.harness.control->GetSceneNo(), 27);
        EXPECT_EQ(rig.harness.control->GetScene().get(), static_cast<IScene*>(scene));
        EXPECT_EQ(engine->GetScenarioFileName(), "scenario/1-02.html");
        EXPECT_EQ(engine->GetTextObject()->committed.GetPosition(), position);
        EXPECT_EQ(rig.Vars().GetFlag(126), 27);
    });
}
}  // namespace
