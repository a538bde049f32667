/*
 * Drives CCounter through its two ways of stepping and compares the value and flags after each
 * call. Inc goes back to start at the end of the range, or turns round when pingPong is set;
 * IncClamp stays at the end it reaches. Most tests call Set for the range and then Reset, which
 * puts the value at its starting point and clears the flags, before the first step.
 */
#include "frame/counter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Observed {
    int value;
    bool ended;
    bool roundTrip;
    bool down;
    bool operator==(const Observed&) const = default;
};

// Lets GoogleTest print readable values when a comparison of these vectors fails.
std::ostream& operator<<(std::ostream& out, const Observed& o) {
    return out << "{" << o.value << (o.ended ? " ended" : "") << (o.roundTrip ? " roundTrip" : "")
               << (o.down ? " down" : "") << "}";
}

// Takes the step as a callable so that Inc and IncClamp share one recorder. The snapshot is taken
// after the step, so the first element is the state after one call.
template <class Step>
std::vector<Observed> Observe(CCounter& counter, int calls, Step step) {
    std::vector<Observed> seen;
    for (int i = 0; i < calls; ++i) {
        step(counter);
        seen.push_back({counter.current, counter.ended, counter.roundTrip, counter.down});
    }
    return seen;
}

std::vector<Observed> Incs(CCounter& counter, int calls) {
    return Observe(counter, calls, [](CCounter& c) { c.Inc(); });
}

TEST(CounterTest, ConstructedCounterRunsFromZeroUpwards) {
    CCounter counter;
    EXPECT_EQ(counter.current, 0);
    EXPECT_EQ(counter.start, 0);
    EXPECT_EQ(counter.end, 0x7FFFFFFF);
    EXPECT_EQ(counter.step, 1);
    EXPECT_FALSE(counter.pingPong);
    counter.Inc();
    EXPECT_EQ(counter.current, 1);
}

TEST(CounterTest, WrapsToStartAndFlagsTheCallThatReachedTheEnd) {
    CCounter counter;
    counter.Set(0, 3, 1);
    counter.Reset();
    // The end value itself is not seen: the third call reaches 3 and shows 0 with ended set. The
    // fourth call moves on and clears the flag.
    EXPECT_EQ(
        Incs(counter, 4),
        (std::vector<Observed>{
            {1, false, false, false}, {2, false, false, false}, {0, true, false, false}, {1, false, false, false}}));
}

TEST(CounterTest, SlowStepMovesEveryThirdCallAndKeepsFlagsMeanwhile) {
    CCounter counter;
    counter.Set(0, 2, -3);
    counter.Reset();
    std::vector<int> values;
    std::vector<bool> ended;
    for (int i = 0; i < 7; ++i) {
        counter.Inc();
        values.push_back(counter.current);
        ended.push_back(counter.ended);
    }
    EXPECT_EQ(values, (std::vector<int>{0, 0, 1, 1, 1, 0, 0}));
    // The sixth call reaches 2 and goes back to 0. The seventh only counts towards the next move,
    // so ended stays set; code that acts on the flag sees it on more than one call.
    EXPECT_EQ(ended, (std::vector<bool>{false, false, false, false, false, true, true}));
}

TEST(CounterTest, StepZeroNeverMoves) {
    CCounter counter;
    counter.Set(5, 9, 0);
    counter.Reset();
    for (int i = 0; i < 100; ++i) counter.Inc();
    EXPECT_EQ(counter.current, 5);
}

TEST(CounterTest, PingPongBouncesBetweenTheEnds) {
    CCounter counter;
    counter.Set(0, 2, 1);
    counter.pingPong = true;
    counter.Reset();
    // Unlike a plain wrap, the end value 2 is shown. Both turning points set ended, but only the
    // return to start sets roundTrip.
    EXPECT_EQ(Incs(counter, 5), (std::vector<Observed>{{1, false, false, false},
                                                       {2, true, false, true},
                                                       {1, false, false, true},
                                                       {0, true, true, false},
                                                       {1, false, false, false}}));
}

TEST(CounterTest, PingPongHoldsTheEndsWhenTheStepOvershoots) {
    CCounter counter;
    counter.Set(0, 10, 4);
    counter.pingPong = true;
    counter.Reset();
    std::vector<int> values;
    for (const Observed& o : Incs(counter, 7)) values.push_back(o.value);
    // An overshoot is cut, not reflected: 8 + 4 gives 10 rather than 8, and 2 - 4 gives 0 rather
    // than 2.
    EXPECT_EQ(values, (std::vector<int>{4, 8, 10, 6, 2, 0, 4}));
}

TEST(CounterTest, ResetUsesTheResetValueWhenAsked) {
    CCounter counter;
    counter.Set(0, 10, 1);
    counter.resetValue = 7;
    counter.useResetValue = true;
    counter.down = true;
    counter.ended = true;
    counter.Reset();
    EXPECT_EQ(counter.current, 7);
    EXPECT_FALSE(counter.down);
    EXPECT_FALSE(counter.ended);
}

TEST(CounterTest, IncClampHoldsAtTheEndInTheDirectionOfDown) {
    CCounter counter;
    counter.Set(0, 255, 100);
    counter.Reset();
    std::vector<Observed> up = Observe(counter, 3, [](CCounter& c) { c.IncClamp(); });
    EXPECT_EQ(
        up, (std::vector<Observed>{{100, false, false, false}, {200, false, false, false}, {255, true, false, false}}));
    counter.IncClamp();
    EXPECT_EQ(counter.current, 255);
    EXPECT_TRUE(counter.ended);
    // IncClamp does not turn by itself, so the test sets down by hand. The next move clears ended,
    // and 55 - 100 is then held at 0 with ended set again on every further call.
    counter.down = true;
    std::vector<Observed> back = Observe(counter, 4, [](CCounter& c) { c.IncClamp(); });
    EXPECT_EQ(
        back,
        (std::vector<Observed>{
            {155, false, false, true}, {55, false, false, true}, {0, true, false, true}, {0, true, false, true}}));
}

TEST(CounterTest, StepsNearTheTopOfTheRangeDoNotOverflow) {
    CCounter counter;
    // The first step would pass the largest int. A sum that overflowed to a negative value would
    // look as if it were still below the end; instead Inc goes back to start and IncClamp holds
    // the end.
    counter.Set(0x7FFFFFF0, 0x7FFFFFFF, 0x40000000);
    counter.Reset();
    counter.Inc();
    EXPECT_EQ(counter.current, 0x7FFFFFF0);
    EXPECT_TRUE(counter.ended);
    counter.IncClamp();
    EXPECT_EQ(counter.current, 0x7FFFFFFF);
}

}  // namespace
