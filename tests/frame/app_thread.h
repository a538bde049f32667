#pragma once
// Runs a piece of a test on the thread of a headless application frame, the
// way the game runs: window made, application registered, inside MainThread.

#include <atomic>
#include <functional>

#include "frame/app_frame.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/script/script_devices.h"

class BodyFrame : public CAppFrame {
public:
    explicit BodyFrame(std::function<void(BodyFrame&)> body) : body_(std::move(body)) {}
    ~BodyFrame() override { StopThread(); }
    int MainThread() override {
        body_(*this);
        return 0;
    }
    // The whole run, however it ends (a refused start, a body that throws).
    void Run() override {
        struct Ended {
            std::atomic<bool>& flag;
            ~Ended() {
                flag.store(true);
                flag.notify_all();
            }
        } ended{finished};
        CAppFrame::Run();
    }

    // Waits until a run started with StartAndWait has ended. The waiting
    // thread waits on that event, not on the clock: bodies install clocks of
    // their own and destroy them as they end.
    void WaitForTheEnd() { finished.wait(false); }

private:
    std::atomic<bool> finished{false};
    std::function<void(BodyFrame&)> body_;
};

inline void RunOnAppThread(std::function<void(BodyFrame&)> body) {
    platform::SelectBackend(platform::Backend::Headless);
    BodyFrame frame(std::move(body));
    // The body runs to its end before the thread is asked to stop.
    if (frame.StartAndWait() == 0) frame.WaitForTheEnd();
    frame.StopThread();
}
