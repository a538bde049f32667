/*
 * Builds and runs a two-button confirmation from the group's pictures. The constructor sets up
 * both buttons, Update and Draw work only while the box is enabled, and the owner polls the click
 * and hover queries. The hover state is one variable shared by all boxes, so it outlives a single
 * box.
 */
#include "game/menus/yes_no_box.h"

#include "game/menus/menu_parts.h"
#include "game/shell/part_group.h"
#include "game/shell/plane_loader.h"

namespace {

// Whether a box button was under the cursor in the last frame a box ran.
bool boxButtonHovered = false;

void SetUpButton(CPartGroup& group, CButtonList& button, int picture, int x, int y) {
    if (smart_ptr<CPlaneLoaderEx> pictures = ButtonPictures(group)) button.Add(pictures);
    button.SetPartParams(GroupMouse(group));
    button.SetState(ButtonState::kMomentary);
    button.SetParam(picture);
    button.SetPos(x, y);
    button.SetVisible(true);
}

}  // namespace

CYesNoBox::CYesNoBox(CPartGroup& group, int question) : group_(group), question_(question) {
    SetUpButton(group, yes_, kYesPicture, kYesX, kButtonY);
    SetUpButton(group, no_, kNoPicture, kNoX, kButtonY);
}

void CYesNoBox::Update(CPlane* target) {
    if (!enabled_) return;
    yes_.Update(target);
    no_.Update(target);
}

void CYesNoBox::Draw(CPlane* target) {
    if (!enabled_) return;
    DrawSystemPicture(group_, target, kFramePicture, kFrameX, kFrameY);
    DrawSystemPicture(group_, target, question_, kQuestionX, kQuestionY);
    yes_.Draw(target);
    no_.Draw(target);
}

bool CYesNoBox::YesClicked() const { return IsClicked(yes_.GetButton()); }

bool CYesNoBox::NoClicked() const { return IsClicked(no_.GetButton()); }

// Each call overwrites the shared flag, so ask once a frame: a second call answers false. Moving
// straight from yes to no does not count as a new hover.
bool CYesNoBox::HoverBegan() {
    const bool hovered = IsHighlighted(yes_.GetButton()) || IsHighlighted(no_.GetButton());
    const bool began = hovered && !boxButtonHovered;
    boxButtonHovered = hovered;
    return began;
}
