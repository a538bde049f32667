#pragma once
// The window row's picture-area button (button 4) shows the setting in
// effect: picture 72 while the story picture fills the whole screen
// (flag::kWholePictureArea set), 68 while it keeps to the band above the
// window. The reading modes, the main scene, the cinema and the way out of
// it all pick the picture here, so the button reads alike on every screen.

#include "game/shell/game_numbers.h"
#include "game/shell/game_vars.h"

inline int PictureAreaButtonPicture(const CGameVars* vars) {
    return vars && vars->GetFlag(flag::kWholePictureArea) != 0 ? 72 : 68;
}
