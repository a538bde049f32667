#pragma once
// The clock of a whole run on virtual time (MORVEL_CLOCK=virtual).
// One thread drives it, the game's frame loop: its sleeps move the clock on
// at once (the frame timer sleeps away the rest of each frame, so the clock
// moves exactly one frame time per frame). Every other thread's timed wait
// (platform::Event, SleepMs) runs on the same time: it ends when the driver
// has moved the clock past its deadline, and the driver does not go on
// until every thread it woke, and every other thread that was running, has
// come back to a wait or ended. So a run goes as fast as the machine allows
// and the same input gives the same run every time.
//
// A thread that stays busy, or blocks elsewhere than in a platform wait, for
// longer than kSettleLimitMs of host time is no longer waited for until its
// next wait, so that such a thread slows a run down but cannot stop it.
//
// With the sdl backend the window is real and every frame is presented; only
// time is virtual. Threads the game did not start (SDL's sound device pulls
// its blocks on its own thread) never wait here: they run on host time and
// the driver never waits for them.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/clock.h"

namespace platform {

class FrameClock final : public Clock {
public:
    static constexpr std::uint32_t kSettleLimitMs = 500;

    // The process's frame clock (made on first use, never destroyed).
    static FrameClock& Instance();
    // The installed clock when it is this one, else null.
    static FrameClock* Installed();

    std::uint32_t NowMs() override;
    // On the driver: moves the clock on and lets the woken threads run.
    // Elsewhere: waits until the clock has moved on by ms (host time while no
    // thread drives).
    void SleepMs(std::uint32_t ms) override;

    // The calling thread drives the clock from now on; Release ends it and
    // ends every timed wait at once.
    void BindDriver();
    void ReleaseDriver();
    bool IsDriver();
    // Moves the clock on (the driver's sleep).
    void Advance(std::uint32_t ms);

    // The waits of platform::Event. A thread announces a timed wait with a
    // way to wake it; false when the wait runs on host time instead (no
    // driver, or the caller is the driver).
    using Wake = void (*)(void* context);
    bool BeginTimedWait(std::uint32_t ms, Wake wake, void* context);
    // Whether the announced wait's time is up (or the driver went away).
    bool IsDue();
    // A wait without a time limit: the thread is not waited for meanwhile.
    // False (nothing done) for the driver.
    bool BeginBlockedWait();
    // The thread runs again after either kind of wait.
    void EndWait();
    // A new thread counts as running from its start.
    void RegisterThread();
    // Whether the driver would go on at once: every thread it waits for is
    // at a wait.
    bool IsSettled();

private:
    struct Record;
    FrameClock() = default;
    // The calling thread's record, made and listed on first use; mutex_ held.
    Record* Self();
    void Forget(Record* record);
    // A timed wait on an event nobody signals.
    void WaitForTime(std::uint32_t ms);
    bool Settled() const;
    // Waits (mutex_ held through `lock`) until every counted thread is at a
    // wait, at most kSettleLimitMs.
    void Settle(std::unique_lock<std::mutex>& lock);

    std::mutex mutex_;
    std::condition_variable settled_;
    std::uint32_t now_ = 0;
    bool bound_ = false;
    std::thread::id driver_;
    std::vector<Record*> records_;

    friend struct RecordHolder;
};

}  // namespace platform
