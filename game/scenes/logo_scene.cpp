#include "game/scenes/logo_scene.h"

#include "frame/scene_control.h"
#include "game/scenes/scene_blt.h"
#include "game/shell/game_main.h"

void CTitleLogoScene::OnInit() {
    TakeCreationMessage();
    m_fade.Restart();
    // A picture that does not load leaves its plane without one, and the
    // blits from it draw nothing.
    m_planes[0] = CPlane();
    m_planes[0]->Load(kBackgroundFile);
    m_planes[1] = CPlane();
    m_planes[1]->Load(kLogoFile);
}

void CTitleLogoScene::OnMove(CPlane*) {
    if (m_fade.Step() == CFadeMachine::StepResult::kExit) {
        owner->ReturnScene();
        return;
    }
    smart_ptr<CMouse> mouse = gameMain ? gameMain->GetMouse() : smart_ptr<CMouse>();
    if (IsSkipRequested(gameVars, mouse.get())) m_fade.Skip();
}

void CTitleLogoScene::OnDraw(CPlane* target) {
    BltMode0(target, m_planes[0], 0, 0);
    switch (m_fade.GetState()) {
        case CFadeMachine::kFadeIn:
        case CFadeMachine::kFadeOut: BltMode13(target, m_planes[1], kLogoX, kLogoY, m_fade.GetLevel()); break;
        case CFadeMachine::kHold: BltMode13(target, m_planes[1], kLogoX, kLogoY, 255); break;
        default: break;
    }
}
