#pragma once
// The real game main on the demo content that morvel-demo writes: the
// startup scene reads the demo's layout and lists, so the engine, its mode
// stack, the six-button row, the pictures and the sounds are the game's
// own, and every scene is the game's (but the logo, which stays idle so the
// test says where to go). The test drives it with the headless mouse and
// keys at the places the buttons are drawn, and reads the save folder.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "game/engine/scenario_engine.h"
#include "game/menus/adv_mode_control.h"
#include "game/menus/save_manager.h"
#include "game/scenes/scene_table.h"
#include "game/shell/button.h"
#include "tests/game/menus/menu_game.h"

namespace story_game {

inline CScenarioEngine& Engine(MenuGame& game) { return *game.Group().GetEngine(); }
inline int Mode(MenuGame& game) { return Engine(game).GetModeControl()->GetSceneNo(); }
inline int SceneNo(MenuGame& game) { return game.Startup().GetInnerSceneControl()->GetSceneNo(); }
template <class Scene>
Scene* Current(MenuGame& game) {
    return dynamic_cast<Scene*>(game.Startup().GetInnerSceneControl()->GetScene().get());
}
template <class M>
M* TopMode(MenuGame& game) {
    return dynamic_cast<M*>(Engine(game).GetModeControl()->GetMode().get());
}
inline int TextPosition(MenuGame& game) { return Engine(game).GetTextObject()->committed.GetPosition(); }

// Opens scene n in the startup's inner control with the message the
// routing makes for it, as if the scene before had asked for it.
inline void GoToScene(MenuGame& game, int n) {
    CSceneStartup& startup = game.Startup();
    smart_ptr<CSceneControl> inner = startup.GetInnerSceneControl();
    auto* factory = dynamic_cast<CSceneFactory*>(inner->GetSceneFactory().get());
    ASSERT_NE(factory, nullptr);
    factory->SetMessage(startup.GetGameData()->MakeMessage(n));
    inner->JumpScene(n);
    game.Frame();
}

// Whether one of the six-button row's buttons takes the mouse at (x, y).
inline bool OnRow(MenuGame& game, int x, int y) {
    for (int i = 0; i < CButtonGroup::kCount; ++i) {
        const CButton& row = game.Menu().GetButton(i);
        int rx = 0, ry = 0;
        row.GetFrame().GetPos(rx, ry);
        if (row.GetGui().HitTest(x - rx, y - ry)) return true;
    }
    return false;
}

// A click on the button where it takes the mouse: the middle of its picture,
// or of the part of it the button tests by its pixels (a row button's
// picture is keyed around the button, from the screen's corner). A button
// the row lies over is clicked where the player sees it: on the point
// nearest that middle that no row button covers.
inline void ClickOn(MenuGame& game, const CButton& button) {
    int x = 0, y = 0, w = 0, h = 0;
    button.GetFrame().GetPos(x, y);
    CPlane picture = button.GetGui().GetStatePlane(false);
    ASSERT_TRUE(picture && picture->GetSize(&w, &h) == 0) << "a button without a picture";
    int left = w, top = h, right = -1, bottom = -1;
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px)
            if (button.GetGui().HitTest(px, py)) {
                left = std::min(left, px), right = std::max(right, px);
                top = std::min(top, py), bottom = std::max(bottom, py);
            }
    ASSERT_GE(right, 0) << "the button takes the mouse nowhere";
    const int cx = (left + right) / 2, cy = (top + bottom) / 2;
    const bool isRow = [&] {
        for (int i = 0; i < CButtonGroup::kCount; ++i)
            if (&game.Menu().GetButton(i) == &button) return true;
        return false;
    }();
    int best = -1, bx = cx, by = cy;
    for (int py = top; py <= bottom; py += 2)
        for (int px = left; px <= right; px += 2) {
            if (!button.GetGui().HitTest(px, py) || (!isRow && OnRow(game, x + px, y + py))) continue;
            const int d = (px - cx) * (px - cx) + (py - cy) * (py - cy);
            if (best < 0 || d < best) best = d, bx = px, by = py;
        }
    ASSERT_GE(best, 0) << "the row covers the whole button";
    game.ClickAt(x + bx, y + by);
}
inline void ClickRow(MenuGame& game, int i) { ClickOn(game, game.Menu().GetButton(i)); }

// The story read in the main scene from its start scenario (or from the
// first page of the scenario named as the story's jumps name one: "1-05"
// for scenario/1-05.html), in the reading mode.
inline void StartStory(MenuGame& game, const std::string& scenario = "") {
    game.Vars().SetFlag(130, 1);
    GoToScene(game, 27);
    // Another scenario: the story jumps there as a script command would.
    if (!scenario.empty()) Engine(game).LoadScenario(scenario);
    game.Frames(2);
    ASSERT_EQ(Engine(game).GetScenarioFileName(),
              scenario.empty() ? Engine(game).GetStartScene() : "scenario/" + scenario + ".html");
}

// One page on: frames for the page to show, then a click that shows the
// rest of it, and one that goes on.
inline void NextPage(MenuGame& game) {
    const int before = TextPosition(game);
    for (int tries = 0; tries < 4 && TextPosition(game) == before; ++tries) {
        game.Frames(20);
        game.ClickAt(320, 200);
    }
}

// The in-game menu as the reader opens it, with a right click.
inline void OpenMenu(MenuGame& game) {
    game.Frames(2);
    game.RightClick();
    game.Frames(2);
}

}  // namespace story_game

// Each test has a copy of the built demo content (its loose files and its
// archives, as the game is installed) in a scratch folder of its own, which
// is the game's folder while it runs, and the game's scenes registered.
class StoryGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        const fs::path demo = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "demo";
        if (!fs::exists(demo / "interface.dat")) GTEST_SKIP() << "the demo content is not built";
        folder = std::make_unique<ScratchFolder>();
        for (const auto& entry : fs::directory_iterator(demo)) {
            if (entry.path().filename() == "save") continue;
            fs::copy(entry.path(), fs::path(folder->host()) / entry.path().filename(), fs::copy_options::recursive);
        }
        RegisterGameScenes();
        // The process's one manager counts on from earlier tests: a new game.
        GetSaveManager()->Clear();
    }
    void TearDown() override {
        for (int n = 0; n < kSceneCount; ++n) CSceneFactory::Register(n, nullptr);
    }
    // No save files, and the save manager's counters of a new game.
    void ClearSaves() {
        std::filesystem::remove_all(folder->host() + "/save");
        GetSaveManager()->Clear();
    }
    // The bytes of the slot's file; empty when there is none.
    std::string SlotFile(int slot) {
        const std::string path = SlotPath(slot);
        return std::filesystem::exists(path) ? ScratchFolder::Slurp(path) : std::string();
    }
    std::string SlotPath(int slot) {
        char name[32];
        std::snprintf(name, sizeof name, "/save/save%02d.sav", slot);
        return folder->host() + name;
    }

    std::unique_ptr<ScratchFolder> folder;
};
