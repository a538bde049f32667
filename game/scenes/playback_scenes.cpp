/*
 * Replays a recollection or an album episode by lending the scene's frames to the scenario engine.
 * Each OnInit turns a game flag into a scenario name, puts the engine into the replay mode, starts
 * the scenario and gives it a fresh history; only then is m_playing set. That flag gates OnMove
 * and OnDraw, so a scene that found nothing to play stays idle after its answer. GoBack is the
 * common way out, both for a failed start and for an engine that has stopped.
 */
#include "game/scenes/playback_scenes.h"

#include "game/engine/scenario_engine.h"
#include "game/menus/adv_mode_control.h"
#include "game/scenes/scene_parts.h"
#include "game/shell/button_list.h"
#include "game/shell/game_vars.h"
#include "game/shell/mode_numbers.h"
#include "game/shell/part_group.h"
#include "game/shell/playback_names.h"
#include "game/shell/scene_answer.h"
#include "game/shell/scene_numbers.h"

namespace {

// Picture base and state of the six row buttons while a replay plays.
struct PlaybackButton {
    int picture;
    ButtonState state;
};
// The index is the button's place in the row; only index 3 latches.
constexpr PlaybackButton kPlaybackButtons[CButtonGroup::kCount] = {
    {148, ButtonState::kMomentary}, {8, ButtonState::kMomentary}, {12, ButtonState::kMomentary},
    {56, ButtonState::kLatching},   {4, ButtonState::kMomentary}, {332, ButtonState::kMomentary}};

// Both scenes answer under the album scene's number; the routing sends the
// answer on to the select screen named.
constexpr int kAnswerSender = scene::Number(scene::kAlbum);

}  // namespace

void CPlaybackScene::OpenPlayback() {
    if (CButtonGroup* row = scene_parts::ButtonRow(partGroup)) {
        for (int i = 0; i < CButtonGroup::kCount; ++i) {
            row->SetStateAt(i, kPlaybackButtons[i].state);
            row->SetParamAt(i, kPlaybackButtons[i].picture);
        }
    }
    scene_parts::SetAll(partGroup, true);
    scene_parts::ShowScreenTitle(partGroup, false);
}

// Called before StartScenario in both scenes, so the replay mode is already current when the
// scenario starts.
CScenarioEngine* CPlaybackScene::EnterReplayMode(int sceneNo) {
    if (gameVars) gameVars->SetRunningScene(sceneNo);
    CScenarioEngine* engine = partGroup ? partGroup->GetEngine().get() : nullptr;
    if (engine && engine->GetModeControl()) engine->GetModeControl()->JumpMode(mode::kReplayReading);
    return engine;
}

void CPlaybackScene::ClearHistory(CScenarioEngine& engine) { engine.ClearHistory(); }

// m_selectScene must be set before this can run, which is why each OnInit assigns it ahead of its
// checks.
void CPlaybackScene::GoBack() {
    m_playing = false;
    AnswerAndReturn(*this, {kAnswerSender, m_selectScene});
}

void CPlaybackScene::OnMove(CPlane* target) {
    CScenarioEngine* engine = partGroup ? partGroup->GetEngine().get() : nullptr;
    if (!m_playing || !engine) return;
    engine->MoveModes(target);
    // Checked between moving and input: an engine that stopped in this frame gets no more input,
    // and m_playing is cleared so it is not drawn either.
    if (engine->IsStopped()) {
        GoBack();
        return;
    }
    engine->InputModes();
}

void CPlaybackScene::OnDraw(CPlane* target) {
    CScenarioEngine* engine = partGroup ? partGroup->GetEngine().get() : nullptr;
    if (m_playing && engine) engine->DrawModes(target);
}

void CRecollectionScene::OnInit() {
    TakeCreationMessage();
    m_selectScene = scene::kRecollectionSelect;
    OpenPlayback();
    // A number the system data holds outside the recollections names no
    // scenario: nothing is started.
    const std::string name = RecollectionReplayName(gameVars ? gameVars->GetFlag(flag::kRecollection) : -1);
    CScenarioEngine* engine = partGroup ? partGroup->GetEngine().get() : nullptr;
    if (name.empty() || !engine) {
        GoBack();
        return;
    }
    EnterReplayMode(kSceneNo);
    // The base mode and the variables are set before the start, so the scenario begins from reset
    // variables.
    gameVars->SetBaseMode(mode::kReplayReading);
    gameVars->InitGameVars();
    engine->StartScenario(ReplayScenarioPath(name));
    // Clearing comes after the start and before the push, so the state pushed below is the first
    // one in the history and nothing from earlier reading can be reached from the replay.
    ClearHistory(*engine);
    engine->SetHistorySwitch(true);
    engine->PushHistory();
    m_playing = true;
}

void CAlbumScene::OnInit() {
    TakeCreationMessage();
    m_selectScene = scene::kAlbumSelect;
    OpenPlayback();
    const std::string name = AlbumScenarioName(gameVars ? gameVars->GetFlag(flag::kAlbumEntry) : -1);
    CScenarioEngine* engine = partGroup ? partGroup->GetEngine().get() : nullptr;
    if (name.empty() || !engine) {
        GoBack();
        return;
    }
    EnterReplayMode(kSceneNo);
    // Here the history is switched on before the start; the clearing that follows drops whatever
    // the lists hold by then. Unlike the recollection, an episode neither sets the base mode nor
    // resets the game variables.
    engine->SetHistorySwitch(true);
    engine->StartScenario(ReplayScenarioPath(name));
    ClearHistory(*engine);
    engine->PushHistory();
    m_playing = true;
}
