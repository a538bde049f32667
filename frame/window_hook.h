#pragma once
// A window-message hook: an object that sees the messages of an application
// window before the window's default handling. Hooks are offered each message
// in the order they were added; the first that answers nonzero has handled it,
// and nothing after it (not even the default handling) sees it.

#include <cstdint>

#include "platform/window_message.h"

namespace platform {
class Window;
}

// The native window of an application; null when there is none.
using WindowHandle = platform::Window*;

class IWindowHook {
public:
    virtual std::int32_t WndProc(WindowHandle hwnd, std::uint32_t msg, platform::MessageWParam wParam,
                                 platform::MessageLParam lParam) = 0;
    virtual ~IWindowHook() = default;
};
