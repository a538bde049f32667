#include "game/scenes/warning_scene.h"

#include "frame/scene_control.h"
#include "game/scenes/scene_blt.h"
#include "game/shell/game_main.h"

void CWarningScene::OnInit() {
    TakeCreationMessage();
    m_fade.Restart();
    // A picture that does not load leaves the plane without one, and the
    // blits from it draw nothing.
    m_plane = CPlane();
    m_plane->Load(kWarningFile);
}

void CWarningScene::OnMove(CPlane*) {
    const CFadeMachine::State was = m_fade.GetState();
    const CFadeMachine::StepResult step = m_fade.Step();
    if (step == CFadeMachine::StepResult::kExit) {
        owner->ReturnScene();
        return;
    }
    smart_ptr<CMouse> mouse = gameMain ? gameMain->GetMouse() : smart_ptr<CMouse>();
    if (was == CFadeMachine::kFadeOut) {
        // The fade-out gives way to any left click, saved system data or not.
        if (mouse && mouse->IsPushLButton()) m_fade.Skip();
    } else if (was == CFadeMachine::kHold && step == CFadeMachine::StepResult::kSwitched) {
        // The frame that ends the hold makes no skip test.
    } else if (IsSkipRequested(gameVars, mouse.get())) {
        m_fade.Skip();
    }
}

void CWarningScene::OnDraw(CPlane* target) {
    // Drawn over whatever the screen holds: nothing is cleared first.
    switch (m_fade.GetState()) {
        case CFadeMachine::kFadeIn:
        case CFadeMachine::kFadeOut: BltMode13(target, m_plane, 0, 0, m_fade.GetLevel()); break;
        case CFadeMachine::kHold: BltMode13(target, m_plane, 0, 0, 255); break;
        default: break;
    }
}
