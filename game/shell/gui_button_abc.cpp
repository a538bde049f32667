/*
 * Passes each mark's clicks to its owner; two of the marks also copy their alternate flag from it
 * before a look is chosen.
 */
#include "game/shell/gui_button_abc.h"

CGUIButtonA::CGUIButtonA(IMarkXOwner* owner) : owner_(owner) {
    SetPlanes(owner_ ? owner_->GetMarkPictures() : nullptr, 0);
    SetFlags(0);
}

void CGUIButtonA::OnClickHook() {
    if (owner_) owner_->ClearMarkFlag();
}

void CGUIButtonB::SyncAlternate() {
    if (owner_) SetAlternate(owner_->IsMarkStateOn());
}

void CGUIButtonB::OnClickHook() {
    // A click while the owner is busy applies nothing, then or later.
    if (owner_ && owner_->GetBusy() == 0) owner_->ApplyMarkValue(owner_->GetMarkValue());
}

void CGUIButtonC::SyncAlternate() {
    if (owner_) SetAlternate(owner_->GetAutoFlag());
}

void CGUIButtonC::OnClickHook() {
    if (owner_) owner_->SetAutoOn(!owner_->GetAutoFlag());
}
