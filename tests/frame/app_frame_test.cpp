/*
 * Checks the life of an application frame's thread: the order of its steps, how a failing step or
 * a close request ends it, the pump with its timers and frame limit, and the lookup of the
 * application by thread. StepFrame logs its steps into plain members, which the tests read after
 * StopThread; the two counters polled during a run are atomic. Tests whose body needs an
 * application on its own thread go through RunOnAppThread or a BodyFrame.
 */
#include "frame/app_frame.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "app_thread.h"
#include "frame/app_manager.h"
#include "frame/thread_manager.h"
#include "platform/clock.h"
#include "platform/script/script_devices.h"
#include "platform/thread.h"
#include "platform/window.h"

namespace {
namespace msg = platform::msg;

// A frame that writes down the steps of its thread and can fail at any of them.
class StepFrame : public CAppFrame {
public:
    // Ends the thread before the members it writes are gone; by the time ~CAppFrame runs, virtual
    // calls no longer reach StepFrame.
    ~StepFrame() override { StopThread(); }

    int OnInit() override { return Step("init", failAt == "init"); }
    int GetWindowOption(CWindowOption& option) override {
        // The base goes first, so that it cannot overwrite the caption set below.
        CAppFrame::GetWindowOption(option);
        option.caption = "steps";
        return Step("option", failAt == "option");
    }
    int OnCreate() override {
        windowAtCreate = GetHWnd() != nullptr;
        return Step("create", failAt == "create");
    }
    int MainThread() override {
        Step("main", false);
        // GetMyApp answers for the calling thread, so this has to be asked here and kept for the
        // test thread to read.
        registeredInMain = CAppManager::GetInstance()->GetMyApp() == this;
        while (PumpMessage()) {
            ++pumps;
            // Sent from inside the loop body, so the event waits for a later pump to take it.
            if (closeFromMain && pumps == 2) platform::script::SendWindowEvent(platform::script::WindowEvent::Close);
            Wait(1);
        }
        return 0;
    }
    int OnExit() override {
        windowAtExit = GetHWnd() != nullptr;
        return Step("exit", false);
    }
    int OnClose() override {
        ++closeQueries;
        // Nonzero refuses the close and the loop goes on; 0 lets it end.
        return refuseClose ? 1 : 0;
    }
    std::int32_t WndProc(WindowHandle hwnd, std::uint32_t m, platform::MessageWParam w,
                         platform::MessageLParam l) override {
        // Logged before the base handles the message; the base call still has to follow for the
        // window's normal handling.
        if (m == msg::kDestroy) Step("destroy", false);
        return CAppFrame::WndProc(hwnd, m, w, l);
    }

    // Logs first and reports second, so a step that fails is still on the list. The 1 it then
    // returns is what ends the thread.
    int Step(const char* name, bool fail) {
        steps.push_back(name);
        return fail ? 1 : 0;
    }

    std::string failAt;
    std::vector<std::string> steps;
    bool refuseClose = false;
    bool closeFromMain = false;
    std::atomic<int> closeQueries{0};
    std::atomic<int> pumps{0};
    bool windowAtCreate = false, windowAtExit = false, registeredInMain = false;
};

class AppFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SelectBackend(platform::Backend::Headless);
        platform::script::ResetDevices();
    }
    void TearDown() override { platform::script::ResetDevices(); }
};

TEST_F(AppFrameTest, ThreadMainRunsItsStepsInOrderAndTakesTheWindowDown) {
    StepFrame frame;
    ASSERT_EQ(frame.StartAndWait(), 0);
    EXPECT_TRUE(frame.IsInMain());
    EXPECT_TRUE(platform::script::GetWindowRecord().open);
    EXPECT_EQ(platform::script::GetWindowRecord().caption, "steps");
    // Called from the test thread while the loop is running; StopThread then waits, so the list
    // below is complete when it is compared.
    frame.Close();
    frame.StopThread();
    EXPECT_EQ(frame.steps, (std::vector<std::string>{"init", "option", "create", "main", "exit", "destroy"}));
    EXPECT_TRUE(frame.windowAtCreate);
    EXPECT_TRUE(frame.windowAtExit) << "the window lasts until after OnExit";
    EXPECT_TRUE(frame.registeredInMain);
    EXPECT_FALSE(frame.IsInMain());
    EXPECT_EQ(frame.GetHWnd(), nullptr);
    EXPECT_FALSE(platform::script::GetWindowRecord().open);
}

TEST_F(AppFrameTest, AFailingStepEndsTheThreadAtOnce) {
    // Each case gives the failing step and everything logged by then. A failure in "option" leaves
    // init and option: no create, no main, and no exit either. A failing create logs no destroy,
    // though the window record must still end up closed.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"init", {"init"}},
        {"option", {"init", "option"}},
        {"create", {"init", "option", "create"}},
    };
    for (const auto& [failAt, steps] : cases) {
        // A new frame for each case, since steps only grows.
        StepFrame frame;
        frame.failAt = failAt;
        // The result is 0 even though a step failed, so a 0 from StartAndWait does not prove that
        // the main loop was reached.
        EXPECT_EQ(frame.StartAndWait(), 0) << failAt << ": the wait ends with the thread";
        frame.StopThread();
        EXPECT_EQ(frame.steps, steps) << failAt;
        EXPECT_FALSE(platform::script::GetWindowRecord().open) << failAt;
    }
}

TEST_F(AppFrameTest, CloseRequestIsAskedAndTurnedIntoAStop) {
    StepFrame frame;
    // MainThread sends the close event at its second pump. OnClose is asked once and returns 0,
    // PumpMessage turns false, and the thread runs out without a call from the test.
    frame.closeFromMain = true;
    ASSERT_EQ(frame.StartAndWait(), 0);
    while (frame.IsRunning()) platform::SleepMs(1);  // the loop ends on its own
    frame.StopThread();
    EXPECT_EQ(frame.closeQueries, 1);
    EXPECT_EQ(frame.steps.back(), "destroy");
}

TEST_F(AppFrameTest, RefusedCloseKeepsRunningUntilForced) {
    StepFrame frame;
    frame.refuseClose = true;
    frame.closeFromMain = true;
    ASSERT_EQ(frame.StartAndWait(), 0);
    while (frame.closeQueries == 0) platform::SleepMs(1);
    // A copy fixes the target: three more pumps after the refusal show that the loop really went
    // on.
    const int pumps = frame.pumps;
    while (frame.pumps < pumps + 3) platform::SleepMs(1);
    EXPECT_TRUE(frame.IsRunning());
    EXPECT_TRUE(platform::script::GetWindowRecord().open);
    frame.CloseBySend();  // from another thread: taken at the next pump, without asking
    frame.StopThread();
    // Still 1: the forced close did not go through OnClose again.
    EXPECT_EQ(frame.closeQueries, 1);
    EXPECT_FALSE(frame.IsRunning());
}

TEST_F(AppFrameTest, PumpRunsIntervalTimersAndNeverBlocks) {
    struct Counter : IIntervalCallback {
        void OnInterval() override { ++calls; }
        int calls = 0;
    };
    RunOnAppThread([](BodyFrame& frame) {
        Counter counter;
        // The counter is a local, so the smart pointer must not delete it; borrow makes one for
        // that use.
        frame.GetIntervalTimer()->Add(1, 0, 1, 3, borrow<IIntervalCallback>(&counter));
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(frame.PumpMessage());
        // How often the timer fires in three quick pumps depends on the time that passes, so the
        // test asks for one call and no exact number.
        EXPECT_GE(counter.calls, 1);
        frame.Close();
        EXPECT_FALSE(frame.PumpMessage());
    });
}

TEST_F(AppFrameTest, FrameLimitStopsTheRun) {
    ::setenv("MORVEL_FRAMES", "5", 1);
    // Declared outside the block so that it outlives the frame whose thread counts in it; it is
    // read after StopThread.
    int frames = 0;
    {
        // The limit is taken in this constructor, as the variable is unset again before the thread
        // starts.
        BodyFrame frame([&frames](BodyFrame& f) {
            while (f.PumpMessage()) ++frames;
        });
        ::unsetenv("MORVEL_FRAMES");
        // Waits for the end only if the start succeeded, as otherwise there is no run to wait for.
        if (frame.StartAndWait() == 0) frame.WaitForTheEnd();
        frame.StopThread();
    }
    EXPECT_EQ(frames, 5);
}

TEST_F(AppFrameTest, AppManagerKnowsEachThreadsApplication) {
    CAppManager* manager = CAppManager::GetInstance();
    EXPECT_EQ(manager->GetMyApp(), nullptr) << "the test thread has no application";
    EXPECT_EQ(manager->GetMyWindow(), nullptr);
    EXPECT_EQ(manager->GetMyHWnd(), nullptr);
    struct NoHook : IWindowHook {
        std::int32_t WndProc(WindowHandle, std::uint32_t, platform::MessageWParam, platform::MessageLParam) override {
            return 0;
        }
    } hook;
    EXPECT_FALSE(manager->Hook(&hook)) << "fails quietly without an application";
    EXPECT_FALSE(manager->Unhook(&hook));

    // Starts as a non-null marker that is never dereferenced, so the null found at the end proves
    // that the other thread stored its answer.
    std::atomic<IApplication*> seenByOther{reinterpret_cast<IApplication*>(1)};
    RunOnAppThread([&](BodyFrame& frame) {
        EXPECT_EQ(manager->GetMyApp(), &frame);
        EXPECT_EQ(manager->GetMyWindow(), frame.GetWindow());
        EXPECT_EQ(manager->GetMyHWnd(), frame.GetHWnd());
        EXPECT_NE(manager->GetMyHWnd(), nullptr);
        // Asked while the frame's thread is registered: a thread without an entry of its own gets
        // null, not the application of the thread that made it.
        std::thread other([&] { seenByOther = manager->GetMyApp(); });
        other.join();
        manager->Add(&frame);  // a second Add from the same thread changes nothing
        manager->Remove(&frame);
        EXPECT_EQ(manager->GetMyApp(), nullptr) << "one entry only, so one Remove clears it";
        // Puts the entry back, because the frame's thread goes on after this body.
        manager->Add(&frame);
    });
    EXPECT_EQ(seenByOther.load(), nullptr);
    EXPECT_EQ(manager->GetMyApp(), nullptr);
}

TEST_F(AppFrameTest, MainObjectIsRecordedWhileItLives) {
    struct Main : CAppManagerClient {
        void Close() override {}
        // application_ belongs to the base class; the last check holds only if the base has filled
        // it with the calling thread's application.
        IApplication* GetApp() override { return application_; }
        bool IsRunning() override { return true; }
        void MainRoutine() override { ran = true; }
        bool GetMainAppFlag() override { return false; }
        void SetMainAppFlag(bool) override {}
        bool ran = false;
    };
    Main outside;  // no entry on this thread: nothing recorded
    RunOnAppThread([](BodyFrame& frame) {
        Main main;
        main.Run();
        EXPECT_TRUE(main.ran);
        EXPECT_EQ(main.GetApp(), &frame);
    });
}

// Stopping all threads can happen once per process, so this runs in a process
// of its own.
TEST_F(AppFrameTest, MainAppStopsOtherThreadsAtTheEnd) {
    // This style runs the test binary anew for the child instead of going on from a bare fork,
    // which matters in a process that has had threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The exit code tells the outcome: 2 the worker did not start, 1 it was still running, 0 it
    // was stopped. std::_Exit skips destructors, so the worker's own StopThread cannot hide a
    // failure.
    EXPECT_EXIT(
        {
            struct Worker : CThread {
                void Run() override {
                    while (IsRunning()) Wait(1000);
                }
                ~Worker() override { StopThread(); }
            };
            Worker worker;
            if (worker.Start() != 0) std::_Exit(2);
            RunOnAppThread([](BodyFrame& frame) { frame.SetMainApp(true); });
            // The main application's end stopped every other thread.
            std::_Exit(worker.IsRunning() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
