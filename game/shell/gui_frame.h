#pragma once
// CGUIFrame: owns one event part, reads the mouse once a frame, works out
// presses, releases and clicks and delivers them to the part. A click is a
// press and a release both inside the part; holding the button after a press
// inside captures the part until the buttons are up. While the mouse's guard
// time runs no event is delivered. The mouse is the frame's owner. While the
// pointer is over the part (or the part is captured) the part keeps the left
// button's pushes and releases of the frame from everything after it; the
// right button's only when right presses capture the part.

#include <cstdint>

#include "frame/smart_ptr.h"
#include "game/shell/gui_parts.h"

class CGUIFrame : public CGUIParts {
public:
    // -1 without a part or a mouse, else 0.
    int Update(CPlane* target) override;
    // Draws the part at the position plus the offset, pressed while captured
    // and hovered while the pointer was inside at the last update.
    int Draw(CPlane* target) override;
    // Forgets the capture and the button word of the last frame.
    void Reset() override;

    void SetPart(smart_ptr<IGUIEventPart> part) { part_ = part; }
    smart_ptr<IGUIEventPart> GetPart() const { return part_; }
    void SetCaptureBits(bool bit1, bool bit0) {
        bit1Capture_ = bit1;
        bit0Capture_ = bit0;
    }
    bool IsCaptured() const { return captured_; }
    bool IsInside() const { return wasInside_; }
    bool IsEntered() const { return entered_; }

private:
    smart_ptr<IGUIEventPart> part_;
    bool captured_ = false;
    std::uint32_t previousButtons_ = 0;
    bool wasInside_ = false;
    bool bit1Capture_ = true;
    bool bit0Capture_ = false;
    bool entered_ = false;
};
