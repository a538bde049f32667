#pragma once
// CAdvModeFactory: makes the main-screen modes by number for the engine's
// mode control. Numbers 0 to 15 name the modes; 7 names none. A number
// without a mode (7, one outside 0..15, or a mode not built into this game)
// gives an empty handle, which the control keeps on its stack and runs as
// nothing until the next request replaces it.

#include "frame/scene.h"
#include "frame/smart_ptr.h"
#include "game/menus/adv_mode.h"

class CScenarioEngine;

class CAdvModeFactory : public ISceneFactory {
public:
    static constexpr int kModes = 16;

    explicit CAdvModeFactory(CScenarioEngine* engine) : engine_(engine) {}

    // A new mode n bound to the factory's engine, or an empty handle.
    smart_ptr<CAdvMode> CreateMode(int n);
    smart_ptr<IScene> CreateScene(int sceneNo) override { return CreateMode(sceneNo); }

    CScenarioEngine* GetEngine() const { return engine_; }

private:
    CScenarioEngine* engine_;
};
