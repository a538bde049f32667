/*
 * Plays static sounds through the headless output and compares the captured samples with the clips
 * they were made from. A test puts a clip into the fake stream factory, has the sound factory
 * create a sound by that name, and then advances the virtual clock, which moves the output on.
 * Positions and lengths are in milliseconds, while the capture is interleaved 16-bit stereo at
 * 44100 Hz, so frame f has its left sample at index 2 * f. The capture runs on through pauses and
 * stops, which is why later checks add the frames already heard.
 */
#include "sound/static_sound.h"

#include <gtest/gtest.h>

#include "sound/wave_output.h"
#include "sound/wave_sound.h"
#include "sound_fixture.h"

namespace {

using StaticSoundTest = SoundTest;

// Frames of the stereo capture from first to first + count, left channel.
std::vector<std::int16_t> Left(const std::vector<std::int16_t>& heard, std::size_t first, std::size_t count) {
    // Gives fewer than count samples when the capture ends sooner, so callers must index within
    // what the clock has produced.
    std::vector<std::int16_t> out;
    for (std::size_t f = first; f < first + count && 2 * f < heard.size(); ++f) out.push_back(heard[2 * f]);
    return out;
}

TEST_F(StaticSoundTest, PlaysEveryByteAndEndsInSilence) {
    const Clip& clip = AddClip("se.wav", CountingClip(44100, 2, 441 * 5));  // 50 ms
    smart_ptr<ISound> sound = factory_.Create("se.wav");
    EXPECT_EQ(sound->GetLength(), 50);
    EXPECT_EQ(sound->GetFileName(), "se.wav");
    ASSERT_EQ(sound->Play(), 0);
    EXPECT_TRUE(sound->IsPlay());
    clock_->Advance(20);
    EXPECT_EQ(sound->GetCurrentPos(), 20);
    // 20 + 40 ms passes the end at 50 ms, and the last 10 ms of the capture must be silence as
    // well.
    clock_->Advance(40);
    EXPECT_FALSE(sound->IsPlay());

    const auto heard = Heard();
    const std::size_t frames = 441 * 5;
    // i counts samples of both channels: 2205 - 100 = 2105 frames are compared with the clip, the
    // rest with zero.
    for (std::size_t i = 0; i < (frames - 100) * 2; ++i) ASSERT_EQ(heard[i], ClipSample(clip, i)) << i;
    for (std::size_t i = (frames - 100) * 2; i < heard.size(); ++i)
        ASSERT_EQ(heard[i], 0) << i;  // last 100 frames cleared
}

TEST_F(StaticSoundTest, LoopsAndStopKeepsTheVolume) {
    AddClip("loop.wav", CountingClip(44100, 2, 441));  // 10 ms
    smart_ptr<ISound> sound = factory_.Create("loop.wav");
    sound->SetLoopPlay(true);
    ASSERT_EQ(sound->SetVolume(-600), 0);
    sound->Play();
    clock_->Advance(25);
    EXPECT_TRUE(sound->IsPlay());
    // 25 ms are 1102.5 frames, cut to 1102; two passes take 882, and the 220 left are 4.98 ms, cut
    // to 4.
    EXPECT_EQ(sound->GetCurrentPos(), 4);  // 1102 frames: 220 into the third pass
    const auto heard = Heard();
    ASSERT_EQ(heard.size(), 1102u * 2);
    // Frame 441 is the start again, at half amplitude.
    EXPECT_EQ(heard[2 * 441], heard[0]);
    // -600 is in hundredths of a decibel: 10 ^ (-6 / 20) = 0.5012. Sample 20 of the clip holds 21,
    // and the tolerance of 1 allows for rounding.
    EXPECT_NEAR(heard[2 * 10], 21 * 0.5012, 1.0);

    EXPECT_EQ(sound->Stop(), 0);
    EXPECT_FALSE(sound->IsPlay());
    EXPECT_EQ(sound->GetCurrentPos(), 0);
    EXPECT_EQ(sound->GetVolume(), -600);
    sound->Play();
    clock_->Advance(1);
    const auto again = Heard();
    // The clock stands still around the stop, so the new pass begins at frame 1102 of the capture;
    // 20 samples further is frame 10, as in heard[20].
    EXPECT_EQ(again[2 * 1102 + 20], heard[20]);  // same level as before the stop
}

TEST_F(StaticSoundTest, PauseNestsAndKeepsThePosition) {
    AddClip("v.wav", CountingClip(44100, 2, 44100));
    smart_ptr<ISound> sound = factory_.Create("v.wav");
    sound->Play();
    clock_->Advance(100);
    EXPECT_EQ(sound->Pause(), 0);
    EXPECT_EQ(sound->Pause(), 0);
    EXPECT_FALSE(sound->IsPlay());
    clock_->Advance(100);
    EXPECT_EQ(sound->GetCurrentPos(), 100);
    EXPECT_EQ(sound->Stop(), 0);  // paused is not playing: not rewound
    EXPECT_EQ(sound->GetCurrentPos(), 100);
    sound->Replay();
    EXPECT_FALSE(sound->IsPlay());  // one pause left
    sound->Replay();
    EXPECT_TRUE(sound->IsPlay());
    clock_->Advance(50);
    EXPECT_EQ(sound->GetCurrentPos(), 150);
    // The clock has run 250 ms, or 11025 frames, so Left returns fewer than the 44100 asked for.
    const auto heard = Left(Heard(), 0, 44100);
    // Frames 4410..8819 of the capture are the pause; then frame 4410 of the sound.
    EXPECT_EQ(heard[4409], ClipSample(streams_->clips["v.wav"], 2 * 4409));
    EXPECT_EQ(heard[4410], 0);
    EXPECT_EQ(heard[8820], ClipSample(streams_->clips["v.wav"], 2 * 4410));
}

TEST_F(StaticSoundTest, PositionsAndRestart) {
    AddClip("v.wav", CountingClip(22050, 1, 22050));  // 1 s, 44100 bytes per second
    smart_ptr<ISound> sound = factory_.Create("v.wav");
    EXPECT_EQ(sound->GetLength(), 1000);
    EXPECT_EQ(sound->SetCurrentPos(500), 0);
    EXPECT_EQ(sound->GetCurrentPos(), 500);
    // Valid positions end below the length: 1000 of 1000 ms is refused already, as a negative one
    // is.
    EXPECT_EQ(sound->SetCurrentPos(1000), 2);  // past the end
    EXPECT_EQ(sound->SetCurrentPos(-5), 2);
    sound->Play();
    EXPECT_EQ(sound->GetCurrentPos(), 0);  // Play starts at the beginning
    clock_->Advance(300);
    sound->Play();  // restarts
    EXPECT_EQ(sound->GetCurrentPos(), 0);
    clock_->Advance(20);
    EXPECT_EQ(sound->GetCurrentPos(), 20);
}

TEST_F(StaticSoundTest, BadOrMissingFilesPlayNothing) {
    struct Case {
        const char* name;
        int lengthOverride;
        // Used as a flag: nonzero sets the clip's avgBytesPerSec to 0.
        std::uint32_t avg;
        int result;
    };
    const Case cases[] = {
        {"", 0, 0, 0},                   // no name
        {"missing.wav", 0, 0, 0},        // no reader: nothing loaded
        {"zero.wav", -1, 0, 7},          // length unknown
        {"huge.wav", 0x7FFFFFFF, 0, 7},  // a length that asks for gigabytes
        {"noavg.wav", 1000, 1, 7},       // no bytes per second
    };
    for (const Case& c : cases) {
        if (c.name[0] && std::string(c.name) != "missing.wav") {
            Clip clip = CountingClip(44100, 2, 100);
            clip.lengthOverride = c.lengthOverride;
            if (c.avg) clip.format.avgBytesPerSec = 0;
            AddClip(c.name, clip);
        }
        // The wave output is held by a count. The inner block destroys the sound before
        // ReleaseWaveOutput gives the output back.
        factory_.AddRefWaveOutput();
        // The options carry the fake stream factory, which Open needs to find the clips.
        factory_.GetWaveOutput()->SetOptions(factory_.GetOptions());
        {
            CStaticSound sound(factory_.GetWaveOutput());
            EXPECT_EQ(sound.Open(c.name), c.result) << c.name;
            EXPECT_EQ(sound.GetFileName(), "") << c.name;
            EXPECT_EQ(sound.Play(), 1) << c.name;  // the null buffer
            EXPECT_FALSE(sound.IsPlay());
            EXPECT_EQ(sound.GetCurrentPos(), -1);
        }
        factory_.ReleaseWaveOutput();
    }
}

TEST_F(StaticSoundTest, ReadersThatDeliverInPiecesFillTheWholeBuffer) {
    Clip clip = CountingClip(44100, 1, 4410);
    clip.maxRead = 1000;
    AddClip("piece.wav", clip);
    smart_ptr<ISound> sound = factory_.Create("piece.wav");
    sound->Play();
    clock_->Advance(95);
    const auto heard = Left(Heard(), 0, 4000);
    // Sample 3999 lies beyond what a first read limited to 1000 delivers, so it is right only if
    // loading kept reading.
    EXPECT_EQ(heard[3999], ClipSample(clip, 3999));
}

}  // namespace
