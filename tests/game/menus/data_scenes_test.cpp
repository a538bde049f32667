// The load scene (11) and the after-ending data scene (31) in the real game's
// scene routing: where they lead, flag 130, the clear-data dialog, the fade.
#include "game/menus/data_scenes.h"

#include <gtest/gtest.h>

#include "game/menus/save_manager.h"
#include "tests/game/menus/menu_game.h"

namespace {

// Opens scene n in the startup's inner control, with its creation message.
void GoToScene(MenuGame& game, int n) {
    CSceneStartup& startup = game.Startup();
    smart_ptr<CSceneControl> inner = startup.GetInnerSceneControl();
    auto* factory = dynamic_cast<CSceneFactory*>(inner->GetSceneFactory().get());
    ASSERT_NE(factory, nullptr);
    factory->SetMessage(startup.GetGameData()->MakeMessage(n));
    inner->JumpScene(n);
    game.Frame();
}

int SceneNo(MenuGame& game) { return game.Startup().GetInnerSceneControl()->GetSceneNo(); }

template <class Scene>
Scene* Current(MenuGame& game) {
    return dynamic_cast<Scene*>(game.Startup().GetInnerSceneControl()->GetScene().get());
}

class DataScenesTest : public ::testing::Test {
protected:
    void SetUp() override {
        CSceneFactory::Register(CLoadScene::kSceneNo, [] { return static_cast<CScene*>(new CLoadScene); });
        CSceneFactory::Register(CAfterSaveDataScene::kSceneNo,
                                [] { return static_cast<CScene*>(new CAfterSaveDataScene); });
    }
    void TearDown() override {
        CSceneFactory::Register(CLoadScene::kSceneNo, nullptr);
        CSceneFactory::Register(CAfterSaveDataScene::kSceneNo, nullptr);
    }
    ScratchFolder folder;
};

TEST_F(DataScenesTest, LoadSceneStaysOnALoadThatFailsAndClosesToTheStartScene) {
    RunMenuGame([&](MenuGame& game) {
        WireMenuParts(game, folder);
        GoToScene(game, CLoadScene::kSceneNo);
        ASSERT_EQ(SceneNo(game), CLoadScene::kSceneNo);
        EXPECT_NE(dynamic_cast<CLoadDialog*>(Current<CLoadScene>(game)->GetDialog()), nullptr);
        EXPECT_EQ(game.Vars().GetFlag(130), 1);
        game.ClickAt(480 + 20, 56 + 20);  // slot 3, empty: the title never goes on into an empty story
        EXPECT_EQ(SceneNo(game), CLoadScene::kSceneNo);
        EXPECT_EQ(game.Vars().GetFlag(130), 1);
        game.ClickMenu(5);
        EXPECT_EQ(SceneNo(game), 6);
        EXPECT_EQ(game.Vars().GetFlag(130), 1);
    });
}

TEST_F(DataScenesTest, TheFadeRunsTwentyNineFrames) {
    RunMenuGame([&](MenuGame& game) {
        WireMenuParts(game, folder);
        GoToScene(game, CLoadScene::kSceneNo);
        CLoadScene* scene = Current<CLoadScene>(game);
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->GetFade(), 9);
        game.Frames(27);
        EXPECT_EQ(scene->GetFade(), 252);
        game.Frame();
        EXPECT_EQ(scene->GetFade(), 255);
        game.Frame();
        EXPECT_EQ(scene->GetFade(), 255);
    });
}

TEST_F(DataScenesTest, AfterTheEndingTheSaveIsClearDataAndClosingGoesToTheEndScene) {
    RunMenuGame([&](MenuGame& game) {
        WireMenuParts(game, folder);
        GoToScene(game, CAfterSaveDataScene::kSceneNo);
        auto* dialog = dynamic_cast<CSaveDialog*>(Current<CAfterSaveDataScene>(game)->GetDialog());
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->IsClearData());
        game.ClickMenu(5);
        EXPECT_EQ(SceneNo(game), 32);
    });
}

// After the ending there is nothing to load: the load button, which would
// only change the help line, is neither drawn nor hit; the row is whole
// again for the next screen. The load screen keeps it (its own screen's).
TEST_F(DataScenesTest, AfterTheEndingTheLoadButtonIsNotShown) {
    RunMenuGame([&](MenuGame& game) {
        WireMenuParts(game, folder);
        GoToScene(game, CAfterSaveDataScene::kSceneNo);
        game.Frame();
        CButton& load = game.Menu().GetButton(0);
        EXPECT_TRUE(load.IsHidden());
        EXPECT_EQ(load.GetGui().GetFlags(), 0u) << "hidden: neither drawn nor hit";
        EXPECT_NE(game.Menu().GetButton(5).GetGui().GetFlags(), 0u) << "back is shown";
        game.ClickMenu(5);
        EXPECT_EQ(SceneNo(game), 32);
        EXPECT_FALSE(load.IsHidden());
    });
    RunMenuGame([&](MenuGame& game) {
        WireMenuParts(game, folder);
        GoToScene(game, CLoadScene::kSceneNo);
        game.Frame();
        EXPECT_FALSE(game.Menu().GetButton(0).IsHidden());
        EXPECT_NE(game.Menu().GetButton(0).GetGui().GetFlags(), 0u);
    });
}

// The screen comes up under a pointer that was turning the story's pages:
// clicks are not taken until it has faded in.
TEST_F(DataScenesTest, TheDataScreensTakeNoClickWhileTheyFadeIn) {
    for (int scene : {CLoadScene::kSceneNo, CAfterSaveDataScene::kSceneNo}) {
        RunMenuGame([&](MenuGame& game) {
            WireMenuParts(game, folder);
            GoToScene(game, scene);
            EXPECT_TRUE(game.GetMouse()->IsGuard()) << scene;
            game.Frames(CDataScene::kFadeFrames - 2);
            EXPECT_TRUE(game.GetMouse()->IsGuard()) << scene;
            game.Frames(2);
            EXPECT_FALSE(game.GetMouse()->IsGuard()) << scene << ": the slots take clicks once it is shown";
        });
    }
}

}  // namespace
