#pragma once
// The headless backend's window: it has no display, its messages and input
// come from the script devices (platform/script/script_devices.h), and what
// it was told goes to their window record.

#include <memory>

#include "platform/window.h"

namespace platform::headless {

std::unique_ptr<Window> CreateHeadlessWindow();

}  // namespace platform::headless
