#include "game/scenes/speed_button.h"

#include "game/engine/scenario_engine.h"

int SpeedButtonPicture(const CScenarioEngine* engine, int speed) {
    // The engine's own pictures for the four speeds when there is no engine.
    constexpr int kDefaults[CScenarioEngine::kSpeeds] = {44, 48, 52, 40};
    if (speed < 0 || speed >= CScenarioEngine::kSpeeds) speed = 0;
    return engine ? engine->GetSpeedButtonPicture(speed) : kDefaults[speed];
}
