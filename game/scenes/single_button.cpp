/*
 * Prepares a list that holds one button and answers the hover and click tests for it.
 */
#include "game/scenes/single_button.h"

#include "game/shell/button_list.h"

void SetUpSingleButton(CButtonList& button, const smart_ptr<CPlaneLoaderEx>& pictures, int pictureBase, int x, int y,
                       CMouse* mouse, ButtonState state) {
    button.Add(pictures);
    button.SetParam(pictureBase);
    button.SetPos(x, y);
    button.SetPartParams(mouse);
    button.SetState(state);
    button.SetVisible(true);
}

bool IsEntered(const CButtonList& button) { return button.GetButton().GetFrame().IsEntered(); }
bool IsHovered(const CButtonList& button) { return button.GetButton().GetFrame().IsInside(); }
bool IsChosen(const CButtonList& button) {
    // FindPressed gives an index, so a click on the sole button is 0, and a plain truth test would
    // miss it.
    return button.GetState() != ButtonState::kDisabled && button.FindPressed() == 0;
}
