#include "game/shell/gui_button_abc.h"

CGUIButtonA::CGUIButtonA(IMarkXOwner* owner) : owner_(owner) {
    SetPlanes(owner_ ? owner_->GetMarkPictures() : nullptr, 0);
    SetFlags(0);
}

void CGUIButtonA::OnClickHook() {
    if (owner_) owner_->ClearMarkFlag();
}

CPlane CGUIButtonB::GetStatePlane(bool pressed) {
    if (owner_) SetAlternate(owner_->IsMarkStateOn());
    return CGUIButton::GetStatePlane(pressed);
}

void CGUIButtonB::OnClickHook() {
    if (owner_ && owner_->GetBusy() == 0) owner_->ApplyMarkValue(owner_->GetMarkValue());
}

CPlane CGUIButtonC::GetStatePlane(bool pressed) {
    if (owner_) SetAlternate(owner_->GetAutoFlag());
    return CGUIButton::GetStatePlane(pressed);
}

void CGUIButtonC::OnClickHook() {
    if (owner_) owner_->SetAutoOn(!owner_->GetAutoFlag());
}
