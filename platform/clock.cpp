#include "platform/clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace platform {
namespace {

std::atomic<Clock*> installed{nullptr};

std::uint32_t HostNowMs() {
    using namespace std::chrono;
    static const steady_clock::time_point start = steady_clock::now();
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now() - start).count());
}

}  // namespace

std::uint32_t NowMs() {
    if (Clock* clock = installed.load(std::memory_order_acquire)) return clock->NowMs();
    return HostNowMs();
}

void SleepMs(std::uint32_t ms) {
    if (Clock* clock = installed.load(std::memory_order_acquire)) return clock->SleepMs(ms);
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void InstallClock(Clock* clock) { installed.store(clock, std::memory_order_release); }

}  // namespace platform
