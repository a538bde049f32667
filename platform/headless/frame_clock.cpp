/*
 * Keeps a millisecond count that moves only in Advance, and holds the driver back until the other
 * listed threads are at a wait. A waiting thread announces itself with BeginTimedWait or
 * BeginBlockedWait, asks IsDue during a timed wait, and finishes with EndWait. The threads'
 * records are thread-local but are read and changed through records_ by the driver, so mutex_
 * guards them as well as the time.
 */
#include "platform/headless/frame_clock.h"

#include <algorithm>
#include <chrono>

#include "platform/event.h"

namespace platform {

// Only a Running record that is not unpaced holds the driver back. The deadline counts only while
// Sleeping.
struct FrameClock::Record {
    enum State { Running, Sleeping, Blocked };
    State state = Running;
    std::uint32_t deadline = 0;
    Wake wake = nullptr;
    void* context = nullptr;
    // Busy past the settle limit: not waited for until its next wait.
    bool unpaced = false;
};

// Each thread's record lives as long as the thread and leaves the clock's
// list when the thread ends.
struct RecordHolder {
    FrameClock::Record record;
    bool listed = false;
    ~RecordHolder() {
        if (listed) FrameClock::Instance().Forget(&record);
    }
};

namespace {

thread_local RecordHolder holder;

// Whether `now` has reached `deadline` on the wrapping 32-bit clock.
bool Reached(std::uint32_t now, std::uint32_t deadline) { return static_cast<std::int32_t>(now - deadline) >= 0; }

}  // namespace

FrameClock& FrameClock::Instance() {
    // Left allocated so that a thread ending late in the process can still reach it through
    // Forget.
    static FrameClock* clock = new FrameClock;
    return *clock;
}

FrameClock* FrameClock::Installed() {
    FrameClock* clock = &Instance();
    return InstalledClock() == clock ? clock : nullptr;
}

FrameClock::Record* FrameClock::Self() {
    if (!holder.listed) {
        holder.listed = true;
        holder.record = Record{};
        records_.push_back(&holder.record);
    }
    return &holder.record;
}

void FrameClock::Forget(Record* record) {
    std::lock_guard lock(mutex_);
    std::erase(records_, record);
    // The ended thread may have been the last one the driver was waiting for.
    settled_.notify_all();
}

bool FrameClock::Settled() const {
    return std::none_of(records_.begin(), records_.end(),
                        [](const Record* r) { return r->state == Record::Running && !r->unpaced; });
}

bool FrameClock::IsSettled() {
    std::lock_guard lock(mutex_);
    return Settled();
}

std::uint32_t FrameClock::NowMs() {
    std::lock_guard lock(mutex_);
    return now_;
}

void FrameClock::SleepMs(std::uint32_t ms) {
    if (IsDriver()) return Advance(ms);
    WaitForTime(ms);
}

void FrameClock::WaitForTime(std::uint32_t ms) {
    Event never;
    never.Wait(ms);
}

void FrameClock::BindDriver() {
    std::lock_guard lock(mutex_);
    bound_ = true;
    driver_ = std::this_thread::get_id();
    // The driver is never waited for.
    if (holder.listed) {
        std::erase(records_, &holder.record);
        holder.listed = false;
    }
}

void FrameClock::ReleaseDriver() {
    std::lock_guard lock(mutex_);
    if (!bound_ || driver_ != std::this_thread::get_id()) return;
    bound_ = false;
    driver_ = {};
    // These records stay Sleeping; the woken threads see that their wait is over because IsDue is
    // true while no driver is bound.
    for (Record* r : records_)
        if (r->state == Record::Sleeping && r->wake) r->wake(r->context);
}

bool FrameClock::IsDriver() {
    std::lock_guard lock(mutex_);
    return bound_ && driver_ == std::this_thread::get_id();
}

void FrameClock::Advance(std::uint32_t ms) {
    std::unique_lock lock(mutex_);
    // Every thread at a wait first, so no step of another thread straddles
    // the move; then the move, and the steps it makes due.
    Settle(lock);
    now_ += ms;
    for (Record* r : records_) {
        if (r->state != Record::Sleeping || !Reached(now_, r->deadline)) continue;
        // Marked as running before it is woken, so the Settle below waits for it even if the host
        // has not scheduled it yet. The wake function runs with mutex_ held and must not call the
        // clock.
        r->state = Record::Running;
        if (r->wake) r->wake(r->context);
    }
    Settle(lock);
}

void FrameClock::Settle(std::unique_lock<std::mutex>& lock) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(kSettleLimitMs);
    // The wait releases mutex_ while it sleeps, which lets the other threads reach their waits and
    // report them.
    if (settled_.wait_until(lock, limit, [&] { return Settled(); })) return;
    for (Record* r : records_)
        if (r->state == Record::Running) r->unpaced = true;
}

bool FrameClock::BeginTimedWait(std::uint32_t ms, Wake wake, void* context) {
    std::lock_guard lock(mutex_);
    if (!bound_ || driver_ == std::this_thread::get_id()) return false;
    Record* self = Self();
    self->unpaced = false;
    self->deadline = now_ + ms;
    self->wake = wake;
    self->context = context;
    // A wait of 0 ms is due at once and never becomes Sleeping; with the clock at 100, a wait of
    // 16 sleeps until 116.
    self->state = Reached(now_, self->deadline) ? Record::Running : Record::Sleeping;
    settled_.notify_all();
    return true;
}

bool FrameClock::IsDue() {
    std::lock_guard lock(mutex_);
    Record* self = Self();
    return !bound_ || self->state != Record::Sleeping;
}

bool FrameClock::BeginBlockedWait() {
    std::lock_guard lock(mutex_);
    // Without a driver the wait is still recorded, so a driver bound later does not wait for this
    // thread.
    if (bound_ && driver_ == std::this_thread::get_id()) return false;
    Record* self = Self();
    self->unpaced = false;
    self->wake = nullptr;
    self->state = Record::Blocked;
    settled_.notify_all();
    return true;
}

void FrameClock::EndWait() {
    std::lock_guard lock(mutex_);
    Record* self = Self();
    self->wake = nullptr;
    self->context = nullptr;
    // From here the thread holds the driver back again, until its next wait or its end.
    self->state = Record::Running;
}

void FrameClock::RegisterThread() {
    std::lock_guard lock(mutex_);
    Record* self = Self();
    self->state = Record::Running;
    settled_.notify_all();
}

}  // namespace platform
