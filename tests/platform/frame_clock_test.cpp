// The frame clock of a whole headless run: the driving thread's sleeps move
// it at once; other threads' timed waits follow it, and the driver goes on
// only once every thread it woke has come back to a wait. Threads blocked
// without a time limit, or busy elsewhere, cannot stop the driver.

#include "platform/headless/frame_clock.h"

#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/event.h"

namespace {

using platform::Event;
using platform::FrameClock;

// A thread registered with the clock that keeps running until it is ended.
class BusyThread {
public:
    explicit BusyThread(FrameClock& clock)
        : thread_([this, &clock] {
              clock.RegisterThread();
              started_ = true;
              while (!stop_) std::this_thread::yield();
          }) {
        while (!started_) std::this_thread::yield();
    }
    ~BusyThread() { End(); }
    void End() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::atomic<bool> started_{false};
    std::thread thread_;
};

class FrameClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::InstallClock(&clock);
        clock.BindDriver();
    }
    void TearDown() override {
        clock.ReleaseDriver();
        platform::InstallClock(nullptr);
    }

    // The host's monotonic time in ms (the installed clock is not the host's).
    static long HostMs() {
        timespec now;
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        return now.tv_sec * 1000L + now.tv_nsec / 1000000L;
    }

    FrameClock& clock = FrameClock::Instance();
};

TEST_F(FrameClockTest, DriverSleepsMoveTheClockAtOnce) {
    const std::uint32_t start = platform::NowMs();
    const long host = HostMs();
    for (int i = 0; i < 100; ++i) platform::SleepMs(1000);
    EXPECT_EQ(platform::NowMs() - start, 100000u);
    // Sleeps that waited on the host's time would take 100 s; half of that
    // tells them apart however busy the machine is.
    EXPECT_LT(HostMs() - host, 50000) << "a driver's sleep waited on the host's time";
}

TEST_F(FrameClockTest, WorkerTimedWaitsFollowTheDriverAndAreDoneBeforeItGoesOn) {
    std::mutex mutex;
    std::vector<std::uint32_t> seen;  // the clock at each of the worker's steps
    std::atomic<bool> started{false};
    const std::uint32_t start = platform::NowMs();
    std::thread worker([&] {
        clock.RegisterThread();
        started = true;
        for (int i = 0; i < 5; ++i) {
            {
                std::lock_guard lock(mutex);
                seen.push_back(platform::NowMs() - start);
            }
            Event never;
            EXPECT_EQ(never.Wait(20), -1) << "the wait timed out";
        }
    });
    while (!started) std::this_thread::yield();
    // Each frame of 33 ms passes one deadline of the worker, whose step is
    // complete by the time the frame's sleep returns.
    for (std::size_t frame = 1; frame <= 4; ++frame) {
        clock.Advance(33);
        std::lock_guard lock(mutex);
        ASSERT_EQ(seen.size(), frame + 1) << "the driver went on before the worker's step";
    }
    clock.Advance(33);
    worker.join();
    EXPECT_EQ(seen, (std::vector<std::uint32_t>{0, 33, 66, 99, 132}));
}

TEST_F(FrameClockTest, SignalEndsAWaitBeforeItsTimeAndABlockedWaitDoesNotHoldTheDriver) {
    Event wake;
    std::atomic<int> result{-2};
    std::atomic<bool> started{false};
    std::thread worker([&] {
        clock.RegisterThread();
        started = true;
        result = wake.Wait(platform::kWaitForever);
    });
    while (!started) std::this_thread::yield();
    const long host = HostMs();
    for (int i = 0; i < 10; ++i) clock.Advance(33);
    EXPECT_LT(HostMs() - host, static_cast<long>(FrameClock::kSettleLimitMs))
        << "the driver waited for a blocked thread";
    wake.Set();
    worker.join();
    EXPECT_EQ(result, 0);
}

// A thread is waited for while it runs, and no longer once it ended.
TEST_F(FrameClockTest, ARunningThreadIsWaitedForUntilItEnds) {
    BusyThread busy(clock);
    EXPECT_FALSE(clock.IsSettled()) << "a running thread is not waited for";
    busy.End();
    EXPECT_TRUE(clock.IsSettled()) << "a thread that ended is not waited for";
}

TEST_F(FrameClockTest, BusyThreadSlowsOneStepOnlyAndReleaseEndsTheWaits) {
    BusyThread busy(clock);
    long host = HostMs();
    clock.Advance(33);
    EXPECT_GE(HostMs() - host, static_cast<long>(FrameClock::kSettleLimitMs) - 50)
        << "the running thread was not waited for";
    host = HostMs();
    for (int i = 0; i < 10; ++i) clock.Advance(33);
    // Held at every step, the ten steps would take ten settle limits; half
    // of that tells them apart however busy the machine is.
    EXPECT_LT(HostMs() - host, 5 * static_cast<long>(FrameClock::kSettleLimitMs)) << "a busy thread held every step";
    busy.End();

    // A wait far in the future ends when the driver lets the clock go.
    std::atomic<int> result{-2};
    std::atomic<bool> waiting{false};
    std::thread sleeper([&] {
        Event never;
        waiting = true;
        result = never.Wait(10000000);
    });
    while (!waiting) std::this_thread::yield();
    ::usleep(20000);
    clock.ReleaseDriver();
    sleeper.join();
    EXPECT_EQ(result, -1);
}

}  // namespace
