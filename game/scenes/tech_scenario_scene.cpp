/*
 * Runs one fixed scenario from start to stop and hands control back without an answer. OnInit
 * takes the engine from the part group, sets up the button row and starts the story; OnMove and
 * OnDraw then pass each frame to the engine's mode stack. Without an engine the first OnMove
 * returns at once.
 */
#include "game/scenes/tech_scenario_scene.h"

#include "game/engine/scenario_engine.h"
#include "game/scenes/scene_parts.h"
#include "game/shell/button_list.h"
#include "game/shell/game_vars.h"
#include "game/shell/part_group.h"
#include "game/shell/reading_row.h"
#include "game/shell/scene_answer.h"
#include "sound/sound_list_player.h"

namespace {

constexpr const char* kScenario = "scenario/tech_gian.html";
constexpr int kRowPictures[CButtonGroup::kCount] = {40, 56, 60, 64, 72, 76};

}  // namespace

void CTechScenarioScene::OnInit() {
    TakeCreationMessage();
    m_engine = partGroup ? partGroup->GetEngine() : smart_ptr<CScenarioEngine>();
    if (CButtonGroup* row = scene_parts::ButtonRow(partGroup)) {
        // Disabling all buttons first leaves just the three set below usable, whatever states the
        // row had before.
        row->SetStateAll(ButtonState::kDisabled);
        for (int i = 0; i < CButtonGroup::kCount; ++i) row->SetParamAt(i, kRowPictures[i]);
        row->SetStateAt(ReadingButton::kMessageSpeed, ButtonState::kMomentary);
        row->SetStateAt(ReadingButton::kAutoPlay, ButtonState::kLatching);
        row->SetStateAt(ReadingButton::kSkip, ButtonState::kLatching);
    }
    scene_parts::SetAll(partGroup, true);
    if (gameVars) gameVars->SetRunningScene(kSceneNo);
    if (m_engine) m_engine->StartScenario(kScenario);
}

void CTechScenarioScene::OnMove(CPlane* target) {
    if (CSoundListPlayer* sounds = scene_parts::SoundEffects(partGroup)) sounds->OnMove();
    if (!m_engine) {
        ReturnWithoutAnswer(*this);
        return;
    }
    m_engine->MoveModes(target);
    // Tested after MoveModes, so a story that stops in this move is noticed in the same frame;
    // InputModes still runs after the return is requested.
    if (m_engine->IsStopped()) ReturnWithoutAnswer(*this);
    m_engine->InputModes();
}

void CTechScenarioScene::OnDraw(CPlane* target) {
    if (m_engine) m_engine->DrawModes(target);
}
