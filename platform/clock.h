#pragma once
// The millisecond clock and sleep of the whole system. Tests and the headless
// backend install a Clock of their own to drive time by hand.

#include <cstdint>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::uint32_t NowMs() = 0;
    virtual void SleepMs(std::uint32_t ms) = 0;
};

// Monotonic milliseconds from an arbitrary start; wraps at 2^32.
std::uint32_t NowMs();
void SleepMs(std::uint32_t ms);

// Replaces the host clock (nullptr restores it). The clock is not owned.
void InstallClock(Clock* clock);

}  // namespace platform
