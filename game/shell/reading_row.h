#pragma once
// The window row's picture-area button (button 4) shows the setting in
// effect: picture 72 while the story picture fills the whole screen
// (flag::kWholePictureArea set), 68 while it keeps to the band above the
// window. The reading modes, the main scene, the cinema and the way out of
// it all pick the picture here, so the button reads alike on every screen.

#include "game/shell/button_names.h"
#include "game/shell/game_numbers.h"
#include "game/shell/game_vars.h"

// The window row's six buttons (CButtonGroup slots, and keys F1..F6) while
// the story is read: the reading, auto-play, skip and choice modes and the
// scenes that show the story screen.
enum class ReadingButton : int {
    kMessageSpeed = 0,
    kAutoPlay = 1,
    kSkip = 2,
    kRewind = 3,
    kPictureArea = 4,
    kBackToChoice = 5,
};

// The same row while a replayed scene is read (the album, the memories).
enum class ReplayButton : int {
    kHideWindow = 0,
    kNext = 1,
    kPrevious = 2,
    kAutoPlay = 3,
    kRewind = 4,
    kLeave = 5,
};

template <>
inline constexpr bool kIsButtonSlot<ReadingButton> = true;
template <>
inline constexpr bool kIsButtonSlot<ReplayButton> = true;

inline int PictureAreaButtonPicture(const CGameVars* vars) {
    return vars && vars->GetFlag(flag::kWholePictureArea) != 0 ? 72 : 68;
}
