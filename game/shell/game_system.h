#pragma once
// CGameSystem: what the frame loop moves and draws each frame (the game
// main's scene control), and four slots for pictures kept between scenes;
// slot 1 receives the screen captures.

#include <vector>

#include "frame/scene_control.h"
#include "frame/smart_ptr.h"
#include "graphics/surface.h"

class CGameSystem {
public:
    // Slot 1: the latest screen capture.
    static constexpr int kCaptureSlot = 1;
    static constexpr int kSlotCount = 4;

    CGameSystem() : slots_(kSlotCount) {}
    virtual ~CGameSystem() = default;

    virtual void SetCurrent(smart_ptr<ISceneControl> current) { current_ = current; }
    virtual smart_ptr<ISceneControl> GetCurrent() { return current_; }
    // index must be 0 to 3: anything else raises CIndexOutOfBoundsException.
    virtual void SetAt(smart_ptr<CSurface> surface, int index);
    virtual smart_ptr<CSurface> GetAt(int index);
    // The current object's move and draw; an empty current raises
    // CNullPointerException.
    virtual void OnMove(CPlane* plane) { current_->OnMove(plane); }
    virtual void OnDraw(CPlane* plane) { current_->OnDraw(plane); }

private:
    smart_ptr<ISceneControl> current_;
    std::vector<smart_ptr<CSurface>> slots_;
};
