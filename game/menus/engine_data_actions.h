#pragma once
// CEngineDataActions: what a click on a slot of the data screen does to the
// running story: the save manager saves the engine's state into the slot,
// or continues the story from it.

#include "game/menus/data_dialog.h"

class CScenarioEngine;

class CEngineDataActions : public IDataActions {
public:
    explicit CEngineDataActions(CScenarioEngine* engine) : engine_(engine) {}
    bool Save(int slot, bool clearData) override;
    bool Load(int slot) override;

private:
    CScenarioEngine* engine_;
};
