/*
 * Steps the small counters through their ranges and compares the values they return. The wrapping
 * and saturating kinds run through ICounter from one table, so the same calls show where they part
 * at the ends of a range. The interpolating counter is checked apart, since its step argument is
 * the number of steps from start to end, not a distance. Saving and loading goes through one
 * CSerialize, filled first and then switched to loading.
 */
#include "frame/counter_step.h"

#include <gtest/gtest.h>

#include <vector>

#include "frame/counter_interpolate.h"

namespace {

// Inc heads for end and Dec for start, so with start above end Inc lowers the value and Dec raises
// it.
struct StepCase {
    const char* name;
    bool saturating;
    int start, end, step;
    bool up;
    std::vector<int> expected;
};

std::vector<int> Steps(ICounter& counter, bool up, std::size_t n) {
    std::vector<int> seen;
    for (std::size_t i = 0; i < n; ++i) seen.push_back(up ? counter.Inc() : counter.Dec());
    return seen;
}

TEST(CounterStepTest, TableOfSteps) {
    // Wrapping drops the overshoot: from 8 a step of 4 passes 9 and lands on 0, not on a
    // remainder, while saturation holds 9. A step of -3 moves by 1 on every third call.
    const StepCase cases[] = {
        {"wrap up", false, 0, 9, 4, true, {4, 8, 0, 4}},
        {"wrap down from start", false, 0, 9, 4, false, {9, 5, 1, 9}},
        {"saturate up", true, 0, 9, 4, true, {4, 8, 9, 9}},
        {"saturate down", true, 0, 9, 4, false, {0, 0}},
        {"reversed range counts down", true, 10, 0, 3, true, {7, 4, 1, 0, 0}},
        {"reversed range wraps", false, 10, 0, 3, true, {7, 4, 1, 10}},
        {"reversed range Dec rises", true, 10, 0, 3, false, {10, 10}},
        {"slow step every third call", true, 0, 9, -3, true, {0, 0, 1, 1, 1, 2}},
        {"slow step down", true, 9, 0, -2, false, {9, 9}},
        {"step 0 moves every call", false, 0, 2, 0, true, {1, 2, 0, 1}},
        {"step -1 moves every call", true, 0, 2, -1, true, {1, 2, 2}},
    };
    for (const StepCase& c : cases) {
        std::vector<int> seen;
        if (c.saturating) {
            CSaturationCounter counter;
            counter.Set(c.start, c.end, c.step);
            seen = Steps(counter, c.up, c.expected.size());
        } else {
            CWrapCounter counter;
            counter.Set(c.start, c.end, c.step);
            seen = Steps(counter, c.up, c.expected.size());
        }
        EXPECT_EQ(seen, c.expected) << c.name;
    }
}

TEST(CounterStepTest, SlowDownStepCountsItsOwnWay) {
    CSaturationCounter counter;
    counter.Set(0, 9, -2);
    counter.Set(5);
    // With step -2 the value moves on the second and fourth calls only.
    EXPECT_EQ(Steps(counter, false, 4), (std::vector<int>{5, 4, 4, 3}));
}

TEST(CounterStepTest, ConstructedStateAndEndTests) {
    CWrapCounter counter;
    EXPECT_EQ(counter.Get(), 0);
    EXPECT_EQ(counter.end, 0x7FFFFFFF);
    EXPECT_EQ(counter.step, 1);
    EXPECT_TRUE(counter.IsBegin());
    counter.Set(0, 3, 1);
    counter.Set(3);
    EXPECT_TRUE(counter.IsEnd());
    EXPECT_FALSE(counter.IsBegin());
    EXPECT_EQ(counter.start, 0) << "Set(v) moves only the value";
}

TEST(CounterStepTest, PostIncrementReturnsTheCounterAsItWas) {
    CWrapCounter wrap;
    wrap.Set(0, 9, 4);
    const CWrapCounter before = wrap++;
    EXPECT_EQ(before.current, 0);
    EXPECT_EQ(wrap.current, 4);

    CClampCounter clamp;
    clamp.Set(0, 5, 3);
    clamp++;
    const CClampCounter second = clamp++;
    EXPECT_EQ(second.current, 3);
    EXPECT_EQ(clamp.current, 5);
    EXPECT_EQ(clamp.Step(false), 2);
}

TEST(CounterStepTest, ExtremeRangeDoesNotOverflow) {
    CSaturationCounter counter;
    // The lowest int is written as a subtraction because 0x80000000 is an unsigned literal. Both
    // sums below leave the int range, so adding in 32 bits and comparing afterwards would miss the
    // end.
    counter.Set(-0x7FFFFFFF - 1, 0x7FFFFFFF, 0x7FFFFFFF);
    counter.Set(0x7FFFFFF0);
    EXPECT_EQ(counter.Inc(), 0x7FFFFFFF);
    CWrapCounter wrap;
    wrap.Set(-0x7FFFFFFF - 1, 0x7FFFFFFF, 0x7FFFFFFF);
    EXPECT_EQ(wrap.Dec(), 0x7FFFFFFF);
}

TEST(CounterStepTest, CountersStoreAndLoadTheirFiveFields) {
    CSaturationCounter saved;
    saved.Set(3, 40, -2);
    // One call of a step of -2 leaves the value at 3 and subStep at 1, so the stream must carry a
    // half-finished step.
    saved.Inc();
    CSerialize stream;
    stream.Serialize(saved);
    EXPECT_EQ(stream.GetBuffer(),
              (std::vector<std::uint8_t>{3, 0, 0, 0, 3, 0, 0, 0, 40, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0}));
    stream.SetStoring(false);
    CWrapCounter loaded;
    stream.Serialize(loaded);
    EXPECT_FALSE(stream.IsFailed());
    EXPECT_EQ(loaded.current, 3);
    EXPECT_EQ(loaded.start, 3);
    EXPECT_EQ(loaded.end, 40);
    EXPECT_EQ(loaded.step, -2);
    EXPECT_EQ(loaded.subStep, 1);

    CInterpolateCounter line;
    line.Set(0, 100, 3);
    line.Inc();
    CSerialize lineStream;
    lineStream.Serialize(line);
    lineStream.SetStoring(false);
    CInterpolateCounter lineLoaded;
    lineStream.Serialize(lineLoaded);
    EXPECT_EQ(lineLoaded.Get(), 33);
    // Going on to 66 shows that the place on the line was stored, not just the value 33.
    EXPECT_EQ(lineLoaded.Inc(), 66);
}

TEST(CounterStepTest, TruncatedStreamLoadsFailCleanly) {
    CSerialize stream;
    std::int32_t onlyOne = 7;
    stream.Serialize(onlyOne);
    stream.SetStoring(false);
    CWrapCounter loaded;
    stream.Serialize(loaded);
    EXPECT_TRUE(stream.IsFailed());
    // The stream's only four bytes go to current, the first field; the load fails on what follows
    // and keeps the 7.
    EXPECT_EQ(loaded.current, 7);
}

TEST(InterpolateCounterTest, WalksTheLineInItsSteps) {
    CInterpolateCounter counter;
    counter.Set(0, 100, 3);
    EXPECT_EQ(Steps(counter, true, 4), (std::vector<int>{33, 66, 100, 100}));
    EXPECT_EQ(counter.Dec(), 66);
    EXPECT_FALSE(counter.IsEnd());
    counter.Set(10, -10, 3);
    // The offset from start is cut towards zero: -20 * 1 / 3 gives -6, so 4, and -20 * 2 / 3 gives
    // -13, so -3.
    EXPECT_EQ(Steps(counter, true, 3), (std::vector<int>{4, -3, -10}));
    EXPECT_TRUE(counter.IsEnd());
}

TEST(InterpolateCounterTest, WithoutStepsJumpsToTheEndAndDecDoesNothing) {
    CInterpolateCounter counter;
    counter.Set(5, 50, 0);
    EXPECT_EQ(counter.Dec(), 5);
    EXPECT_EQ(counter.Inc(), 50);
    EXPECT_EQ(counter.Dec(), 50);
    counter.Set(8);
    EXPECT_EQ(counter.Get(), 8);
    // Here Set(v) moves start as well, unlike Set(v) of the wrapping counter.
    EXPECT_EQ(counter.start, 8);
    EXPECT_TRUE(counter.IsBegin());
}

TEST(InterpolateCounterTest, OutsideCountsNeverDivideByZero) {
    CInterpolateCounter counter;
    counter.Set(0, 10, 0);
    counter.count = 3;  // written from outside, as a loaded stream may
    EXPECT_EQ(counter.Dec(), 10);
}

}  // namespace
