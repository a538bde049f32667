// The bookmark scene in the real game's scene routing, driven with the
// mouse: buttons enabled by the bookmark slots, the preview under the
// cursor, heroine cycling and flag 131, the ways out, and the faults: a
// heroine out of range, a bookmark that cannot be loaded.
#include "game/menus/bookmark_scene.h"

#include <gtest/gtest.h>

#include "game/engine/scenario_engine.h"
#include "game/menus/save_manager.h"
#include "game/shell/button.h"
#include "tests/game/menus/menu_game.h"

namespace {

// Sets the creation message before the jump, because the factory makes the scene during it, then
// runs one frame so the checks see a scene that has already been processed. A failed ASSERT leaves
// only this helper, not the calling test.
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

// Null when the current scene is of another type. The pointer is borrowed from the control's
// handle, so fetch it again after anything that may change the scene.
CBookmarkScene* Bookmarks(MenuGame& game) {
    return dynamic_cast<CBookmarkScene*>(game.Startup().GetInnerSceneControl()->GetScene().get());
}

// The tests call this after WireMenuParts and before GoToScene, so the slot is already filled when
// the scene opens and its buttons are first checked.
void WriteBookmark(int slot) {
    smart_ptr<SaveSlotRecord> record;
    record.AddNew();
    record->state.SetName("./scenario/al_abc_02.html");
    ASSERT_TRUE(GetSaveManager()->WriteSlot(slot, record));
}

class BookmarkSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The cast gives the lambda the return type CScene* in place of the concrete scene's. The
        // registration belongs to the class and not to one factory, so TearDown has to clear it or
        // it would reach later tests.
        CSceneFactory::Register(CBookmarkScene::kSceneNo, [] { return static_cast<CScene*>(new CBookmarkScene); });
    }
    void TearDown() override { CSceneFactory::Register(CBookmarkScene::kSceneNo, nullptr); }
    ScratchFolder folder;
};

TEST_F(BookmarkSceneTest, UsedBookmarksAreEnabledAndPreviewOnceUnderTheCursor) {
    RunMenuGame([&](MenuGame& game) {
        WireMenuParts(game, folder);
        game.Vars().SetFlag(131, CBookmarkScene::PackChoice(1, 72, 19));
        WriteBookmark(CBookmarkScene::BookmarkSlot(1, 2));  // slot 61
        // Button 1 must stay disabled in spite of this one: heroine 1 is shown, and a lookup that
        // ignored the heroine would enable it.
        WriteBookmark(CBookmarkScene::BookmarkSlot(0, 1));  // another heroine's
        GoToScene(game, CBookmarkScene::kSceneNo);
        CBookmarkScene& scene = *Bookmarks(game);
        EXPECT_EQ(scene.GetHeroine(), 1);
        EXPECT_EQ(scene.GetCharacterPicture(), 72);
        EXPECT_EQ(scene.GetBackgroundPicture(), 19);
        EXPECT_EQ(game.Menu().GetStateAt(1), ButtonState::kDisabled);
        EXPECT_EQ(game.Menu().GetStateAt(2), ButtonState::kMomentary);
        EXPECT_EQ(game.Menu().GetStateAt(3), ButtonState::kDisabled);
        EXPECT_EQ(game.Menu().GetParamAt(4), 364);

        // The offset of 5 puts the cursor inside the button; the scene reacts only in the frame
        // that follows.
        platform::script::MoveMouse(MenuButtonX(1) + 5, kMenuButtonY + 5);
        game.Frame();
        EXPECT_EQ(scene.GetPreviewed(), 0) << "a disabled bookmark shows nothing";
        CSoundPlayer& music = *game.Group().musicPlayer;
        music.Play(0);
        platform::script::MoveMouse(MenuButtonX(2) + 5, kMenuButtonY + 5);
        game.Frame();
        EXPECT_EQ(scene.GetPreviewed(), 2);
        EXPECT_EQ(music.GetCurrent(), -1) << "the preview stops the music";
        // The music serves as a probe: loading the preview again would stop it and give -1, so a
        // current track still at 0 after two frames shows that nothing was reloaded.
        music.Play(0);
        game.Frames(2);
        EXPECT_EQ(music.GetCurrent(), 0) << "the same bookmark is not loaded again";
    });
}

TEST_F(BookmarkSceneTest, NextHeroineTakesTheNextWithAnEndingAndRewritesFlag131) {
    RunMenuGame([&](MenuGame& game) {
        WireMenuParts(game, folder);
        GoToScene(game, CBookmarkScene::kSceneNo);
        CBookmarkScene& scene = *Bookmarks(game);
        EXPECT_EQ(scene.GetHeroine(), 0) << "flag 131 = 0 is heroine 0";
        EXPECT_EQ(scene.GetBackgroundPicture(), 0);
        game.ClickMenu(4);
        EXPECT_EQ(scene.GetHeroine(), 0) << "no other ending seen";
        // The heroine stays, yet the click still rewrites the flag: the background packed in it
        // goes from 0 to 18.
        EXPECT_EQ(game.Vars().GetFlag(131), CBookmarkScene::PackChoice(0, 0, 18));
        // Gives heroine 2 a seen ending while heroine 1 has none, so the next click must step from
        // 0 over 1 to 2.
        game.Vars().SetFlag(1509, 1);
        game.ClickMenu(4);
        EXPECT_EQ(scene.GetHeroine(), 2);
        EXPECT_EQ(game.Vars().GetFlag(131), CBookmarkScene::PackChoice(2, 112, 36));
        EXPECT_EQ(scene.GetCharacterPicture(), 112);
        EXPECT_EQ(scene.GetPreviewed(), 0);
        EXPECT_EQ(SceneNo(game), CBookmarkScene::kSceneNo);
    });
}

TEST_F(BookmarkSceneTest, AHeroineOutOfRangeIsHeroineZero) {
    RunMenuGame([&](MenuGame& game) {
        WireMenuParts(game, folder);
        // All three parts are out of range at once; only the heroine is checked for falling back
        // to 0, and the frames below exercise drawing with the two picture numbers.
        game.Vars().SetFlag(131, CBookmarkScene::PackChoice(7, 200, 250));
        GoToScene(game, CBookmarkScene::kSceneNo);
        EXPECT_EQ(Bookmarks(game)->GetHeroine(), 0);
        game.Frames(3);  // pictures past their lists are not drawn
        EXPECT_EQ(SceneNo(game), CBookmarkScene::kSceneNo);
    });
}

TEST_F(BookmarkSceneTest, WaysOutAndABookmarkThatCannotBeLoaded) {
    struct Way {
        const char* what;
        int scene;
        bool sound;
    };
    // Both ways lead to scene 7; they differ in that only the back button starts sound 4.
    for (const Way way : {Way{"right click", 7, false}, Way{"back", 7, true}}) {
        // A fresh folder for each way, declared outside the lambda so that it outlives the game
        // that uses it.
        ScratchFolder scratch;
        RunMenuGame([&](MenuGame& game) {
            WireMenuParts(game, scratch);
            WriteBookmark(CBookmarkScene::BookmarkSlot(0, 3));
            GoToScene(game, CBookmarkScene::kSceneNo);
            // Clears what opening the scene may have started, so a countdown other than 0
            // afterwards comes from the click.
            game.Group().soundListPlayer->ResetPlayState();
            if (std::string(way.what) == "right click")
                game.RightClick();
            else
                game.ClickMenu(5);
            EXPECT_EQ(SceneNo(game), way.scene) << way.what;
            EXPECT_EQ(game.Group().soundListPlayer->m_countdown.at(4) != 0, way.sound) << way.what;
        });
    }
    RunMenuGame([&](MenuGame& game) {
        WireMenuParts(game, folder);
        // Slot 52, the file removed by name below.
        WriteBookmark(CBookmarkScene::BookmarkSlot(0, 3));
        GoToScene(game, CBookmarkScene::kSceneNo);
        // The bookmark is gone after the scene opened.
        ::remove((folder.host() + "/save/save52.sav").c_str());
        game.Group().soundListPlayer->ResetPlayState();
        // Button 3 was enabled when the scene opened, so the click gets through and the missing
        // file is met only at the load. The scene then starts sound 15 and disables the button.
        game.ClickMenu(3);
        EXPECT_EQ(SceneNo(game), CBookmarkScene::kSceneNo) << "nothing to play: the player stays";
        EXPECT_NE(game.Group().soundListPlayer->m_countdown.at(15), 0);
        EXPECT_EQ(game.Menu().GetStateAt(3), ButtonState::kDisabled);
    });
}

}  // namespace
