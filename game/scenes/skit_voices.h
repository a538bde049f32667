#pragma once
// The voice skits: each heroine's voice-cue file, which the skit scene plays
// on request and the staff roll under the roll after her ending, and the
// sound factory the voices are made by.

#include <string>

#include "frame/smart_ptr.h"
#include "sound/sound_factory.h"

class CScene;

// "./cfg/<long key>_man.txt" for heroine index 0..3; empty for any other.
std::string SkitCueFile(int heroine);

// The game's sound factory, borrowed (the game main outlives every scene);
// empty without a game main.
smart_ptr<CSoundFactory> SkitVoiceFactory(const CScene& scene);
