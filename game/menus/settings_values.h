#pragma once
// The system data file has no checksum, so a stored setting can hold any
// value. The settings pages turn the stored values into button indices only
// through these, and write a setting back only when the player changes it.

#include <algorithm>

#include "game/shell/game_numbers.h"

// Message speed (flag::kMessageSpeed): 0..3, anything else 0.
inline int HeldFourWay(int v) { return v >= 0 && v <= 3 ? v : 0; }
// Display mode (flag::kScreenMode): screen_mode::FromStored, anything but a
// mode's value a window.
// Percentages (flag::kWindowTransparency to flag::kVoiceVolume): held to 0..100.
inline int HeldPercent(int v) { return std::clamp(v, 0, 100); }
// On/off switches: anything non-zero is on.
inline int HeldSwitch(int v) { return v != 0 ? 1 : 0; }
