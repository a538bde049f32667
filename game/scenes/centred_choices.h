#pragma once
// The centred picture buttons of the screens that offer a few ways on (the
// new-game choice, the end scene): set up one under the other, each centred
// on its picture's width, and stepped every frame once the screen is in.

#include <span>

#include "game/shell/button_list.h"

class CButtonList;
class CPartGroup;
class CScene;

struct CentredChoice {
    int picture;
    int y;
};

// Opens such a screen over the part group: every row button off (after
// giving the row these pictures, when given), the parts shown without the
// screen title, and the help picture showing help.
void OpenChoiceScreen(CPartGroup* group, int help, const int (*rowPictures)[CButtonGroup::kCount] = nullptr);

void SetUpCentredChoices(const CScene& scene, CPartGroup* group, std::span<CButtonList> buttons,
                         std::span<const CentredChoice> choices);

// The pointer entering a button plays sound 5; a press plays sound 6 and
// gives 1 + the button's index. 0 when nothing was pressed.
int StepCentredChoices(CPartGroup* group, std::span<CButtonList> buttons);
