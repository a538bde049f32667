/*
 * Pins down how CIntervalTimer runs its entries on a virtual clock that moves only when a test
 * moves it. A test adds an entry under a key with a delay, an interval and a count, advances the
 * clock, then calls OnCallBack, which runs what is due. CountingCallback records the calls and can
 * run a hook from inside a dispatch, which is how removal during a pass is tested.
 */
#include "frame/interval_timer.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/headless/virtual_clock.h"

namespace {

class CountingCallback : public IIntervalCallback {
public:
    void OnInterval() override {
        ++calls;
        if (onCall) onCall();
    }
    int calls = 0;
    std::function<void()> onCall;
};

class IntervalTimerTest : public ::testing::Test {
protected:
    smart_ptr<CountingCallback> Callback() { return MakeSmart<CountingCallback>(); }

    // Declared before timers, so the list is built under the virtual clock and destroyed before
    // it.
    platform::ScopedVirtualClock clock{1000};
    CIntervalTimer timers;
};

// Due times run from the Add: at 1000 with delay 100, a dispatch at 1450 finds 1100, 1200, 1300
// and 1400 due, so an endless entry runs four times, while a count of 3 is used up at 1300 and the
// entry leaves. With interval 0 one dispatch runs the entry once, however late it is.
TEST_F(IntervalTimerTest, CatchUpTable) {
    const struct {
        const char* name;
        std::uint32_t delay, interval, count, lateBy;
        int expectedCalls;
        bool expectedGone;
    } cases[] = {
        {"count 1 runs once and leaves", 100, 100, 1, 0, 1, true},
        {"count 3, 350 ms late: all three at once", 100, 100, 3, 350, 3, true},
        {"endless, 350 ms late: four calls", 100, 100, 0, 350, 4, false},
        {"endless, just due", 100, 100, 0, 0, 1, false},
        {"count 5, 250 ms late", 100, 100, 5, 250, 3, false},
        {"interval 0 fires once per dispatch", 0, 0, 0, 500, 1, false},
        {"interval 0 with a count fires once per dispatch", 0, 0, 3, 500, 1, false},
    };
    for (const auto& c : cases) {
        CIntervalTimer local;
        smart_ptr<CountingCallback> callback = Callback();
        local.Add(7, c.delay, c.interval, c.count, callback);
        clock->Advance(c.delay + c.lateBy);
        local.OnCallBack();
        EXPECT_EQ(callback->calls, c.expectedCalls) << c.name;
        EXPECT_EQ(local.GetEntryCount(), c.expectedGone ? 0u : 1u) << c.name;
        clock->Set(1000);
    }
}

TEST_F(IntervalTimerTest, NotDueBeforeItsDelay) {
    smart_ptr<CountingCallback> callback = Callback();
    timers.Add(1, 50, 20, 0, callback);
    clock->Advance(49);
    timers.OnCallBack();
    EXPECT_EQ(callback->calls, 0);
    clock->Advance(1);
    timers.OnCallBack();
    EXPECT_EQ(callback->calls, 1);
}

// The next round counts from the last due time, not from the late dispatch: after running at 450
// it comes at 500, not 550.
TEST_F(IntervalTimerTest, LateEndlessEntryKeepsItsPhase) {
    smart_ptr<CountingCallback> callback = Callback();
    timers.Add(1, 100, 100, 0, callback);
    clock->Advance(450);  // due at 100, 200, 300, 400; next at 500
    timers.OnCallBack();
    EXPECT_EQ(callback->calls, 4);
    clock->Advance(49);
    timers.OnCallBack();
    EXPECT_EQ(callback->calls, 4);
    clock->Advance(1);
    timers.OnCallBack();
    EXPECT_EQ(callback->calls, 5);
}

TEST_F(IntervalTimerTest, RemoveBetweenDispatchesStopsAllEntriesOfTheKey) {
    smart_ptr<CountingCallback> a = Callback();
    smart_ptr<CountingCallback> b = Callback();
    smart_ptr<CountingCallback> other = Callback();
    timers.Add(5, 0, 10, 0, a);
    timers.Add(5, 0, 10, 0, b);
    timers.Add(6, 0, 10, 0, other);
    timers.OnCallBack();
    timers.Remove(5);
    EXPECT_EQ(timers.GetEntryCount(), 3u) << "removal waits for the dispatch";
    clock->Advance(10);
    timers.OnCallBack();
    EXPECT_EQ(a->calls, 1);
    EXPECT_EQ(b->calls, 1);
    EXPECT_EQ(other->calls, 2);
    EXPECT_EQ(timers.GetEntryCount(), 1u);
}

// The removal made in the round for 100 does not stop the one for 200, and the entry is still
// counted afterwards. The next dispatch drops it without a call, though ten more rounds have come
// due.
TEST_F(IntervalTimerTest, RemoveFromItsOwnCallbackFinishesThisDispatch) {
    smart_ptr<CountingCallback> callback = Callback();
    callback->onCall = [this] { timers.Remove(9); };
    timers.Add(9, 100, 100, 0, callback);
    clock->Advance(200);  // two rounds due
    timers.OnCallBack();
    EXPECT_EQ(callback->calls, 2);
    EXPECT_EQ(timers.GetEntryCount(), 1u);
    clock->Advance(1000);
    timers.OnCallBack();
    EXPECT_EQ(callback->calls, 2);
    EXPECT_EQ(timers.GetEntryCount(), 0u);
}

// Entries are visited in the order added, so the first can cancel the second before its turn. The
// first leaves because its count of 1 is used up.
TEST_F(IntervalTimerTest, RemoveOfALaterEntryTakesEffectInTheSamePass) {
    smart_ptr<CountingCallback> first = Callback();
    smart_ptr<CountingCallback> second = Callback();
    first->onCall = [this] { timers.Remove(2); };
    timers.Add(1, 0, 10, 1, first);
    timers.Add(2, 0, 10, 0, second);
    timers.OnCallBack();
    EXPECT_EQ(first->calls, 1);
    EXPECT_EQ(second->calls, 0);
    EXPECT_EQ(timers.GetEntryCount(), 0u);
}

TEST_F(IntervalTimerTest, DueTimesSurviveTheWrapOfTheClock) {
    clock->Set(0xFFFFFF00u);
    CIntervalTimer local;
    smart_ptr<CountingCallback> callback = Callback();
    // The first due time is 0xFFFFFF80, before the wrap, and the second is 0x80, after it. The
    // last dispatch is at 0x17F, one short of the third at 0x180.
    local.Add(1, 0x80, 0x100, 0, callback);
    clock->Advance(0x7F);
    local.OnCallBack();
    EXPECT_EQ(callback->calls, 0);
    clock->Advance(0x200);  // past the wrap: due at +0x80, +0x180
    local.OnCallBack();
    EXPECT_EQ(callback->calls, 2);
}

TEST_F(IntervalTimerTest, ReplacedTimeSourceIsUsed) {
    auto source = MakeSmart<CTimer>();
    timers.SetTimer(source);
    source->Pause();
    smart_ptr<CountingCallback> callback = Callback();
    timers.Add(1, 10, 10, 0, callback);
    clock->Advance(100);
    timers.OnCallBack();
    EXPECT_EQ(callback->calls, 0) << "the paused source has not moved";
    source->Restart();
    clock->Advance(10);
    timers.OnCallBack();
    EXPECT_EQ(callback->calls, 1);
}

TEST_F(IntervalTimerTest, EmptyCallbackIsANullAccess) {
    timers.Add(1, 0, 10, 0, smart_ptr<IIntervalCallback>());
    EXPECT_THROW(timers.OnCallBack(), CNullPointerException);
}

}  // namespace
