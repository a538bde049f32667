#include "game/shell/part_group_links.h"

#include "game/shell/part_group.h"

// The group holds no parts yet: the band part, the players and the engine join
// it with the GUI parts and the scenario engine, and these links reach them then.

void ApplyBandSettings(CPartGroup&, int, int) {}
void ApplyMusicVolume(CPartGroup&, int) {}
void ApplyMusicEnable(CPartGroup&, bool) {}
void ApplySoundListVolume(CPartGroup&, int) {}
void ApplySoundListEnable(CPartGroup&, bool) {}
void ApplyMessageTextOption(CPartGroup&, bool, bool) {}
std::string LastScenarioName(CPartGroup&) { return std::string(); }
