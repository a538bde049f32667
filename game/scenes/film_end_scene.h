#pragma once
// Scene 33: the end of the cinema episode. It runs the scenario that leads
// out of the cinema in the engine, with the row of message-window buttons;
// once the story stops it fades the last picture to black and answers under
// the staff roll save's number, so the routing goes on as after the staff
// roll.

#include "frame/counter_step.h"
#include "game/shell/scene_base.h"
#include "graphics/plane.h"

class CFilmEndScene : public CScene {
public:
    static constexpr int kSceneNo = 33;

    void OnInit() override;
    void OnMove(CPlane* target) override;
    void OnDraw(CPlane* target) override;

    bool IsFading() const { return m_fading; }
    int GetFade() const { return m_fade.current; }

private:
    CSaturationCounter m_fade;
    CPlane m_capture;
    bool m_fading = false;
};
