#pragma once
// What one step of the story answers: CScenarioEngine::StartScenario,
// AdvanceMessage, RunNextMessage and ReplayMessage return these codes as int
// (the modes and the scenes test them).

enum class MessageStep : int {
    kShown = 0,       // the message is laid out (or, waiting for a change, nothing moved)
    kNotStarted = 1,  // the scenario could not be read: the story stops
    kEnded = 2,       // the scenario has no more text: the story ends
};
constexpr int StepCode(MessageStep s) { return static_cast<int>(s); }
