#include "frame/thread_manager.h"

#include <gtest/gtest.h>

#include <atomic>

#include "frame/exceptions.h"
#include "frame/thread.h"
#include "platform/clock.h"
#include "platform/thread.h"

namespace {

class Worker : public CThread {
public:
    Worker(std::atomic<int>& destroyed, std::atomic<std::uint32_t>& destroyedOn)
        : destroyed_(destroyed), destroyedOn_(destroyedOn) {}
    ~Worker() override {
        StopThread();
        destroyedOn_.store(platform::CurrentThreadId());
        destroyed_.fetch_add(1);
    }
    void Run() override {
        while (IsRunning()) Wait(kInfinite);
    }

private:
    std::atomic<int>& destroyed_;
    std::atomic<std::uint32_t>& destroyedOn_;
};

TEST(ThreadManager, OwnedThreadIsDestroyedByThePurgeOnTheWaitingThread) {
    std::atomic<int> destroyed{0};
    std::atomic<std::uint32_t> destroyedOn{0};
    auto* worker = new Worker(destroyed, destroyedOn);
    ASSERT_EQ(CThreadManager::GetInstance()->RunAppThread(worker), 0);
    EXPECT_EQ(destroyed.load(), 0);
    worker->Stop();  // still owned by the manager, alive until its thread ended
    CThreadManager::GetInstance()->WaitAllThreads();
    EXPECT_EQ(destroyed.load(), 1);
    EXPECT_EQ(destroyedOn.load(), platform::CurrentThreadId());
}

TEST(ThreadManager, StopAllThreadsStopsEveryThreadOnlyOnce) {
    std::atomic<int> destroyed{0};
    std::atomic<std::uint32_t> destroyedOn{0};
    CThreadManager* manager = CThreadManager::GetInstance();
    ASSERT_EQ(manager->RunAppThread(new Worker(destroyed, destroyedOn)), 0);
    ASSERT_EQ(manager->RunAppThread(new Worker(destroyed, destroyedOn)), 0);
    EXPECT_TRUE(manager->StopAllThreads());
    EXPECT_EQ(destroyed.load(), 2);

    ASSERT_EQ(manager->RunAppThread(new Worker(destroyed, destroyedOn)), 0);
    EXPECT_FALSE(manager->StopAllThreads());  // did nothing: the worker runs on
    EXPECT_EQ(destroyed.load(), 2);

    CThreadManager::Release();  // joins and destroys the last worker
    EXPECT_EQ(destroyed.load(), 3);
}

TEST(ThreadManager, StopAllThreadsFromAManagedThreadLeavesItRunning) {
    // The application thread stops the others and goes on itself.
    class App : public CThread {
    public:
        explicit App(std::atomic<int>& destroyed, std::atomic<std::uint32_t>& on) : destroyed_(destroyed), on_(on) {}
        ~App() override { StopThread(); }
        void Run() override {
            CThreadManager* manager = CThreadManager::GetInstance();
            manager->RunAppThread(new Worker(destroyed_, on_));
            stopped.store(manager->StopAllThreads());
            stillRunning.store(IsRunning());
        }
        std::atomic<bool> stopped{false};
        std::atomic<bool> stillRunning{false};

    private:
        std::atomic<int>& destroyed_;
        std::atomic<std::uint32_t>& on_;
    };
    std::atomic<int> destroyed{0};
    std::atomic<std::uint32_t> destroyedOn{0};
    App app(destroyed, destroyedOn);
    ASSERT_EQ(app.Start(), 0);
    CThreadManager::GetInstance()->WaitAllThreads();
    EXPECT_TRUE(app.stopped.load());
    EXPECT_TRUE(app.stillRunning.load());
    EXPECT_EQ(destroyed.load(), 1);
    CThreadManager::Release();
}

TEST(ThreadManager, StopAllThreadsWhileAnotherThreadJoinsTheCaller) {
    // The thread that started the application thread asks it to stop and
    // joins it (which clears the object's id at once) while the application
    // thread, on its way out, stops the others: it must not wait for itself.
    class App : public CThread {
    public:
        ~App() override { StopThread(); }
        void Run() override {
            while (GetThreadId() != kNoThread) platform::SleepMs(1);
            stopped.store(CThreadManager::GetInstance()->StopAllThreads());
        }
        std::atomic<bool> stopped{false};
    };
    App app;
    ASSERT_EQ(app.Start(), 0);
    EXPECT_EQ(app.StopThread(), 0);  // returns only once the run has ended
    EXPECT_TRUE(app.stopped.load());
    CThreadManager::GetInstance()->WaitAllThreads();
    CThreadManager::Release();
}

TEST(ThreadManager, NullThreadIsRefused) {
    EXPECT_THROW(CThreadManager::GetInstance()->AddThread(smart_ptr<CThread>(), smart_ptr<CThreadCompanion>()),
                 CNullPointerException);
    CThreadManager::GetInstance()->WaitAllThreads();  // nothing was added: returns at once
}

}  // namespace
