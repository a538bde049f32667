/*
 * Serves time and sleep from the installed Clock when there is one and from the host otherwise.
 * One atomic pointer is the switch; NowMs and SleepMs load it on each call, so a replacement
 * counts from the next call. The microsecond readings bypass it and ask the system directly. The
 * driving and registering functions act only when FrameClock::Installed returns a clock.
 */
#include "platform/clock.h"

#include <time.h>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/environment.h"
#include "platform/headless/frame_clock.h"

namespace platform {
namespace {

std::atomic<Clock*> installed{nullptr};

std::uint32_t HostNowMs() {
    using namespace std::chrono;
    // Set by the first call, so host time counts from there; the cast below keeps the low 32 bits,
    // which wrap after about 49.7 days.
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

namespace {

std::uint64_t Microseconds(clockid_t clock) {
    timespec t{};
    if (::clock_gettime(clock, &t) != 0) return 0;
    // Nanoseconds round down: 2 s and 1999 ns give 2000001.
    return std::uint64_t(t.tv_sec) * 1000000u + std::uint64_t(t.tv_nsec) / 1000u;
}

}  // namespace

std::uint64_t ThreadCpuMicroseconds() { return Microseconds(CLOCK_THREAD_CPUTIME_ID); }

std::uint64_t ProcessCpuMicroseconds() { return Microseconds(CLOCK_PROCESS_CPUTIME_ID); }

std::uint64_t HostMicroseconds() { return Microseconds(CLOCK_MONOTONIC); }

// The release store pairs with the acquire loads, so a thread that sees the pointer also sees the
// finished object behind it.
void InstallClock(Clock* clock) { installed.store(clock, std::memory_order_release); }

Clock* InstalledClock() { return installed.load(std::memory_order_acquire); }

bool VirtualClockFromEnvironment(bool* isVirtual, std::string* error) {
    // An empty value is unset, as for every variable.
    const std::string name = EnvironmentValue("MORVEL_CLOCK");
    if (name.empty() || name == "host" || name == "virtual") {
        *isVirtual = name == "virtual";
        return true;
    }
    if (error) *error = "MORVEL_CLOCK: unknown clock \"" + name + "\" (use host or virtual)";
    return false;
}

bool InstallClockFromEnvironment(std::string* error) {
    bool isVirtual = false;
    if (!VirtualClockFromEnvironment(&isVirtual, error)) return false;
    // The host choice installs nothing, so a clock put in earlier stays.
    if (isVirtual) InstallClock(&FrameClock::Instance());
    return true;
}

void BeginDrivingClock() {
    if (FrameClock* clock = FrameClock::Installed()) clock->BindDriver();
}

void EndDrivingClock() {
    if (FrameClock* clock = FrameClock::Installed()) clock->ReleaseDriver();
}

void RegisterThreadWithClock() {
    if (FrameClock* clock = FrameClock::Installed()) clock->RegisterThread();
}

}  // namespace platform
