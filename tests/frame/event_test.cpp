#include "frame/event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

TEST(Event, AutoResetsAndFlagRecordsLastCall) {
    CEvent event;
    EXPECT_FALSE(event.IsSet());
    EXPECT_EQ(event.Wait(0), 1);
    event.SetEvent();
    EXPECT_EQ(event.Wait(0), 0);
    EXPECT_EQ(event.Wait(0), 1);  // the wait consumed the signal
    EXPECT_TRUE(event.IsSet());   // the flag remembers the call, not the state
    event.SetEvent();
    event.ResetEvent();
    EXPECT_FALSE(event.IsSet());
    EXPECT_EQ(event.Wait(0), 1);
}

TEST(Event, TimedWaitWithoutSignalTimesOut) {
    CEvent event;
    EXPECT_EQ(event.Wait(5), 1);
}

TEST(Event, WakesWaitOnAnotherThread) {
    CEvent event;
    int result = -1;
    std::thread waiter([&] { result = event.Wait(kInfinite); });
    event.SetEvent();
    waiter.join();
    EXPECT_EQ(result, 0);
}

TEST(Event, OneSignalSatisfiesOneWaitOfMany) {
    CEvent a, b;
    platform::Event* const both[] = {a.GetHandle(), b.GetHandle()};
    EXPECT_EQ(platform::Event::WaitAny(both, 2, 0), -1);
    b.SetEvent();
    EXPECT_EQ(platform::Event::WaitAny(both, 2, 0), 1);
    EXPECT_EQ(platform::Event::WaitAny(both, 2, 0), -1);
    a.SetEvent();
    b.SetEvent();
    EXPECT_EQ(platform::Event::WaitAny(both, 2, kInfinite), 0);
    EXPECT_EQ(platform::Event::WaitAny(both, 2, kInfinite), 1);
}

TEST(Event, SignalsAreNeitherLostNorDoubled) {
    // Signals handed one at a time to two competing consumers: each must wake
    // exactly one wait. A lost signal hangs the hand-over, a doubled one
    // shows in the count.
    CEvent items;
    constexpr int kItems = 1000;
    std::atomic<int> consumed{0};
    std::atomic<bool> finished{false};
    std::atomic<int> exited{0};
    auto consume = [&] {
        for (;;) {
            ASSERT_EQ(items.Wait(kInfinite), 0);
            if (finished.load()) {
                exited.fetch_add(1);
                return;
            }
            consumed.fetch_add(1);
        }
    };
    std::thread c1(consume), c2(consume);
    for (int i = 0; i < kItems; ++i) {
        items.SetEvent();
        while (consumed.load() <= i) std::this_thread::yield();
    }
    EXPECT_EQ(consumed.load(), kItems);
    finished.store(true);
    items.SetEvent();
    while (exited.load() < 1) std::this_thread::yield();
    items.SetEvent();
    c1.join();
    c2.join();
}

}  // namespace
