/*
 * Passes set, reset and wait to a platform event; the flag follows the first two alone.
 */
#include "frame/event.h"

int CEvent::SetEvent() {
    set_.store(true, std::memory_order_release);
    event_.Set();
    return 1;
}

int CEvent::ResetEvent() {
    set_.store(false, std::memory_order_release);
    event_.Reset();
    return 1;
}

int CEvent::Wait(std::uint32_t milliseconds) { return event_.Wait(milliseconds) == 0 ? 0 : 1; }
