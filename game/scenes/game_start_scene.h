#pragma once
// Scene 6: the start menu the title opens. Three of the row's six buttons
// work: start, load and back to the title. The very first start of the game
// goes to the cinema with which the story opens, every later one to the
// scenario start choice; load leaves a copy of the menu for the load screen.
// A help line follows the pointer.

#include "game/scenes/side_button_row.h"
#include "game/shell/scene_base.h"

class CGameStartScene : public CScene {
public:
    static constexpr int kSceneNo = 6;
    // Shown until the pointer first rests on a working button.
    static constexpr int kFirstHelp = 91;

    void OnInit() override;
    void OnMove(CPlane* target) override;
    void OnDraw(CPlane* target) override;

    int GetHelp() const { return m_helpText; }

private:
    int m_helpText = kFirstHelp;
    int m_startedBefore = 0;
};
