#include "game/shell/part_group_links.h"

#include "game/shell/part_group.h"

// The players and the engine join the group with the sound lists and the
// scenario engine; until they are there these links have nothing to reach.

void ApplyBandSettings(CPartGroup& group, int mode, int percentage) {
    if (!group.bandPart) return;
    group.bandPart->SetMode(mode);
    group.bandPart->SetPercentage(percentage);
}

void ApplyMusicVolume(CPartGroup&, int) {}
void ApplyMusicEnable(CPartGroup&, bool) {}
void ApplySoundListVolume(CPartGroup&, int) {}
void ApplySoundListEnable(CPartGroup&, bool) {}
void ApplyMessageTextOption(CPartGroup&, bool, bool) {}
std::string LastScenarioName(CPartGroup&) { return std::string(); }
