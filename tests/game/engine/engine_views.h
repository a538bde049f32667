#pragma once
// Whole-array views of the scenario engine's state built from its public
// getters, for the tests that compare a state at once.

#include <array>

#include "game/engine/scenario_engine.h"

// The standing characters' numbers, slot by slot (-1 an empty slot).
inline std::array<int, CScenarioEngine::kSlots> Standing(CScenarioEngine& engine) {
    return {engine.GetCharacterId(0), engine.GetCharacterId(1), engine.GetCharacterId(2)};
}

// The reveal steps of the four message speeds.
inline std::array<int, CScenarioEngine::kSpeeds> SpeedSteps(const CScenarioEngine& engine) {
    return {engine.GetMessageSpeedStep(0), engine.GetMessageSpeedStep(1), engine.GetMessageSpeedStep(2),
            engine.GetMessageSpeedStep(3)};
}

// The speed button's picture for each of the four speeds.
inline std::array<int, CScenarioEngine::kSpeeds> SpeedButtonPictures(const CScenarioEngine& engine) {
    return {engine.GetSpeedButtonPicture(0), engine.GetSpeedButtonPicture(1), engine.GetSpeedButtonPicture(2),
            engine.GetSpeedButtonPicture(3)};
}
