/*
 * Runs the start menu: OnInit lays out the row and notes whether the menu was opened before,
 * OnMove steps the row and answers for the chosen button, and OnDraw paints the background first,
 * then the parts and the help line. Start depends on m_startedBefore: at zero it resets the game
 * variables and the save manager and goes to the cinema, otherwise it goes to the scenario start
 * choice. m_helpText is carried from frame to frame because its first value has a meaning of its
 * own.
 */
#include "game/scenes/game_start_scene.h"

#include "game/menus/save_manager.h"
#include "game/scenes/scene_blt.h"
#include "game/scenes/scene_parts.h"
#include "game/scenes/screen_snapshot.h"
#include "game/shell/button_list.h"
#include "game/shell/game_vars.h"
#include "game/shell/scene_answer.h"
#include "game/shell/scene_numbers.h"

namespace {

constexpr int kScreenTitle = 3;
constexpr int kBackground = 46;

// Start, load, three unused buttons, back. The help of button i is 85 + i.
const CSideButtonRow& Row() {
    // Built on first use and shared by later calls. It is const, so what changes, the button group
    // and the help number, is handed in by the caller.
    static const CSideButtonRow row({{{268, ButtonState::kMomentary, 85},
                                      {272, ButtonState::kMomentary, 86},
                                      {276, ButtonState::kDisabled, 87},
                                      {12, ButtonState::kDisabled, 88},
                                      {8, ButtonState::kDisabled, 89},
                                      {4, ButtonState::kMomentary, 90}}},
                                    SideRowSounds{.enter = SoundEffect::kButtonHover,
                                                  .choose = SoundEffect::kButtonPress,
                                                  .cancel = std::nullopt,
                                                  .guard = 0});
    return row;
}

// The values are positions in the table of Row() and must move with it. Positions 2 to 4 are
// disabled there and have no case in OnMove.
enum Button { kStart = 0, kLoad = 1, kBack = 5 };

}  // namespace

void CGameStartScene::OnInit() {
    TakeCreationMessage();
    if (CButtonGroup* row = scene_parts::ButtonRow(partGroup)) Row().Apply(*row);
    scene_parts::SetScreenTitle(partGroup, kScreenTitle);
    m_helpText = kFirstHelp;
    scene_parts::SetHelp(partGroup, m_helpText);
    scene_parts::ShowHelp(partGroup, true);
    scene_parts::SetAll(partGroup, true);
    // The old value has to be read before the next line overwrites it. The flag is raised as the
    // menu opens, whichever button is chosen later, so OnMove must go by the saved copy.
    m_startedBefore = gameVars ? gameVars->GetFlag(flag::kStartedBefore) : 0;
    if (gameVars) gameVars->SetFlag(flag::kStartedBefore, 1);
}

void CGameStartScene::OnMove(CPlane* target) {
    scene_parts::UpdateParts(partGroup, target);
    CButtonGroup* row = scene_parts::ButtonRow(partGroup);
    if (!row) return;
    // The first help stays until a working button is hovered; after that no
    // button under the pointer shows help 0.
    if (m_helpText != kFirstHelp) m_helpText = 0;
    const SideRowInput input = Row().Step(*row, m_helpText, scene_parts::SoundEffects(partGroup), nullptr, nullptr);
    scene_parts::SetHelp(partGroup, m_helpText);
    switch (input.chosen) {
        case kStart:
            if (m_startedBefore != 0) {
                AnswerAndReturn(*this, {kSceneNo, scene::kScenarioStart});
            } else {
                // The first start ever begins a new game on the spot.
                if (gameVars) gameVars->InitGameVars();
                GetSaveManager()->Clear();
                AnswerAndReturn(*this, {kSceneNo, scene::kCinema});
            }
            break;
        case kLoad:
            AnswerAndReturn(*this, {kSceneNo, scene::kLoad});
            KeepScreenSnapshot(*this, target);
            break;
        case kBack: AnswerAndReturn(*this, {kSceneNo, scene::kTitle}); break;
        default: break;
    }
}

void CGameStartScene::OnDraw(CPlane* target) {
    BltMode0(target, scene_parts::Picture(scene_parts::SystemBackgrounds(partGroup), kBackground), 0, 0);
    scene_parts::DrawParts(partGroup, target);
    scene_parts::DrawHelp(partGroup, target);
}
