#pragma once
// The SDL backend behind platform/window.h.

#include <memory>
#include <string>

#include "platform/window.h"

namespace platform::sdl {

std::unique_ptr<Window> CreateSdlWindow();

// Whether the video system starts (a display is there); the reason if not.
// A started video system stays up for the next window to take over.
bool CanOpenWindows(std::string* reason);

}  // namespace platform::sdl
