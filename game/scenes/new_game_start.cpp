#include "game/scenes/new_game_start.h"

#include "game/engine/scenario_engine.h"
#include "game/menus/adv_mode_control.h"
#include "game/menus/save_manager.h"
#include "game/scenes/scene_parts.h"
#include "game/shell/game_vars.h"
#include "game/shell/scene_base.h"

void ResetForNewGame(CScene& scene, CPartGroup* group) {
    CScenarioEngine* engine = scene_parts::Engine(group);
    CGameVars* vars = scene.GetGameVars();
    // The modes of the story that was shown go without being called: they
    // may point at a game that is being thrown away.
    if (engine && engine->GetModeControl()) engine->GetModeControl()->DropAll();
    if (vars) {
        vars->SetFlag(flag::kNewStory, 0);
        vars->InitGameVars();
        // A new story starts in normal reading, whatever mode the last one
        // was read in.
        vars->SetBaseMode(mode::kReading);
    }
}

void StartNewStory(CPartGroup* group) {
    if (CScenarioEngine* engine = scene_parts::Engine(group)) engine->StartScenario(kFirstScenario);
    GetSaveManager()->Clear();
}
