#pragma once
// The side row of the menu-type screens: the part group's six buttons, each
// with a picture base, a starting state and a help picture. Per frame the
// row follows the pointer: hovering an enabled button shows its help
// picture, entering one plays the pointer sound, and a click on an enabled
// button plays the choice sound and gives the mouse a guard time so the
// click does not carry into the next screen. A cancel (right-button push
// outside the guard time, or virtual key 0) sets the same guard time.
//
// Disabled buttons (ButtonState::kDisabled): no help, no sound, no choice, whatever
// their raw click test says.

#include <array>
#include <optional>

#include "game/shell/button_list.h"
#include "game/shell/button_names.h"
#include "game/shell/game_numbers.h"

class CKeyBase;
class CMouse;
class CSoundListPlayer;

struct SideButton {
    int pictureBase;
    ButtonState state;
    int help;
};
using SideButtonTable = std::array<SideButton, CButtonGroup::kCount>;

struct SideRowSounds {
    SoundEffect enter = SoundEffect::kButtonHover;
    SoundEffect choose = SoundEffect::kButtonPress;
    // None: a cancel plays nothing.
    std::optional<SoundEffect> cancel;
    // Frames the mouse ignores pushes after a choice or a cancel; 0 for none.
    int guard = 10;
};

struct SideRowInput {
    // The enabled button chosen this frame, or -1.
    int chosen = -1;
    bool cancel = false;
};

class CSideButtonRow {
public:
    CSideButtonRow(const SideButtonTable& table, SideRowSounds sounds = {}) : table_(table), sounds_(sounds) {}

    // Each button's state, then its picture base, in button order.
    void Apply(CButtonGroup& row) const;

    // One frame, after the row's update: help and sounds, then the choice,
    // then the cancel test (always made, so a key cancel in the frame of a
    // choice still counts; a right push does not, being hidden by the guard
    // the choice just set). help keeps its value while no enabled button is
    // under the pointer.
    SideRowInput Step(CButtonGroup& row, int& help, CSoundListPlayer* sounds, CMouse* mouse, CKeyBase* keys) const;

private:
    SideButtonTable table_;
    SideRowSounds sounds_;
};

// Over button i now, and over it now but not in the previous frame.
bool IsHovered(const CButtonGroup& row, int i);
bool IsEntered(const CButtonGroup& row, int i);
// Enabled (state not 0) and clicked this frame.
bool IsChosen(const CButtonGroup& row, int i);
