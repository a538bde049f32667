#pragma once
// The common end of the choice screens that begin a new game (scenario start
// and end): the engine's mode stack is emptied without any mode being
// called, the game variables are reset for a new game, and when the story is
// to begin at once its first scenario file is started and the save counters
// are cleared.

class CPartGroup;
class CScene;

// The scenario file a new story begins with.
inline constexpr const char* kFirstScenario = "scenario/1-02.html";

// Empties the engine's mode stack and resets the game variables.
void ResetForNewGame(CScene& scene, CPartGroup* group);
// Starts the first scenario file on the engine and clears the save counters.
void StartNewStory(CPartGroup* group);
