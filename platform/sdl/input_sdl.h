#pragma once
// The SDL backend behind platform/input.h.

#include <cstdint>

#include "platform/input.h"

namespace platform::sdl {

bool ReadKeyboardSdl(std::uint8_t (&keys)[kKeyCount]);
int JoystickCountSdl();
bool GetJoystickCapsSdl(int id, JoystickCaps* caps);
bool ReadJoystickSdl(int id, JoystickState* state);

}  // namespace platform::sdl
