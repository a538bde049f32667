/*
 * Compares the mouse's position and buttons with those of the last Update to derive the part's
 * events. Draw shows the capture and hover that Update left, so Update has to run first in a
 * frame.
 */
#include "game/shell/gui_frame.h"

#include "frame/mouse.h"

void CGUIFrame::Reset() {
    captured_ = false;
    previousButtons_ = 0;
    wasInside_ = false;
    entered_ = false;
}

int CGUIFrame::Update(CPlane*) {
    if (!part_) return -1;
    part_->ResetEvents();
    if (!owner_) return -1;
    CMouse& mouse = *owner_;

    int mx = 0, my = 0, word = 0;
    mouse.GetInfo(&mx, &my, &word);
    // Just bits 0 and 1 count. Going from word 1 to word 2 gives down 2 and up 1 in the same
    // frame.
    const std::uint32_t now = static_cast<std::uint32_t>(word) & 3;
    const std::uint32_t down = now & ~previousButtons_;
    const std::uint32_t up = previousButtons_ & ~now;

    const bool inside = part_->HitTest(mx - x_, my - y_);
    const bool blocked = mouse.IsGuard();

    if (inside && !blocked) {
        if (down & 1) part_->OnBit0Down();
        if (down & 2) part_->OnBit1Down();
        if (up & 1) part_->OnBit0Up();
        if (up & 2) part_->OnBit1Up();
    }

    bool leftWhileCapturing = false;
    // wasInside_ still holds last frame's value here, so a press in the very frame the pointer
    // arrives captures nothing, and its release is no click.
    if (bit1Capture_ && wasInside_ && inside && (down & 2)) captured_ = true;
    if (bit0Capture_ && wasInside_) {
        if (!inside)
            leftWhileCapturing = true;
        else if (down & 1)
            captured_ = true;
    }

    if (!leftWhileCapturing && inside && captured_ && !blocked) {
        if (up & 2) part_->OnBit1Click();
        if (up & 1) part_->OnBit0Click();
    }

    // Cleared after the clicks above, which need the capture still set in the frame of the
    // release.
    if (captured_ && now == 0) captured_ = false;
    entered_ = inside && !wasInside_;
    wasInside_ = inside;
    previousButtons_ = now;

    // The part takes the edges it can act on, so no other part (or screen)
    // acts on them too. The right button is the screens' own (cancel, the
    // menu) unless this part captures it.
    if (inside || captured_) {
        if (bit0Capture_)
            mouse.ResetButton();
        else
            mouse.ResetLButton();
    }
    return 0;
}

int CGUIFrame::Draw(CPlane* target) {
    if (!part_) return -1;
    return part_->Draw(target, x_ + offsetX_, y_ + offsetY_, captured_, wasInside_);
}
