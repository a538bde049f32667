/*
 * Checks that time and sleeps follow a virtual clock while one is in scope and the host's
 * otherwise, that threads get different ids, and that tests run on the headless backend.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include "platform/backend.h"
#include "platform/headless/virtual_clock.h"
#include "platform/thread.h"

#include <thread>

namespace {

TEST(Clock, VirtualClockDrivesTimeAndSleeps) {
    platform::ScopedVirtualClock clock(1000);
    EXPECT_EQ(platform::NowMs(), 1000u);
    platform::SleepMs(33);
    EXPECT_EQ(platform::NowMs(), 1033u);
    // From 1033 this reaches 0xFFFFFFFF + 5, which in 32 bits is 4.
    clock->Advance(0xFFFFFFFFu - 1033u + 5u);  // wraps like a tick count
    EXPECT_EQ(platform::NowMs(), 4u);
}

TEST(Clock, HostClockIsMonotonicAndSleeps) {
    const std::uint32_t start = platform::NowMs();
    platform::SleepMs(20);
    EXPECT_GE(platform::NowMs() - start, 19u);
}

TEST(Thread, IdsDifferBetweenThreads) {
    const std::uint32_t mine = platform::CurrentThreadId();
    std::uint32_t other = mine;
    // Joined before the ids are compared, so the write to other is finished.
    std::thread([&] { other = platform::CurrentThreadId(); }).join();
    EXPECT_NE(mine, other);
    EXPECT_NE(mine, 0xFFFFFFFFu);
}

TEST(Backend, TestsRunHeadless) {
    // CTest sets MORVEL_PLATFORM=headless for every test executable.
    EXPECT_EQ(platform::ActiveBackend(), platform::Backend::Headless);
}

}  // namespace
