/*
 * Moves a value between start and end and flags the ends. Both stepping methods ask Advance for
 * this call's distance, then compare the 64-bit result with the limits, which assumes start is not
 * above end. A slow call that only waits returns before the flags are touched, so ended keeps its
 * last value.
 */
#include "frame/counter.h"

namespace {

// Values near the ends of the int range must not overflow while stepping.
std::int64_t Plus(std::int32_t a, std::int32_t b) { return static_cast<std::int64_t>(a) + b; }

}  // namespace

CCounter::CCounter() {
    Set(0, 0x7FFFFFFF, 1);
    useResetValue = false;
    pingPong = false;
    Reset();
}

void CCounter::Set(int newStart, int newEnd, int newStep) {
    start = newStart;
    end = newEnd;
    step = newStep;
}

void CCounter::Reset() {
    subStep = 0;
    ended = false;
    roundTrip = false;
    down = false;
    current = useResetValue ? resetValue : start;
}

std::int32_t CCounter::Advance() {
    if (step >= 1) return step;
    // Counted in unsigned arithmetic: a step of 0 never matches and the count
    // may run for ever without overflowing.
    subStep = static_cast<std::int32_t>(static_cast<std::uint32_t>(subStep) + 1u);
    // With step -3 the calls return 0, 0, 1. The negation is 64-bit because the lowest int has no
    // positive counterpart.
    if (static_cast<std::int64_t>(subStep) != -static_cast<std::int64_t>(step)) return 0;
    subStep = 0;
    return 1;
}

void CCounter::Inc() {
    const std::int32_t distance = Advance();
    if (distance == 0) return;
    if (!pingPong) {
        const std::int64_t next = Plus(current, distance);
        // From 0 to 3 by 1 the values are 1, 2, 0: reaching end already wraps, so 3 is not shown.
        ended = next >= end;
        current = ended ? start : static_cast<std::int32_t>(next);
        return;
    }
    // From 0 to 3 by 1 the values are 1, 2, 3, 2, 1, 0, with ended at 3 and 0 and roundTrip at 0.
    if (!down) {
        roundTrip = false;
        const std::int64_t next = Plus(current, distance);
        ended = next >= end;
        current = ended ? end : static_cast<std::int32_t>(next);
        if (ended) down = true;
        return;
    }
    const std::int64_t next = Plus(current, -distance);
    if (next > start) {
        if (step >= 1) roundTrip = false;
        ended = false;
        current = static_cast<std::int32_t>(next);
        return;
    }
    current = start;
    ended = true;
    roundTrip = true;
    down = false;
}

// Leaves down alone, so at a limit the value stays and each further moving call sets ended again.
void CCounter::IncClamp() {
    const std::int32_t distance = Advance();
    if (distance == 0) return;
    if (!down) {
        const std::int64_t next = Plus(current, distance);
        ended = next >= end;
        current = ended ? end : static_cast<std::int32_t>(next);
        return;
    }
    const std::int64_t next = Plus(current, -distance);
    ended = next <= start;
    current = ended ? start : static_cast<std::int32_t>(next);
}
