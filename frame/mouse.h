#pragma once
// The mouse, read from the application window's own messages. CMouseEx keeps
// the raw button states from the messages and reads the cursor on demand;
// CMouse takes one snapshot per frame, keeps the previous one for edges
// (pushed or released this frame) and holds the edges back for a guard time
// counted in frames, so one click does not act on two screens.

#include <cstdint>

#include "frame/window_hook.h"
#include "platform/press_latch.h"

class IMouse {
public:
    // The position; 0, or 1 when it cannot be read (no window).
    virtual int GetXY(int* x, int* y) = 0;
    virtual bool IsRButton() = 0;
    virtual bool IsLButton() = 0;
    // Position and buttons: bit 0 right, bit 1 left.
    virtual int GetInfo(int* x, int* y, int* buttons) = 0;
    // The buttons that went down since the last call (or snapshot).
    virtual void GetButton(bool* leftPushed, bool* rightPushed) = 0;
    virtual void ResetButton() = 0;
    virtual int SetXY(int x, int y) = 0;
    // True: buttons count even while the cursor is outside the window.
    virtual void SetNoClip(bool noClip) = 0;
    virtual ~IMouse() = default;
};

class CMouseEx : public IMouse, public IWindowHook {
public:
    // Hooks the calling thread's application window (nothing without one).
    CMouseEx();
    ~CMouseEx() override;

    std::int32_t WndProc(WindowHandle hwnd, std::uint32_t msg, platform::MessageWParam wParam,
                         platform::MessageLParam lParam) override;

    // In full screen the picture position as it is; in a window the position
    // in the client area, and outside it (unless no-clip) the buttons are
    // taken as released.
    int GetXY(int* x, int* y) override;
    bool IsRButton() override { return right_; }
    bool IsLButton() override { return left_; }
    // A button that went down and up again since the last GetInfo is reported
    // down once, so a click shorter than a frame is not lost; one that was
    // down at the last GetInfo and was released and pressed again since is
    // reported up, then down at the next GetInfo (platform/press_latch.h).
    int GetInfo(int* x, int* y, int* buttons) override;
    void GetButton(bool* leftPushed, bool* rightPushed) override;
    void ResetButton() override;
    int SetXY(int x, int y) override;
    void SetNoClip(bool noClip) override { noClip_ = noClip; }

private:
    bool right_ = false, left_ = false;
    bool prevRight_ = false, prevLeft_ = false;
    bool noClip_ = false;
    // The button messages since the last GetInfo.
    PressLatch rightLatch_, leftLatch_;
    bool hooked_ = false;
};

class CMouse : public IMouse {
public:
    CMouse();

    // The snapshot's values; no new reading.
    int GetXY(int* x, int* y) override;
    bool IsRButton() override { return right_; }
    bool IsLButton() override { return left_; }
    int GetInfo(int* x, int* y, int* buttons) override;
    // Edges between the previous and this snapshot, guard time or not.
    void GetButton(bool* leftPushed, bool* rightPushed) override;
    void ResetButton() override;
    int SetXY(int x, int y) override;
    void SetNoClip(bool noClip) override { raw_.SetNoClip(noClip); }

    // Takes this frame's snapshot; 0, or 1 when the mouse could not be read
    // (buttons then up).
    virtual int Flush();
    // Edges of this snapshot, only once the guard time is over.
    virtual bool IsPushRButton();
    virtual bool IsPushLButton();
    virtual void GetButtonUp(bool* leftReleased, bool* rightReleased);
    virtual bool IsReleaseRButton();
    virtual bool IsReleaseLButton();
    virtual bool IsGuard();

    // Like ResetButton, for the left button alone: the right button's edges
    // of this snapshot stay.
    virtual void ResetLButton();

    // The next frames - 1 snapshots report no edges.
    void SetGuardTime(int frames) { guard_ = frames; }

private:
    bool right_ = false, left_ = false;
    std::int32_t buttons_ = 0;
    std::int32_t x_ = 0, y_ = 0;
    std::int32_t guard_ = 2;
    bool prevRight_ = false, prevLeft_ = false;
    CMouseEx raw_;
};
