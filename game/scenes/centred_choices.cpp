/*
 * Places and steps the picture buttons of screens that offer a few ways on. A screen opens with
 * OpenChoiceScreen, places its buttons with SetUpCentredChoices, then calls StepCentredChoices
 * once a frame. Nothing here updates or draws the buttons, so the screen has to update them before
 * each step.
 */
#include "game/scenes/centred_choices.h"

#include "game/scenes/scene_parts.h"
#include "game/scenes/single_button.h"
#include "game/shell/button_list.h"
#include "game/transitions/game_screen.h"

void OpenChoiceScreen(CPartGroup* group, int help, const int (*rowPictures)[CButtonGroup::kCount]) {
    if (CButtonGroup* row = scene_parts::ButtonRow(group)) {
        row->SetStateAll(ButtonState::kDisabled);
        if (rowPictures)
            for (int i = 0; i < CButtonGroup::kCount; ++i) row->SetParamAt(i, (*rowPictures)[i]);
    }
    scene_parts::SetAll(group, true);
    scene_parts::ShowScreenTitle(group, false);
    scene_parts::SetHelp(group, help);
    scene_parts::ShowHelp(group, true);
}

void SetUpCentredChoices(const CScene& scene, CPartGroup* group, std::span<CButtonList> buttons,
                         std::span<const CentredChoice> choices) {
    CPlaneLoaderEx* pictures = scene_parts::ButtonPictures(group);
    for (std::size_t i = 0; i < buttons.size() && i < choices.size(); ++i) {
        // The spare width is split evenly, so a picture wider than the screen gets a negative x.
        // The loop ends with the shorter span.
        const int x = (game_screen::kWidth - scene_parts::PictureWidth(pictures, choices[i].picture)) / 2;
        SetUpSingleButton(buttons[i], scene_parts::SharedButtonPictures(group), choices[i].picture, x, choices[i].y,
                          scene_parts::Mouse(scene), ButtonState::kMomentary);
    }
}

int StepCentredChoices(CPartGroup* group, std::span<CButtonList> buttons) {
    bool entered = false;
    // Folding the entered buttons into one flag keeps it to one hover sound a frame.
    for (const CButtonList& button : buttons) entered = entered || IsEntered(button);
    if (entered) scene_parts::PlaySound(group, SoundEffect::kChoiceHover);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // The lowest index wins when several are pressed; adding 1 keeps 0 free for "no choice".
        if (buttons[i].FindPressed() == 0) {
            scene_parts::PlaySound(group, SoundEffect::kChoicePick);
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}
