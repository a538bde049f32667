// The game's executable. Until the shell's main routine is in place this only
// starts the platform layer and reports which backend it chose.
#include <cstdio>

#include "platform/backend.h"

int main() {
    const bool headless = platform::ActiveBackend() == platform::Backend::Headless;
    std::printf("Morvel ver1.03 (%s backend): the game shell is not built yet\n", headless ? "headless" : "sdl");
    return 0;
}
