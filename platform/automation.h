#pragma once
// The platform's automation variables, checked before the game starts: a
// value that cannot be used is an error naming the variable, never a
// silently different run.
//   MORVEL_PLATFORM  sdl (default) or headless
//   MORVEL_CLOCK     host (default) or virtual (either backend)
//   MORVEL_FRAMES    a whole number of frames (0: no limit)
//   MORVEL_INPUT     a readable input script (platform/script/input_script.h)
//   MORVEL_DUMP      a folder for the presented frames (made when missing)
//   MORVEL_DUMP_FRAMES  which of them it keeps (headless/dump_frames.h);
//                    read only with MORVEL_DUMP
// An empty value counts as unset.

#include <string>

namespace platform {

// Checks the values without changing anything.
bool CheckPlatformEnvironment(std::string* error);
// Makes the dump folder and installs the clock asked for.
bool ApplyPlatformEnvironment(std::string* error);

// Whether the active backend can show a window; the reason when it cannot.
bool CheckWindowSystem(std::string* error);

}  // namespace platform
