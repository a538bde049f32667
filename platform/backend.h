#pragma once
// Which backend stands behind the platform layer: the real one (SDL and the
// host's libraries) or the headless one used by tests and automation.

#include <string>

namespace platform {

enum class Backend { Sdl, Headless };

// MORVEL_PLATFORM: "sdl" (or unset) or "headless"; false with a message
// naming the variable for any other value, `backend` then left as it is.
bool BackendFromEnvironment(Backend* backend, std::string* error);
// Chosen once, from MORVEL_PLATFORM (sdl for a value it cannot use).
Backend ActiveBackend();
// Test harnesses choose before anything asks.
void SelectBackend(Backend backend);

}  // namespace platform
