#pragma once
// The numbers of the story screen's modes, as the mode factory makes them
// (game/menus/adv_mode_factory.cpp) and as system flags kBaseMode and
// kReturnMode keep them: the saves and the content rely on the values. Number
// 7 names no mode. The names are scoped (mode::kSkip) and typed: a mode is not
// an int, so a scene number or a button index cannot pass for one; Number()
// gives the value where it is stored or handed to the mode control.

namespace mode {

enum class ModeNo : int {
    kReading = 0,          // CAdvMessageMode
    kAutoPlay = 1,         // CAdvMode1
    kSkip = 2,             // CAdvMode2
    kChoice = 3,           // CAdvScenarioListMode
    kWindowHidden = 4,     // CAdvMode4
    kMenu = 5,             // CAdvMode5
    kBackToReading = 6,    // CAdvMode6
    kCinemaReading = 8,    // CAdvMode8
    kReplayReading = 9,    // CAdvEventReplayMode
    kScriptAutoPlay = 10,  // CAdvMode10
    kSettings = 11,        // CAdvConfigMode
    kRewind = 12,          // CAdvMode12
    kHistoryReplay = 13,   // CAdvMode13
    kSave = 14,            // CAdvSaveMode
    kLoad = 15,            // CAdvLoadMode
};
using enum ModeNo;

constexpr int Number(ModeNo m) { return static_cast<int>(m); }
// A stored or requested number as a mode; any value passes (the factory
// refuses what names no mode).
constexpr ModeNo FromNumber(int n) { return static_cast<ModeNo>(n); }

}  // namespace mode
