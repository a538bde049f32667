/*
 * Carries the reading of the story by handing each move, input and draw to the scenario engine,
 * which OnInit takes from the part group. Flags in gameVars bring requests back from the modes,
 * and the engine's stop becomes one answer message. After that, m_answered keeps later moves from
 * driving the engine or answering twice.
 */
#include "game/scenes/main_scene.h"

#include "frame/scene_control.h"
#include "frame/serialize.h"
#include "game/engine/scenario_engine.h"
#include "game/scenes/scene_parts.h"
#include "game/shell/button_list.h"
#include "game/shell/game_vars.h"
#include "game/shell/part_group.h"
#include "game/shell/reading_row.h"
#include "game/shell/scene_answer.h"

namespace {

// The six window buttons' pictures while reading.
void SetReadingPictures(CButtonGroup& buttons, const CGameVars& vars) {
    const int pictures[CButtonGroup::kCount] = {40, 56, 60, 64, PictureAreaButtonPicture(&vars), 76};
    for (int i = 0; i < CButtonGroup::kCount; ++i) buttons.SetParamAt(i, pictures[i]);
}

}  // namespace

void CMainScene::PrepareWindow() {
    m_engine->SetHistorySwitch(true);
    if (CButtonGroup* buttons = scene_parts::ButtonRow(partGroup)) {
        if (gameVars) SetReadingPictures(*buttons, *gameVars);
        // Everything is disabled first and three buttons are then switched on; the other order
        // would disable them again.
        buttons->SetStateAll(ButtonState::kDisabled);
        buttons->SetStateAt(ReadingButton::kMessageSpeed, ButtonState::kMomentary);
        buttons->SetStateAt(ReadingButton::kAutoPlay, ButtonState::kLatching);
        buttons->SetStateAt(ReadingButton::kSkip, ButtonState::kLatching);
    }
    scene_parts::SetAll(partGroup, true);
    MarkRunningScene(*this, kSceneNo);
    m_engine->ResetTextChoiceCursor();
}

void CMainScene::OnInit() {
    TakeCreationMessage();
    m_answered = false;
    if (partGroup) m_engine = partGroup->GetEngine();
    if (!m_engine) {
        // Without an engine there is no story to read: back to the routing
        // as a story broken off, which leads to the title.
        auto message = MakeSmart<CSerialize>();
        SceneAnswer(*message).Int(kSceneNo).Byte(1).Byte(1);
        PostMessageAndReturn(*this, message);
        m_answered = true;
        return;
    }
    PrepareWindow();
    // Without the flag the engine's present story is left as it is. Coming back runs PrepareWindow
    // alone, so it does not restart the story.
    if (gameVars && gameVars->GetFlag(flag::kNewStory) != 0) m_engine->StartScenario("");
}

void CMainScene::OnComeBack(int) {
    // The story stays as the settings scene found it.
    if (m_engine && !m_answered) PrepareWindow();
}

void CMainScene::OnMove(CPlane* target) {
    if (!m_engine || m_answered) return;
    // Cleared before the engine runs, so only a request raised during this move opens the
    // settings.
    if (gameVars) gameVars->SetFlag(flag::kSettingsRequest, 0);
    // 1: the engine has stopped and every mode is gone.
    if (m_engine->MoveModes(target) == 1) {
        const bool broken = gameVars && gameVars->GetFlag(flag::kStoryBroken) != 0;
        const bool unmarked = gameVars && gameVars->GetFlag(flag::kSessionMark) != 1;
        auto message = MakeSmart<CSerialize>();
        // An unbroken story with the mark at 0 answers {27, 0, 1}; without gameVars both bytes are
        // 0.
        SceneAnswer(*message).Int(kSceneNo).Byte(broken ? 1 : 0).Byte(unmarked ? 1 : 0);
        PostMessageAndReturn(*this, message);
        m_answered = true;
        return;
    }
    // Input comes after the move, and is not read once the engine has stopped.
    m_engine->InputModes();
    if (gameVars && gameVars->GetFlag(flag::kSettingsRequest) != 0) {
        gameVars->SetFlag(flag::kSettingsRequest, 0);
        if (smart_ptr<CSceneControl> control = GetOwner()) control->CallSceneFast(scene::Number(scene::kSettings));
    }
}

void CMainScene::OnDraw(CPlane* target) {
    if (m_engine) m_engine->DrawModes(target);
}
