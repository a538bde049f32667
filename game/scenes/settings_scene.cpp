#include "game/scenes/settings_scene.h"

#include "game/menus/settings_screen.h"
#include "game/shell/scene_answer.h"
#include "game/shell/scene_numbers.h"

CSettingsScene::CSettingsScene() = default;
CSettingsScene::~CSettingsScene() = default;

void CSettingsScene::OnInit() {
    TakeCreationMessage();
    if (partGroup && gameVars) m_screen = std::make_unique<CSettingsScreen>(*partGroup, *gameVars);
}

void CSettingsScene::OnMove(CPlane* target) {
    // Without a part group there are no settings to show: back at once.
    if (!m_screen || m_screen->OnMove(target)) AnswerAndReturn(*this, {kSceneNo, scene::kTitle});
}

void CSettingsScene::OnDraw(CPlane* target) {
    if (m_screen) m_screen->OnDraw(target);
}
