/*
 * Steps a value within the range between start and end, whichever is larger. Step turns up into a
 * rising or falling value, asks Advance for the distance, then wraps or holds at a limit it
 * passed. The slow count is stored with the other fields, so a loaded counter resumes in mid-wait.
 */
#include "frame/counter_step.h"

#include <algorithm>

void CounterFields::Set(int newStart, int newEnd, int newStep) {
    start = newStart;
    end = newEnd;
    step = newStep;
    current = newStart;
    subStep = 0;
}

std::int32_t CounterFields::Advance(bool increasing) {
    if (step >= 1) return step;
    const std::int64_t slow = step;
    // With step -3 the rising count goes 1, 2, 3 and the third call moves. Falling calls count the
    // other way, so after two rising calls it takes five falling ones to move.
    if (increasing) {
        subStep = static_cast<std::int32_t>(static_cast<std::uint32_t>(subStep) + 1u);
        if (subStep < -slow) return 0;
    } else {
        subStep = static_cast<std::int32_t>(static_cast<std::uint32_t>(subStep) - 1u);
        if (subStep > slow) return 0;
    }
    subStep = 0;
    return 1;
}

void CounterFields::WrapStep(bool up) { Step(up, true); }

void CounterFields::SaturateStep(bool up) { Step(up, false); }

// One step toward the end (up) or the start; past an end the value either
// wraps to the other end or stays at the end it passed.
void CounterFields::Step(bool up, bool wrap) {
    const std::int32_t lo = std::min(start, end);
    const std::int32_t hi = std::max(start, end);
    // From 10 to 0, up means a falling value.
    const bool increasing = up == (start <= end);
    const std::int32_t distance = Advance(increasing);
    if (distance == 0) return;
    const std::int64_t next = increasing ? std::int64_t{current} + distance : std::int64_t{current} - distance;
    // Landing on a limit is kept, only passing it wraps, and the excess is dropped: 8 plus 5 in 0
    // to 9 gives 0.
    if (increasing && next > hi)
        current = wrap ? lo : hi;
    else if (!increasing && next < lo)
        current = wrap ? hi : lo;
    else
        current = static_cast<std::int32_t>(next);
}

void CounterFields::SerializeFields(CSerialize& stream) {
    stream.Serialize(current);
    stream.Serialize(start);
    stream.Serialize(end);
    stream.Serialize(step);
    stream.Serialize(subStep);
}
