/*
 * Hosts the scenario engine taken from the part group and hands it the frame: OnMove runs its
 * modes and then their input, OnDraw draws them. OnInit has to come first, since it fetches the
 * engine; without one the scene shows nothing of its own and only the sound effects are stepped.
 */
#include "game/scenes/menu_test_scene.h"

#include "game/engine/scenario_engine.h"
#include "game/scenes/scene_parts.h"
#include "game/shell/button_list.h"
#include "game/shell/part_group.h"
#include "game/shell/reading_row.h"
#include "sound/sound_list_player.h"

namespace {

// A push button, two buttons that stay down after a press, three inactive.
constexpr int kRowPictures[CButtonGroup::kCount] = {40, 56, 60, 64, 72, 76};

}  // namespace

void CMenuTestScene::OnInit() {
    TakeCreationMessage();
    m_engine = partGroup ? partGroup->GetEngine() : smart_ptr<CScenarioEngine>();
    if (CButtonGroup* row = scene_parts::ButtonRow(partGroup)) {
        for (int i = 0; i < CButtonGroup::kCount; ++i) row->SetParamAt(i, kRowPictures[i]);
        // Everything is disabled first, so only the three buttons named below open and the others
        // stay inactive.
        row->SetStateAll(ButtonState::kDisabled);
        row->SetStateAt(ReadingButton::kMessageSpeed, ButtonState::kMomentary);
        row->SetStateAt(ReadingButton::kAutoPlay, ButtonState::kLatching);
        row->SetStateAt(ReadingButton::kSkip, ButtonState::kLatching);
    }
    scene_parts::SetAll(partGroup, true);
    // The empty name starts the engine's start scene.
    if (m_engine) m_engine->StartScenario("");
}

void CMenuTestScene::OnMove(CPlane* target) {
    if (CSoundListPlayer* sounds = scene_parts::SoundEffects(partGroup)) sounds->OnMove();
    if (!m_engine) return;
    m_engine->MoveModes(target);
    m_engine->InputModes();
}

void CMenuTestScene::OnDraw(CPlane* target) {
    if (m_engine) m_engine->DrawModes(target);
}
