#pragma once
// CInterpolateCounter: a straight line from start to end in a fixed number
// of steps; Inc takes the next point, Dec the previous one.

#include <cstdint>

#include "frame/counter_interface.h"

class CInterpolateCounter : public ICounter {
public:
    void Serialize(CSerialize& stream) override;
    int Get() override { return current; }
    // Starts a line at v (value and start), at its first point.
    void Set(int value) override;
    // Starts a line from start to end in steps steps.
    void Set(int start, int end, int steps);
    // The next point; once count reached steps the value stays at end.
    int Inc() override;
    // The previous point; nothing at the first.
    int Dec() override;
    bool IsBegin() override { return current == start; }
    bool IsEnd() override { return current == end; }

    std::int32_t current = 0;
    std::int32_t start = 0;
    std::int32_t end = 0;
    std::int32_t steps = 0;
    std::int32_t count = 0;

private:
    void Place();
};
