#pragma once
// CCounter: the animation counter of the game. Each Inc moves the value from
// start towards end by step and wraps back to start (or, in ping-pong mode,
// runs back and forth); ended tells that this call reached an end. A step
// below 1 is slow: the value moves by one unit every -step calls, and a step
// of 0 never moves. The fields are open: game code reads and writes the
// value and the direction flag directly.

#include <cstdint>

class CCounter {
public:
    CCounter();
    virtual ~CCounter() = default;

    // Stores the three values; the current value stays.
    void Set(int start, int end, int step);
    void SetStep(int step) { this->step = step; }
    void SetStart(int start) { this->start = start; }
    void SetEnd(int end) { this->end = end; }
    // Back to start (or resetValue), with every flag and the slow-step count cleared.
    void Reset();
    // One step: wraps, or bounces in ping-pong mode.
    void Inc();
    // One step in the direction of down, held at the end it reaches.
    void IncClamp();

    std::int32_t current = 0;
    std::int32_t start = 0;
    std::int32_t end = 0;
    std::int32_t step = 0;
    std::int32_t subStep = 0;
    bool ended = false;      // set by the call that reached an end
    bool roundTrip = false;  // set by the call that completed a ping-pong cycle
    bool pingPong = false;
    bool down = false;           // direction: false up, true down
    bool useResetValue = false;  // Reset starts at resetValue instead of start
    std::int32_t resetValue = 0;

private:
    // The distance this call moves: step, 1 on the slow call that moves, or
    // 0 when a slow step waits.
    std::int32_t Advance();
};
