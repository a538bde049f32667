#pragma once
// Auto-reset events: a signal wakes exactly one wait and is consumed by it.
// A wait may watch several events at once and is satisfied by whichever is
// signalled first. Timed waits use the host's monotonic time.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

namespace platform {

// Wait without a time limit.
constexpr std::uint32_t kWaitForever = 0xFFFFFFFFu;

class Event {
public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Signals the event; it stays signalled until one wait consumes it.
    void Set();
    void Reset();

    // Waits until one of the events is signalled (consuming that signal) or
    // the time is up. Returns the index of the event, or -1 on time-out.
    static int WaitAny(Event* const* events, int count, std::uint32_t ms);
    int Wait(std::uint32_t ms) {
        Event* self = this;
        return WaitAny(&self, 1, ms);
    }

    struct Sleeper;

private:
    bool TryConsume();
    void Attach(Sleeper* sleeper);
    void Detach(Sleeper* sleeper);

    std::mutex mutex_;
    bool signalled_ = false;
    std::vector<Sleeper*> sleepers_;
};

}  // namespace platform
