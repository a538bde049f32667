#pragma once
// The native window of an application thread. It is created, used and
// destroyed on one thread (the application thread), which also drains its
// message stream once per frame. Picture positions (mouse, warp) are in the
// logical picture's coordinates, the client size given at creation, whatever
// the window's real size or full-screen scaling.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/window_message.h"
#include "platform/window_scaling.h"

namespace platform {

struct WindowSettings {
    std::string caption;  // Shift-JIS
    int clientWidth = 640;
    int clientHeight = 480;
    bool fullScreen = false;  // desktop full screen, the picture scaled and letterboxed
    bool centred = true;
    bool visible = true;
};

class Window {
public:
    virtual ~Window() = default;

    // Makes the native window on the calling thread. False when no window can
    // be made (no display, refused by the host).
    virtual bool Open(const WindowSettings& settings) = 0;
    // Destroys the native window; the object may be opened again.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;

    virtual void Show(bool visible) = 0;
    virtual void Minimize() = 0;
    // Top-left corner of the window on the desktop; false when it cannot move.
    virtual bool SetPosition(int x, int y) = 0;
    // The client area, which is also the logical picture size.
    virtual bool SetClientSize(int width, int height) = 0;
    // Desktop full screen (true) or a client-size window centred on the desktop.
    virtual void SetFullScreen(bool fullScreen) = 0;
    virtual void ShowCursor(bool shown) = 0;
    // Text input (the input method) on or off.
    virtual void SetTextInput(bool enabled) = 0;
    // Restores the window if minimised and brings it to the front.
    virtual void Raise() = 0;

    // Moves every pending event into `out` as window messages; never blocks.
    // A pending raise request (RequestWindowRaise) is carried out here.
    virtual void PollMessages(std::vector<WindowMessage>& out) = 0;

    // The cursor in picture coordinates, relative to the picture's origin; it
    // may lie outside the picture (outside the window, or in a bar).
    virtual void GetCursorPosition(int* x, int* y) = 0;
    virtual void WarpCursor(int x, int y) = 0;
    virtual bool HasFocus() const = 0;

    // Where the picture lies in the window (for the display that presents it).
    virtual Letterbox PictureArea() const = 0;
    // The backend's own window object for the display service (the SDL window),
    // null when there is none.
    virtual void* NativeHandle() const = 0;
};

// A window of the active backend, or of the named one.
std::unique_ptr<Window> CreateWindow();
std::unique_ptr<Window> CreateWindow(Backend backend);

// Asks the application's window to come to the front; any thread may call it
// (the single-instance listener does). The window carries it out when it next
// polls its messages.
void RequestWindowRaise();
// Raise requests made so far in this process; a window compares it with the
// count it last carried out. The first call starts taking the requests of
// the single-instance lock (StartRaiseListeners).
std::uint32_t RaiseRequestCount();

// MORVEL_FRAMES: the run stops after this many frames (0, or unset: no
// limit). False with a message naming the variable when the value is not a
// whole number of frames, `frames` then 0.
bool FrameLimitFromEnvironment(std::uint32_t* frames, std::string* error);
// The same, 0 for a value it cannot use (checked before the game starts).
std::uint32_t FrameLimitFromEnvironment();

}  // namespace platform
