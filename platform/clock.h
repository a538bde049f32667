#pragma once
// The millisecond clock and sleep of the whole system. Tests and the headless
// backend install a Clock of their own to drive time by hand.

#include <cstdint>
#include <string>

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

// The processor time the calling thread has used since it started, in
// microseconds (whichever clock is installed): for measuring how much work a
// frame takes, not for timing the game.
std::uint64_t ThreadCpuMicroseconds();
// The processor time all the process's threads have used, in microseconds;
// and the host's monotonic time in microseconds, whichever clock is
// installed. For measuring too.
std::uint64_t ProcessCpuMicroseconds();
std::uint64_t HostMicroseconds();

// Replaces the host clock (nullptr restores it). The clock is not owned.
void InstallClock(Clock* clock);
// The clock installed, or null for the host clock.
Clock* InstalledClock();

// MORVEL_CLOCK: "host" (or unset) keeps the host clock; "virtual" is the
// frame clock of a whole run (platform/headless/frame_clock.h), on either
// backend. False with a message naming the variable for any other value.
bool VirtualClockFromEnvironment(bool* isVirtual, std::string* error);
// Installs the clock MORVEL_CLOCK asks for; false as above.
bool InstallClockFromEnvironment(std::string* error);

// The frame loop's thread drives the frame clock while it runs (nothing
// happens on the host clock).
void BeginDrivingClock();
void EndDrivingClock();
// Every new thread of the game says so, so that the frame clock waits for
// it from its start (nothing happens on the host clock).
void RegisterThreadWithClock();

}  // namespace platform
