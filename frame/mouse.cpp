/*
 * Button messages set the raw states and feed the latches, while the cursor is read on demand.
 * Once per frame Flush moves the current states to the previous ones and pulls a new reading
 * through the raw GetInfo, which first runs GetXY. Edges are differences between the two states,
 * so they stand until the next Flush or a reset.
 */
#include "frame/mouse.h"

#include "frame/app_manager.h"
#include "frame/window.h"
#include "platform/window.h"

CMouseEx::CMouseEx() { hooked_ = CAppManager::GetInstance()->Hook(this); }

CMouseEx::~CMouseEx() {
    if (hooked_) CAppManager::GetInstance()->Unhook(this);
}

std::int32_t CMouseEx::WndProc(WindowHandle, std::uint32_t msg, platform::MessageWParam wParam,
                               platform::MessageLParam) {
    namespace m = platform::msg;
    switch (msg) {
        case m::kMouseMove:
            // A move message carries both button states, so this corrects a state whose own
            // message was missed; the latches are not told.
            left_ = (wParam & m::kButtonLeft) != 0;
            right_ = (wParam & m::kButtonRight) != 0;
            break;
        case m::kLButtonDown:
        case m::kLButtonUp:
            left_ = msg == m::kLButtonDown;
            leftLatch_.Note(left_);
            break;
        case m::kRButtonDown:
        case m::kRButtonUp:
            right_ = msg == m::kRButtonDown;
            rightLatch_.Note(right_);
            break;
        default: break;
    }
    return 0;
}

int CMouseEx::GetXY(int* x, int* y) {
    CAppManager* manager = CAppManager::GetInstance();
    const WindowHandle window = manager->GetMyHWnd();
    if (!window) {
        *x = *y = 0;
        return 1;
    }
    window->GetCursorPosition(x, y);
    if (CWindow::IsFullScreenRequested() || noClip_) return 0;
    CWindow* frameWindow = manager->GetMyWindow();
    // Without a frame window the size is 0 by 0, so every position counts as outside. At width
    // 640, x = 639 is inside and 640 is not.
    const int width = frameWindow ? frameWindow->GetOption().width : 0;
    const int height = frameWindow ? frameWindow->GetOption().height : 0;
    if (*x < 0 || *x >= width || *y < 0 || *y >= height) {
        // A button released outside the window is never seen; it is not left held.
        left_ = right_ = false;
        // Otherwise a press noted earlier could still come out of the Read calls in GetInfo.
        leftLatch_.Reset();
        rightLatch_.Reset();
    }
    return 0;
}

int CMouseEx::GetInfo(int* x, int* y, int* buttons) {
    // Must come before the latches are read, since it may clear them and the states.
    const int result = GetXY(x, y);
    *buttons = (rightLatch_.Read(right_) ? 1 : 0) + (leftLatch_.Read(left_) ? 2 : 0);
    return result;
}

void CMouseEx::GetButton(bool* leftPushed, bool* rightPushed) {
    *leftPushed = left_ && !prevLeft_;
    *rightPushed = right_ && !prevRight_;
    // Uses the edges up: a second call without a new press reports nothing.
    prevLeft_ = left_;
    prevRight_ = right_;
}

// A button still held counts as newly pushed at the next GetButton.
void CMouseEx::ResetButton() { prevLeft_ = prevRight_ = false; }

int CMouseEx::SetXY(int x, int y) {
    // Picture coordinates are client coordinates in a window and screen
    // coordinates in full screen alike.
    if (const WindowHandle window = CAppManager::GetInstance()->GetMyHWnd()) window->WarpCursor(x, y);
    return 0;
}

CMouse::CMouse() = default;

int CMouse::Flush() {
    // Counts down even when the reading fails. From the initial 2, the first snapshot is guarded
    // (1) and the second is not (0).
    if (guard_ > 0) --guard_;
    prevRight_ = right_;
    prevLeft_ = left_;
    int buttons = 0;
    if (raw_.GetInfo(&x_, &y_, &buttons) != 0) {
        // The previous states are already saved, so a button held until now shows as released.
        left_ = right_ = false;
        buttons_ = 0;
        return 1;
    }
    buttons_ = buttons;
    right_ = (buttons & 1) != 0;
    left_ = (buttons & 2) != 0;
    return 0;
}

int CMouse::GetXY(int* x, int* y) {
    *x = x_;
    *y = y_;
    return 0;
}

int CMouse::GetInfo(int* x, int* y, int* buttons) {
    *x = x_;
    *y = y_;
    *buttons = buttons_;
    return 0;
}

void CMouse::GetButton(bool* leftPushed, bool* rightPushed) {
    *leftPushed = left_ && !prevLeft_;
    *rightPushed = right_ && !prevRight_;
}

// Clears both sides, so no edge remains; a button still held gives a new push at the next Flush.
// The value GetInfo reports stays.
void CMouse::ResetButton() { right_ = left_ = prevRight_ = prevLeft_ = false; }

void CMouse::ResetLButton() { left_ = prevLeft_ = false; }

int CMouse::SetXY(int x, int y) {
    // Updates the snapshot too, so GetXY gives the new place before the next Flush.
    x_ = x;
    y_ = y;
    return raw_.SetXY(x, y);
}

bool CMouse::IsPushRButton() { return guard_ == 0 && right_ && !prevRight_; }
bool CMouse::IsPushLButton() { return guard_ == 0 && left_ && !prevLeft_; }

// Does not look at the guard time, unlike IsReleaseLButton and IsReleaseRButton.
void CMouse::GetButtonUp(bool* leftReleased, bool* rightReleased) {
    *leftReleased = prevLeft_ && !left_;
    *rightReleased = prevRight_ && !right_;
}

bool CMouse::IsReleaseRButton() { return guard_ == 0 && prevRight_ && !right_; }
bool CMouse::IsReleaseLButton() { return guard_ == 0 && prevLeft_ && !left_; }
bool CMouse::IsGuard() { return guard_ > 0; }
