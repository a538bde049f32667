#pragma once
// The clock of a scene test: it moves only when the test moves it or when
// the thread that made it sleeps (each sleep is recorded). Other threads of
// the frame wait on the same clock; they sleep for real, so their polling
// does not move the time the scene sees.

#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "platform/clock.h"

class SceneClock : public platform::Clock {
public:
    explicit SceneClock(std::uint32_t start = 0) : now_(start) { platform::InstallClock(this); }
    ~SceneClock() override { platform::InstallClock(nullptr); }
    SceneClock(const SceneClock&) = delete;
    SceneClock& operator=(const SceneClock&) = delete;

    std::uint32_t NowMs() override { return now_.load(); }
    void SleepMs(std::uint32_t ms) override {
        if (std::this_thread::get_id() != owner_) {
            ::usleep(ms * 1000u);
            return;
        }
        sleeps.push_back(ms);
        now_.fetch_add(ms);
    }
    void Advance(std::uint32_t ms) { now_.fetch_add(ms); }
    void Set(std::uint32_t ms) { now_.store(ms); }

    std::vector<std::uint32_t> sleeps;

private:
    std::atomic<std::uint32_t> now_;
    std::thread::id owner_ = std::this_thread::get_id();
};
