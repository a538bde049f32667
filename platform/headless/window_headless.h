#pragma once
// The headless backend behind platform/window.h and platform/input.h: the
// window that has no display, and the device states of input_headless.h.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/headless/input_headless.h"
#include "platform/window.h"

namespace platform::headless {

std::unique_ptr<Window> CreateHeadlessWindow();

// `focused`: the application is active (else every key is up).
bool ReadKeyboardHeadless(std::uint8_t (&keys)[kKeyCount], bool* focused);
int JoystickCountHeadless();
bool GetJoystickCapsHeadless(int id, JoystickCaps* caps);
bool ReadJoystickHeadless(int id, JoystickState* state);

// The window's access to the shared device state.
void TakeMessages(std::vector<WindowMessage>& out);
void GetMouse(int* x, int* y);
bool IsActive();
void UpdateRecord(const std::function<void(WindowRecord&)>& change);

}  // namespace platform::headless
