#pragma once
// The game's virtual keys: the numbers CVirtualKey binds and every reader of
// the game main's key input (IsKeyPush, IsKeyPress) asks for. CDefaultKey's
// table binds kEscape to kReturn to the keyboard and the joystick; the game
// main binds kControl. Keyboard codes, which the keyboard device itself is
// read by, are another numbering (platform/input.h).

namespace vkey {

inline constexpr int kEscape = 0;
inline constexpr int kUp = 1;  // the arrows and the keypad's 8, 2, 4, 6; the joystick's directions
inline constexpr int kDown = 2;
inline constexpr int kLeft = 3;
inline constexpr int kRight = 4;
inline constexpr int kSpace = 5;     // and joystick button 1
inline constexpr int kReturn = 6;    // and keypad Enter, both Shifts, joystick button 2
inline constexpr int kControl = 11;  // either Ctrl key

}  // namespace vkey
