#pragma once
// The input method of the calling thread's window: on in a window, off in
// full screen. One control for the process; it remembers the last mode asked
// and acts only on a change.

#include "frame/thread_local.h"
#include "frame/window_hook.h"

class CImeControl {
public:
    enum Mode { kNone = 0, kEnabled = 1, kDisabled = 2 };

    static CImeControl* GetInstance();

    void Enable();
    void Disable();
    Mode GetMode() const { return mode_; }

private:
    void Apply(Mode mode);

    Mode mode_ = kNone;
};

// The window of the calling thread, as the window layer records it when it
// makes or loses the thread's window (null when the thread has none).
class CThreadWindow {
public:
    static CThreadWindow* GetInstance();

    // A thread without a value gets null first.
    WindowHandle Get();
    void Set(WindowHandle window);

private:
    CThreadLocal<WindowHandle> windows_;
};
