/*
 * Keeps the buttons of a settings page and turns their mouse state into sounds, help codes and a
 * list of clicks. Run, Draw and HoldOnly take inclusive index ranges, so one object can serve
 * several groups of choices.
 */
#include "game/menus/page_buttons.h"

#include "game/menus/menu_parts.h"
#include "game/shell/button.h"
#include "game/shell/part_group.h"

// The group is kept by reference and used again in Run, so it must outlive this object.
CPageButtons::CPageButtons(CPartGroup& group, const std::vector<PageButtonSpec>& specs)
    : group_(group), buttons_(specs.size()) {
    const smart_ptr<CPlaneLoaderEx> pictures = ButtonPictures(group);
    for (std::size_t i = 0; i < specs.size(); ++i) {
        CButtonList& button = buttons_[i];
        if (pictures) button.Add(pictures);
        button.SetPartParams(GroupMouse(group));
        button.SetState(ButtonState::kLatching);
        button.SetParam(specs[i].picture);
        button.SetPos(specs[i].x, specs[i].y);
        button.SetVisible(true);
    }
}

std::vector<int> CPageButtons::Run(CPlane* target, int first, int last, int helpBase) {
    // Every button of the range is updated before one is read. If first is above last, the result
    // is empty; an index past the specs makes At throw.
    for (int i = first; i <= last; ++i) At(i).Update(target);
    std::vector<int> clicked;
    for (int i = first; i <= last; ++i) {
        const CButton& button = At(i).GetButton();
        if (HighlightBegan(button)) PlayEffect(group_, SoundEffect::kMarkHover);
        // With helpBase 20, button 3 sets code 23. With no button highlighted, the code stays as
        // it was.
        if (IsHighlighted(button)) SetHelpCode(group_, helpBase + i);
        if (IsClicked(button)) {
            PlayEffect(group_, SoundEffect::kSettingClick);
            clicked.push_back(i);
        }
    }
    return clicked;
}

void CPageButtons::Draw(CPlane* target, int first, int last) {
    for (int i = first; i <= last; ++i) At(i).Draw(target);
}

void CPageButtons::HoldOnly(int first, int last, int held) {
    for (int i = first; i <= last; ++i) {
        CButton& button = At(i).GetButton();
        // A held button that is not in the latching state is released like the others, and a held
        // index outside the range releases the whole range.
        if (i == held && button.GetState() == ButtonState::kLatching)
            button.Activate();
        else
            button.Deactivate();
    }
}

void DrawLabels(CPartGroup& group, CPlane* target, const std::vector<PageLabel>& labels) {
    for (const PageLabel& label : labels) DrawSystemPicture(group, target, label.picture, label.x, label.y);
}
