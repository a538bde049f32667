/*
 * Switches text input for whichever window the calling thread has recorded, through one
 * process-wide control and a per-thread window slot.
 */
#include "frame/window_ime.h"

#include "frame/singleton.h"
#include "platform/window.h"

CImeControl* CImeControl::GetInstance() { return CLazySingleton<CImeControl>::GetInstance(); }

void CImeControl::Enable() { Apply(kEnabled); }
void CImeControl::Disable() { Apply(kDisabled); }

void CImeControl::Apply(Mode mode) {
    if (mode == mode_) return;
    // Stored before the window lookup, so a request made on a thread with no window still counts
    // as the last mode.
    mode_ = mode;
    if (WindowHandle window = CThreadWindow::GetInstance()->Get()) window->SetTextInput(mode == kEnabled);
}

CThreadWindow* CThreadWindow::GetInstance() { return CLazySingleton<CThreadWindow>::GetInstance(); }

WindowHandle CThreadWindow::Get() {
    // The dereference below needs a stored value, which a thread that never called Set lacks.
    if (windows_.IsAbsent()) windows_.Set(nullptr);
    return *windows_.GetRef();
}

void CThreadWindow::Set(WindowHandle window) { windows_.Set(window); }
