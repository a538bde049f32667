#pragma once
// How the setting operations of the game variables and the scenes reach the
// objects of the part group (band part, music player, sound-list player,
// scenario engine, game main). Each does nothing for an object the group does
// not hold.

#include <string>

class CPartGroup;

void ApplyBandSettings(CPartGroup& group, int mode, int percentage);
void ApplyMusicVolume(CPartGroup& group, int centibel);
void ApplyMusicEnable(CPartGroup& group, bool enable);
void ApplySoundListVolume(CPartGroup& group, int centibel);
// Resets the play states and releases the sounds when the player was off,
// then sets its enable flag.
void ApplySoundListEnable(CPartGroup& group, bool enable);
// Turns the ruby of the message text on or off; lays the current message out
// and draws it again when asked.
void ApplyMessageTextOption(CPartGroup& group, bool option, bool relayout);
// The file name of the scenario the engine ran last; empty without an engine.
std::string LastScenarioName(CPartGroup& group);
// Has the game main capture the whole screen of the next drawn frame.
void RequestFullCaptureOf(CPartGroup& group);
