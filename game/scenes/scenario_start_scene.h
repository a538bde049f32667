#pragma once
// Scene 10: the new-game choice the start menu offers once it has been opened
// before. Two centred buttons: go through the cinema with which the story
// opens, or begin the story at once. The screen fades in over the start
// menu's background; after a choice it fades out (to black when the story
// begins, back to the start menu's background otherwise). The row's back
// button, a right click or Esc return to the start menu at once.

#include "frame/counter_step.h"
#include "game/shell/button_list.h"
#include "game/shell/scene_base.h"

class CScenarioStartScene : public CScene {
public:
    static constexpr int kSceneNo = 10;

    void OnInit() override;
    void OnMove(CPlane* target) override;
    void OnDraw(CPlane* target) override;

    int GetHelp() const { return m_helpText; }
    int GetFade() const { return m_fade.current; }
    int GetChoice() const { return m_choice; }

private:
    CButtonList m_choiceButtons[2];
    CSaturationCounter m_fade;
    int m_helpText = 92;
    // 0 none yet, 1 the cinema, 2 the story.
    int m_choice = 0;
};
