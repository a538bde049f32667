#include "frame/timer.h"

#include <mutex>

#include "platform/clock.h"

namespace {

// Timers are made on several threads (thread objects keep their own), so the
// count and the shared holder are guarded, although the game makes most of
// them on its application thread.
std::mutex sharedLock;
CTimeBeginPeriod* shared = nullptr;
int timerCount = 0;

void AddTimer() {
    std::lock_guard<std::mutex> lock(sharedLock);
    if (timerCount++ == 0) shared = new CTimeBeginPeriod;
}

void RemoveTimer() {
    std::lock_guard<std::mutex> lock(sharedLock);
    if (--timerCount == 0) {
        delete shared;
        shared = nullptr;
    }
}

std::uint32_t Now() { return platform::NowMs(); }

}  // namespace

CTimeBeginPeriod::CTimeBeginPeriod() : active(true), minPeriod(1) {}

CTimeBeginPeriod::~CTimeBeginPeriod() = default;

const CTimeBeginPeriod* CTimeBeginPeriod::GetShared() {
    std::lock_guard<std::mutex> lock(sharedLock);
    return shared;
}

int CTimeBeginPeriod::GetTimerCount() {
    std::lock_guard<std::mutex> lock(sharedLock);
    return timerCount;
}

CTimer::CTimer() {
    AddTimer();
    Reset();
}

CTimer::CTimer(const CTimer& other) : base(other.base), pauseStart(other.pauseStart), pauseCount(other.pauseCount) {
    AddTimer();
}

CTimer::~CTimer() { RemoveTimer(); }

void CTimer::Reset() {
    base = Now();
    pauseCount = 0;
}

std::uint32_t CTimer::Get() {
    if (pauseCount > 0) return pauseStart - base;
    return Now() - base;
}

void CTimer::Set(std::uint32_t t) {
    if (pauseCount > 0)
        base = pauseStart - t;
    else
        base = Now() - t;
}

void CTimer::Pause() {
    if (pauseCount++ == 0) pauseStart = Now();
}

void CTimer::Restart() {
    if (pauseCount <= 0) return;  // a Restart without its Pause would unbalance every later pair
    if (--pauseCount == 0) base += Now() - pauseStart;
}
