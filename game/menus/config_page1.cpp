/*
 * Offers one on/off setting as a pair of buttons: a click writes the flag at once, while the value
 * read at construction stays aside for Revert.
 */
#include "game/menus/config_pages.h"
#include "game/menus/menu_parts.h"
#include "game/menus/settings_values.h"
#include "game/shell/game_vars.h"

namespace {

// Button 0 turns the transition effects on, button 1 off.
const std::vector<PageButtonSpec> kButtons = {{352, 202, 196}, {424, 202, 200}};
const std::vector<PageLabel> kLabels = {{193, 224, 72}, {194, 96, 112}, {195, 152, 207}};
constexpr int kHelpBase = 46;

}  // namespace

CConfigPage1::CConfigPage1(CPartGroup& group, CGameVars& vars)
    : group_(group),
      vars_(vars),
      buttons_(group, kButtons),
      revertTransitions_(vars.GetFlag(flag::kTransitionsOn)),
      transitions_(HeldSwitch(revertTransitions_)) {
    // The button index is the switch inverted: 1 ^ 1 holds button 0 (on), 0 ^ 1 holds button 1
    // (off).
    buttons_.HoldOnly(0, 1, transitions_ ^ 1);
}

void CConfigPage1::OnMove(CPlane* plane) {
    for (int b : buttons_.Run(plane, 0, 1, kHelpBase)) {
        transitions_ = b == 0 ? 1 : 0;
        vars_.SetFlag(flag::kTransitionsOn, transitions_);
    }
    buttons_.HoldOnly(0, 1, transitions_ ^ 1);
}

void CConfigPage1::OnDraw(CPlane* plane) {
    DrawLabels(group_, plane, Labels());
    buttons_.Draw(plane, 0, 1);
}

// Passes on the stored value as it was read, before HeldSwitch fitted it.
void CConfigPage1::Revert() { vars_.SetFlag(flag::kTransitionsOn, revertTransitions_); }

const std::vector<PageLabel>& CConfigPage1::Labels() const { return kLabels; }
