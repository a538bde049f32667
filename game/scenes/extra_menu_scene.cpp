/*
 * Shows the extras menu and turns a chosen button into the next scene. OnInit counts what has been
 * unlocked for each of the five extras and enables a button when its count is not zero; OnMove
 * steps the row and answers with the entry of kTargets at the chosen position. The order of
 * kButtons, kTargets and the unlocked array must therefore agree.
 */
#include "game/scenes/extra_menu_scene.h"

#include "frame/mouse.h"
#include "game/scenes/completion_counters.h"
#include "game/scenes/menu_screen.h"
#include "game/scenes/scene_parts.h"
#include "game/shell/game_vars.h"
#include "game/shell/scene_answer.h"
#include "game/shell/scene_numbers.h"

const SideButtonTable CExtraMenuScene::kButtons = {{
    {312, ButtonState::kMomentary, 112},
    {316, ButtonState::kMomentary, 113},
    {320, ButtonState::kMomentary, 114},
    {324, ButtonState::kMomentary, 115},
    {328, ButtonState::kMomentary, 116},
    {4, ButtonState::kMomentary, 117},
}};

namespace {

constexpr int kOpeningGuardFrames = 10;

}  // namespace

int CountUnlocked(const CGameVars& vars) {
    int seen = 0;
    // The index is split into tens and units: entry 37 is asked for as (3, 7).
    for (int k = 0; k < 38; ++k) seen += vars.IsAlbumEntrySeen(k / 10, k % 10);
    return seen;
}

void CExtraMenuScene::OnInit() {
    TakeCreationMessage();
    m_helpText = 118;
    OpenMenuScreen(partGroup, m_row, 7, m_helpText);
    // Opened by a click (the title, the back button of an extra) on a row
    // whose buttons stand where they stood: the next click, given to the
    // screen before, is not taken here.
    if (CMouse* mouse = scene_parts::Mouse(*this)) mouse->SetGuardTime(kOpeningGuardFrames);
    if (gameVars) {
        const CGameVars& vars = *gameVars;
        // Position i here is button i of the row. Button 5, back to the title, has no condition,
        // so the loop below leaves it as OpenMenuScreen set it.
        const bool unlocked[5] = {CountCGsSeen(vars) != 0, CountRecollectionsSeen(vars) != 0, CountMarksSet(vars) != 0,
                                  CountUnlocked(vars) != 0, CountHeroineEndingsSeen(vars) != 0};
        for (int i = 0; i < 5; ++i) EnableRowButton(partGroup, i, unlocked[i]);
        gameVars->SetFlag(flag::kRecollection, 0);
        gameVars->SetFlag(flag::kAlbumEntry, 0);
        gameVars->SetFlag(flag::kGalleryPage, 0);
    }
}

void CExtraMenuScene::OnMove(CPlane* target) {
    scene_parts::UpdateParts(partGroup, target);
    const SideRowInput input = StepMenuRow(*this, m_row, m_helpText);
    if (input.chosen >= 0) {
        if (input.chosen == 0 && gameVars) gameVars->SetFlag(flag::kGalleryPage, 0);
        AnswerAndReturn(*this, {kSceneNo, kTargets[input.chosen]});
    }
    // Cancel gives the same answer as button 5.
    if (input.cancel) AnswerAndReturn(*this, {kSceneNo, scene::kTitle});
}

void CExtraMenuScene::OnDraw(CPlane* target) {
    DrawMenuBackground(partGroup, target);
    DrawMenuOverlay(partGroup, target);
}
