#include "platform/instance_lock.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "platform/clock.h"
#include "platform/window.h"

namespace {

using Result = platform::InstanceLock::Result;

std::string UniqueName(const char* tag) {
    return platform::ExecutablePath() + "?" + tag + "?" + std::to_string(::getpid());
}

// The listener answers on its own thread; wait (bounded, but long enough
// for a busy machine: a passing run waits only until the count is there) for
// it to count.
bool WaitForRaises(std::uint32_t target) {
    for (int i = 0; i < 6000 && platform::RaiseRequestCount() < target; ++i) platform::SleepMs(10);
    return platform::RaiseRequestCount() >= target;
}

TEST(InstanceLock, OneHolderPerNameAndRaiseRequestsReachIt) {
    const std::string name = UniqueName("one");
    platform::InstanceLock first;
    ASSERT_EQ(first.Acquire(name), Result::Acquired);
    EXPECT_TRUE(first.IsHeld());

    platform::InstanceLock second;
    EXPECT_EQ(second.Acquire(name), Result::HeldElsewhere);
    EXPECT_FALSE(second.IsHeld());

    platform::InstanceLock other;
    EXPECT_EQ(other.Acquire(UniqueName("other")), Result::Acquired) << "another name is another lock";

    const std::uint32_t before = platform::RaiseRequestCount();
    EXPECT_TRUE(platform::AskHolderToRaise(name));
    EXPECT_TRUE(WaitForRaises(before + 1));

    first.Release();
    EXPECT_FALSE(platform::AskHolderToRaise(name)) << "nobody listens after the release";
    EXPECT_EQ(second.Acquire(name), Result::Acquired);
}

std::size_t ThreadCount() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ++count;
    return count;
}

// Taking the lock starts no thread: requests wait in its queue until the
// raise count is first asked for, and none is lost meanwhile.
TEST(InstanceLock, TheListenerStartsWhenTheRaiseCountIsFirstAskedFor) {
    const std::string name = UniqueName("later");
    const std::uint32_t before = platform::RaiseRequestCount();
    const std::size_t threads = ThreadCount();
    platform::InstanceLock lock;
    ASSERT_EQ(lock.Acquire(name), Result::Acquired);
    EXPECT_EQ(ThreadCount(), threads) << "a thread started with the lock";
    EXPECT_TRUE(platform::AskHolderToRaise(name)) << "a request before the listener starts is queued";
    EXPECT_TRUE(platform::AskHolderToRaise(name));
    EXPECT_EQ(ThreadCount(), threads);

    platform::RaiseRequestCount();
    EXPECT_EQ(ThreadCount(), threads + 1) << "asking for the count started no listener";
    EXPECT_TRUE(WaitForRaises(before + 2)) << "the queued requests were lost";
    lock.Release();
    EXPECT_EQ(ThreadCount(), threads) << "the listener outlived the lock";
}

TEST(InstanceLock, LongNamesAndNamesWithAnyBytesWork) {
    const std::string name = std::string(5000, '\\') + "\x83\x5C" + UniqueName("long");
    platform::InstanceLock lock;
    ASSERT_EQ(lock.Acquire(name), Result::Acquired);
    const std::uint32_t before = platform::RaiseRequestCount();
    EXPECT_TRUE(platform::AskHolderToRaise(name));
    EXPECT_TRUE(WaitForRaises(before + 1));
}

TEST(InstanceLock, ExecutablePathNamesThisProgram) {
    const std::string path = platform::ExecutablePath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), '/');
    EXPECT_NE(path.find("platform_tests"), std::string::npos);
}

}  // namespace
