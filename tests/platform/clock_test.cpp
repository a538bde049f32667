#include "platform/clock.h"

#include <sched.h>

#include <gtest/gtest.h>

#include "platform/backend.h"
#include "platform/headless/virtual_clock.h"
#include "platform/thread.h"

#include <string>
#include <thread>
#include <vector>

namespace {

TEST(Clock, VirtualClockDrivesTimeAndSleeps) {
    platform::ScopedVirtualClock clock(1000);
    EXPECT_EQ(platform::NowMs(), 1000u);
    platform::SleepMs(33);
    EXPECT_EQ(platform::NowMs(), 1033u);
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
    std::thread([&] { other = platform::CurrentThreadId(); }).join();
    EXPECT_NE(mine, other);
    EXPECT_NE(mine, 0xFFFFFFFFu);
}

// The processors a process may use are those its affinity allows, fewer
// where a control group's quota, its own or one above it, allows less time.
TEST(Thread, TheAffinityAndTheQuotasBoundTheProcessorsUsed) {
    struct Case {
        unsigned allowed;
        std::vector<std::string> quotas;
        unsigned usable;
    };
    const Case cases[] = {
        {8, {}, 8},
        {1, {}, 1},                                       // pinned to one
        {8, {"max 100000"}, 8},                           // no quota
        {8, {"200000 100000"}, 2},                        // a container of two
        {8, {"150000 100000"}, 2},                        // one and a half: two
        {8, {"50000 100000"}, 1},                         // half of one
        {2, {"400000 100000"}, 2},                        // the affinity is less
        {8, {"max 100000", "100000 100000"}, 1},          // a group above limits it
        {8, {"", "garbage", "100000 0", "x 100000"}, 8},  // unreadable quotas
        {0, {}, 1},                                       // the affinity unknown
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::UsableProcessors(c.allowed, c.quotas), c.usable)
            << c.allowed << " allowed, " << c.quotas.size() << " quotas";

    // The calling thread pinned to one processor of its own.
    cpu_set_t before;
    ASSERT_EQ(::sched_getaffinity(0, sizeof before, &before), 0);
    int first = 0;
    while (!CPU_ISSET(first, &before)) ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
    EXPECT_EQ(platform::UsableProcessors(), 1u);
    ASSERT_EQ(::sched_setaffinity(0, sizeof before, &before), 0);
    EXPECT_LE(platform::UsableProcessors(), unsigned(CPU_COUNT(&before)));
}

TEST(Backend, TestsRunHeadless) {
    // CTest sets MORVEL_PLATFORM=headless for every test executable.
    EXPECT_EQ(platform::ActiveBackend(), platform::Backend::Headless);
}

}  // namespace
