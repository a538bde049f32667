#pragma once
// The SDL backend behind platform/input.h.

#include <cstdint>

#include "platform/input.h"

namespace platform::sdl {

// `focused`: a window of the process has the keyboard (else every key is up).
bool ReadKeyboardSdl(std::uint8_t (&keys)[kKeyCount], bool* focused);
int JoystickCountSdl();
bool GetJoystickCapsSdl(int id, JoystickCaps* caps);
bool ReadJoystickSdl(int id, JoystickState* state);

}  // namespace platform::sdl
