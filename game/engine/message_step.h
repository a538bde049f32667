#pragma once
// What one step of the story answers: CScenarioEngine::StartScenario,
// AdvanceMessage, RunNextMessage and ReplayMessage return these, and the
// modes and the scenes test them by name.

enum class MessageStep : int {
    kShown = 0,       // the message is laid out (or, waiting for a change, nothing moved)
    kNotStarted = 1,  // the scenario could not be read: the story stops
    kEnded = 2,       // the scenario has no more text: the story ends
};
// The number CScenarioEngine::ShowBackLogEntry answers for a replayed step.
constexpr int StepCode(MessageStep s) { return static_cast<int>(s); }
