#pragma once
// CButton: a clickable picture with one of three states (ButtonState), run
// once a frame.
// A mark (something new behind the button) stays until it is taken off: a
// marked button shows its alternate pair, the third picture and, under the
// pointer, the fourth; marked and disabled, its third.
// UpdateState reads the mouse and runs the state machine; UpdateStateSimple
// draws.

#include <cstdint>

#include "frame/counter.h"
#include "frame/smart_ptr.h"
#include "game/shell/button_names.h"
#include "game/shell/gui_button.h"
#include "game/shell/gui_frame.h"

class CButton {
public:
    CButton();
    virtual ~CButton() = default;
    virtual void Deactivate();
    virtual void Activate();
    // The gui takes its pictures from the list, starting at the picture base.
    virtual void SetLayout(CPlaneLoaderEx* pictures);

    void UpdateState(CPlane* target, bool input);
    void UpdateStateSimple(CPlane* target, bool input);

    // A value outside the three named states is refused: false, and nothing
    // changes.
    bool SetState(ButtonState state);
    ButtonState GetState() const { return state_; }
    bool IsActive() const { return active_; }
    // The mark outlives clicks, flashes and state changes.
    void SetMark(bool marked);
    bool IsMarked() const { return marked_; }
    // A hidden button is neither drawn nor hit, whatever its state, from its
    // next update on, until shown again.
    void SetHidden(bool hidden) { hidden_ = hidden; }
    bool IsHidden() const { return hidden_; }
    void SetPictureBase(int base) { pictureBase_ = base; }
    int GetPictureBase() const { return pictureBase_; }
    // With pixel hits on, the gui is hit only on the pixels of its picture
    // that are not the key colour (flag 0x04 on every look it shows), so
    // buttons whose keyed pictures share one frame place stand apart.
    void SetPixelHit(bool on);
    CGUIFrame& GetFrame() const { return *frame_; }
    CGUIButton& GetGui() const { return *gui_; }

private:
    smart_ptr<CGUIFrame> frame_;
    smart_ptr<CGUIButton> gui_;
    smart_ptr<CCounter> counter_;
    std::int32_t pictureBase_ = 0;
    ButtonState state_ = ButtonState::kDisabled;
    bool active_ = false;
    bool marked_ = false;
    bool hidden_ = false;
    std::uint32_t pixelHit_ = 0;
};
