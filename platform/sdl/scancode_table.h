#pragma once
// SDL's scan codes (the USB usage numbers) to the key numbering of input.h.

namespace platform::sdl {

// 0 for a scan code without a key number.
int KeyCodeFromScancode(int sdlScancode);

}  // namespace platform::sdl
