#pragma once
// The hooks of one window, in order, under their own lock (held while the
// hooks run, so a hook may not be removed by another thread halfway through).

#include <list>

#include "frame/critical_section.h"
#include "frame/window_hook.h"

class CHookList {
public:
    virtual void Add(IWindowHook* hook);
    // Removes every entry of `hook`.
    virtual void Remove(IWindowHook* hook);
    virtual void Clear();
    // Offers the message to each hook in order; the first nonzero answer is
    // returned. Unhandled messages go to `defaultHandling`, the window's own
    // handling of what nobody took (0 when there is none).
    virtual std::int32_t Dispatch(WindowHandle hwnd, std::uint32_t msg, platform::MessageWParam wParam,
                                  platform::MessageLParam lParam, IWindowHook* defaultHandling);
    virtual ~CHookList() = default;

private:
    std::list<IWindowHook*> hooks_;
    CCriticalSection lock_;
};
