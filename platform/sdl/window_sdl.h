#pragma once
// The SDL backend behind platform/window.h.

#include <memory>

#include "platform/window.h"

namespace platform::sdl {

std::unique_ptr<Window> CreateSdlWindow();

}  // namespace platform::sdl
