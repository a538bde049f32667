#pragma once
// Where no desktop session bus is running, SDL's video start asks the bus
// library for one, which then tries to launch a bus daemon for the display:
// a launcher forked and looked for along the PATH (tens of milliseconds of
// the start) and, where it is installed, a daemon left behind with nothing on
// it. No input method or screen saver service is reachable there either, so
// such a start is told that there is no session bus. A bus the environment
// names, or the user's bus in the runtime folder, is left to be used.

namespace platform::sdl {

// Call before the video system starts (it sets an environment variable).
void SkipSessionBusLaunch();

}  // namespace platform::sdl
