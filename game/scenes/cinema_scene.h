#pragma once
// Scene 23: the cinema. It plays "scenario/in_cinema.html" in the scenario
// engine under the cinema reading mode, without recording a history, and
// when that scenario has stopped marks a new story to start (system flag
// 130) and returns; the film enter scene and then the main scene follow.

#include "game/shell/scene_base.h"

class CCinemaScene : public CScene {
public:
    static constexpr int kSceneNo = 23;
    static constexpr const char* kScenario = "scenario/in_cinema.html";

    void OnInit() override;
    void OnMove(CPlane* target) override;
    void OnDraw(CPlane* target) override;

private:
    bool m_returned = false;
};
