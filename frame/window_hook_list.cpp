#include "frame/window_hook_list.h"

#include <algorithm>

void CHookList::Add(IWindowHook* hook) {
    CCriticalLock lock(&lock_);
    hooks_.push_back(hook);
}

void CHookList::Remove(IWindowHook* hook) {
    CCriticalLock lock(&lock_);
    hooks_.remove(hook);
}

void CHookList::Clear() {
    CCriticalLock lock(&lock_);
    hooks_.clear();
}

std::int32_t CHookList::Dispatch(WindowHandle hwnd, std::uint32_t msg, platform::MessageWParam wParam,
                                 platform::MessageLParam lParam, IWindowHook* defaultHandling) {
    CCriticalLock lock(&lock_);
    // A hook may add or remove hooks (itself included) while it runs: walk a
    // snapshot and skip the ones that left the list meanwhile.
    const std::list<IWindowHook*> snapshot = hooks_;
    for (IWindowHook* hook : snapshot) {
        if (std::find(hooks_.begin(), hooks_.end(), hook) == hooks_.end()) continue;
        if (const std::int32_t result = hook->WndProc(hwnd, msg, wParam, lParam)) return result;
    }
    return defaultHandling ? defaultHandling->WndProc(hwnd, msg, wParam, lParam) : 0;
}
