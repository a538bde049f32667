#include "game/scenes/end_scene.h"

#include "game/scenes/centred_choices.h"
#include "game/scenes/new_game_start.h"
#include "game/scenes/scene_blt.h"
#include "game/scenes/scene_parts.h"
#include "game/scenes/single_button.h"
#include "game/shell/button_list.h"
#include "game/shell/game_vars.h"
#include "game/shell/scene_answer.h"
#include "game/shell/scene_numbers.h"
#include "graphics/surface.h"

namespace {

constexpr int kFirstHelp = 92;
constexpr CentredChoice kChoices[3] = {{280, 79}, {284, 151}, {384, 223}};
constexpr int kChoiceHelp[3] = {157, 158, 159};
constexpr scene::SceneNo kChoiceRequest[3] = {scene::kCinema, scene::kMain, scene::kFilmEscape};

}  // namespace

void CEndScene::OnInit() {
    TakeCreationMessage();
    m_helpText = kFirstHelp;
    OpenChoiceScreen(partGroup, m_helpText);
    // None of the message window's buttons acts here (there is no way back):
    // the row is not shown. The screens after this one show it again.
    if (CButtonGroup* row = scene_parts::ButtonRow(partGroup)) row->SetVisible(false);
    SetUpCentredChoices(*this, partGroup, m_choiceButtons, kChoices);
    m_fade.Set(0, 255, 9);
    m_fade.subStep = 0;
    m_fade.current = 0;
    m_choice = 0;
}

void CEndScene::OnMove(CPlane* target) {
    scene_parts::UpdateParts(partGroup, target);
    for (CButtonList& button : m_choiceButtons) button.Update(target);

    if (m_choice != 0) {
        if (m_fade.Step(false) > 0) return;
        CGameVars* vars = GetGameVars();
        ResetForNewGame(*this, partGroup);
        if (vars) {
            // Every choice: the new game comes from a cleared one.
            vars->SetVar(var::kFromClearData, 1);
            vars->SetFlag(flag::kGameCleared, 1);
        }
        // The story is started once the marks are set: the engine reads
        // var::kFromClearData when it loads a scenario file.
        if (m_choice == 2) StartNewStory(partGroup);
        AnswerAndReturn(*this, {kSceneNo, kChoiceRequest[m_choice - 1]});
        return;
    }
    const int before = m_fade.current;
    m_fade.Step(true);
    if (before != 255) return;

    if (m_helpText != kFirstHelp) m_helpText = 0;
    for (int i = 0; i < 3; ++i)
        if (IsHovered(m_choiceButtons[i])) m_helpText = kChoiceHelp[i];
    scene_parts::SetHelp(partGroup, m_helpText);
    m_choice = StepCentredChoices(partGroup, m_choiceButtons);
}

void CEndScene::OnDraw(CPlane* target) {
    CPlaneLoaderEx* backgrounds = scene_parts::Backgrounds(partGroup);
    BltMode0(target, scene_parts::Picture(backgrounds, 0), 0, 0);
    for (CButtonList& button : m_choiceButtons) button.Draw(target);
    if (m_fade.current != 255 && target && !target->IsNull()) {
        if (m_choice == 2)
            (*target)->FadeEffect(std::uint32_t(m_fade.current), nullptr);
        else
            BltMode13(target, scene_parts::Picture(backgrounds, m_choice == 3 ? 1 : 0), 0, 0, 255 - m_fade.current);
    }
    if (m_choice == 3) return;
    scene_parts::DrawParts(partGroup, target);
    scene_parts::DrawHelp(partGroup, target);
}
