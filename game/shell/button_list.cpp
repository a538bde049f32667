/*
 * Runs one button, or a group stacked on one place, from a shared picture list and input flag.
 * Without pictures a new picture base is ignored, and the single button is not drawn. The update
 * passes the input flag on to the button state machine, whose guis then tell which button was
 * clicked; drawing is a separate call.
 */
#include "game/shell/button_list.h"

#include "frame/exceptions.h"

CButtonList::CButtonList() : button_(MakeSmart<CButton>()) {}

void CButtonList::Update(CPlane* target) { button_->UpdateState(target, input_); }

void CButtonList::Draw(CPlane* target) {
    if (pictures_) button_->UpdateStateSimple(target, input_);
}

void CButtonList::Add(smart_ptr<CPlaneLoaderEx> pictures) {
    pictures_ = pictures;
    button_->SetLayout(pictures_.get());
}

void CButtonList::SetParam(int base) {
    if (!pictures_) return;
    button_->SetPictureBase(base);
    // The button picks its planes by the base it holds during SetLayout, so a new base needs the
    // layout set again after it.
    button_->SetLayout(pictures_.get());
}

bool CButtonList::SetState(ButtonState state) { return button_->SetState(state); }

void CButtonList::SetPartParams(CMouse* mouse) { button_->GetFrame().SetOwner(mouse); }

void CButtonList::CallIfState2() {
    // A momentary button is left out because its flash runs on a counter that only a click in
    // UpdateState resets.
    if (button_->GetState() == ButtonState::kLatching) button_->Activate();
}

void CButtonList::SetPos(int x, int y) { button_->GetFrame().SetPos(x, y); }

CButtonGroup::CButtonGroup() {
    buttons_.Reset(new CButton[kCount], kCount);
    // The six buttons share one place; each picture is keyed and carries
    // its button's place on the screen, so a click goes by the pixel.
    for (int i = 0; i < kCount; ++i) At(i).SetPixelHit(true);
}

CButton& CButtonGroup::At(int i) const {
    // Tested before the cast below, which would turn -1 into a huge unsigned index.
    if (i < 0) throw CIndexOutOfBoundsException();
    return buttons_[static_cast<unsigned>(i)];
}

void CButtonGroup::AddAll(smart_ptr<CPlaneLoaderEx> pictures) {
    pictures_ = pictures;
    for (int i = 0; i < kCount; ++i) At(i).SetLayout(pictures_.get());
}

void CButtonGroup::SetParamAt(int i, int base) {
    if (!pictures_) return;
    At(i).SetPictureBase(base);
    At(i).SetLayout(pictures_.get());
}

bool CButtonGroup::SetStateAt(int i, ButtonState state) { return At(i).SetState(state); }

void CButtonGroup::SetStateAll(ButtonState state) {
    for (int i = 0; i < kCount; ++i) SetStateAt(i, state);
}

void CButtonGroup::SetPartParamsAll(CMouse* mouse) {
    for (int i = 0; i < kCount; ++i) At(i).GetFrame().SetOwner(mouse);
}

int CButtonGroup::FindPressed() const {
    for (int i = 0; i < kCount; ++i) {
        // The lowest index wins if several buttons report a click.
        if (At(i).GetGui().IsClicked()) return i;
    }
    return -1;
}

void CButtonGroup::CallIfState2(int i) {
    if (At(i).GetState() == ButtonState::kLatching) At(i).Activate();
}

void CButtonGroup::UpdateAll(CPlane* target) {
    for (int i = 0; i < kCount; ++i) At(i).UpdateState(target, input_);
}

void CButtonGroup::UpdateSimpleAll(CPlane* target) {
    for (int i = 0; i < kCount; ++i) At(i).UpdateStateSimple(target, input_);
}
