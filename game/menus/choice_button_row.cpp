/*
 * Lays out the choice buttons and reports which one was clicked or entered. The constructor fixes
 * the number of buttons and their heights, SetPictureList supplies the pictures, and SetChoice
 * then gives a button its picture and its place across the screen. A button whose picture number
 * is still -1 is skipped in updating, drawing and clicking, so one bad choice does not stop the
 * others.
 */
#include "game/menus/choice_button_row.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "frame/exceptions.h"
#include "game/shell/button.h"
#include "game/shell/gui_frame.h"
#include "game/shell/plane_loader.h"
#include "graphics/plane.h"
#include "platform/diagnostics.h"

namespace {

// Heights of the buttons by their number: a row of heights for each count.
constexpr int kRowY[][CChoiceButtonRow::kMaxChoices] = {
    {151, 0, 0, 0},
    {79, 223, 0, 0},
    {79, 151, 223, 0},
    {79, 151, 223, 295},
};
// The constructor picks a row by count_ - 1, so each possible count needs one.
static_assert(std::size(kRowY) == CChoiceButtonRow::kMaxChoices, "the heights of every count of buttons");

}  // namespace

CChoiceButtonRow::CChoiceButtonRow(int n) : count_(std::clamp(n, 0, kMaxChoices)) {
    // Marks the buttons as having no picture until SetChoice accepts one.
    picture_.fill(-1);
    for (int i = 0; i < count_; ++i) {
        auto button = MakeSmart<CButton>();
        button->SetState(ButtonState::kMomentary);
        buttons_.push_back(button);
        // An empty row does not enter the loop, so the index count_ - 1 is not formed for 0. With
        // two buttons the heights are 79 and 223.
        y_[static_cast<std::size_t>(i)] = kRowY[count_ - 1][i];
    }
}

CChoiceButtonRow::~CChoiceButtonRow() = default;

void CChoiceButtonRow::SetMouse(const smart_ptr<CMouse>& mouse) {
    if (!mouse) throw CNullPointerException();
    // A plain pointer is passed on and the row keeps no handle, so keeping the mouse alive is up
    // to the caller.
    for (smart_ptr<CButton>& button : buttons_) button->GetFrame().SetOwner(mouse.get());
}

void CChoiceButtonRow::SetPictureList(const smart_ptr<CPlaneLoaderEx>& pictures) {
    if (!pictures) throw CNullPointerException();
    pictures_ = pictures;
    for (smart_ptr<CButton>& button : buttons_) button->SetLayout(pictures_.get());
}

void CChoiceButtonRow::SetChoice(int i, int picture, const std::string& asker) {
    // Does nothing before SetPictureList, so the pictures must come first.
    if (!pictures_ || i < 0 || i >= count_) return;
    if (picture < 0 || picture >= pictures_->GetCount()) {
        // Nothing to show or click: the other choices stay playable.
        const std::string& list = pictures_->GetListFile();
        platform::ReportErrorOnce("choice picture:" + asker + ":" + list + ":" + std::to_string(picture),
                                  (asker.empty() ? std::string() : asker + ": ") + "choice picture " +
                                      std::to_string(picture) + " is missing from \"" + list + "\" (" +
                                      std::to_string(pictures_->GetCount()) + " pictures); that choice is not shown");
        return;
    }
    const auto slot = static_cast<std::size_t>(i);
    CButton& button = *buttons_[slot];
    picture_[slot] = picture;
    button.SetPictureBase(picture);
    button.SetLayout(pictures_.get());
    CPlane plane = pictures_->GetPlane(picture);
    // A plane that cannot be had counts as width 0, which puts the button's left edge at x 320.
    const int width = plane && plane->GetSurfaceInfo() ? plane->GetSurfaceInfo()->width : 0;
    // A picture 300 wide gets x 170.
    x_[slot] = 320 - width / 2;
    button.GetFrame().SetPos(x_[slot], y_[slot]);
}

int CChoiceButtonRow::GetClicked() const {
    for (int i = 0; i < count_; ++i) {
        // Indices keep the numbering of the choices: a skipped button leaves a gap and does not
        // shift those after it.
        const auto slot = static_cast<std::size_t>(i);
        if (picture_[slot] >= 0 && buttons_[slot]->GetGui().IsClicked()) return i;
    }
    return -1;
}

bool CChoiceButtonRow::IsEntered(int i) const {
    if (i < 0 || i >= count_) return false;
    const auto slot = static_cast<std::size_t>(i);
    return picture_[slot] >= 0 && buttons_[slot]->GetFrame().IsEntered();
}

void CChoiceButtonRow::Update(CPlane* target) {
    for (int i = 0; i < count_; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        if (picture_[slot] >= 0) buttons_[slot]->UpdateState(target, enabled_);
    }
}

void CChoiceButtonRow::Draw(CPlane* target) {
    if (!pictures_) return;
    for (int i = 0; i < count_; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        if (picture_[slot] >= 0) buttons_[slot]->UpdateStateSimple(target, enabled_);
    }
}

// Enabling is refused without pictures, so call this after SetPictureList; setting the list does
// not enable the row by itself.
void CChoiceButtonRow::SetEnabled(bool enabled) { enabled_ = pictures_ ? enabled : false; }
