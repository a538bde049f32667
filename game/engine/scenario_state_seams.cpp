// Stand-ins for the state record operations, which live in
// scenario_state.cpp. Until that file exists no state is captured (the
// histories collect empty handles) and every record is refused; the file
// that brings the real operations removes this one.

#include "game/engine/scenario_engine.h"

smart_ptr<CScenarioState> CScenarioEngine::CaptureState() { return smart_ptr<CScenarioState>(); }

int CScenarioEngine::RestoreState(const smart_ptr<CScenarioState>&, bool, bool) { return 1; }
