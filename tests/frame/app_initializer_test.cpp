#include "frame/app_initializer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/exceptions.h"
#include "frame/singleton.h"
#include "frame/static_objects.h"
#include "frame/thread.h"
#include "frame/thread_manager.h"

namespace {

smart_ptr<IStaticCallback> Callback(std::function<void()> f) {
    return smart_ptr<IStaticCallback>(new CFunctionCallback(std::move(f)), true);
}

TEST(AppInitializer, RunsStartAndExitCallbacksAroundItsLife) {
    std::vector<std::string> log;
    CStaticObjectList* list = CStaticObjectList::GetInstance();
    list->AddInitCallback(Callback([&] { log.push_back("init 1"); }));
    list->AddInitCallback(Callback([&] {
        log.push_back("init 2");
        // Added while the list runs: runs in the same walk.
        CStaticObjectList::GetInstance()->AddInitCallback(Callback([&] { log.push_back("init 3"); }));
    }));
    list->AddExitCallback(Callback([&] { log.push_back(IsProcessMultiThreaded() ? "exit, threaded" : "exit"); }));
    EXPECT_EQ(CAppInitializer::GetAppInitializer(), nullptr);
    {
        char cmdLine[] = "-window";
        CAppInitializer initializer(nullptr, nullptr, cmdLine, 5);
        EXPECT_EQ(CAppInitializer::GetAppInitializer(), &initializer);
        EXPECT_STREQ(CAppInitializer::GetAppInitializer()->GetCmdLine(), "-window");
        EXPECT_EQ(initializer.GetShowCmd(), 5);
        EXPECT_TRUE(IsProcessMultiThreaded());
        log.push_back("running");
    }
    EXPECT_FALSE(IsProcessMultiThreaded());
    EXPECT_EQ(CAppInitializer::GetAppInitializer(), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"init 1", "init 2", "init 3", "running", "exit"}));
    CStaticObjectList::Release();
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
        ASSERT_EQ(thread.Start(), 0);
    }
    EXPECT_TRUE(thread.done.load());
}

TEST(StaticObjectList, EmptyCallbackEntryIsANullPointerError) {
    CStaticObjectList list;
    list.AddExitCallback(smart_ptr<IStaticCallback>());
    EXPECT_THROW(list.RunExitCallbacks(), CNullPointerException);
    // At the initializer's end the same fault is reported, not thrown.
    CStaticObjectList::GetInstance()->AddExitCallback(smart_ptr<IStaticCallback>());
    testing::internal::CaptureStderr();
    { CAppInitializer initializer(nullptr, nullptr, "", 0); }
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Null pointer"), std::string::npos);
    CStaticObjectList::Release();
}

}  // namespace
