#pragma once
// The game's virtual keys: the keys CVirtualKey binds and every reader of
// the game main's key input (IsKeyPush, IsKeyPress) asks for. CDefaultKey's
// table binds kEscape to kReturn to the keyboard and the joystick; the game
// main binds kControl. Keyboard codes, which the keyboard device itself is
// read by, are another numbering (platform/input.h).
//
// The names are scoped (vkey::kEscape) and typed: a virtual key is not an
// int, so a display mode, a button slot or a keyboard code cannot pass for
// one, nor one for them; Number() gives the number CVirtualKey keeps.

namespace vkey {

enum class VirtualKey : int {
    kEscape = 0,
    kUp = 1,  // the arrows and the keypad's 8, 2, 4, 6; the joystick's directions
    kDown = 2,
    kLeft = 3,
    kRight = 4,
    kSpace = 5,     // and joystick button 1
    kReturn = 6,    // and keypad Enter, both Shifts, joystick button 2
    kControl = 11,  // either Ctrl key
};
using enum VirtualKey;

constexpr int Number(VirtualKey key) { return static_cast<int>(key); }

}  // namespace vkey
