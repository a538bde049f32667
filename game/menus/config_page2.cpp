#include <array>

#include "game/menus/config_pages.h"
#include "game/menus/menu_parts.h"
#include "game/menus/settings_values.h"
#include "game/shell/game_vars.h"

namespace {

// Buttons 0..3 the message speeds, slowest first on screen; 4 and 5 ruby
// shown and hidden.
const std::vector<PageButtonSpec> kButtons = {
    {232, 162, 40}, {304, 162, 44}, {376, 162, 48}, {448, 162, 52}, {232, 242, 196}, {304, 242, 200},
};
const std::vector<PageLabel> kLabels = {{196, 224, 72}, {197, 96, 112}, {198, 129, 166}, {199, 127, 247}};
constexpr int kHelpBase = 48;
// The message speed of each speed button, and the button of each speed.
constexpr std::array<int, 4> kSpeedOfButton = {3, 0, 1, 2};
constexpr std::array<int, 4> kButtonOfSpeed = {1, 2, 3, 0};

}  // namespace

CConfigPage2::CConfigPage2(CPartGroup& group, CGameVars& vars)
    : group_(group),
      vars_(vars),
      buttons_(group, kButtons),
      revertSpeed_(vars.GetMessageSpeed()),
      speed_(HeldFourWay(revertSpeed_)),
      revertRuby_(vars.GetFlag(flag::kRuby)),
      ruby_(HeldSwitch(revertRuby_)) {
    buttons_.HoldOnly(0, 3, kButtonOfSpeed[static_cast<std::size_t>(speed_)]);
    buttons_.HoldOnly(4, 5, (ruby_ ^ 1) + 4);
}

void CConfigPage2::OnMove(CPlane* plane) {
    for (int b : buttons_.Run(plane, 0, 5, kHelpBase)) {
        if (b < 4) {
            speed_ = kSpeedOfButton[static_cast<std::size_t>(b)];
            // Marked changed like every other setting (the plain flag-1
            // setter would leave the change to the next marked one).
            vars_.SetFlag(flag::kMessageSpeed, speed_);
            buttons_.HoldOnly(0, 3, b);
        } else {
            ruby_ = b == 4 ? 1 : 0;
            vars_.SetRuby(ruby_);
            buttons_.HoldOnly(4, 5, b);
        }
    }
}

void CConfigPage2::OnDraw(CPlane* plane) {
    DrawLabels(group_, plane, Labels());
    buttons_.Draw(plane, 0, 5);
}

void CConfigPage2::Revert() {
    vars_.SetFlag(flag::kMessageSpeed, revertSpeed_);
    vars_.SetRuby(revertRuby_);
}

const std::vector<PageLabel>& CConfigPage2::Labels() const { return kLabels; }
