/*
 * Plays one fixed scenario through the scenario engine, passing each frame's move, input and draw
 * on to it. OnInit prepares the engine and the button row before starting the scenario, and OnMove
 * watches for its end. m_returned records that the scene has already returned, whether for lack of
 * an engine or because the scenario ended.
 */
#include "game/scenes/cinema_scene.h"

#include "game/engine/scenario_engine.h"
#include "game/scenes/scene_parts.h"
#include "game/scenes/speed_button.h"
#include "game/shell/button_list.h"
#include "game/shell/game_vars.h"
#include "game/shell/reading_row.h"
#include "game/shell/scene_answer.h"

void CCinemaScene::OnInit() {
    TakeCreationMessage();
    m_returned = false;
    CScenarioEngine* engine = scene_parts::Engine(partGroup);
    if (!engine) {
        ReturnWithoutAnswer(*this);
        m_returned = true;
        return;
    }
    engine->SetHistorySwitch(false);
    scene_parts::SetAll(partGroup, true);
    if (CButtonGroup* buttons = scene_parts::ButtonRow(partGroup)) {
        const int speed = SpeedButtonPicture(engine, gameVars ? gameVars->GetMessageSpeed() : 0);
        // The row gets its reading pictures, with speed and picture area matching the current
        // settings, but is then disabled as a whole.
        const int pictures[CButtonGroup::kCount] = {speed, 56, 60, 64, PictureAreaButtonPicture(gameVars), 76};
        for (int i = 0; i < CButtonGroup::kCount; ++i) buttons->SetParamAt(i, pictures[i]);
        buttons->SetStateAll(ButtonState::kDisabled);
    }
    MarkRunningScene(*this, kSceneNo);
    // Without its scenario the cinema ends at once, and the story starts.
    engine->SetNotStartedOutcome("the opening cinema is skipped, and the story starts");
    engine->StartScenario(kScenario);
}

void CCinemaScene::OnMove(CPlane* target) {
    CScenarioEngine* engine = scene_parts::Engine(partGroup);
    // Keeps a finished scene from setting the flag and returning a second time.
    if (!engine || m_returned) return;
    // A result of 1 is taken as the scenario's end; input is skipped on that frame.
    if (engine->MoveModes(target) == 1) {
        if (CGameVars* vars = engine->GetGameVars().get()) vars->SetFlag(flag::kNewStory, 1);
        ReturnWithoutAnswer(*this);
        m_returned = true;
        return;
    }
    engine->InputModes();
}

void CCinemaScene::OnDraw(CPlane* target) {
    if (CScenarioEngine* engine = scene_parts::Engine(partGroup)) engine->DrawModes(target);
}
