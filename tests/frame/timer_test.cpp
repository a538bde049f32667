/*
 * Drives the timer from a virtual clock that the tests advance by hand, so elapsed times can be
 * compared exactly instead of within a tolerance. The cases follow one timer through reset, nested
 * pauses, a set value and a wrapping tick counter. The last one watches the shared holder that
 * exists as long as at least one timer does.
 */
#include "frame/timer.h"

#include <gtest/gtest.h>

#include "platform/headless/virtual_clock.h"

namespace {

TEST(TimerTest, CountsMillisecondsFromReset) {
    platform::ScopedVirtualClock clock(1000);
    CTimer timer;
    EXPECT_EQ(timer.Get(), 0u);
    clock->Advance(250);
    EXPECT_EQ(timer.Get(), 250u);
    timer.Reset();
    EXPECT_EQ(timer.Get(), 0u);
}

TEST(TimerTest, NestedPausesExcludeTheWholePausedSpan) {
    platform::ScopedVirtualClock clock;
    CTimer timer;
    clock->Advance(100);
    timer.Pause();
    clock->Advance(50);
    timer.Pause();
    clock->Advance(50);
    // This undoes only the inner Pause, so the timer stays at 100 and the next 50 ms are left out
    // too.
    timer.Restart();
    EXPECT_TRUE(timer.IsPaused());
    clock->Advance(50);
    EXPECT_EQ(timer.Get(), 100u);
    timer.Restart();
    EXPECT_FALSE(timer.IsPaused());
    EXPECT_EQ(timer.Get(), 100u);
    clock->Advance(30);
    EXPECT_EQ(timer.Get(), 130u);
}

TEST(TimerTest, SetWhilePausedHoldsThenCountsOn) {
    platform::ScopedVirtualClock clock;
    CTimer timer;
    clock->Advance(70);
    timer.Pause();
    timer.Set(500);
    clock->Advance(400);
    EXPECT_EQ(timer.Get(), 500u);
    timer.Restart();
    clock->Advance(25);
    EXPECT_EQ(timer.Get(), 525u);
    timer.Set(10);
    EXPECT_EQ(timer.Get(), 10u);
}

TEST(TimerTest, ReadsAcrossTheWrapOfTheTickCounter) {
    platform::ScopedVirtualClock clock(0xFFFFFFF0u);
    CTimer timer;
    // The 32-bit tick wraps from 0xFFFFFFF0 to 0x20; unsigned subtraction still gives 0x20 -
    // 0xFFFFFFF0 = 0x30.
    clock->Advance(0x30);
    EXPECT_EQ(timer.Get(), 0x30u);
}

TEST(TimerTest, UnmatchedRestartDoesNotUnbalanceLaterPauses) {
    platform::ScopedVirtualClock clock;
    CTimer timer;
    // Nothing is paused yet. If this took the pause depth below zero, the next Pause would not
    // stop the timer and Get would read 40.
    timer.Restart();
    timer.Pause();
    clock->Advance(40);
    EXPECT_EQ(timer.Get(), 0u);
    timer.Restart();
    clock->Advance(5);
    EXPECT_EQ(timer.Get(), 5u);
}

TEST(TimerTest, ResolutionHolderLivesWhileAnyTimerLives) {
    const int before = CTimeBeginPeriod::GetTimerCount();
    ASSERT_EQ(before, 0) << "another timer outlived its test";
    EXPECT_EQ(CTimeBeginPeriod::GetShared(), nullptr);
    {
        CTimer first;
        const CTimeBeginPeriod* holder = CTimeBeginPeriod::GetShared();
        ASSERT_NE(holder, nullptr);
        EXPECT_TRUE(holder->IsActive());
        EXPECT_EQ(holder->GetMinPeriod(), 1u);
        {
            // A copied timer counts as a timer of its own but shares the existing holder.
            CTimer second(first);
            EXPECT_EQ(CTimeBeginPeriod::GetTimerCount(), 2);
            EXPECT_EQ(CTimeBeginPeriod::GetShared(), holder);
        }
        EXPECT_EQ(CTimeBeginPeriod::GetTimerCount(), 1);
        EXPECT_NE(CTimeBeginPeriod::GetShared(), nullptr);
    }
    EXPECT_EQ(CTimeBeginPeriod::GetTimerCount(), 0);
    EXPECT_EQ(CTimeBeginPeriod::GetShared(), nullptr);
}

}  // namespace
