/*
 * Loads a button row from a fixed table and turns one frame of pointer and key state into a
 * choice, a cancel or both. Apply writes the row, and Step reads the states back from the row
 * rather than from the table, so a button whose state was changed after Apply is judged by its
 * current state. Sounds, mouse and keys may each be null; the matching effect or test is then
 * skipped.
 */
#include "game/scenes/side_button_row.h"

#include "frame/key_base.h"
#include "frame/mouse.h"
#include "frame/virtual_key_names.h"
#include "game/shell/button_list.h"
#include "sound/sound_list_player.h"

bool IsHovered(const CButtonGroup& row, int i) { return row.GetButton(i).GetFrame().IsInside(); }
bool IsEntered(const CButtonGroup& row, int i) { return row.GetButton(i).GetFrame().IsEntered(); }
bool IsChosen(const CButtonGroup& row, int i) {
    return row.GetStateAt(i) != ButtonState::kDisabled && row.GetButton(i).GetGui().IsClicked();
}

void CSideButtonRow::Apply(CButtonGroup& row) const {
    for (int i = 0; i < CButtonGroup::kCount; ++i) {
        row.SetStateAt(i, table_[i].state);
        row.SetParamAt(i, table_[i].pictureBase);
    }
}

SideRowInput CSideButtonRow::Step(CButtonGroup& row, int& help, CSoundListPlayer* sounds, CMouse* mouse,
                                  CKeyBase* keys) const {
    auto play = [sounds](std::optional<SoundEffect> effect) {
        if (sounds && effect) sounds->Play(EffectIndex(*effect));
    };
    for (int i = 0; i < CButtonGroup::kCount; ++i) {
        if (row.GetStateAt(i) == ButtonState::kDisabled) continue;
        // With several enabled buttons under the pointer, the highest index sets the help.
        if (IsHovered(row, i)) help = table_[i].help;
        if (IsEntered(row, i)) play(sounds_.enter);
    }
    SideRowInput input;
    const int pressed = row.FindPressed();
    if (pressed >= 0 && row.GetStateAt(pressed) != ButtonState::kDisabled) {
        play(sounds_.choose);
        if (mouse && sounds_.guard > 0) mouse->SetGuardTime(sounds_.guard);
        input.chosen = pressed;
    }
    const bool right = mouse && mouse->IsPushRButton();
    const bool escape = keys && keys->IsKeyPush(vkey::kEscape);
    if (right || escape) {
        play(sounds_.cancel);
        if (mouse && sounds_.guard > 0) mouse->SetGuardTime(sounds_.guard);
        input.cancel = true;
    }
    // Both fields can be set in the same frame; the caller decides which one wins.
    return input;
}
