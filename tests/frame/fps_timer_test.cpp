#include "frame/fps_timer.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/headless/virtual_clock.h"

namespace {

// Time spent inside WaitFrame (the virtual clock moves only by its sleeps).
std::uint32_t TimedWait(platform::ScopedVirtualClock& clock, CFPSTimer& fps) {
    const std::uint32_t before = clock->NowMs();
    fps.WaitFrame();
    return clock->NowMs() - before;
}

// Whole milliseconds of the first n frames at 30 per second: n * 1000/30, the
// fraction of 65536000/30 dropped.
std::uint32_t ScheduleAt30(std::uint32_t n) { return static_cast<std::uint32_t>(n * 2184533ull >> 16); }

TEST(FpsTimerTest, ThirtyFramesPerSecondLastThirtyThreeOrFourMilliseconds) {
    platform::ScopedVirtualClock clock(5000);
    CFPSTimer fps;
    EXPECT_EQ(fps.GetFPSSetting(), 60u);
    fps.SetFPS(30);
    EXPECT_EQ(fps.GetFPSSetting(), 30u);
    std::vector<std::uint32_t> lengths;
    for (int i = 0; i < 30; ++i) lengths.push_back(TimedWait(clock, fps));
    const std::vector<std::uint32_t> head(lengths.begin(), lengths.begin() + 7);
    EXPECT_EQ(head, (std::vector<std::uint32_t>{33, 33, 33, 34, 33, 33, 34}));
    EXPECT_EQ(clock->NowMs() - 5000, 999u);
    EXPECT_EQ(fps.GetFrameCount(), 30u);
    EXPECT_FALSE(fps.ToBeSkip());
}

TEST(FpsTimerTest, EarlyFrameSleepsTheRestAndKeepsTheSchedule) {
    platform::ScopedVirtualClock clock;
    CFPSTimer fps;
    fps.SetFPS(30);
    clock->Advance(23);
    EXPECT_EQ(TimedWait(clock, fps), 10u);
    clock->Advance(30);
    EXPECT_EQ(TimedWait(clock, fps), 3u);
    EXPECT_EQ(fps.GetElapsed(), 53u);
    fps.ResetElapsed();
    EXPECT_EQ(fps.GetElapsed(), 0u);
}

TEST(FpsTimerTest, FrameLateBy200SkipsAndCatchesUpWithoutSleeping) {
    platform::ScopedVirtualClock clock;
    CFPSTimer fps;
    fps.SetFPS(30);
    for (int i = 0; i < 3; ++i) fps.WaitFrame();
    ASSERT_EQ(clock->NowMs(), ScheduleAt30(3));
    clock->Advance(34 + 200);  // frame 4 (34 ms long) ends 200 ms late
    EXPECT_EQ(TimedWait(clock, fps), 0u);
    EXPECT_TRUE(fps.ToBeSkip());
    const std::uint32_t lateAt = clock->NowMs();
    std::uint32_t frames = 4;
    std::vector<bool> skips;
    while (clock->NowMs() == lateAt) {
        fps.WaitFrame();
        skips.push_back(fps.ToBeSkip());
        ++frames;
        ASSERT_LT(frames, 20u);
    }
    // Caught up: the clock stands exactly on the unbroken 30 fps schedule.
    EXPECT_EQ(clock->NowMs(), ScheduleAt30(frames));
    // Only the frames still three frame lengths behind were skipped.
    EXPECT_TRUE(skips.front());
    EXPECT_FALSE(skips.back());
    EXPECT_FALSE(skips[skips.size() - 2]);
}

TEST(FpsTimerTest, StallOfAQuarterSecondRestartsTheScheduleWithoutSkip) {
    platform::ScopedVirtualClock clock;
    CFPSTimer fps;
    fps.SetFPS(30);
    fps.WaitFrame();
    clock->Advance(33 + 300);
    EXPECT_EQ(TimedWait(clock, fps), 0u);
    EXPECT_FALSE(fps.ToBeSkip());
    EXPECT_EQ(TimedWait(clock, fps), 33u);  // a whole frame again, no catch-up
}

TEST(FpsTimerTest, LatenessBoundaries) {
    const struct {
        std::uint32_t over;
        bool skip;
        bool nextSleeps;
    } cases[] = {
        {0, false, true},    // exactly on time
        {98, false, false},  // under three frame lengths: drawn, caught up
        {99, true, false},   // three frame lengths: skipped
        {249, true, false},  // the longest delay still caught up
        {250, false, true},  // a stall: the schedule restarts from now
    };
    for (const auto& c : cases) {
        platform::ScopedVirtualClock clock;
        CFPSTimer fps;
        fps.SetFPS(30);
        fps.WaitFrame();
        clock->Advance(33 + c.over);  // the second frame is 33 ms long
        EXPECT_EQ(TimedWait(clock, fps), 0u) << c.over;
        EXPECT_EQ(fps.ToBeSkip(), c.skip) << c.over;
        EXPECT_EQ(TimedWait(clock, fps) > 0, c.nextSleeps) << c.over;
    }
}

TEST(FpsTimerTest, LateFramesOfThePreviousSecondAreReported) {
    platform::ScopedVirtualClock clock;
    CFPSTimer fps;
    fps.SetFPS(30);
    fps.WaitFrame();
    clock->Advance(33 + 150);  // three frame lengths behind, yet no stall
    fps.WaitFrame();
    EXPECT_TRUE(fps.ToBeSkip());
    unsigned skipped = 1;
    for (int frame = 3; frame <= 30; ++frame) {
        fps.WaitFrame();
        skipped += fps.ToBeSkip();
    }
    EXPECT_GE(skipped, 2u);  // the first catch-up frame is still that far behind
    EXPECT_EQ(fps.GetSkipFrame(), 0u);
    fps.WaitFrame();  // frame 31 opens the next period
    EXPECT_EQ(fps.GetSkipFrame(), skipped);
    fps.ResetTimer();
    EXPECT_EQ(fps.GetSkipFrame(), 0u);
    EXPECT_FALSE(fps.ToBeSkip());
}

TEST(FpsTimerTest, MeasuredRateAppearsAfterSixteenFrames) {
    platform::ScopedVirtualClock clock;
    CFPSTimer fps;
    fps.SetFPS(30);
    for (int i = 0; i < 15; ++i) {
        fps.WaitFrame();
        EXPECT_EQ(fps.GetFPS(), 0u) << "frame " << i + 1;
    }
    fps.WaitFrame();
    EXPECT_EQ(fps.GetFPS(), 30u);
    for (int i = 0; i < 100; ++i) fps.WaitFrame();
    EXPECT_EQ(fps.GetFPS(), 30u);
}

TEST(FpsTimerTest, WithoutPacingNothingSleepsAndTheRateIsStillMeasured) {
    platform::ScopedVirtualClock clock;
    CFPSTimer fps;
    fps.SetFPS(0);
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(TimedWait(clock, fps), 0u);
        clock->Advance(20);
    }
    EXPECT_EQ(fps.GetFPS(), 50u);
    EXPECT_EQ(fps.GetFrameCount(), 40u);
    fps.ResetFrameCount();
    EXPECT_EQ(fps.GetFrameCount(), 0u);
}

TEST(FpsTimerTest, IdenticalStampsGiveNoRateRatherThanADivisionByZero) {
    platform::ScopedVirtualClock clock;
    CFPSTimer fps;
    fps.SetFPS(0);
    for (int i = 0; i < 40; ++i) fps.WaitFrame();
    EXPECT_EQ(fps.GetFPS(), 0u);
}

TEST(FpsTimerTest, CpuPowerIsTheSpareShareOfEarlyFrames) {
    platform::ScopedVirtualClock clock;
    CFPSTimer fps;
    fps.SetFPS(30);
    EXPECT_EQ(fps.GetCPUPower(), 0u);
    for (int i = 0; i < 40; ++i) {
        clock->Advance(11);
        fps.WaitFrame();
    }
    EXPECT_EQ(fps.GetCPUPower(), 100u - 30u * (16u * 11u) / 160u);
    for (int i = 0; i < 20; ++i) {
        clock->Advance(34);  // always a little late: no spare time, and no wrap below 0
        fps.WaitFrame();
    }
    EXPECT_LE(fps.GetCPUPower(), 100u);
}

}  // namespace
