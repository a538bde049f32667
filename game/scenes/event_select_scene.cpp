/*
 * Runs one heroine's event scenario inside the scenario engine and leaves when it stops. OnInit
 * reads the heroine index from the creation message, sets the game variables and the engine's
 * mode, and starts the scenario; m_playing then tells OnMove and OnDraw that there is a story to
 * drive. Without an engine or a valid index the scene asks to return straight from OnInit and
 * m_playing stays false.
 */
#include "game/scenes/event_select_scene.h"

#include <string>

#include "frame/serialize.h"
#include "game/engine/scenario_engine.h"
#include "game/menus/adv_mode_control.h"
#include "game/scenes/scene_parts.h"
#include "game/shell/button_list.h"
#include "game/shell/game_vars.h"
#include "game/shell/heroine_keys.h"
#include "game/shell/scene_answer.h"
#include "game/shell/sound_player.h"
#include "platform/diagnostics.h"
#include "sound/sound_list_player.h"

namespace {

constexpr int kRowPictures[CButtonGroup::kCount] = {148, 128, 132, 136, 140, 144};

}  // namespace

std::string CEventSelectScene::EventScenario(int heroine) {
    if (heroine < 0 || heroine >= kHeroineCount) return {};
    return std::string("scenario/") + HeroineLabelKeys[heroine] + "_event.html";
}

void CEventSelectScene::OnInit() {
    TakeCreationMessage();
    m_playing = false;
    CScenarioEngine* engine = scene_parts::Engine(partGroup);
    if (engine) engine->SetHistorySwitch(false);
    scene_parts::SetAll(partGroup, true);
    if (CButtonGroup* row = scene_parts::ButtonRow(partGroup)) {
        row->SetStateAll(ButtonState::kMomentary);
        for (int i = 0; i < CButtonGroup::kCount; ++i) row->SetParamAt(i, kRowPictures[i]);
    }
    // The fourth value follows the three every creation message holds.
    std::int32_t heroine = -1;
    // The value -1 stands for no heroine. It stays when there is no message and is put back when
    // the read fails, so a half-read value cannot pick a scenario.
    if (creationMessage) {
        creationMessage->Serialize(heroine);
        if (creationMessage->IsFailed()) heroine = -1;
    }
    const std::string scenario = EventScenario(heroine);
    if (scenario.empty() || !engine) {
        platform::ReportError("scene 12: no heroine index in 0..3 (" + std::to_string(heroine) + "); returning");
        ReturnWithoutAnswer(*this);
        return;
    }
    // The flags and the mode are set before StartScenario, so the story runs under them from its
    // first step.
    if (gameVars) {
        gameVars->SetFlag(flag::kReplayHeroine, heroine);
        gameVars->SetRunningScene(kSceneNo);
    }
    if (engine->GetModeControl()) engine->GetModeControl()->JumpMode(mode::kReplayReading);
    engine->StartScenario(scenario);
    m_playing = true;
}

void CEventSelectScene::OnMove(CPlane* target) {
    CScenarioEngine* engine = scene_parts::Engine(partGroup);
    if (!m_playing || !engine) return;
    engine->MoveModes(target);
    // The stop test sits between moving and input, so a stopped engine gets no input. Clearing
    // m_playing keeps later calls from moving the engine or asking to return again.
    if (engine->IsStopped()) {
        scene_parts::StopMusic(partGroup);
        if (CSoundListPlayer* sounds = scene_parts::SoundEffects(partGroup)) sounds->ResetPlayState();
        m_playing = false;
        ReturnWithoutAnswer(*this);
        return;
    }
    engine->InputModes();
}

void CEventSelectScene::OnDraw(CPlane* target) {
    CScenarioEngine* engine = scene_parts::Engine(partGroup);
    if (m_playing && engine) engine->DrawModes(target);
}
