/*
 * Writes the reading pictures to the window buttons; flag 115 is read at the call, so a later
 * change to it needs another call.
 */
#include "game/scenes/story_host.h"

#include "game/shell/button_list.h"
#include "game/shell/game_vars.h"

namespace story_host {

void SetReadingPictures(CButtonGroup& buttons, const CGameVars& vars) {
    const int pictures[6] = {40, 56, 60, 64, vars.GetFlag(115) != 0 ? 68 : 72, 76};
    for (int i = 0; i < 6; ++i) buttons.SetParamAt(i, pictures[i]);
}

}  // namespace story_host
