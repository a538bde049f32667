// The memory scene on the demo content that morvel-demo writes, with the
// engine set up from the demo's layout and wired into the part group as the
// startup scene does it: every memory scenario is there, and a heroine's
// memory is read page by page with mouse clicks to its end, marked seen,
// followed by her next unlocked one, which the skip button runs through.

#include <gtest/gtest.h>

#include <string>

#include "game/engine/html_text.h"
#include "game/menus/bookmark_scene.h"
#include "game/scenes/memory_scene.h"
#include "game/shell/game_vars.h"
#include "tests/game/engine/demo_content_support.h"
#include "tests/game/scenes/story_engine_rig.h"

namespace {

// The demo content in the rig's game folder, the archives' sources loose
// beside the other files.
bool PutDemoContent(StoryEngineRig& rig, std::string* why) {
    return CopyDemoContent(rig.folder.host(), rig.folder.host(), why);
}

// The engine as the startup scene builds it, on the demo's layout, and the
// memory scene started on heroine 2's first memory.
CMemoryScene* StartDemoMemory(StoryEngineRig& rig) {
    CScenarioEngine& engine = *rig.engine;
    engine.SetMouse(rig.harness.GameMain().GetMouse());
    engine.SetKey(rig.harness.GameMain().GetKeyInput());
    for (PlaneList which : kPlaneLists) engine.SetPlaneList(which, MakeSmart<CPlaneLoaderEx>());
    engine.SetSoundEffectPlayer(rig.sounds);
    engine.SetMusicPlayer(rig.music);
    if (engine.LoadConfig("cfg/layout_define.txt") != LayoutRead::kWhole) return nullptr;
    engine.GetModeControl()->DropAll();
    CPartGroup& group = *rig.harness.data.GetPartGroup();
    group.WireSharedParts();
    engine.SetPartGroup(rig.harness.data.GetPartGroup());

    rig.Vars().SetFlag(131, CBookmarkScene::PackChoice(1, 72, 19));
    rig.Vars().SetFlag(1712, 1);  // heroine 2's third memory unlocked
    if (engine.StartScenario(CMemoryScene::MemoryScenario(1, 0)) != MessageStep::kShown) return nullptr;
    rig.harness.factory->SetMessage(rig.harness.data.MakeMessage(CMemoryScene::kSceneNo));
    rig.harness.control->CreateScene(CMemoryScene::kSceneNo);
    return dynamic_cast<CMemoryScene*>(rig.harness.control->GetScene().get());
}

TEST(MemorySceneDemo, AMemoryReadsToItsEndAndTheNextIsSkippedThrough) {
    if (!DemoContentBuilt()) GTEST_SKIP() << "the demo content is not built";
    RunOnAppThread([&](BodyFrame& frame) {
        StoryEngineRig rig(frame);
        std::string why;
        ASSERT_TRUE(PutDemoContent(rig, &why)) << why;
        for (int h = 0; h < CMemoryScene::kHeroines; ++h)
            for (int j = 0; j < CMemoryScene::MemoryCount(h); ++j)
                EXPECT_NE(rig.folder.Get(CMemoryScene::MemoryScenario(h, j).substr(2)).find("<HR>"), std::string::npos)
                    << h << " " << j;

        CScenarioEngine& engine = *rig.engine;
        CMemoryScene* scene = StartDemoMemory(rig);
        ASSERT_NE(scene, nullptr);
        CButtonGroup& row = *rig.harness.data.GetPartGroup()->GetButtonList();
        rig.Frames(12);
        EXPECT_EQ(row.GetParamAt(1), 368);
        EXPECT_EQ(engine.GetBgNumber(), 2) << "the memory's own background";
        EXPECT_EQ(engine.GetCharacterId(1), 1) << "and its character";

        // Clicks on the story turn the pages to the end of the memory.
        std::vector<int> positions{engine.GetTextObject()->committed.GetPosition()};
        for (int click = 0; click < 20 && engine.GetScenarioFileName() == CMemoryScene::MemoryScenario(1, 0); ++click) {
            rig.MoveTo(320, 200);
            platform::script::PressMouseButton(platform::script::MouseButton::Left, true);
            rig.harness.Frame();
            platform::script::PressMouseButton(platform::script::MouseButton::Left, false);
            rig.Frames(3);
            const int at = engine.GetTextObject()->committed.GetPosition();
            if (engine.GetScenarioFileName() == CMemoryScene::MemoryScenario(1, 0) && at != positions.back())
                positions.push_back(at);
        }
        EXPECT_EQ(positions.size(), 5u) << "five pages";
        EXPECT_EQ(rig.Vars().GetFlag(1810), 1) << "seen";
        ASSERT_EQ(engine.GetScenarioFileName(), CMemoryScene::MemoryScenario(1, 2)) << "the next unlocked memory";
        EXPECT_FALSE(rig.Returned());

        // The skip button runs through it (the demo reads "#SkipFrame 1").
        rig.Frames(12);
        const int skipX = 88, skipY = 443;  // below the speed button's place, left of the window
        rig.MoveTo(skipX, skipY);
        platform::script::PressMouseButton(platform::script::MouseButton::Left, true);
        rig.harness.Frame();
        platform::script::PressMouseButton(platform::script::MouseButton::Left, false);
        EXPECT_EQ(scene->GetState(), CMemoryScene::kSkipping);
        rig.MoveTo(320, 200);
        rig.Frames(30);
        EXPECT_EQ(rig.Vars().GetFlag(1812), 1);
        ASSERT_TRUE(rig.Returned());
        EXPECT_EQ(rig.Answer(), (std::vector<std::int32_t>{18, 13}));
        engine.SetPartGroup(smart_ptr<CPartGroup>());
    });
}

TEST(MemorySceneDemo, TheLeaveButtonAtItsPlaceLeavesWithoutAReview) {
    if (!DemoContentBuilt()) GTEST_SKIP() << "the demo content is not built";
    RunOnAppThread([&](BodyFrame& frame) {
        StoryEngineRig rig(frame);
        std::string why;
        ASSERT_TRUE(PutDemoContent(rig, &why)) << why;
        CMemoryScene* scene = StartDemoMemory(rig);
        ASSERT_NE(scene, nullptr);
        rig.Frames(12);
        // The menu column's back button, below the review button of the
        // reading row that the scene shows beside it.
        rig.MoveTo(584, 420);
        platform::script::PressMouseButton(platform::script::MouseButton::Left, true);
        rig.harness.Frame();
        platform::script::PressMouseButton(platform::script::MouseButton::Left, false);
        // (A review would keep the scene, which is gone once it returned.)
        rig.Frames(2);
        ASSERT_TRUE(rig.Returned());
        EXPECT_EQ(rig.Answer(), (std::vector<std::int32_t>{18, 13}));
        rig.engine->SetPartGroup(smart_ptr<CPartGroup>());
    });
}

}  // namespace
