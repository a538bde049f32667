/*
 * Checks that CAppInitializer runs the start callbacks when it is made and the exit callbacks when
 * it ends, and that its end waits for running threads. Callbacks added to the process-wide list
 * stay there, so one test registers its own a single time, and the empty entries go into a local
 * list or a child process.
 */
#include "frame/app_initializer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "frame/exceptions.h"
#include "frame/singleton.h"
#include "frame/static_objects.h"
#include "frame/thread.h"
#include "frame/thread_manager.h"

namespace {

smart_ptr<IStaticCallback> Callback(std::function<void()> f) { return MakeSmart<CFunctionCallback>(std::move(f)); }

// The process-wide list keeps its callbacks for good, and other tests run
// it too: the callbacks here write to a log that outlives every test.
std::vector<std::string>& Log() {
    // A vector that is never deleted has no destructor at exit, so a callback that runs late still
    // finds it.
    static auto* log = new std::vector<std::string>;
    return *log;
}

TEST(AppInitializer, RunsStartAndExitCallbacksAroundItsLife) {
    // The static makes the registration happen once per process; if the test is repeated, a second
    // set of callbacks would double the log lines.
    static const bool registered = [] {
        CStaticObjectList* list = CStaticObjectList::GetInstance();
        list->AddInitCallback(Callback([] { Log().push_back("init 1"); }));
        list->AddInitCallback(Callback([] {
            Log().push_back("init 2");
            // Added while the list runs: runs in the same walk (once).
            static bool added = false;
            // exchange returns the old flag: false on the first walk, which adds the callback, and
            // true on later ones, which do not.
            if (!std::exchange(added, true))
                CStaticObjectList::GetInstance()->AddInitCallback(Callback([] { Log().push_back("init 3"); }));
        }));
        // The expected "exit" without ", threaded" shows that the flag is already cleared when
        // exit callbacks run.
        list->AddExitCallback(Callback([] { Log().push_back(IsProcessMultiThreaded() ? "exit, threaded" : "exit"); }));
        return true;
    }();
    ASSERT_TRUE(registered);
    Log().clear();
    EXPECT_EQ(CAppInitializer::GetAppInitializer(), nullptr);
    {
        char cmdLine[] = "-window";
        CAppInitializer initializer(nullptr, nullptr, cmdLine, 5);
        EXPECT_EQ(CAppInitializer::GetAppInitializer(), &initializer);
        EXPECT_STREQ(CAppInitializer::GetAppInitializer()->GetCmdLine(), "-window");
        EXPECT_EQ(initializer.GetShowCmd(), 5);
        EXPECT_TRUE(IsProcessMultiThreaded());
        Log().push_back("running");
    }
    EXPECT_FALSE(IsProcessMultiThreaded());
    EXPECT_EQ(CAppInitializer::GetAppInitializer(), nullptr);
    EXPECT_EQ(Log(), (std::vector<std::string>{"init 1", "init 2", "init 3", "running", "exit"}));
}

TEST(AppInitializer, ItsEndWaitsForEveryThread) {
    class Late : public CThread {
    public:
        ~Late() override { StopThread(); }
        void Run() override {
            Wait(5);
            done.store(true);
        }
        std::atomic<bool> done{false};
    } thread;
    {
        CAppInitializer initializer(nullptr, nullptr, "", 0);
        // The initializer's end comes while the thread may still be in its Wait. The thread object
        // lives outside the block, so its own StopThread runs after the check and cannot be what
        // made done true.
        ASSERT_EQ(thread.Start(), 0);
    }
    EXPECT_TRUE(thread.done.load());
}

TEST(StaticObjectList, EmptyCallbackEntryIsANullPointerError) {
    // A list of its own, so the empty entry goes away with the test.
    CStaticObjectList list;
    list.AddExitCallback(smart_ptr<IStaticCallback>());
    EXPECT_THROW(list.RunExitCallbacks(), CNullPointerException);
}

// Destructors are noexcept by default, so an exception leaving ~CAppInitializer would terminate
// the child. Exit code 3 therefore shows that the destructor returned, and the text is matched
// against the child's stderr.
TEST(StaticObjectListDeathTest, EmptyEntryAtTheInitializersEndIsReportedNotThrown) {
    // In a child process: the broken entry stays in the process-wide list.
    EXPECT_EXIT(
        {
            CStaticObjectList::GetInstance()->AddExitCallback(smart_ptr<IStaticCallback>());
            { CAppInitializer initializer(nullptr, nullptr, "", 0); }
            std::exit(3);
        },
        testing::ExitedWithCode(3), "Null pointer");
}

}  // namespace
