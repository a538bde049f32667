#pragma once
// The voice-cue file of each heroine's skit, heroine 1 to 4: the skit scene
// plays it on request and the staff roll plays it under the roll that
// follows the heroine's ending.

#include <string>

// "./cfg/<long key>_man.txt" for heroine index 0..3; empty for any other.
std::string SkitCueFile(int heroine);
