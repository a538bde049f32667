#pragma once
// The numbers of the story screen's modes, as the mode factory makes them
// (game/menus/adv_mode_factory.cpp) and as system flags kBaseMode and
// kReturnMode keep them. Number 7 names no mode.

namespace mode {

constexpr int kReading = 0;          // CAdvMessageMode
constexpr int kAutoPlay = 1;         // AutoPlayMode
constexpr int kSkip = 2;             // SkipMode
constexpr int kChoice = 3;           // ChoiceMode
constexpr int kWindowHidden = 4;     // WindowHiddenMode
constexpr int kMenu = 5;             // InGameMenuMode
constexpr int kBackToReading = 6;    // BackToReadingMode
constexpr int kCinemaReading = 8;    // CinemaReadingMode
constexpr int kReplayReading = 9;    // CAdvEventReplayMode
constexpr int kScriptAutoPlay = 10;  // ScriptAutoPlayMode
constexpr int kSettings = 11;        // CAdvConfigMode
constexpr int kRewind = 12;          // RewindMode
constexpr int kHistoryReplay = 13;   // HistoryReplayMode
constexpr int kSave = 14;            // CAdvSaveMode
constexpr int kLoad = 15;            // CAdvLoadMode

}  // namespace mode
