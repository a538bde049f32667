#pragma once
// Keyboard and joysticks. The keyboard is 256 key bytes indexed by scan code in
// the numbering of the game's key tables (0x01 Escape, 0x1C Return, 0x1D left
// Ctrl, 0x39 space, 0x3B..0x44 F1..F10, 0x48/0x4B/0x4D/0x50 the numeric-pad
// arrows, 0x9C pad Enter, 0x9D right Ctrl, 0xC8/0xCB/0xCD/0xD0 the arrow keys,
// ...); a key that is down has bit 7 set. Joysticks report two axes in 0..65535
// and up to 32 buttons as bits.

#include <cstdint>

namespace platform {

inline constexpr int kKeyCount = 256;

// Fills `keys` with the keyboard's state; every key reads up while no window of
// the process has the focus. False (and all keys up) when there is no keyboard
// to read (no window system, no keyboard). A key pressed since the last call
// reads down in this one, however short the press was; a key that was down at
// the last call and was released and pressed again since reads up now and down
// at the next call (see press_latch.h).
bool ReadKeyboard(std::uint8_t (&keys)[kKeyCount]);

// For the backends: a key went down or up (auto-repeats are not passed on), as
// the window's message stream reports it.
void NoteKeyEvent(int code, bool down);
// Forgets the key events noted since the last read.
void ForgetKeyEvents();

struct JoystickCaps {
    std::uint32_t xMin = 0, xMax = 65535;
    std::uint32_t yMin = 0, yMax = 65535;
    int buttons = 0;
};

struct JoystickState {
    std::uint32_t x = 0, y = 0;
    std::uint32_t buttons = 0;  // bit i: button i + 1
};

// Joysticks are numbered 0 to JoystickCount() - 1.
int JoystickCount();
bool GetJoystickCaps(int id, JoystickCaps* caps);
// False when the joystick cannot be read now (unplugged, failed).
bool ReadJoystick(int id, JoystickState* state);

}  // namespace platform
