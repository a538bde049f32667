/*
 * Passes a save or a load to the save manager with the engine borrowed, and answers false without
 * an engine.
 */
#include "game/menus/engine_data_actions.h"

#include "game/engine/scenario_engine.h"
#include "game/menus/save_manager.h"

bool CEngineDataActions::Save(int slot, bool clearData) {
    return engine_ && GetSaveManager()->SaveGame(slot, borrow(engine_), clearData);
}

bool CEngineDataActions::Load(int slot) { return engine_ && GetSaveManager()->LoadGame(slot, borrow(engine_)); }
