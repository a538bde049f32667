// The volume lines and their fades, stepped by the interval timer on the
// virtual clock.

#include <gtest/gtest.h>

#include <vector>

#include "frame/interval_timer.h"
#include "platform/audio_lines.h"
#include "platform/headless/virtual_clock.h"
#include "sound/volume_control.h"

namespace {

using Values = std::vector<std::uint32_t>;

// The game's mixer sets the fading-out flag and the callback itself.
class FadingControl : public CVolumeControl {
public:
    using CVolumeControl::CVolumeControl;
    // FadeStart runs first because it sets the line going as a fade in; turning the flags over and
    // adding the callback before the next frame makes the same entry run downwards.
    void FadeOut(int line, std::uint32_t duration, smart_ptr<IVolumeFadeCallback> callback) {
        FadeStart(line, duration);
        fades_[line].fadingIn = false;
        fades_[line].fadingOut = true;
        fades_[line].callback = callback;
    }
};

// Notes the line of each fade that ends, in order, so a test can check both which line ended and
// how often.
class CountingCallback : public IVolumeFadeCallback {
public:
    void OnFadeEnd(int line) override { ends.push_back(line); }
    std::vector<int> ends;
};

class VolumeControlTest : public ::testing::Test {
protected:
    // The platform lines are shared by the whole process, so a level left by one test would become
    // the saved level of the next; both ends of the fixture set them to full.
    VolumeControlTest() {
        for (int line = 0; line < 3; ++line)
            platform::AudioLines::Instance().Set(static_cast<platform::AudioLine>(line), {65535, 65535});
    }
    ~VolumeControlTest() override {
        for (int line = 0; line < 3; ++line)
            platform::AudioLines::Instance().Set(static_cast<platform::AudioLine>(line), {65535, 65535});
    }
    // Reads the platform line itself, not the control, so the result shows what really reached the
    // line and still works after the control is closed.
    Values Line(int line) {
        Values v;
        platform::AudioLines::Instance().Get(static_cast<platform::AudioLine>(line), v);
        return v;
    }
    // Moves the clock on in 20 ms frames, running the timer each frame.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // The clock moves before the timer runs, so the callback sees the new time: n frames
            // are 20 * n ms of fade.
            clock_->Advance(20);
            timer_.OnCallBack();
        }
    }

    // Declared before the timer, so the timer is built and destroyed while the virtual clock is in
    // place.
    platform::ScopedVirtualClock clock_{5000};
    CIntervalTimer timer_;
};

}  // namespace

TEST_F(VolumeControlTest, TheCdLineIsAbsentEverywhere) {
    CVolumeControl control(&timer_);
    Values values;
    double rate = 0;
    // Index 3 gets the same -1 as 4 and -1, which lie outside the lines altogether; a caller can't
    // tell an absent line from a wrong index.
    EXPECT_EQ(control.GetVolume(3, values), -1);
    EXPECT_EQ(control.SetVolume(3, {1, 1}), -1);
    EXPECT_EQ(control.SetVolumeRate(3, 0.5), -1);
    EXPECT_EQ(control.GetVolumeRate(3, &rate), -1);
    EXPECT_EQ(control.GetSavedVolume(3, values), -1);
    EXPECT_EQ(control.SaveVolume(3), -1);
    EXPECT_EQ(control.RestoreVolume(3), -1);
    EXPECT_EQ(control.FadeStart(3, 100), -1);
    EXPECT_EQ(control.GetVolume(4, values), -1);
    EXPECT_EQ(control.GetVolume(-1, values), -1);
    for (int line = 0; line < 3; ++line) EXPECT_EQ(control.GetVolume(line, values), 0) << line;
}

TEST_F(VolumeControlTest, ValuesAreClampedSavedAndRestored) {
    CVolumeControl control(&timer_);
    ASSERT_EQ(control.SetVolume(1, {70000, 1000}), 0);
    EXPECT_EQ(Line(1), (Values{65535, 1000}));
    ASSERT_EQ(control.SetVolume(2, {500}), 0);  // a missing channel is 0
    EXPECT_EQ(Line(2), (Values{500, 0}));
    double rate = 0;
    ASSERT_EQ(control.GetVolumeRate(1, &rate), 0);
    // The rate is the sum of the present channels over the sum of the saved ones: (65535 + 1000) /
    // (65535 + 65535), about 0.51.
    EXPECT_DOUBLE_EQ(rate, 66535.0 / 131070.0);
    ASSERT_EQ(control.SetVolumeRate(1, 0.5), 0);
    // The rate is applied to the saved level, not the present one: 65535 * 0.5 is 32767.5, cut to
    // 32767, and the right channel rises from 1000 to match.
    EXPECT_EQ(Line(1), (Values{32767, 32767}));
    // No SaveVolume came before this, so the level restored is the one the control found when it
    // was made.
    EXPECT_EQ(control.RestoreVolume(1), 0);
    EXPECT_EQ(Line(1), (Values{65535, 65535}));

    // A saved level of silence gives a rate of 0 or 65535.
    control.SetVolume(0, {0, 0});
    // Both saved channels are now 0, which leaves nothing to divide by; the answer then depends on
    // whether the line is silent at present.
    ASSERT_EQ(control.SaveVolume(0), 0);
    ASSERT_EQ(control.GetVolumeRate(0, &rate), 0);
    EXPECT_EQ(rate, 0.0);
    control.SetVolume(0, {1, 0});
    ASSERT_EQ(control.GetVolumeRate(0, &rate), 0);
    EXPECT_EQ(rate, 65535.0);
    control.SetVolume(0, {65535, 65535});

    // Closing puts every line back as it was found.
    control.SetVolume(2, {7, 7});
    control.Close();
    EXPECT_EQ(Line(2), (Values{65535, 65535}));
    Values values;
    EXPECT_EQ(control.GetVolume(1, values), -1);
}

TEST_F(VolumeControlTest, FadeInRisesFromSilenceToTheSavedLevelIn20MsSteps) {
    // Set before the control is made, because the level found then is what the fade rises to;
    // unequal channels show that each keeps its own target.
    platform::AudioLines::Instance().Set(platform::AudioLine::Wave, {40000, 20000});
    CVolumeControl control(&timer_);
    EXPECT_FALSE(control.IsFadeRegistered());
    ASSERT_EQ(control.FadeStart(1, 1000), 0);
    EXPECT_TRUE(control.IsFadeRegistered());
    // FadeStart silences the line itself, before any timer frame has run.
    EXPECT_EQ(Line(1), (Values{0, 0}));
    std::uint32_t last = 0;
    for (int step = 1; step <= 50; ++step) {
        Frames(1);
        const Values now = Line(1);
        // The level is saved * elapsed / duration, cut to a whole number: step 1 gives 40000 * 20
        // / 1000 = 800 and step 50 the full 40000.
        EXPECT_EQ(now[0], static_cast<std::uint32_t>(40000.0 * (20.0 * step) / 1000)) << step;
        EXPECT_GT(now[0], last);
        last = now[0];
    }
    EXPECT_EQ(Line(1), (Values{40000, 20000}));
    // The level is reached at 1000 ms; two further frames must neither overshoot it nor leave the
    // step registered.
    Frames(2);
    EXPECT_EQ(Line(1), (Values{40000, 20000}));
    EXPECT_FALSE(control.IsFadeRegistered());
    // The other lines never moved.
    EXPECT_EQ(Line(0), (Values{65535, 65535}));
}

TEST_F(VolumeControlTest, ARestartedFadeGoesToTheLevelFirstSaved) {
    CVolumeControl control(&timer_);
    ASSERT_EQ(control.FadeStart(1, 200), 0);
    Frames(5);  // halfway
    // At 100 of 200 ms the line stands near half. If the restart saved that as its target, the
    // fade would end near 32767 instead of 65535.
    ASSERT_EQ(control.FadeStart(1, 200), 0);
    Frames(11);
    EXPECT_EQ(Line(1), (Values{65535, 65535}));
    // Stopping a fade restores the saved level at once.
    ASSERT_EQ(control.FadeStart(2, 1000), 0);
    // 60 of 1000 ms have passed, so the line is at about 6% when the stop lifts it to full.
    Frames(3);
    ASSERT_EQ(control.FadeStop(2), 0);
    EXPECT_EQ(Line(2), (Values{65535, 65535}));
}

TEST_F(VolumeControlTest, FadeOutWithACallbackReturnsToTheLevelWithoutOneStaysSilent) {
    FadingControl control(&timer_);
    CountingCallback* counter = new CountingCallback;
    smart_ptr<IVolumeFadeCallback> callback(counter, true);
    control.FadeOut(1, 100, callback);
    // 60 of 100 ms leave the line partly down; three more frames reach 120 ms, past the end, where
    // the callback is told once and the level comes back.
    Frames(3);
    EXPECT_LT(Line(1)[0], 65535u);
    Frames(3);
    EXPECT_EQ(counter->ends, std::vector<int>{1});
    EXPECT_EQ(Line(1), (Values{65535, 65535}));

    control.FadeOut(2, 100, smart_ptr<IVolumeFadeCallback>());
    Frames(8);
    EXPECT_EQ(Line(2), (Values{0, 0}));
    Frames(2);
    EXPECT_FALSE(control.IsFadeRegistered());
    control.FadeStopAll();
    EXPECT_EQ(Line(2), (Values{65535, 65535}));
    EXPECT_EQ(counter->ends, std::vector<int>{1});
}

TEST_F(VolumeControlTest, WithoutAnIntervalTimerAFadeTakesItsFirstStepOnly) {
    CVolumeControl control;
    ASSERT_EQ(control.FadeStart(1, 1000), 0);
    EXPECT_FALSE(control.IsFadeRegistered());
    clock_->Advance(500);
    timer_.OnCallBack();
    EXPECT_EQ(Line(1), (Values{0, 0}));
    // A step works from the clock, not from a count of steps: one call at 500 of 1000 ms goes
    // straight to 65535 * 0.5, cut to 32767.
    control.FadeStep();
    EXPECT_EQ(Line(1), (Values{32767, 32767}));
}
