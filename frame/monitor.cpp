#include "frame/monitor.h"

#include <algorithm>

#include "frame/exceptions.h"
#include "platform/thread.h"

CMonitor::~CMonitor() { waiters_.clear(); }

void CMonitor::RequireOwnership() {
    if (!IsLockedByCurrentThread()) throw CIllegalMonitorStateException();
}

int CMonitor::Wait(std::uint32_t milliseconds) {
    RequireOwnership();
    smart_ptr<Waiter> waiter;
    waiter.AddNew();
    waiter->threadId = platform::CurrentThreadId();
    waiters_.push_back(waiter);

    // Leaving only once would keep a recursively entered monitor locked for
    // the whole wait and nobody could notify it; leave every level instead.
    const std::int32_t levels = GetEnterCount();
    for (std::int32_t i = 0; i < levels; ++i) Leave();
    const int result = waiter->event.Wait(milliseconds);
    for (std::int32_t i = 0; i < levels; ++i) Enter();

    RemoveWaiter(platform::CurrentThreadId());
    return result;  // the local handle goes last, still under the lock
}

void CMonitor::Notify() {
    RequireOwnership();
    if (!waiters_.empty()) waiters_.back()->event.SetEvent();
}

void CMonitor::NotifyAll() {
    RequireOwnership();
    for (const smart_ptr<Waiter>& waiter : waiters_) waiter->event.SetEvent();
}

void CMonitor::Notify(std::uint32_t threadId) {
    RequireOwnership();
    for (const smart_ptr<Waiter>& waiter : waiters_)
        if (waiter->threadId == threadId) waiter->event.SetEvent();
}

void CMonitor::RemoveWaiter(std::uint32_t threadId) {
    RequireOwnership();
    std::erase_if(waiters_, [threadId](const smart_ptr<Waiter>& waiter) { return waiter->threadId == threadId; });
}
