/*
 * Checks the monitor's lock, wait and notify rules with real threads. A waiting thread publishes
 * its state under the monitor's lock, the test thread polls that state under the same lock, then
 * notifies and looks at who woke. Since the waiter gives the lock up only inside its wait, seeing
 * its flag proves that a notification can reach it.
 */
#include "frame/monitor.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

#include "frame/exceptions.h"
#include "platform/thread.h"

namespace {

// A thread that waits once on the monitor and notes when it woke. `ready`
// is set under the monitor's lock just before the wait, so whoever sees it
// under the lock knows the wait is registered.
struct Waiter {
    CMonitor& monitor;
    int& wakeCounter;
    bool ready = false;
    int wokeAs = 0;  // 1 for the first to wake, 2 for the second...
    std::uint32_t id = 0;
    std::thread thread;

    // The thread starts in the body, once the other members are initialised, because it uses them
    // through `this`. The test must join it before the Waiter goes out of scope: destroying a
    // joinable std::thread ends the program.
    Waiter(CMonitor& m, int& counter) : monitor(m), wakeCounter(counter) {
        thread = std::thread([this] {
            CCriticalLock lock(&monitor);
            id = platform::CurrentThreadId();
            ready = true;
            EXPECT_EQ(monitor.Wait(kInfinite), 0);
            // Runs with the lock held again after the wait, so the shared counter needs no atomic,
            // and whoever sees the new count under the lock can rely on wokeAs too.
            wokeAs = ++wakeCounter;
        });
    }
};

bool UnderLock(CMonitor& monitor, const std::function<bool()>& test) {
    CCriticalLock lock(&monitor);
    return test();
}

// Drops the lock between tests; holding it throughout would keep the waiter from ever making the
// condition true.
void WaitFor(CMonitor& monitor, const std::function<bool()>& test) {
    while (!UnderLock(monitor, test)) std::this_thread::yield();
}

TEST(Monitor, EveryOperationNeedsTheLock) {
    CMonitor monitor;
    const std::vector<std::function<void()>> operations = {
        [&] { monitor.Wait(0); },
        [&] { monitor.Notify(); },
        [&] { monitor.NotifyAll(); },
        [&] { monitor.Notify(platform::CurrentThreadId()); },
        [&] { monitor.RemoveWaiter(platform::CurrentThreadId()); },
    };
    for (const auto& operation : operations) EXPECT_THROW(operation(), CIllegalMonitorStateException);
}

TEST(Monitor, TimedWaitReturnsOneAndKeepsTheLock) {
    CMonitor monitor;
    CCriticalLock lock(&monitor);
    // 1 means the time ran out, while a notified wait gives 0.
    EXPECT_EQ(monitor.Wait(1), 1);
    EXPECT_TRUE(monitor.IsLockedByCurrentThread());
    monitor.Notify();  // nobody waits: nothing happens
}

TEST(Monitor, NotifyWakesTheLatestWaiterFirst) {
    CMonitor monitor;
    int woken = 0;
    Waiter first(monitor, woken);
    // The first waiter must be registered before the second thread exists, or the order of the two
    // would be left to chance.
    WaitFor(monitor, [&] { return first.ready; });
    Waiter second(monitor, woken);
    WaitFor(monitor, [&] { return second.ready; });

    UnderLock(monitor, [&] {
        monitor.Notify();
        return true;
    });
    WaitFor(monitor, [&] { return woken == 1; });
    EXPECT_EQ(second.wokeAs, 1);
    EXPECT_EQ(first.wokeAs, 0);

    UnderLock(monitor, [&] {
        monitor.Notify();
        return true;
    });
    first.thread.join();
    second.thread.join();
    EXPECT_EQ(first.wokeAs, 2);
}

TEST(Monitor, NotifyAllWakesEveryWaiter) {
    CMonitor monitor;
    int woken = 0;
    Waiter a(monitor, woken), b(monitor, woken);
    WaitFor(monitor, [&] { return a.ready && b.ready; });
    UnderLock(monitor, [&] {
        monitor.NotifyAll();
        return true;
    });
    a.thread.join();
    b.thread.join();
    EXPECT_EQ(woken, 2);
}

TEST(Monitor, NotifyByThreadIdWakesOnlyThatThread) {
    CMonitor monitor;
    int woken = 0;
    Waiter a(monitor, woken);
    WaitFor(monitor, [&] { return a.ready; });
    Waiter b(monitor, woken);
    WaitFor(monitor, [&] { return b.ready; });

    UnderLock(monitor, [&] {
        // Thread a waited first, so a plain Notify would pick b; waking a shows that the id
        // decides.
        monitor.Notify(a.id);
        return true;
    });
    WaitFor(monitor, [&] { return woken == 1; });
    EXPECT_EQ(a.wokeAs, 1);
    EXPECT_EQ(b.wokeAs, 0);

    UnderLock(monitor, [&] {
        // Releases b, whose endless wait would otherwise block its join.
        monitor.NotifyAll();
        return true;
    });
    a.thread.join();
    b.thread.join();
}

TEST(Monitor, WaitReleasesEveryRecursionLevel) {
    // The waiter holds the monitor twice. If the wait left only one level,
    // this thread could never take the lock to notify it.
    CMonitor monitor;
    bool ready = false;
    std::int32_t levelsAfter = 0;
    std::thread waiter([&] {
        CCriticalLock lock(&monitor);
        // Second level: the guard's constructor took the first, so the count after the wait must
        // be 2 again.
        lock.Enter();
        ready = true;
        EXPECT_EQ(monitor.Wait(kInfinite), 0);
        levelsAfter = monitor.GetEnterCount();
        EXPECT_TRUE(monitor.IsLockedByCurrentThread());
    });
    WaitFor(monitor, [&] { return ready; });
    UnderLock(monitor, [&] {
        monitor.NotifyAll();
        return true;
    });
    waiter.join();
    EXPECT_EQ(levelsAfter, 2);
    EXPECT_FALSE(monitor.IsLockedByCurrentThread());
}

}  // namespace
