/*
 * Computes each point anew from start, end and count instead of adding to the last one, so
 * rounding errors don't pile up and Dec goes back through the values Inc gave.
 */
#include "frame/counter_interpolate.h"

void CInterpolateCounter::Serialize(CSerialize& stream) {
    stream.Serialize(current);
    stream.Serialize(start);
    stream.Serialize(end);
    stream.Serialize(steps);
    stream.Serialize(count);
}

// end and steps keep their old values, so the next Inc heads for the previous end.
void CInterpolateCounter::Set(int value) {
    start = current = value;
    count = 0;
}

void CInterpolateCounter::Set(int newStart, int newEnd, int newSteps) {
    start = current = newStart;
    end = newEnd;
    steps = newSteps;
    count = 0;
}

void CInterpolateCounter::Place() {
    // Fields written from outside (or loaded) may hold any count; a line
    // without steps has only its end.
    if (steps <= 0) {
        current = end;
        return;
    }
    // Multiplies before dividing, in 64 bits: 0 to 10 in 4 steps gives 2, 5, 7, 10.
    const std::int64_t span = std::int64_t{end} - start;
    current = static_cast<std::int32_t>(span * count / steps + start);
}

int CInterpolateCounter::Inc() {
    if (count < steps) {
        ++count;
        Place();
    } else {
        current = end;
    }
    return current;
}

int CInterpolateCounter::Dec() {
    if (count == 0) return current;
    --count;
    Place();
    return current;
}
