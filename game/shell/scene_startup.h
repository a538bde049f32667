#pragma once
// CSceneStartup: scene 1, the one scene the game main's own scene control
// runs, alive for the whole game. It builds the shared game objects, loads
// the system data, runs every other scene in an inner scene control, turns
// the message a finished scene left behind into the next scene, and writes
// the system data whenever a system flag changed and once more at the end.

#include <cstdint>

#include "frame/scene_control.h"
#include "frame/smart_ptr.h"
#include "game/engine/scenario_engine.h"
#include "game/shell/flag_table.h"
#include "game/shell/game_data.h"
#include "game/shell/scene_base.h"
#include "game/shell/sound_player.h"
#include "game/shell/system_data.h"
#include "sound/sound_list_player.h"

constexpr int kStartupScene = 1;

class CSceneStartup : public CScene {
public:
    CSceneStartup() = default;
    // Ends the story's modes, writes the system data a last time
    // (SaveOnLeave), then releases the scenes before the engine, the tables
    // and the game data they reach.
    ~CSceneStartup() override;

    void OnDraw(CPlane* surface) override;
    // Saves a changed system data, moves the inner scene control, and when its
    // stack is empty dispatches the factory's message and jumps to the scene
    // it names in the same frame; scene 38 closes the application.
    void OnMove(CPlane* surface) override;
    // Builds the shared objects and loads the system data. Scene 1 is made
    // without a creation message, so it does not take one. A layout
    // configuration that cannot be read whole, that leaves out a list or the
    // first scenario, or that names a list file which cannot be read ends
    // the game here, before the system data is touched: CRuntimeException
    // naming the file, the line and what it lacks.
    void OnInit() override;

    // Waits for the last resume save to be in its file, and writes the system
    // data whether or not a flag changed; not before the system data was
    // loaded, when the table holds only defaults that would replace the
    // player's file.
    void SaveOnLeave();

    smart_ptr<CSceneControl> GetInnerSceneControl() const { return inner_; }
    smart_ptr<CGameData> GetGameData() const { return gameData_; }
    // The engine's music player (with the game main's mixer, streaming) and
    // sound-effect player, both making their sounds through the game main's
    // sound factory.
    smart_ptr<CSoundPlayer> GetMusicPlayer() const;
    smart_ptr<CSoundListPlayer> GetSoundEffectPlayer() const;
    int GetNextScene() const { return nextScene_; }

private:
    void CreateEngineObjects();
    // The accessor the engine is given; the engine reads and writes the
    // system flags through the same object.
    CGameVars& Vars() const { return *gameData_->GetGameVars(); }
    CFlagTable& Flags() const;
    void ShowWaitCursor();
    void ShowArrowCursor();

    smart_ptr<CSceneControl> inner_;
    smart_ptr<CGameData> gameData_;
    smart_ptr<CVarTable> varTable_;
    smart_ptr<CScenarioEngine> engine_;
    std::int32_t nextScene_ = kQuitScene;
    bool restoreCursor_ = false;
    bool systemDataLoaded_ = false;
    CSystemDataWriter systemData_;
};
