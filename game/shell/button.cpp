#include "game/shell/button.h"

namespace {

// The flags of a button that takes clicks and shows whether it is pressed.
constexpr std::uint32_t kPressable = button_flag::kNormal | button_flag::kClickOnPress;
// The flags each state shows while not active.
constexpr std::uint32_t kStateFlags[3] = {button_flag::kFixed, kPressable, kPressable};

}  // namespace

CButton::CButton() : frame_(MakeSmart<CGUIFrame>()), gui_(MakeSmart<CGUIButton>()), counter_(MakeSmart<CCounter>()) {
    frame_->SetPart(gui_);
    counter_->Set(0, 20, 1);
}

void CButton::Activate() {
    active_ = true;
    gui_->SetPictureOffset(2);
}

void CButton::Deactivate() {
    active_ = false;
    // A marked button's fixed picture is its third, like an active one's.
    gui_->SetPictureOffset(marked_ ? 2 : 0);
}

void CButton::SetMark(bool marked) {
    marked_ = marked;
    gui_->SetAlternate(marked);
    if (!active_) gui_->SetPictureOffset(marked ? 2 : 0);
}

void CButton::SetPixelHit(bool on) {
    pixelHit_ = on ? button_flag::kPixelHit : 0;
    // From the very next hit test, not only from the next update on.
    const std::uint32_t flags = gui_->GetFlags();
    if (flags != 0) gui_->SetFlags((flags & ~button_flag::kPixelHit) | pixelHit_);
}

void CButton::SetLayout(CPlaneLoaderEx* pictures) { gui_->SetPlanes(pictures, pictureBase_); }

bool CButton::SetState(ButtonState state) {
    if (state != ButtonState::kDisabled && state != ButtonState::kMomentary && state != ButtonState::kLatching)
        return false;
    state_ = state;
    Deactivate();
    return true;
}

void CButton::UpdateState(CPlane* target, bool input) {
    frame_->Update(target);
    std::uint32_t flags = kStateFlags[static_cast<int>(state_)];
    if (active_) {
        if (state_ == ButtonState::kMomentary) {
            flags = button_flag::kFixed;
            counter_->Inc();
            if (counter_->ended) {
                Deactivate();
                flags = kPressable;
            }
        } else if (state_ == ButtonState::kLatching) {
            flags = button_flag::kFixed;
        }
    }
    if (gui_->IsClicked() && input) {
        if (state_ == ButtonState::kMomentary) {
            Activate();
            counter_->Reset();
        } else if (state_ == ButtonState::kLatching) {
            Activate();
        }
    }
    // A marked button that takes clicks shows its alternate pair.
    if (marked_ && flags == kPressable) flags |= button_flag::kAlternatePair;
    if (!input || hidden_) flags = 0;
    if (flags != 0) flags |= pixelHit_;
    // A press held on the button keeps the way it clicks (kClickOnPress: on
    // the press, else on the release) until it is let go: a switch in
    // between would count that press twice, or not at all.
    const std::uint32_t shown = gui_->GetFlags();
    if (frame_->IsCaptured() && shown != 0 && flags != 0 && ((shown ^ flags) & button_flag::kClickOnPress) != 0) return;
    if (shown != flags) gui_->SetFlags(flags);
}

void CButton::UpdateStateSimple(CPlane* target, bool) { frame_->Draw(target); }
