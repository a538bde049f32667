#pragma once
// CMonitor: a critical section with wait and notify. Each wait gets its own
// event, recorded with the waiting thread's id, so one thread's waits can be
// woken or dropped by id. Every operation but the destructor requires the
// caller to hold the monitor's lock.

#include <cstdint>
#include <vector>

#include "frame/critical_section.h"
#include "frame/event.h"
#include "frame/smart_ptr.h"

class CMonitor : public CCriticalSection {
public:
    CMonitor() = default;
    ~CMonitor() override;

    // Releases every level of the lock the caller holds while it waits and
    // takes them all back afterwards. 0 woken, 1 timed out, 2 failed.
    int Wait(std::uint32_t milliseconds);
    // Wakes the wait that began last; a notification with no waiter is lost.
    void Notify();
    void NotifyAll();
    // Wakes every wait of one thread.
    void Notify(std::uint32_t threadId);
    // Drops every wait record of one thread without waking it.
    void RemoveWaiter(std::uint32_t threadId);

private:
    struct Waiter {
        CEvent event;
        std::uint8_t flag = 0;
        std::uint32_t threadId = 0xFFFFFFFFu;
    };

    void RequireOwnership();

    std::vector<smart_ptr<Waiter>> waiters_;
};
