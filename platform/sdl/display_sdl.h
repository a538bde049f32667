#pragma once
// The SDL backend behind platform/display.h.

#include <memory>

#include "platform/display.h"

namespace platform::sdl {

std::unique_ptr<Display> CreateSdlDisplay();

}  // namespace platform::sdl
