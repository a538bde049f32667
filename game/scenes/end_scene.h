#pragma once
// Scene 32: the screen after the staff roll. Three centred buttons: the
// cinema again, the story again from its first scenario file, or scene 34.
// Every choice begins a new game marked as coming from a cleared game. There
// is no way back; the screen fades in over the plain background and out
// after the choice.

#include "frame/counter_step.h"
#include "game/shell/button_list.h"
#include "game/shell/scene_base.h"

class CEndScene : public CScene {
public:
    static constexpr int kSceneNo = 32;

    void OnInit() override;
    void OnMove(CPlane* target) override;
    void OnDraw(CPlane* target) override;

    int GetHelp() const { return m_helpText; }
    int GetFade() const { return m_fade.current; }
    int GetChoice() const { return m_choice; }

private:
    CButtonList m_choiceButtons[3];
    CSaturationCounter m_fade;
    int m_helpText = 92;
    // 0 none yet, 1 the cinema, 2 the story, 3 scene 34.
    int m_choice = 0;
};
