#include "platform/input.h"

#include "platform/backend.h"
#include "platform/headless/window_headless.h"
#include "platform/sdl/input_sdl.h"

namespace platform {

bool ReadKeyboard(std::uint8_t (&keys)[kKeyCount]) {
    if (ActiveBackend() == Backend::Headless) return headless::ReadKeyboardHeadless(keys);
    return sdl::ReadKeyboardSdl(keys);
}

int JoystickCount() {
    if (ActiveBackend() == Backend::Headless) return headless::JoystickCountHeadless();
    return sdl::JoystickCountSdl();
}

bool GetJoystickCaps(int id, JoystickCaps* caps) {
    if (ActiveBackend() == Backend::Headless) return headless::GetJoystickCapsHeadless(id, caps);
    return sdl::GetJoystickCapsSdl(id, caps);
}

bool ReadJoystick(int id, JoystickState* state) {
    if (ActiveBackend() == Backend::Headless) return headless::ReadJoystickHeadless(id, state);
    return sdl::ReadJoystickSdl(id, state);
}

}  // namespace platform
