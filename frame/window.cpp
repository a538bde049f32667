/*
 * Wraps one native window and routes its messages through a list of hooks. Create opens the native
 * window and adds this object as a hook; DispatchPending polls the waiting messages and passes
 * each to SendMessage, which hands it to the hooks together with the default handling. The
 * full-screen request is shared by the whole process, and the native window follows it only in
 * Create or at the next ChangeScreenMode. Closing takes two messages: kDestroy hides the window,
 * kNcDestroy closes it.
 */
#include "frame/window.h"

#include <algorithm>
#include <atomic>

#include "frame/window_ime.h"
#include "platform/window.h"

namespace {

// The full-screen request of the process: the display sets it, the window
// and the mouse read it.
std::atomic<bool> fullScreenRequest{false};

}  // namespace

CWindow::CWindow() = default;

CWindow::~CWindow() {
    // Closed directly instead of through kNcDestroy, so no hook is called on a window already
    // being destroyed.
    if (native_ && native_->IsOpen()) native_->Close();
}

bool CWindow::IsFullScreenRequested() { return fullScreenRequest.load(std::memory_order_acquire); }

void CWindow::SetFullScreen(bool fullScreen) { fullScreenRequest.store(fullScreen, std::memory_order_release); }

int CWindow::Create(const CWindowOption& option, WindowHandle parent) {
    if (parent) return 1;
    fullScreen_ = IsFullScreenRequested();
    option_ = option;
    // An option without a full size still opens a window: 0 by 0 becomes 1 by 1, not centred, and
    // hidden unless the style has kVisible. SetSize shows it once both sides are nonzero.
    const bool sized = option.width != 0 && option.height != 0;
    platform::WindowSettings settings;
    settings.caption = option.caption;
    settings.clientWidth = std::max(option.width, 1);
    settings.clientHeight = std::max(option.height, 1);
    settings.fullScreen = fullScreen_;
    settings.centred = option.centre != 0 && sized;
    settings.visible = sized || (option.style & window_style::kVisible) != 0;
    if (!native_) native_ = platform::CreateWindow();
    if (!native_->Open(settings)) return 1;
    minimized_ = false;
    CThreadWindow::GetInstance()->Set(native_.get());
    hooks_.Add(this);
    return 0;
}

WindowHandle CWindow::GetHWnd() { return native_ && native_->IsOpen() ? native_.get() : nullptr; }

int CWindow::SetPos(int x, int y) {
    if (fullScreen_ || !GetHWnd()) return 1;
    return native_->SetPosition(x, y) ? 0 : 1;
}

int CWindow::SetSize(int width, int height) {
    // Recorded even when nothing can be resized now. In full screen this counts as success, and
    // ChangeScreenMode applies the size on the way back to a window.
    option_.width = width;
    option_.height = height;
    if (fullScreen_ || !GetHWnd()) return 0;
    if (width != 0 && height != 0) native_->Show(true);
    return native_->SetClientSize(width, height) ? 0 : 1;
}

void CWindow::SetSizeLater(int width, int height) {
    // An unchanged size sets no pending flag, so ChangeScreenMode does not set the mode again for
    // nothing.
    if (option_.width == width && option_.height == height) return;
    option_.width = width;
    option_.height = height;
    modeChangePending_ = true;
}

void CWindow::RequestModeChange(int) { modeChangePending_ = true; }

void CWindow::ChangeScreenMode() {
    const bool request = IsFullScreenRequested();
    if (request == fullScreen_ && !modeChangePending_) return;
    // Taken over even with no window open; the mode is not lost, since Create reads the request
    // again.
    fullScreen_ = request;
    modeChangePending_ = false;
    if (!GetHWnd()) return;
    if (!fullScreen_) {
        native_->SetFullScreen(false);
        if (option_.width > 0 && option_.height > 0) native_->SetClientSize(option_.width, option_.height);
        option_.style &= ~(window_style::kPopup | window_style::kMinimize | window_style::kMaximize);
        if (minimized_) option_.style |= window_style::kMinimize;
        native_->Show(true);
        CImeControl::GetInstance()->Enable();
    } else {
        option_.style = window_style::kPopup;
        native_->SetFullScreen(true);
        native_->Show(true);
        CImeControl::GetInstance()->Disable();
    }
}

void CWindow::ShowCursorState(bool show) {
    // Hiding wins: with cursorHidden_ set, a call with show true still gives false.
    const bool shown = show && !cursorHidden_;
    if (shown == cursorShown_) return;
    cursorShown_ = shown;
    if (GetHWnd()) native_->ShowCursor(shown);
}

void CWindow::SetCursorHidden(bool hidden) {
    if (hidden == cursorHidden_) return;
    cursorHidden_ = hidden;
    if (hidden) {
        cursorShown_ = false;
        // In full screen the cursor stays off after the hiding ends, until ShowCursorState(true)
        // turns it on.
        if (GetHWnd()) native_->ShowCursor(false);
    } else if (!IsFullScreenRequested()) {
        cursorShown_ = true;
        if (GetHWnd()) native_->ShowCursor(true);
    }
}

bool CWindow::IsCursorShown() { return cursorShown_; }

const CWindowOption& CWindow::GetOption() { return option_; }

bool CWindow::IsMinimized() { return minimized_; }

CHookList* CWindow::GetHookList() { return &hooks_; }

void CWindow::ClearHooks() { hooks_.Clear(); }

std::int32_t CWindow::WndProc(WindowHandle, std::uint32_t msg, platform::MessageWParam wParam,
                              platform::MessageLParam) {
    namespace m = platform::msg;
    switch (msg) {
        case m::kDestroy:
            if (GetHWnd()) native_->Show(false);
            option_.style = window_style::kPopup;
            break;
        case m::kSize:
            if (wParam == m::kSizeMinimized)
                minimized_ = true;
            else if (wParam == m::kSizeRestored)
                minimized_ = false;
            break;
        case m::kActivateApp:
            if (wParam != 0) minimized_ = false;
            break;
        case m::kNcDestroy:
            if (!native_) break;
            // Cleared only if it still names this window, so one registered since is kept, and
            // cleared before Close so that it does not name a closed window.
            if (CThreadWindow::GetInstance()->Get() == native_.get()) CThreadWindow::GetInstance()->Set(nullptr);
            native_->Close();
            break;
        default: break;
    }
    return 0;
}

std::int32_t CWindow::DefaultHandling::WndProc(WindowHandle, std::uint32_t msg, platform::MessageWParam,
                                               platform::MessageLParam) {
    // A close request becomes the two closing messages, sent through the hooks so that they see
    // both. Once the window is closed GetHWnd gives null, and a further kClose does nothing.
    if (msg == platform::msg::kClose && window_->GetHWnd()) {
        window_->SendMessage(platform::msg::kDestroy);
        window_->SendMessage(platform::msg::kNcDestroy);
    }
    return 0;
}

std::int32_t CWindow::SendMessage(std::uint32_t msg, platform::MessageWParam wParam, platform::MessageLParam lParam) {
    return hooks_.Dispatch(GetHWnd(), msg, wParam, lParam, &default_);
}

void CWindow::DispatchPending() {
    if (!GetHWnd()) return;
    // A local batch: a hook may pump again while it handles a message.
    std::vector<platform::WindowMessage> batch;
    native_->PollMessages(batch);
    for (const platform::WindowMessage& m : batch) {
        // Handling a message may close the window; the rest of the batch is then dropped.
        if (!GetHWnd()) break;
        SendMessage(m.message, m.wParam, m.lParam);
    }
}

void CWindow::ReleaseNative() {
    if (GetHWnd()) SendMessage(platform::msg::kNcDestroy);
}
