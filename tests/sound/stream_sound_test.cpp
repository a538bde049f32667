#include "sound/stream_sound.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/headless/frame_clock.h"
#include "sound/wave_output.h"
#include "sound/wave_sound.h"
#include "sound_fixture.h"

namespace {

class StreamSoundTest : public SoundTest {
protected:
    StreamSoundTest() { factory_.SetStreamMode(true); }

    // Lets the worker look at the cursors, after the clock moved, long enough
    // to have finished one whole refill step (a step reads them twice).
    void LetTheWorkerCatchUp(ISound& sound) {
        auto output = Output();
        const std::uint64_t start = output->Mixer().PositionReads();
        for (int i = 0; i < 5000; ++i) {
            if (output->Mixer().PositionReads() >= start + 3 || !sound.IsPlay()) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        FAIL() << "the worker stopped polling";
    }

    // Plays on for ms of output in steps, the worker keeping up.
    void PlayFor(ISound& sound, std::uint32_t ms, std::uint32_t step = 100) {
        for (std::uint32_t done = 0; done < ms; done += step) {
            clock_->Advance(std::min(step, ms - done));
            LetTheWorkerCatchUp(sound);
        }
    }

    CStreamSound* Stream(smart_ptr<ISound>& sound) {
        return static_cast<CStreamSound*>(static_cast<CWaveSound*>(sound.get())->GetImplementation());
    }

    // Play hands the start over to the worker: waits, on host time, until it
    // has made it (the clock stands meanwhile, as a frame clock's does).
    void WaitForTheStart(smart_ptr<ISound>& sound) {
        for (int i = 0; i < 5000 && Stream(sound)->IsStarting(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_FALSE(Stream(sound)->IsStarting()) << "the worker never started the stream";
    }
};

TEST_F(StreamSoundTest, TheRingHoldsThreeSecondsAndTheFirstFillMost) {
    Clip& clip = AddClip("bgm.wav", CountingClip(44100, 2, 44100 * 5));
    smart_ptr<ISound> sound = factory_.Create("bgm.wav");
    EXPECT_EQ(Stream(sound)->GetType(), 4);
    EXPECT_EQ(sound->GetLength(), 5000);
    ASSERT_EQ(sound->Play(), 0);
    WaitForTheStart(sound);
    EXPECT_EQ(Stream(sound)->GetSoundBuffer()->GetBuffer()->Size(), 529200u);  // 3 × 176400
    EXPECT_EQ(*clip.delivered, 463048u);                                       // 463050 down to a multiple of 4
    sound->Stop();
}

TEST_F(StreamSoundTest, ALoopingStreamHasNoGap) {
    const std::uint32_t frames = 44100 * 7 / 10;  // 0.7 s, shorter than the first fill
    const Clip& clip = AddClip("loop.wav", CountingClip(44100, 2, frames));
    smart_ptr<ISound> sound = factory_.Create("loop.wav");
    sound->SetLoopPlay(true);
    ASSERT_EQ(sound->Play(), 0);
    WaitForTheStart(sound);
    PlayFor(*sound, 8000);
    EXPECT_TRUE(sound->IsPlay());

    const auto heard = Heard();
    ASSERT_EQ(heard.size(), 44100u * 8 * 2);
    const std::size_t period = static_cast<std::size_t>(frames) * 2;
    for (std::size_t i = 0; i < heard.size(); ++i)
        ASSERT_EQ(heard[i], ClipSample(clip, i % period)) << "sample " << i << " of pass " << i / period;
    // The position wraps with the file.
    EXPECT_EQ(sound->GetCurrentPos(), static_cast<int>(8000 % 700));
    sound->Stop();
    EXPECT_FALSE(sound->IsPlay());
}

// On a whole run's frame clock the worker needs no help: each frame's sleep
// lets it refill before the game goes on, so what is heard is the file, the
// same in every run, however fast the frames go by.
TEST_F(StreamSoundTest, OnTheFrameClockTheStreamKeepsUpWithTheFrames) {
    platform::FrameClock& frames = platform::FrameClock::Instance();
    const std::uint32_t now = clock_->NowMs();
    platform::InstallClock(&frames);
    frames.BindDriver();
    // The output's clock must not go back.
    if (static_cast<std::int32_t>(now - frames.NowMs()) > 0) frames.Advance(now - frames.NowMs());
    const std::uint32_t count = 44100 * 7 / 10;
    const Clip& clip = AddClip("loop.wav", CountingClip(44100, 2, count));
    smart_ptr<ISound> sound = factory_.Create("loop.wav");
    sound->SetLoopPlay(true);
    ASSERT_TRUE(Output()) << "the output opens with the first sound";
    Output()->FollowClock(true);  // counts from the frame clock's time on
    ASSERT_EQ(sound->Play(), 0);
    // 240 frames at 30 per second: 8 s.
    for (int frame = 0; frame < 240; ++frame) platform::SleepMs(frame % 3 == 0 ? 34 : 33);
    const auto heard = Heard();
    sound->Stop();
    sound.Release();
    frames.ReleaseDriver();
    clock_->Set(frames.NowMs());  // the fixture's clock goes on from here
    platform::InstallClock(&*clock_);

    ASSERT_EQ(heard.size(), 44100u * 8 * 2);
    const std::size_t period = static_cast<std::size_t>(count) * 2;
    for (std::size_t i = 0; i < heard.size(); ++i)
        ASSERT_EQ(heard[i], ClipSample(clip, i % period)) << "sample " << i << " of pass " << i / period;
}

// Play leaves the ring's first fill to the worker: it returns while the
// reader is still busy, the stream counting as playing meanwhile, and the
// samples then start where Play was asked for, as a start on the calling
// thread put them.
TEST_F(StreamSoundTest, PlayHandsTheFirstFillToTheWorker) {
    Clip slow = CountingClip(44100, 2, 44100 * 4);
    slow.heldMs = 2000;
    slow.held->store(true);
    const Clip& clip = AddClip("slow.wav", slow);
    smart_ptr<ISound> sound = factory_.Create("slow.wav");
    ASSERT_EQ(sound->Play(), 0);
    const bool startingWhenPlayReturned = Stream(sound)->IsStarting();
    EXPECT_TRUE(sound->IsPlay());
    clip.held->store(false);
    EXPECT_TRUE(startingWhenPlayReturned) << "Play decoded the first fill itself";
    WaitForTheStart(sound);
    EXPECT_EQ(*clip.delivered, 463048u);
    PlayFor(*sound, 500);
    const auto heard = Heard();
    ASSERT_EQ(heard.size(), 44100u / 2 * 2);
    for (std::size_t i = 0; i < heard.size(); ++i) ASSERT_EQ(heard[i], ClipSample(clip, i)) << i;
    sound->Stop();
}

// A pause or a stop that comes while the worker is still starting the
// stream holds: the stream stays silent, and a paused one plays on from
// its start when it is resumed.
TEST_F(StreamSoundTest, APauseOrStopBeforeTheStartHolds) {
    Clip slow = CountingClip(44100, 2, 44100 * 4);
    slow.heldMs = 2000;
    const Clip& clip = AddClip("slow.wav", slow);
    for (const bool stop : {false, true}) {
        smart_ptr<ISound> sound = factory_.Create("slow.wav");
        clip.held->store(true);
        ASSERT_EQ(sound->Play(), 0);
        // Whichever comes first, the call or the worker's read, the read
        // goes on soon (a call may wait for a start in hand).
        std::thread release([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            clip.held->store(false);
        });
        EXPECT_EQ(stop ? sound->Stop() : sound->Pause(), 0);
        release.join();
        WaitForTheStart(sound);
        EXPECT_FALSE(sound->IsPlay()) << "stop: " << stop;
        const std::size_t before = Heard().size();
        PlayFor(*sound, 200);
        const auto silent = Heard();
        for (std::size_t i = before; i < silent.size(); ++i) ASSERT_EQ(silent[i], 0) << i << ", stop: " << stop;
        if (stop) continue;
        EXPECT_EQ(sound->Replay(), 0);
        EXPECT_TRUE(sound->IsPlay());
        const std::size_t resumed = Heard().size();
        PlayFor(*sound, 100);
        EXPECT_EQ(Heard()[resumed], ClipSample(clip, 0));
        sound->Stop();
    }
}

TEST_F(StreamSoundTest, LongFilesStreamThroughManyRefills) {
    Clip clip = CountingClip(22050, 1, 22050 * 10);
    clip.maxRead = 4096;  // a reader that delivers in small pieces
    AddClip("long.wav", clip);
    smart_ptr<ISound> sound = factory_.Create("long.wav");
    sound->SetVolume(-600);
    ASSERT_EQ(sound->Play(), 0);
    WaitForTheStart(sound);
    PlayFor(*sound, 9000, 250);
    EXPECT_EQ(sound->GetCurrentPos(), 9000);
    const auto heard = Heard();
    // Every output frame at an even index is a source sample, at half amplitude.
    for (std::size_t k = 0; k < 44100 * 9; k += 2) {
        const double expected = ClipSample(clip, k / 2) * 0.501187;
        ASSERT_NEAR(heard[2 * k], expected, 1.0) << k;
    }
    EXPECT_EQ(sound->GetVolume(), -600);
}

TEST_F(StreamSoundTest, AShortFileEndsAndStops) {
    const std::uint32_t frames = 44100 / 2;
    const Clip& clip = AddClip("short.wav", CountingClip(44100, 2, frames));
    smart_ptr<ISound> sound = factory_.Create("short.wav");
    ASSERT_EQ(sound->Play(), 0);
    WaitForTheStart(sound);
    PlayFor(*sound, 4000);
    EXPECT_FALSE(sound->IsPlay());
    EXPECT_EQ(sound->GetCurrentPos(), 0);  // rewound
    const auto heard = Heard();
    for (std::size_t i = 0; i < frames * 2; ++i) ASSERT_EQ(heard[i], ClipSample(clip, i)) << i;
    for (std::size_t i = frames * 2; i < heard.size(); ++i) ASSERT_EQ(heard[i], 0) << i;

    ASSERT_EQ(sound->Play(), 0);  // and plays again from the start
    WaitForTheStart(sound);
    clock_->Advance(10);
    EXPECT_EQ(Heard()[heard.size()], ClipSample(clip, 0));
    sound->Stop();
}

TEST_F(StreamSoundTest, PauseAndReplayKeepThePosition) {
    const Clip& clip = AddClip("v.wav", CountingClip(44100, 2, 44100 * 4));
    smart_ptr<ISound> sound = factory_.Create("v.wav");
    ASSERT_EQ(sound->Play(), 0);
    WaitForTheStart(sound);
    PlayFor(*sound, 300);
    EXPECT_EQ(sound->Pause(), 0);
    EXPECT_FALSE(sound->IsPlay());
    PlayFor(*sound, 500);
    EXPECT_EQ(sound->Stop(), 0);  // a paused stream stays paused
    EXPECT_EQ(sound->GetCurrentPos(), 300);
    EXPECT_EQ(sound->Replay(), 0);
    EXPECT_TRUE(sound->IsPlay());
    PlayFor(*sound, 300);
    EXPECT_EQ(sound->GetCurrentPos(), 600);
    const auto heard = Heard();
    const std::size_t paused = 44100 * 3 / 10 * 2;
    const std::size_t resumed = 44100 * 8 / 10 * 2;
    EXPECT_EQ(heard[paused - 1], ClipSample(clip, paused - 1));
    for (std::size_t i = paused; i < resumed; ++i) ASSERT_EQ(heard[i], 0) << i;
    for (std::size_t i = resumed; i < heard.size(); ++i)
        ASSERT_EQ(heard[i], ClipSample(clip, i - resumed + paused)) << i;
    sound->Stop();
}

TEST_F(StreamSoundTest, PositionAndRestart) {
    const Clip& clip = AddClip("v.wav", CountingClip(44100, 2, 44100 * 4));
    smart_ptr<ISound> sound = factory_.Create("v.wav");
    EXPECT_EQ(sound->SetCurrentPos(1500), 0);
    EXPECT_EQ(sound->GetCurrentPos(), 1500);
    ASSERT_EQ(sound->Play(), 0);  // from the position set
    WaitForTheStart(sound);
    PlayFor(*sound, 200);
    EXPECT_EQ(sound->GetCurrentPos(), 1700);
    EXPECT_EQ(Heard()[0], ClipSample(clip, 44100 * 3 / 2 * 2));
    EXPECT_EQ(sound->Play(), 0);  // a playing sound starts over
    WaitForTheStart(sound);
    EXPECT_EQ(sound->GetCurrentPos(), 0);
    const std::size_t restart = Heard().size();
    PlayFor(*sound, 100);
    EXPECT_EQ(Heard()[restart], ClipSample(clip, 0));
    sound->Stop();
}

TEST_F(StreamSoundTest, ClosingOrDroppingAPausedStreamEndsItsWorker) {
    AddClip("v.wav", CountingClip(44100, 2, 44100 * 4));
    smart_ptr<ISound> sound = factory_.Create("v.wav");
    ASSERT_EQ(sound->Play(), 0);
    WaitForTheStart(sound);
    PlayFor(*sound, 100);
    sound->Pause();
    EXPECT_EQ(sound->Close(), 0);
    const std::uint64_t reads = Output()->Mixer().PositionReads();
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(Output()->Mixer().PositionReads(), reads);  // nobody polls any more
    EXPECT_EQ(sound->GetFileName(), "");

    smart_ptr<ISound> other = factory_.Create("v.wav");
    ASSERT_EQ(other->Play(), 0);
    other->Pause();
    other.Release();  // joins the worker before the sound goes (the sanitizers watch)
    const std::uint64_t after = Output()->Mixer().PositionReads();
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(Output()->Mixer().PositionReads(), after);
}

TEST_F(StreamSoundTest, AStreamOfNoLengthIsNotOpen) {
    Clip empty = CountingClip(44100, 2, 0);
    AddClip("empty.wav", empty);
    Clip unknown = CountingClip(44100, 2, 100);
    unknown.lengthOverride = -1;
    AddClip("unknown.wav", unknown);
    for (const char* name : {"empty.wav", "unknown.wav", "missing.wav"}) {
        smart_ptr<ISound> sound = factory_.Create(name);
        EXPECT_EQ(sound->Play(), 1) << name;
        EXPECT_FALSE(sound->IsPlay());
        EXPECT_EQ(sound->GetCurrentPos(), -1);
        EXPECT_EQ(sound->SetCurrentPos(0), 1);
    }
}

TEST_F(StreamSoundTest, SwitchingModesKeepsNameLoopAndVolume) {
    factory_.SetStreamMode(false);
    AddClip("v.wav", CountingClip(44100, 2, 44100));
    smart_ptr<ISound> sound = factory_.Create("v.wav");
    auto* front = static_cast<CWaveSound*>(sound.get());
    sound->SetLoopPlay(true);
    sound->SetVolume(-1500);
    sound->Play();
    front->SetStreamMode(false);  // the same mode: nothing changes
    EXPECT_TRUE(sound->IsPlay());
    front->SetStreamMode(true);
    EXPECT_EQ(front->GetImplementation()->GetType(), 4);
    EXPECT_FALSE(sound->IsPlay());
    EXPECT_EQ(sound->GetFileName(), "v.wav");
    EXPECT_TRUE(sound->IsLoopPlay());
    EXPECT_EQ(sound->GetVolume(), -1500);
    EXPECT_EQ(sound->GetType(), 5);
    front->SetStreamMode(false);
    EXPECT_EQ(front->GetImplementation()->GetType(), 3);
    EXPECT_EQ(sound->GetVolume(), -1500);
    EXPECT_EQ(sound->GetLength(), 1000);
}

}  // namespace
