#include "platform/event.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "platform/headless/frame_clock.h"

namespace platform {

// One per waiting thread: the events it watches poke it when signalled.
struct Event::Sleeper {
    std::mutex mutex;
    std::condition_variable wake;
    bool poked = false;
};

namespace {

// How the frame clock wakes a sleeper whose time is up.
void Poke(void* context) {
    auto* sleeper = static_cast<Event::Sleeper*>(context);
    std::lock_guard<std::mutex> lock(sleeper->mutex);
    sleeper->poked = true;
    sleeper->wake.notify_one();
}

}  // namespace

void Event::Set() {
    std::lock_guard<std::mutex> lock(mutex_);
    signalled_ = true;
    for (Sleeper* sleeper : sleepers_) {
        std::lock_guard<std::mutex> poke(sleeper->mutex);
        sleeper->poked = true;
        sleeper->wake.notify_one();
    }
}

void Event::Reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    signalled_ = false;
}

bool Event::TryConsume() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(signalled_, false);
}

void Event::Attach(Sleeper* sleeper) {
    std::lock_guard<std::mutex> lock(mutex_);
    sleepers_.push_back(sleeper);
}

void Event::Detach(Sleeper* sleeper) {
    std::lock_guard<std::mutex> lock(mutex_);
    sleepers_.erase(std::find(sleepers_.begin(), sleepers_.end(), sleeper));
}

int Event::WaitAny(Event* const* events, int count, std::uint32_t ms) {
    for (int i = 0; i < count; ++i)
        if (events[i]->TryConsume()) return i;
    if (ms == 0) return -1;

    using Clock = std::chrono::steady_clock;
    const bool forever = ms == kWaitForever;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(ms);

    Sleeper sleeper;
    // On a whole run's virtual time, time-outs count in its time and the
    // clock knows whether this thread waits or runs.
    FrameClock* paced = FrameClock::Installed();
    if (paced) {
        const bool counted = forever ? paced->BeginBlockedWait() : paced->BeginTimedWait(ms, &Poke, &sleeper);
        if (!counted) paced = nullptr;
    }
    for (int i = 0; i < count; ++i) events[i]->Attach(&sleeper);
    int result = -1;
    for (;;) {
        // Attached first, tested second: a Set between the two pokes us.
        for (int i = 0; i < count && result < 0; ++i)
            if (events[i]->TryConsume()) result = i;
        if (result >= 0) break;
        if (paced && !forever && paced->IsDue()) break;
        std::unique_lock<std::mutex> lock(sleeper.mutex);
        if (forever || paced) {
            sleeper.wake.wait(lock, [&] { return sleeper.poked; });
        } else if (!sleeper.wake.wait_until(lock, deadline, [&] { return sleeper.poked; })) {
            break;
        }
        // Another waiter may have taken the signal first; look again.
        sleeper.poked = false;
    }
    for (int i = 0; i < count; ++i) events[i]->Detach(&sleeper);
    if (result < 0) {
        // A signal that arrived with the deadline still counts.
        for (int i = 0; i < count && result < 0; ++i)
            if (events[i]->TryConsume()) result = i;
    }
    if (paced) paced->EndWait();
    return result;
}

}  // namespace platform
