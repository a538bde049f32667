// Stand-ins for the message step, the script commands and the story drawing,
// which live in scenario_commands.cpp and story_drawing.cpp. Until those
// files exist, a message is laid out without running its commands and the
// story picture draws nothing; the file that brings the real operations
// removes their stand-ins from here (and this file once it is empty).

#include "game/engine/html_text.h"
#include "game/engine/scenario_engine.h"

// ---- scenario_commands.cpp

int CScenarioEngine::RunNextMessage() { return messageText->Layout(true) != 0 ? 2 : 0; }

void CScenarioEngine::LoadScenario(const std::string& name) { SetScenarioName("scenario/" + name + ".html", true); }

void CScenarioEngine::ShowChoices() {}

void CScenarioEngine::FinishTransitions() {}

int CScenarioEngine::AffectionValue(int, int) { return 0; }

// ---- story_drawing.cpp

void CScenarioEngine::UpdateBackground(CPlane*) {}

void CScenarioEngine::DrawBackground(CPlane*, int) {}

void CScenarioEngine::UpdateStandCharacters(CPlane*) {}

void CScenarioEngine::DrawStandCharacters(CPlane*, int) {}

void CScenarioEngine::DrawMessageWindow(CPlane*) {}

void CScenarioEngine::DrawEffects(CPlane*, int) {}

void CScenarioEngine::StepEffects(CPlane*, int) {}

void CScenarioEngine::DrawMessageText(CPlane*) {}

void CScenarioEngine::DrawMessageGlyphs(CPlane*, int) {}

void CScenarioEngine::DrawNamePlate(CPlane*, int) {}
