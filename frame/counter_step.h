#pragma once
// The stepping counters: CWrapCounter wraps from one end to the other,
// CSaturationCounter and CClampCounter stop at the ends. Inc always runs from
// start towards end, also when start is the larger. A step below 1 is slow:
// the value moves by one unit every -step calls (a step of 0 moves on every
// call, as -1 does). The five fields are open; game code restarts a counter
// by writing them.

#include <cstdint>

#include "frame/counter_interface.h"

// The five fields and the two ways of stepping them.
struct CounterFields {
    std::int32_t current = 0;
    std::int32_t start = 0;
    std::int32_t end = 0x7FFFFFFF;
    std::int32_t step = 1;
    std::int32_t subStep = 0;

    // Stores the three values; the value goes to start, the slow count to 0.
    void Set(int start, int end, int step);

protected:
    // One step; up runs from start towards end.
    void WrapStep(bool up);
    void SaturateStep(bool up);
    void SerializeFields(CSerialize& stream);

private:
    void Step(bool up, bool wrap);
    // The distance this call moves (0 while a slow step waits); increasing
    // tells the direction of the value.
    std::int32_t Advance(bool increasing);
};

class CWrapCounter : public ICounter, public CounterFields {
public:
    using CounterFields::Set;
    void Serialize(CSerialize& stream) override { SerializeFields(stream); }
    int Get() override { return current; }
    void Set(int value) override { current = value; }
    int Inc() override { return Step(true); }
    int Dec() override { return Step(false); }
    bool IsBegin() override { return current == start; }
    bool IsEnd() override { return current == end; }
    int Step(bool up) {
        WrapStep(up);
        return current;
    }
    // Steps up and returns the counter as it was.
    CWrapCounter operator++(int) {
        CWrapCounter before(*this);
        Inc();
        return before;
    }
};

class CSaturationCounter : public ICounter, public CounterFields {
public:
    using CounterFields::Set;
    void Serialize(CSerialize& stream) override { SerializeFields(stream); }
    int Get() override { return current; }
    void Set(int value) override { current = value; }
    int Inc() override { return Step(true); }
    int Dec() override { return Step(false); }
    bool IsBegin() override { return current == start; }
    bool IsEnd() override { return current == end; }
    int Step(bool up) {
        SaturateStep(up);
        return current;
    }
    CSaturationCounter operator++(int) {
        CSaturationCounter before(*this);
        Inc();
        return before;
    }
};

// The saturating counter without the ICounter face.
class CClampCounter : public CounterFields {
public:
    virtual ~CClampCounter() = default;
    int Step(bool up) {
        SaturateStep(up);
        return current;
    }
    CClampCounter operator++(int) {
        CClampCounter before(*this);
        SaturateStep(true);
        return before;
    }
};
