#pragma once
// Scene 37, for development: the scenario engine with the reading row of
// buttons, started on the engine's start scene. It never ends by itself.

#include "game/shell/scene_base.h"

class CScenarioEngine;

class CMenuTestScene : public CScene {
public:
    static constexpr int kSceneNo = 37;

    void OnInit() override;
    void OnMove(CPlane* target) override;
    void OnDraw(CPlane* target) override;

private:
    smart_ptr<CScenarioEngine> m_engine;
};
