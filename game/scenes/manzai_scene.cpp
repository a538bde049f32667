#include "game/scenes/manzai_scene.h"

#include "game/scenes/menu_screen.h"
#include "game/scenes/scene_parts.h"
#include "game/scenes/skit_voices.h"
#include "game/shell/game_vars.h"
#include "game/shell/scene_answer.h"
#include "game/shell/scene_numbers.h"

const SideButtonTable CManzaiScene::kButtons = {{
    {292, ButtonState::kMomentary, 146},  // heroine 1's skit
    {296, ButtonState::kMomentary, 147},  // heroine 2's
    {300, ButtonState::kMomentary, 148},  // heroine 3's
    {304, ButtonState::kMomentary, 149},  // heroine 4's
    {348, ButtonState::kMomentary, 150},  // stop
    {4, ButtonState::kMomentary, 151},    // extras menu
}};

CManzaiScene::~CManzaiScene() { m_cuePlayer.Release(); }

void CManzaiScene::OnInit() {
    TakeCreationMessage();
    m_helpText = kFirstHelp;
    OpenMenuScreen(partGroup, m_row, 12, m_helpText);
    for (int i = 0; i < 4; ++i) EnableRowButton(partGroup, i, gameVars && gameVars->IsHeroineEndingSeen(i));
    // The scene opens silent: no skit is loaded until one is chosen.
    m_cuePlayer = MakeSmart<CVoiceCuePlayer>(SkitVoiceFactory(*this));
}

void CManzaiScene::Leave() {
    if (m_cuePlayer) m_cuePlayer->Clear();
    AnswerAndReturn(*this, {kSceneNo, scene::kExtraMenu});
}

void CManzaiScene::OnMove(CPlane* target) {
    scene_parts::UpdateParts(partGroup, target);
    if (m_helpText != kFirstHelp) m_helpText = 0;
    if (m_cuePlayer) m_cuePlayer->Update();
    const SideRowInput input = StepMenuRow(*this, m_row, m_helpText);
    if (input.chosen >= 0 && input.chosen <= 3) {
        // The skit playing stops at once; the new one starts on the next frame.
        if (m_cuePlayer) m_cuePlayer->LoadCueFile(SkitCueFile(input.chosen));
    } else if (input.chosen == 4) {
        if (m_cuePlayer) m_cuePlayer->Clear();
    } else if (input.chosen == 5) {
        Leave();
    }
    if (input.cancel) Leave();
}

void CManzaiScene::OnDraw(CPlane* target) {
    DrawMenuBackground(partGroup, target);
    DrawMenuOverlay(partGroup, target);
}
