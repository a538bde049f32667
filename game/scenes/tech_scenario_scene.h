#pragma once
// Scene 28: plays the technical scenario in the engine with its own row of
// message-window buttons, stepping the sound effects itself, and returns
// without writing once the story stops (the routing then shows the
// announcement).

#include "game/shell/scene_base.h"

class CScenarioEngine;

class CTechScenarioScene : public CScene {
public:
    static constexpr int kSceneNo = 28;

    void OnInit() override;
    void OnMove(CPlane* target) override;
    void OnDraw(CPlane* target) override;

private:
    smart_ptr<CScenarioEngine> m_engine;
};
