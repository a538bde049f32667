/*
 * Checks the life of a CThread: start, stop, join, interruption, and the waits and sleeps that
 * these must end. Small subclasses record what their Run saw, and the tests read it after
 * StopThread or WaitAllThreads has shown that the run is over. Started threads register with the
 * shared CThreadManager, so WaitAllThreads serves both as a join and as proof that a thread
 * deregistered. Some tests use an unstarted CThread and call its waits on the test's own thread.
 */
#include "frame/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "frame/exceptions.h"
#include "frame/thread_manager.h"
#include "platform/thread.h"

namespace {

// Runs until a stop is requested; counts its runs.
class Looper : public CThread {
public:
    // The join belongs in the most derived destructor: by the time the base destructor runs, the
    // members Run uses are gone.
    ~Looper() override { StopThread(); }
    void Run() override {
        runs.fetch_add(1);
        runningOn.store(platform::CurrentThreadId());
        while (IsRunning()) Wait(kInfinite);
        // Set last, so true means that Run came to its end.
        ended.store(true);
    }
    std::atomic<int> runs{0};
    std::atomic<std::uint32_t> runningOn{0};
    std::atomic<bool> ended{false};
};

TEST(Thread, StartReturnsOnceTheThreadRunsAndIsRegistered) {
    Looper looper;
    ASSERT_EQ(looper.Start(), 0);
    EXPECT_TRUE(looper.IsStarted());
    EXPECT_TRUE(looper.IsRunning());
    EXPECT_NE(looper.GetThreadId(), CThread::kNoThread);
    EXPECT_NE(looper.GetThreadId(), platform::CurrentThreadId());

    // The manager already knows the thread: this wait cannot return before
    // the thread has ended, which needs the stop from the helper.
    std::thread stopper([&] { looper.Stop(); });
    CThreadManager::GetInstance()->WaitAllThreads();
    EXPECT_TRUE(looper.ended.load());
    stopper.join();
    // The run is already over, yet StopThread still succeeds and leaves the id and the started
    // state cleared.
    EXPECT_EQ(looper.StopThread(), 0);
    EXPECT_EQ(looper.GetThreadId(), CThread::kNoThread);
    EXPECT_FALSE(looper.IsStarted());
}

TEST(Thread, StartOnARunningObjectStopsAndJoinsTheEarlierRun) {
    Looper looper;
    ASSERT_EQ(looper.Start(), 0);
    ASSERT_EQ(looper.Start(), 0);  // the earlier run takes the start lock as it ends
    EXPECT_TRUE(looper.IsRunning());
    EXPECT_EQ(looper.StopThread(), 0);
    EXPECT_FALSE(looper.IsRunning());
    // Two runs, one after the other: the second Start joined the first run before beginning its
    // own.
    EXPECT_EQ(looper.runs.load(), 2);
}

TEST(Thread, WaitAfterAStopEndsOnceEarlyThenTimesOut) {
    CThread thread;
    EXPECT_FALSE(thread.Wait(1));
    thread.Stop();
    // True means that the stop cut the wait short. That wait uses up the signal, so the next one
    // runs its full 20 ms and returns false, though IsRunning stays false.
    EXPECT_TRUE(thread.Wait(20));
    EXPECT_FALSE(thread.Wait(20));
    EXPECT_FALSE(thread.IsRunning());
}

TEST(Thread, InterruptRaisesInTheNextWaitOnlyOnce) {
    CThread thread;
    thread.Interrupt();
    EXPECT_TRUE(thread.IsInterrupted());
    // The interrupt came before the wait and stays pending, otherwise this call would not return.
    // Throwing clears it, so the later Wait(0) just times out.
    EXPECT_THROW(thread.Wait(kInfinite), CInterruptedException);
    EXPECT_FALSE(thread.IsInterrupted());
    EXPECT_FALSE(thread.Wait(0));
}

TEST(Thread, InterruptEndsAWaitOnItsThread) {
    class Waiter : public CThread {
    public:
        ~Waiter() override { StopThread(); }
        void Run() override {
            try {
                // The result of Wait is ignored, so a mere stop would not end this loop; only the
                // exception does.
                for (;;) Wait(kInfinite);
            } catch (const CInterruptedException&) {
                interrupted.store(true);
            }
        }
        std::atomic<bool> interrupted{false};
    } waiter;
    ASSERT_EQ(waiter.Start(), 0);
    // This may arrive before the thread reaches its Wait; the pending interrupt then raises there.
    waiter.Interrupt();
    CThreadManager::GetInstance()->WaitAllThreads();
    EXPECT_TRUE(waiter.interrupted.load());
}

// Sleeps on its own monitor without a time limit until stopped or
// interrupted. `ready` is set under the monitor just before each sleep.
class Sleeper : public CThread {
public:
    ~Sleeper() override { StopThread(); }
    void Run() override {
        // Sleep must be called with the thread's own monitor held, and it gives the monitor up
        // while sleeping.
        CCriticalLock lock(&GetMonitor());
        try {
            while (IsRunning()) {
                ready = true;
                Sleep(kInfinite);
            }
        } catch (const CInterruptedException&) {
            interrupted = true;
        }
    }
    bool IsReady() {
        // Run holds the monitor except while asleep, so seeing ready as true here means that the
        // thread has got as far as its Sleep.
        CCriticalLock lock(&GetMonitor());
        return ready;
    }
    // Plain bools are enough: ready is guarded by the monitor, and interrupted is read after the
    // thread has ended.
    bool ready = false;
    bool interrupted = false;
};

TEST(Thread, StopEndsASleep) {
    Sleeper sleeper;
    ASSERT_EQ(sleeper.Start(), 0);
    while (!sleeper.IsReady()) std::this_thread::yield();
    EXPECT_EQ(sleeper.StopThread(), 0);
    // A stop makes Sleep return normally and the loop condition ends the run; only an interrupt
    // throws.
    EXPECT_FALSE(sleeper.interrupted);
}

TEST(Thread, InterruptEndsASleepWithoutTimeLimit) {
    Sleeper sleeper;
    ASSERT_EQ(sleeper.Start(), 0);
    while (!sleeper.IsReady()) std::this_thread::yield();
    sleeper.Interrupt();
    CThreadManager::GetInstance()->WaitAllThreads();
    EXPECT_TRUE(sleeper.interrupted);
}

TEST(Thread, SleepNeedsTheThreadsMonitor) {
    CThread thread;
    // The caller does not hold the monitor, so even a zero-length sleep is refused.
    EXPECT_THROW(thread.Sleep(0), CIllegalMonitorStateException);
    CCriticalLock lock(&thread.GetMonitor());
    EXPECT_EQ(thread.Sleep(1), 1);
}

TEST(Thread, StopThreadFromTheThreadItselfReturnsTwo) {
    class SelfStopper : public CThread {
    public:
        ~SelfStopper() override { StopThread(); }
        // A thread cannot join itself, so the call returns 2 instead of waiting forever.
        void Run() override { result.store(StopThread()); }
        std::atomic<int> result{-1};
    } thread;
    ASSERT_EQ(thread.Start(), 0);
    CThreadManager::GetInstance()->WaitAllThreads();
    EXPECT_EQ(thread.result.load(), 2);
    // From another thread the same call can join, and returns 0.
    EXPECT_EQ(thread.StopThread(), 0);
}

TEST(Thread, RunnableIsRunInsteadOfRunAndThenDropped) {
    class Body : public IRunnable {
    public:
        explicit Body(std::atomic<std::uint32_t>& ranOn) : ranOn_(ranOn) {}
        void Run() override { ranOn_.store(platform::CurrentThreadId()); }

    private:
        std::atomic<std::uint32_t>& ranOn_;
    };
    // Declared before the thread, so it is destroyed after it and the body's reference stays
    // valid.
    std::atomic<std::uint32_t> ranOn{0};
    Looper thread;  // its own Run would loop until stopped
    ASSERT_EQ(thread.CreateThread(MakeSmart<Body>(ranOn)), 0);
    CThreadManager::GetInstance()->WaitAllThreads();
    EXPECT_EQ(thread.runs.load(), 0);
    // Zero is the initial value, so this shows that the body ran at all.
    EXPECT_NE(ranOn.load(), 0u);
    EXPECT_NE(ranOn.load(), platform::CurrentThreadId());
}

TEST(Thread, ThreadBodyRunsOnTheCallerWithTheSameProtocol) {
    class Inline : public CThread {
    public:
        void Run() override {
            idInside = GetThreadId();
            startedInside = IsStarted();
        }
        std::uint32_t idInside = 0;
        bool startedInside = false;
    } thread;
    // Called directly, ThreadBody creates no thread: the id and the started state are set around
    // Run on the caller, then cleared again.
    EXPECT_EQ(thread.ThreadBody(), 0);
    EXPECT_EQ(thread.idInside, platform::CurrentThreadId());
    EXPECT_TRUE(thread.startedInside);
    EXPECT_EQ(thread.GetThreadId(), CThread::kNoThread);
    EXPECT_FALSE(thread.IsStarted());
    CThreadManager::GetInstance()->WaitAllThreads();  // deregistered: returns
}

// In C++20 u8 literals have type char8_t; the cast views the same bytes as char.
std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

TEST(Thread, ABodyThatThrowsIsReportedAndStillDeregisters) {
    struct Case {
        const char* name;
        void (*raise)();
        std::string expected;  // as it reaches stderr, UTF-8
    };
    // The thrown texts are ordinary literals and the expected ones u8 literals, so the comparison
    // also covers conversion when the two encodings differ.
    const Case cases[] = {
        {"by value", [] { throw CRuntimeException("描画スレッド異常"); }, Utf8(u8"描画スレッド異常")},
        {"by pointer", [] { throw new CSyntaxException("シーンがない"); }, Utf8(u8"シーンがない")},
        {"standard", [] { throw std::runtime_error("disk gone"); }, "disk gone"},
        {"anything", [] { throw 7; }, "unknown exception"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        class Thrower : public CThread {
        public:
            explicit Thrower(void (*raise)()) : raise_(raise) {}
            void Run() override { raise_(); }

        private:
            void (*raise_)();
        };
        // Capture begins before the thread exists and ends after the wait, so the report cannot
        // slip past it.
        testing::internal::CaptureStderr();
        // The manager takes ownership and destroys the object once its thread has ended.
        CThreadManager::GetInstance()->RunAppThread(new Thrower(c.raise));
        // Returning at all shows that the thread deregistered despite the exception.
        CThreadManager::GetInstance()->WaitAllThreads();
        const std::string err = testing::internal::GetCapturedStderr();
        // Searches for the message, since the report may hold other text around it.
        EXPECT_NE(err.find(c.expected), std::string::npos) << err;
    }
}

}  // namespace
