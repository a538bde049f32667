/*
 * Plays a scenario in the engine, then fades a copy of its last picture to black and answers.
 * m_fading splits the scene in two: while it is false, OnMove and OnDraw drive the engine; when
 * the engine stops, the target is copied into m_capture, and the frames after that need just the
 * copy and m_fade. The answer carries kAnswerSender instead of this scene's own number.
 */
#include "game/scenes/film_end_scene.h"

#include "game/engine/scenario_engine.h"
#include "game/scenes/scene_blt.h"
#include "game/scenes/scene_parts.h"
#include "game/scenes/speed_button.h"
#include "game/shell/button_list.h"
#include "game/shell/game_vars.h"
#include "game/shell/reading_row.h"
#include "game/shell/scene_answer.h"
#include "game/shell/scene_numbers.h"
#include "game/transitions/game_screen.h"
#include "graphics/surface.h"

namespace {

constexpr const char* kScenario = "scenario/out_cinema.html";
// The answer is the one the staff roll's save screen gives.
constexpr int kAnswerSender = scene::Number(scene::kAfterSaveData);

}  // namespace

void CFilmEndScene::OnInit() {
    TakeCreationMessage();
    CScenarioEngine* engine = scene_parts::Engine(partGroup);
    if (engine) engine->SetHistorySwitch(false);
    scene_parts::SetAll(partGroup, true);
    if (CButtonGroup* row = scene_parts::ButtonRow(partGroup)) {
        row->SetStateAll(ButtonState::kDisabled);
        // Buttons 0 and 4 take their pictures from the current settings, so the list is put
        // together on each entry instead of being a constant.
        const int speed = SpeedButtonPicture(engine, gameVars ? gameVars->GetMessageSpeed() : 0);
        const int pictures[CButtonGroup::kCount] = {speed, 56, 60, 64, PictureAreaButtonPicture(gameVars), 76};
        for (int i = 0; i < CButtonGroup::kCount; ++i) row->SetParamAt(i, pictures[i]);
    }
    // The scenario engine and the routing see the cinema scene running.
    if (gameVars) gameVars->SetRunningScene(scene::kCinema);
    if (engine) engine->StartScenario(kScenario);
    m_fading = false;
    m_fade.Set(0, 255, 9);
    m_fade.subStep = 0;
    m_fade.current = 0;
}

void CFilmEndScene::OnMove(CPlane* target) {
    if (m_fading) {
        // The test for exactly 255 relies on the counter being held at its upper bound: in steps
        // of 9 it would go from 252 to 261.
        if (m_fade.Step(true) == 255) AnswerAndReturn(*this, {kAnswerSender, scene::kTitle});
        return;
    }
    CScenarioEngine* engine = scene_parts::Engine(partGroup);
    if (!engine) return;
    engine->MoveModes(target);
    if (engine->IsStopped()) {
        // The last picture as the previous frame left it.
        m_capture->ResizeForDrawing(game_screen::kWidth, game_screen::kHeight);
        if (target) BltMode0(&m_capture, *target, 0, 0);
        m_fade.current = 0;
        m_fading = true;
    }
    engine->InputModes();
}

void CFilmEndScene::OnDraw(CPlane* target) {
    if (!m_fading) {
        if (CScenarioEngine* engine = scene_parts::Engine(partGroup)) engine->DrawModes(target);
        return;
    }
    BltMode0(target, m_capture, 0, 0);
    // The counter runs up while the brightness goes down: a fade of 90 passes 165, and the full
    // 255 passes 0, which is black.
    if (target && !target->IsNull()) (*target)->FadeEffect(std::uint32_t(255 - m_fade.current), nullptr);
}
