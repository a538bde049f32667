#pragma once
// Which backend stands behind the platform layer: the real one (SDL and the
// host's libraries) or the headless one used by tests and automation.

namespace platform {

enum class Backend { Sdl, Headless };

// Chosen once, from MORVEL_PLATFORM ("sdl", the default, or "headless").
Backend ActiveBackend();
// Test harnesses choose before anything asks.
void SelectBackend(Backend backend);

}  // namespace platform
