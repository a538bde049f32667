/*
 * Steps a fade machine once per move and draws the logo at the level it gives, over a background
 * drawn in every state, until the machine reports its exit.
 */
#include "game/scenes/logo_scene.h"

#include "frame/scene_control.h"
#include "game/scenes/scene_blt.h"
#include "game/shell/game_main.h"

void CTitleLogoScene::OnInit() {
    TakeCreationMessage();
    m_fade.Restart();
    // A picture that does not load leaves its plane without one, and the
    // blits from it draw nothing.
    m_planes[kBackgroundPlane] = CPlane();
    m_planes[kBackgroundPlane]->Load(kBackgroundFile);
    m_planes[kLogoPlane] = CPlane();
    m_planes[kLogoPlane]->Load(kLogoFile);
}

void CTitleLogoScene::OnMove(CPlane*) {
    // The exit returns before the skip test, so a finished fade is not asked to skip.
    if (m_fade.Step() == CFadeMachine::StepResult::kExit) {
        owner->ReturnScene();
        return;
    }
    // Without gameMain the skip test gets a null mouse.
    smart_ptr<CMouse> mouse = gameMain ? gameMain->GetMouse() : smart_ptr<CMouse>();
    if (IsSkipRequested(gameVars, mouse.get())) m_fade.Skip();
}

void CTitleLogoScene::OnDraw(CPlane* target) {
    BltMode0(target, m_planes[kBackgroundPlane], 0, 0);
    switch (m_fade.GetState()) {
        case CFadeMachine::kFadeIn:
        case CFadeMachine::kFadeOut: BltMode13(target, m_planes[kLogoPlane], kLogoX, kLogoY, m_fade.GetLevel()); break;
        case CFadeMachine::kHold: BltMode13(target, m_planes[kLogoPlane], kLogoX, kLogoY, 255); break;
        default: break;
    }
}
