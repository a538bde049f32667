#include "frame/interval_timer.h"

CIntervalTimer::CIntervalTimer() : timer(MakeSmart<CTimer>()) {}

void CIntervalTimer::Add(std::uintptr_t key, std::uint32_t delay, std::uint32_t interval, std::uint32_t count,
                         const smart_ptr<IIntervalCallback>& callback) {
    auto entry = MakeSmart<Entry>();
    entry->key = key;
    entry->next = timer->Get() + delay;
    entry->interval = interval;
    entry->count = count;
    entry->callback = callback;
    entries.push_back(entry);
}

void CIntervalTimer::Remove(std::uintptr_t key) {
    for (smart_ptr<Entry>& entry : entries)
        if (entry->key == key) entry->removed = true;
}

void CIntervalTimer::OnCallBack() {
    const std::uint32_t now = timer->Get();
    for (auto it = entries.begin(); it != entries.end();) {
        // A local handle: the entry outlives anything its callback does.
        const smart_ptr<Entry> entry = *it;
        // Read once: a Remove from the entry's own callback does not cut its
        // catch-up short; the next OnCallBack drops it.
        bool gone = entry->removed;
        // The signed difference stays right across the wrap of the clock.
        while (!gone && static_cast<std::int32_t>(now - entry->next) >= 0) {
            entry->callback->OnInterval();
            if (entry->count != 0 && --entry->count == 0) {
                gone = true;
                break;
            }
            entry->next += entry->interval;
            if (entry->interval == 0) break;  // would never catch up
        }
        if (gone)
            it = entries.erase(it);
        else
            ++it;
    }
}

void CIntervalTimer::SetTimer(const smart_ptr<CTimer>& newTimer) { timer = newTimer; }
