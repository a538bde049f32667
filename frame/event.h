#pragma once
// CEvent: an auto-reset event with a flag that remembers the last SetEvent or
// ResetEvent call (not the event's state: a wait that consumes the signal
// leaves the flag set).

#include <atomic>
#include <cstdint>

#include "platform/event.h"

// A time-out that never ends.
constexpr std::uint32_t kInfinite = platform::kWaitForever;

class CEvent {
public:
    CEvent() = default;
    CEvent(const CEvent&) = delete;
    CEvent& operator=(const CEvent&) = delete;
    virtual ~CEvent() = default;

    // Both return nonzero on success, as every call here succeeds.
    virtual int SetEvent();
    virtual int ResetEvent();
    // 0 signalled, 1 timed out, 2 failed.
    virtual int Wait(std::uint32_t milliseconds);
    virtual platform::Event* GetHandle() { return &event_; }
    virtual bool IsSet() { return set_.load(std::memory_order_acquire); }

private:
    platform::Event event_;
    std::atomic<bool> set_{false};
};
