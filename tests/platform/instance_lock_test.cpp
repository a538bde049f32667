#include "platform/instance_lock.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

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
    // ThreadSanitizer starts a thread of its own with the process's first new
    // thread, which would be counted as the listener: one made and ended
    // first leaves only the listener to count, in every build.
    std::thread([] {}).join();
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

// A runtime folder deep in the tree leaves a socket's address no room for the
// path of the socket file (107 bytes at most): the lock and its raise
// requests work there all the same, and the release leaves the folder empty.
TEST(InstanceLock, ARuntimeFolderWithAPathTooLongForASocketAddressWorks) {
    const char* scratch = std::getenv("TEST_TMPDIR");
    std::filesystem::path folder = scratch && *scratch ? scratch : "/tmp/";
    folder /= "runtime-" + std::to_string(::getpid()) + "/" + std::string(60, 'd') + "/" + std::string(60, 'e');
    std::filesystem::create_directories(folder);
    ASSERT_GT(folder.string().size() + std::string("/morvel-0123456789abcdef.sock").size(), 107u);
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    const std::string saved = old ? old : "";
    ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    {
        const std::string name = UniqueName("deep");
        platform::InstanceLock lock;
        ASSERT_EQ(lock.Acquire(name), Result::Acquired);
        platform::InstanceLock second;
        EXPECT_EQ(second.Acquire(name), Result::HeldElsewhere);
        const std::uint32_t before = platform::RaiseRequestCount();
        EXPECT_TRUE(platform::AskHolderToRaise(name)) << "the request was not delivered";
        EXPECT_TRUE(WaitForRaises(before + 1));
        lock.Release();
        EXPECT_FALSE(platform::AskHolderToRaise(name)) << "nobody listens after the release";
        EXPECT_TRUE(std::filesystem::is_empty(folder)) << "a lock or socket file stayed behind";
    }
    if (old)
        ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    else
        ::unsetenv("XDG_RUNTIME_DIR");
    std::filesystem::remove_all(folder.parent_path().parent_path());
}

TEST(InstanceLock, ExecutablePathNamesThisProgram) {
    const std::string path = platform::ExecutablePath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), '/');
    EXPECT_NE(path.find("platform_tests"), std::string::npos);
}

}  // namespace
