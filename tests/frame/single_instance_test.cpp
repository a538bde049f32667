#include "frame/single_instance.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/clock.h"
#include "platform/window.h"

extern char** environ;

namespace {

// Started again by the tests below as a second copy of this program: it runs
// the start-up guard exactly as the game does and ends before any test, with
// 0 when it found another instance and 3 when it would have run.
const bool kSecondCopyRan = [] {
    if (!std::getenv("MORVEL_TEST_SECOND_COPY")) return false;
    CMutex mutex;
    const bool wouldRun = IsMultiInstance(mutex, "");
    std::_Exit(wouldRun ? 3 : 0);
}();

int RunSecondCopy() {
    const std::string self = GetModuleFilePath();
    char* argv[] = {const_cast<char*>(self.c_str()), const_cast<char*>("--gtest_list_tests"), nullptr};
    std::vector<std::string> env = {"MORVEL_TEST_SECOND_COPY=1"};
    std::vector<char*> envp;
    for (char** e = environ; *e; ++e) envp.push_back(*e);
    envp.push_back(env[0].data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -2;
    return WEXITSTATUS(status);
}

// The listener answers on its own thread; wait (bounded, but long enough
// for a busy machine: a passing run waits only until the count is there) for
// it to count.
bool WaitForRaises(std::uint32_t target) {
    for (int i = 0; i < 6000 && platform::RaiseRequestCount() < target; ++i) platform::SleepMs(10);
    return platform::RaiseRequestCount() >= target;
}

TEST(SingleInstance, ObjectNameReplacesEveryBackslashByteByByte) {
    EXPECT_EQ(PathAsObjectName("C:\\Game\\run.exe"), "C:?Game?run.exe");
    // 0x83 0x5C is one Shift-JIS character; its second byte is replaced all the same.
    EXPECT_EQ(PathAsObjectName("C:\\\x83\x5C\\a"), "C:?\x83??a");
    EXPECT_EQ(PathAsObjectName("/usr/games/morvel"), "/usr/games/morvel");
    EXPECT_EQ(GetModuleFilePathAsObjectName(), PathAsObjectName(GetModuleFilePath()));
}

TEST(SingleInstance, SecondCopyOfTheSameProgramAsksTheFirstAndEnds) {
    ASSERT_FALSE(kSecondCopyRan);
    CMutex mutex;
    ASSERT_TRUE(IsMultiInstance(mutex, "")) << "this process is the first copy";
    EXPECT_TRUE(mutex.IsHeld());
    EXPECT_EQ(mutex.Wait(), 0) << "the owner waits for nothing";

    const std::uint32_t before = platform::RaiseRequestCount();
    EXPECT_EQ(RunSecondCopy(), 0);
    EXPECT_TRUE(WaitForRaises(before + 1)) << "the first copy was asked to come forward";

    mutex.Release();
    EXPECT_EQ(RunSecondCopy(), 3) << "with the first copy gone a new one runs";
}

TEST(SingleInstance, CopiesFromDifferentFoldersBothRun) {
    const std::string stamp = std::to_string(::getpid());
    CMutex first, second, again;
    EXPECT_EQ(first.Open("C:?A?" + stamp + "?run.exe"), 0);
    EXPECT_EQ(second.Open("C:?B?" + stamp + "?run.exe"), 0);
    EXPECT_EQ(again.Open("C:?A?" + stamp + "?run.exe"), 1);
    EXPECT_FALSE(again.IsHeld());
    EXPECT_EQ(CProcessList().ActivateWindowOf("C:\\Nowhere\\" + stamp + "\\run.exe"), 1) << "nobody to ask";
    first.Release();
    EXPECT_EQ(again.Wait(), 0) << "Wait takes the lock once it is free";
}

}  // namespace
