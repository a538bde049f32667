#pragma once
// A clock that only moves when told: Advance moves it, and a sleep moves it by
// the time slept and returns at once, so timed code runs without waiting.

#include <atomic>
#include <cstdint>

#include "platform/clock.h"

namespace platform {

class VirtualClock : public Clock {
public:
    explicit VirtualClock(std::uint32_t start = 0) : now_(start) {}
    std::uint32_t NowMs() override { return now_.load(); }
    void SleepMs(std::uint32_t ms) override { now_.fetch_add(ms); }
    void Advance(std::uint32_t ms) { now_.fetch_add(ms); }
    void Set(std::uint32_t ms) { now_.store(ms); }

private:
    std::atomic<std::uint32_t> now_;
};

// Installs a VirtualClock for the extent of a scope (tests).
class ScopedVirtualClock {
public:
    explicit ScopedVirtualClock(std::uint32_t start = 0) : clock_(start) { InstallClock(&clock_); }
    ~ScopedVirtualClock() { InstallClock(nullptr); }
    VirtualClock& operator*() { return clock_; }
    VirtualClock* operator->() { return &clock_; }

private:
    VirtualClock clock_;
};

}  // namespace platform
