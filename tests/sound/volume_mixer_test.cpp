// The game's mixer: its fade step lives in the interval timer of the
// application of the thread that made it, keyed by the mixer's address, and
// leaves that timer with the mixer.

#include "sound/volume_mixer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "frame/app_frame.h"
#include "frame/app_manager.h"
#include "frame/interval_timer.h"
#include "platform/audio_lines.h"
#include "platform/headless/virtual_clock.h"

namespace {

using Values = std::vector<std::uint32_t>;

// An interval timer that notes the keys added and removed.
class RecordingTimer : public CIntervalTimer {
public:
    void Add(std::uintptr_t key, std::uint32_t delay, std::uint32_t interval, std::uint32_t count,
             const smart_ptr<IIntervalCallback>& callback) override {
        // The key is noted and the call passed on, so the timer still works; repeated keys stay in
        // the list, which lets a test tell one registration from two.
        added.push_back(key);
        CIntervalTimer::Add(key, delay, interval, count, callback);
    }
    void Remove(std::uintptr_t key) override {
        removed.push_back(key);
        CIntervalTimer::Remove(key);
    }
    std::vector<std::uintptr_t> added;
    std::vector<std::uintptr_t> removed;
};

// An application that only has an interval timer.
class TimerOnlyApp : public IApplication {
public:
    bool PumpMessage() override { return true; }
    void Close() override {}
    CWindow* GetWindow() override { return nullptr; }
    WindowHandle GetHWnd() override { return nullptr; }
    int StartAndWait() override { return 0; }
    void CloseBySend() override {}
    // The one answer that matters to a mixer: this is how it reaches the recording timer. The
    // other methods give neutral results.
    CIntervalTimer* GetIntervalTimer() override { return &timer; }
    bool IsMainApp() override { return true; }
    void SetMainApp(bool) override {}
    CThread* GetThread() override { return nullptr; }

    RecordingTimer timer;
};

// Stands for a timer entry that belongs to somebody else, to show that a mixer leaves it running.
class CountingStep : public IIntervalCallback {
public:
    void OnInterval() override { ++calls; }
    int calls = 0;
};

std::uintptr_t KeyOf(const CVolumeMixer* mixer) { return reinterpret_cast<std::uintptr_t>(mixer); }

class VolumeMixerTest : public ::testing::Test {
protected:
    VolumeMixerTest() {
        FullLines();
        // The application must be known to the manager before a test makes its mixer, since the
        // mixer finds its timer through it.
        CAppManager::GetInstance()->Add(&app_);
    }
    ~VolumeMixerTest() override {
        // Taken out before app_ is destroyed, so the manager keeps no pointer to it. One test has
        // already removed it by then, so Remove has to accept an application it no longer holds.
        CAppManager::GetInstance()->Remove(&app_);
        FullLines();
    }
    static void FullLines() {
        for (int line = 0; line < 3; ++line)
            platform::AudioLines::Instance().Set(static_cast<platform::AudioLine>(line), {65535, 65535});
    }
    static Values Line(int line) {
        Values v;
        platform::AudioLines::Instance().Get(static_cast<platform::AudioLine>(line), v);
        return v;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock_->Advance(20);
            Timer().OnCallBack();
        }
    }
    RecordingTimer& Timer() { return app_.timer; }

    // Declared before app_, so the timer inside the application lives wholly under the virtual
    // clock.
    platform::ScopedVirtualClock clock_{1000};
    TimerOnlyApp app_;
};

}  // namespace

TEST_F(VolumeMixerTest, TheFadeStepIsRegisteredOnceWhileFadesRunKeyedByTheMixer) {
    CVolumeMixer mixer;
    EXPECT_TRUE(mixer.IsOpen());
    EXPECT_FALSE(mixer.IsFadeRegistered());
    EXPECT_TRUE(Timer().added.empty()) << "nothing is registered before a fade";

    ASSERT_EQ(mixer.FadeStart(1, 100), 0);
    ASSERT_EQ(mixer.FadeStart(2, 200), 0);
    EXPECT_TRUE(mixer.IsFadeRegistered());
    // Two fades are running but one key was added: the second FadeStart shares the step that the
    // first registered.
    EXPECT_EQ(Timer().added, std::vector<std::uintptr_t>{KeyOf(&mixer)});
    EXPECT_EQ(Line(1), (Values{0, 0}));

    // The application's timer drives the fades to their end, then the step
    // takes itself out.
    Frames(3);
    // 60 of 100 ms have passed, so the line is strictly between silence and full, at about 39321.
    EXPECT_GT(Line(1)[0], 0u);
    EXPECT_LT(Line(1)[0], 65535u);
    // Twelve frames in all make 240 ms, past both the 100 ms and the 200 ms fade; the step goes
    // when the later one has ended.
    Frames(9);
    EXPECT_EQ(Line(1), (Values{65535, 65535}));
    EXPECT_EQ(Line(2), (Values{65535, 65535}));
    EXPECT_FALSE(mixer.IsFadeRegistered());
    EXPECT_EQ(Timer().removed, std::vector<std::uintptr_t>{KeyOf(&mixer)});
    // The count is read one frame after the removal was noted, so the entry need not vanish within
    // the very frame that removed it.
    Frames(1);
    EXPECT_EQ(Timer().GetEntryCount(), 0u);

    // A later fade registers again under the same key.
    ASSERT_EQ(mixer.FadeStart(1, 100), 0);
    EXPECT_EQ(Timer().added, (std::vector<std::uintptr_t>{KeyOf(&mixer), KeyOf(&mixer)}));
    // Stopping before any frame has run must take the step out at once, not wait for the timer to
    // find the fade finished.
    mixer.FadeStopAll();
    EXPECT_EQ(Timer().removed, (std::vector<std::uintptr_t>{KeyOf(&mixer), KeyOf(&mixer)}));
    EXPECT_EQ(Line(1), (Values{65535, 65535}));
}

// A step left behind would call into the freed mixer on the next frames.
TEST_F(VolumeMixerTest, ADroppedMixerLeavesNoStepInTheTimer) {
    auto mixer = MakeSmart<CVolumeMixer>();
    // The key is worked out now because the mixer's address can't be asked for once it is
    // released.
    const std::uintptr_t key = KeyOf(mixer.get());
    ASSERT_EQ(mixer->FadeStart(1, 1000), 0);
    Frames(5);
    ASSERT_EQ(Timer().GetEntryCount(), 1u);
    // At 100 of 1000 ms the line is near 6553; dropping the mixer must both take out its step and
    // lift the line to the saved level.
    mixer.Release();
    EXPECT_EQ(Timer().removed, std::vector<std::uintptr_t>{key});
    EXPECT_EQ(Line(1), (Values{65535, 65535})) << "the line keeps its level when the mixer goes";
    // 200 ms more of frames: a step still in the timer would show here as an entry or a changed
    // line.
    Frames(10);
    EXPECT_EQ(Timer().GetEntryCount(), 0u);
    EXPECT_EQ(Line(1), (Values{65535, 65535}));
}

TEST_F(VolumeMixerTest, AMixerWithoutARunningFadeRemovesNothing) {
    { CVolumeMixer idle; }
    {
        // A 40 ms fade is over well within four frames, so the step has already taken itself out.
        // The notes are cleared inside the scope, so whatever is noted after that comes from the
        // mixer's destruction.
        CVolumeMixer finished;
        ASSERT_EQ(finished.FadeStart(2, 40), 0);
        Frames(4);
        ASSERT_FALSE(finished.IsFadeRegistered());
        Timer().removed.clear();
    }
    EXPECT_TRUE(Timer().removed.empty());
    // A timer entry with another key is none of the mixer's business.
    CountingStep* other = new CountingStep;
    // With a count of 0 the entry is still there after two calls, so it outlasts the mixer below.
    Timer().Add(7, 20, 20, 0, smart_ptr<IIntervalCallback>(other, true));
    {
        CVolumeMixer mixer;
        // The mixer is destroyed with this fade running, so it does remove an entry; that must be
        // its own and not key 7.
        mixer.FadeStart(1, 100);
    }
    Frames(2);
    EXPECT_EQ(Timer().GetEntryCount(), 1u);
    // Two frames of 20 ms at a 20 ms interval give two calls, so the mixer's leaving cost the
    // other entry nothing.
    EXPECT_EQ(other->calls, 2);
}

TEST_F(VolumeMixerTest, OnAThreadWithoutAnApplicationAFadeTakesItsFirstStepOnly) {
    // Must come before the mixer is made, so that it finds no application and so no timer.
    CAppManager::GetInstance()->Remove(&app_);
    CVolumeMixer mixer;
    ASSERT_EQ(mixer.FadeStart(1, 100), 0);
    EXPECT_FALSE(mixer.IsFadeRegistered());
    EXPECT_TRUE(Timer().added.empty());
    // Twice the fade's length passes, but nothing calls the step, so the line stays at the silence
    // FadeStart set.
    Frames(10);
    EXPECT_EQ(Line(1), (Values{0, 0}));
    // Stopping needs no timer: it puts the saved level back directly.
    mixer.FadeStop(1);
    EXPECT_EQ(Line(1), (Values{65535, 65535}));
}
