#pragma once
// Runs a piece of a test on the thread of a headless application frame, the
// way the game runs: window made, application registered, inside MainThread.

#include <atomic>
#include <functional>

#include "frame/app_frame.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/headless/input_headless.h"

class BodyFrame : public CAppFrame {
public:
    explicit BodyFrame(std::function<void(BodyFrame&)> body) : body_(std::move(body)) {}
    ~BodyFrame() override { StopThread(); }
    int MainThread() override {
        body_(*this);
        done = true;
        return 0;
    }

    std::atomic<bool> done{false};

private:
    std::function<void(BodyFrame&)> body_;
};

inline void RunOnAppThread(std::function<void(BodyFrame&)> body) {
    platform::SelectBackend(platform::Backend::Headless);
    BodyFrame frame(std::move(body));
    frame.StartAndWait();
    // The body runs to its end before the thread is asked to stop.
    while (!frame.done && frame.IsStarted()) platform::SleepMs(1);
    frame.StopThread();
}
