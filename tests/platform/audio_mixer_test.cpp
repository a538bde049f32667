/*
 * Checks the software mixer sample by sample, without a device: a test creates a mixer with a
 * given output rate and channel count, writes known samples into buffers through Lock and Unlock,
 * plays them and compares what Mix returns. Time passes only through Mix, so cursors and the end
 * of a one-shot follow exactly from the number of frames requested. Sizes, locks and cursors are
 * in bytes, whereas Mix counts frames.
 */
#include "platform/audio_mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

using platform::AudioBuffer;
using platform::AudioMixer;
using platform::AudioResult;
using platform::MakePcmFormat;

// Writes 16-bit samples into a buffer through Lock, as a sound would.
void Fill16(AudioBuffer& buffer, const std::vector<std::int16_t>& samples) {
    // The assertions return only from this helper, not from the calling test. The lock starts at 0
    // and must come back as one region, because a single memcpy fills it; the samples therefore
    // must not exceed the buffer.
    void* first = nullptr;
    void* second = nullptr;
    std::uint32_t firstBytes = 0;
    std::uint32_t secondBytes = 0;
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    ASSERT_EQ(buffer.Lock(0, bytes, &first, &firstBytes, &second, &secondBytes), AudioResult::Ok);
    ASSERT_EQ(firstBytes, bytes);
    std::memcpy(first, samples.data(), bytes);
    ASSERT_EQ(buffer.Unlock(first, firstBytes, second, secondBytes), AudioResult::Ok);
}

std::vector<std::int16_t> MixFrames(AudioMixer& mixer, std::uint32_t frames) {
    // Mix writes interleaved samples, so the output needs one slot per frame and channel.
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * mixer.OutputChannels());
    mixer.Mix(out.data(), frames);
    return out;
}

TEST(AudioMixer, LoopedHalfRateMonoComesOutInterpolatedOnBothSides) {
    auto mixer = AudioMixer::Create(44100, 2);
    // The odd value -3001 makes two of the midpoints fall on a half, which pins down the rounding.
    const std::vector<std::int16_t> source = {0, 1000, -3001, 7000, 32767, -32768, 5, 2};
    auto buffer = mixer->CreateBuffer(MakePcmFormat(22050, 16, 1), 16);
    ASSERT_TRUE(buffer);
    Fill16(*buffer, source);
    ASSERT_EQ(buffer->Play(true), AudioResult::Ok);

    const std::uint32_t frames = 40;  // two and a half passes of the loop
    const auto out = MixFrames(*mixer, frames);
    for (std::uint32_t k = 0; k < frames; ++k) {
        // At half rate each source frame covers two output frames. The neighbour wraps at the
        // loop's end: for k = 15, i is 7 and next is 0, giving (2 + 0) / 2 = 1.
        const std::size_t i = (k / 2) % source.size();
        const std::size_t next = (i + 1) % source.size();
        // Even frames hit a source sample exactly, and odd ones lie midway between two. Halves
        // round to the even number in the default mode: -1000.5 becomes -1000 and 1999.5 becomes
        // 2000.
        const double expected = k % 2 == 0 ? source[i] : std::nearbyint((source[i] + source[next]) / 2.0);
        ASSERT_EQ(out[2 * k], expected) << "frame " << k;
        ASSERT_EQ(out[2 * k + 1], expected) << "frame " << k;
    }
    EXPECT_TRUE(buffer->IsPlaying());
    std::uint32_t play = 0;
    std::uint32_t write = 0;
    ASSERT_EQ(buffer->GetCurrentPosition(&play, &write), AudioResult::Ok);
    EXPECT_EQ(play, (20u % 8u) * 2u);  // 20 source frames consumed
}

TEST(AudioMixer, VolumeAndPanScaleEachSide) {
    struct Case {
        int volume;
        int pan;
        double left;
        double right;
    };
    // Volume and pan are in hundredths of a decibel, a factor of 10^(value / 2000). Pan only
    // lowers the side it moves away from, and it multiplies with the volume: -600 with -600 leaves
    // 0.5 on the left and 0.5 * 0.5 = 0.25 on the right.
    const Case cases[] = {
        {0, 0, 1.0, 1.0},        {-600, 0, 0.5, 0.5},    // -6 dB halves the amplitude (within 1%)
        {-2000, 0, 0.1, 0.1},    {-10000, 0, 0.0, 0.0},  // silence
        {0, -10000, 1.0, 0.0},                           // fully left
        {0, 2000, 0.1, 1.0},                             // 20 dB to the right
        {-600, -600, 0.5, 0.25},
    };
    for (const Case& c : cases) {
        auto mixer = AudioMixer::Create(44100, 2);
        auto buffer = mixer->CreateBuffer(MakePcmFormat(44100, 16, 2), 400);
        Fill16(*buffer, std::vector<std::int16_t>(200, 20000));
        ASSERT_EQ(buffer->SetVolume(c.volume), AudioResult::Ok);
        ASSERT_EQ(buffer->SetPan(c.pan), AudioResult::Ok);
        EXPECT_EQ(buffer->GetVolume(), c.volume);
        EXPECT_EQ(buffer->GetPan(), c.pan);
        buffer->Play(true);
        const auto out = MixFrames(*mixer, 10);
        // Indices 10 and 11 are the two sides of frame 5. The margin is one per cent, plus 1e-4,
        // about two sample units, so that an expected 0 has some room too.
        EXPECT_NEAR(out[10] / 20000.0, c.left, c.left * 0.01 + 1e-4) << c.volume << " " << c.pan;
        EXPECT_NEAR(out[11] / 20000.0, c.right, c.right * 0.01 + 1e-4) << c.volume << " " << c.pan;
    }
}

TEST(AudioMixer, RefusesOutOfRangeSettings) {
    auto mixer = AudioMixer::Create();
    auto buffer = mixer->CreateBuffer(MakePcmFormat(44100, 16, 2), 400);
    // Volume runs from -10000 to 0, so it can only attenuate; both values just outside are
    // refused.
    EXPECT_EQ(buffer->SetVolume(1), AudioResult::Invalid);
    EXPECT_EQ(buffer->SetVolume(-10001), AudioResult::Invalid);
    EXPECT_EQ(buffer->SetPan(10001), AudioResult::Invalid);
    EXPECT_EQ(buffer->SetFrequency(50), AudioResult::Invalid);
    // 400 is the buffer's size, one past its last byte.
    EXPECT_EQ(buffer->SetCurrentPosition(400), AudioResult::Invalid);
    // A refused setting leaves the earlier value in place.
    EXPECT_EQ(buffer->GetVolume(), 0);
    EXPECT_EQ(buffer->GetFrequency(), 44100u);
}

TEST(AudioMixer, RejectsFormatsItCannotMix) {
    auto mixer = AudioMixer::Create();
    auto odd = MakePcmFormat(44100, 16, 2);
    // Two 16-bit channels need 4 bytes per frame, so a block of 3 contradicts the other fields.
    odd.blockAlign = 3;
    auto adpcm = MakePcmFormat(22050, 16, 1);
    // Any tag other than 1 is not plain PCM, even though the remaining fields look valid.
    adpcm.formatTag = 2;
    const platform::WaveFormat bad[] = {MakePcmFormat(44100, 24, 2), MakePcmFormat(44100, 16, 6),
                                        MakePcmFormat(50, 16, 1), odd, adpcm};
    for (const auto& format : bad) EXPECT_FALSE(mixer->CreateBuffer(format, 4000));
    EXPECT_FALSE(mixer->CreateBuffer(MakePcmFormat(44100, 16, 2), 3));  // less than one frame
    auto rounded = mixer->CreateBuffer(MakePcmFormat(44100, 16, 2), 1003);
    ASSERT_TRUE(rounded);
    // The size is cut to whole frames: 1003 bytes hold 250 frames of 4 bytes.
    EXPECT_EQ(rounded->Size(), 1000u);
}

TEST(AudioMixer, CursorsAdvanceAndAOneShotStopsAtItsEnd) {
    auto mixer = AudioMixer::Create(44100, 2);
    auto buffer = mixer->CreateBuffer(MakePcmFormat(44100, 16, 2), 4410 * 4);
    Fill16(*buffer, std::vector<std::int16_t>(4410 * 2, 1234));
    std::uint32_t play = 99;
    std::uint32_t write = 99;
    buffer->GetCurrentPosition(&play, &write);
    EXPECT_EQ(play, 0u);
    // The write cursor leads even before the buffer has been played.
    EXPECT_EQ(write, 441u * 4u);  // 10 ms ahead

    buffer->Play(false);
    MixFrames(*mixer, 1000);
    buffer->GetCurrentPosition(&play, &write);
    EXPECT_EQ(play, 4000u);
    EXPECT_EQ(write, 4000u + 441u * 4u);  // 10 ms ahead

    buffer->Stop();
    // Mixing while the buffer is stopped must not move its cursor.
    MixFrames(*mixer, 500);
    buffer->GetCurrentPosition(&play, &write);
    EXPECT_EQ(play, 4000u);  // stopping keeps the position

    buffer->Play(false);
    // 1000 of the 4410 frames are already played, so 3410 remain and the last one lands at index
    // 3409. Reaching the end also clears the playing state.
    const auto out = MixFrames(*mixer, 4000);
    EXPECT_EQ(out[2 * 3409], 1234);  // the last frame of the buffer
    EXPECT_EQ(out[2 * 3410], 0);     // then silence
    EXPECT_FALSE(buffer->IsPlaying());

    ASSERT_EQ(buffer->SetCurrentPosition(4003), AudioResult::Ok);
    buffer->GetCurrentPosition(&play, &write);
    EXPECT_EQ(play, 4000u);  // rounded down to a frame
}

TEST(AudioMixer, LockAcrossTheEndGivesTwoRegions) {
    auto mixer = AudioMixer::Create();
    auto buffer = mixer->CreateBuffer(MakePcmFormat(44100, 16, 2), 1000);
    void* first = nullptr;
    void* second = nullptr;
    std::uint32_t firstBytes = 0;
    std::uint32_t secondBytes = 0;
    // From byte 800 only 200 bytes remain before the end at 1000, so the other 200 come from the
    // start of the buffer.
    ASSERT_EQ(buffer->Lock(800, 400, &first, &firstBytes, &second, &secondBytes), AudioResult::Ok);
    EXPECT_EQ(firstBytes, 200u);
    EXPECT_EQ(secondBytes, 200u);
    // The second region begins at byte 0, which puts the first exactly 800 bytes after it.
    EXPECT_EQ(static_cast<std::uint8_t*>(first) - static_cast<std::uint8_t*>(second), 800);
    std::memset(first, 0x11, firstBytes);
    std::memset(second, 0x22, secondBytes);
    ASSERT_EQ(buffer->Unlock(first, firstBytes, second, secondBytes), AudioResult::Ok);

    ASSERT_EQ(buffer->Lock(100, 100, &first, &firstBytes, &second, &secondBytes), AudioResult::Ok);
    EXPECT_EQ(firstBytes, 100u);
    // A lock that does not cross the end reports a null second region of length 0.
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(secondBytes, 0u);
    EXPECT_EQ(static_cast<std::uint8_t*>(first)[99], 0x22);  // byte 199: second region of the first lock
    EXPECT_EQ(static_cast<std::uint8_t*>(first)[100], 0x00);
    buffer->Unlock(first, firstBytes, second, secondBytes);

    // Refused in turn: no bytes at all, more than the buffer holds, an offset at its end, and a
    // range that wraps while the caller gives no place for the second region.
    EXPECT_EQ(buffer->Lock(0, 0, &first, &firstBytes, &second, &secondBytes), AudioResult::Invalid);
    EXPECT_EQ(buffer->Lock(0, 1001, &first, &firstBytes, &second, &secondBytes), AudioResult::Invalid);
    EXPECT_EQ(buffer->Lock(1000, 4, &first, &firstBytes, &second, &secondBytes), AudioResult::Invalid);
    EXPECT_EQ(buffer->Lock(900, 200, &first, &firstBytes, nullptr, nullptr), AudioResult::Invalid);
}

TEST(AudioMixer, EightBitSamplesAreCentredOn128) {
    auto mixer = AudioMixer::Create(8000, 1);
    auto buffer = mixer->CreateBuffer(MakePcmFormat(8000, 8, 2), 6);
    void* p = nullptr;
    void* q = nullptr;
    std::uint32_t n = 0;
    std::uint32_t m = 0;
    ASSERT_EQ(buffer->Lock(0, 6, &p, &n, &q, &m), AudioResult::Ok);
    // 8-bit samples are unsigned and become (value - 128) * 256: 0x80 is silence, 0xFF is 127 *
    // 256, 0x00 is -128 * 256 and 0xC0 is 64 * 256.
    const std::uint8_t bytes[6] = {0x80, 0x80, 0xFF, 0x00, 0xC0, 0xC0};
    std::memcpy(p, bytes, 6);
    buffer->Unlock(p, n, q, m);
    buffer->Play(false);
    const auto out = MixFrames(*mixer, 4);  // stereo into a mono output: the mean
    EXPECT_EQ(out[0], 0);
    // Opposite extremes nearly cancel: (32512 - 32768) / 2 = -128.
    EXPECT_EQ(out[1], (127 * 256 - 128 * 256) / 2);
    EXPECT_EQ(out[2], 64 * 256);
    // The buffer has three frames, so the fourth is silence.
    EXPECT_EQ(out[3], 0);
}

TEST(AudioMixer, SourcesAddUpAndClip) {
    auto mixer = AudioMixer::Create(44100, 2);
    auto a = mixer->CreateBuffer(MakePcmFormat(44100, 16, 1), 200);
    auto b = mixer->CreateBuffer(MakePcmFormat(44100, 16, 1), 200);
    Fill16(*a, std::vector<std::int16_t>(100, 30000));
    Fill16(*b, std::vector<std::int16_t>(100, -20000));
    a->Play(true);
    b->Play(true);
    // 30000 - 20000 = 10000: playing buffers are summed.
    EXPECT_EQ(MixFrames(*mixer, 1)[0], 10000);
    b->Stop();
    auto c = mixer->CreateBuffer(MakePcmFormat(44100, 16, 1), 200);
    Fill16(*c, std::vector<std::int16_t>(100, 30000));
    c->Play(true);
    // With b stopped the sum is 30000 + 30000 = 60000, which must be held at the 16-bit maximum
    // instead of wrapping to a negative value.
    EXPECT_EQ(MixFrames(*mixer, 1)[0], 32767);
}

TEST(AudioMixer, LineGainsScaleBuffersAndSources) {
    struct Constant : platform::AudioSource {
        void MixInto(float* mix, std::uint32_t frames, std::uint32_t, std::uint16_t channels) override {
            for (std::uint32_t s = 0; s < frames * channels; ++s) mix[s] += 8000.0f;
        }
    } synth;
    auto mixer = AudioMixer::Create(44100, 2);
    auto buffer = mixer->CreateBuffer(MakePcmFormat(44100, 16, 1), 200);
    Fill16(*buffer, std::vector<std::int16_t>(100, 10000));
    buffer->Play(true);
    mixer->AddSource(&synth, platform::AudioLine::Synth);
    mixer->SetLineGain(platform::AudioLine::Wave, 0.5f, 1.0f);
    mixer->SetLineGain(platform::AudioLine::Synth, 0.0f, 0.25f);
    auto out = MixFrames(*mixer, 1);
    // Left is 10000 * 0.5 + 8000 * 0 = 5000, right is 10000 * 1 + 8000 * 0.25 = 12000.
    EXPECT_EQ(out[0], 5000);
    EXPECT_EQ(out[1], 12000);
    // The master gain multiplies with the gain of every line, so both sums halve.
    mixer->SetLineGain(platform::AudioLine::Master, 0.5f, 0.5f);
    out = MixFrames(*mixer, 1);
    EXPECT_EQ(out[0], 2500);
    EXPECT_EQ(out[1], 6000);
    mixer->RemoveSource(&synth);
    // Only the buffer remains: 10000 * 1.0 * 0.5 = 5000.
    EXPECT_EQ(MixFrames(*mixer, 1)[1], 5000);
}

TEST(AudioMixer, DuplicateSharesBytesButNotTheCursor) {
    auto mixer = AudioMixer::Create(44100, 1);
    auto original = mixer->CreateBuffer(MakePcmFormat(44100, 16, 1), 8);
    Fill16(*original, {100, 200, 300, 400});
    original->SetVolume(-600);
    // The copy starts with the original's volume, but a later change to it is its own.
    auto copy = mixer->Duplicate(*original);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetVolume(), -600);
    copy->SetVolume(0);
    original->Stop();
    // Byte 4 is the third 16-bit sample, so playback starts at 300 and runs out after two frames.
    copy->SetCurrentPosition(4);
    copy->Play(false);
    const auto out = MixFrames(*mixer, 3);
    EXPECT_EQ(out[0], 300);
    EXPECT_EQ(out[1], 400);
    EXPECT_EQ(out[2], 0);
    // The sample memory is shared, so it must last as long as either buffer does.
    original.reset();  // the bytes live on with the copy
    copy->SetCurrentPosition(0);
    copy->Play(false);
    EXPECT_EQ(MixFrames(*mixer, 1)[0], 100);
}

TEST(AudioMixer, FrequencyChangesThePitch) {
    auto mixer = AudioMixer::Create(44100, 1);
    auto buffer = mixer->CreateBuffer(MakePcmFormat(44100, 16, 1), 8);
    Fill16(*buffer, {0, 400, 800, 1200});
    // Half the output rate advances half a source frame per output frame, so midpoints appear
    // between the samples: 0, 200, 400, 600.
    ASSERT_EQ(buffer->SetFrequency(22050), AudioResult::Ok);
    buffer->Play(false);
    const auto out = MixFrames(*mixer, 4);
    EXPECT_EQ(out, (std::vector<std::int16_t>{0, 200, 400, 600}));
    // 0 is no rate of its own but selects the one in the buffer's format.
    ASSERT_EQ(buffer->SetFrequency(0), AudioResult::Ok);
    EXPECT_EQ(buffer->GetFrequency(), 44100u);
}

TEST(AudioMixer, LostBufferRefusesUntilRestored) {
    auto mixer = AudioMixer::Create();
    auto buffer = mixer->CreateBuffer(MakePcmFormat(44100, 16, 1), 8);
    Fill16(*buffer, {1, 2, 3, 4});
    buffer->Play(true);
    // The loss also stops playback. With false, a later Restore succeeds; with true, as at the end
    // of this test, Restore keeps answering Lost.
    buffer->SimulateLoss(false);
    EXPECT_TRUE(buffer->IsLost());
    EXPECT_FALSE(buffer->IsPlaying());
    void* p = nullptr;
    void* q = nullptr;
    std::uint32_t n = 0;
    std::uint32_t m = 0;
    // Until it is restored, a lost buffer can be neither written nor played.
    EXPECT_EQ(buffer->Lock(0, 8, &p, &n, &q, &m), AudioResult::Lost);
    EXPECT_EQ(buffer->Play(false), AudioResult::Lost);
    // Restore brings back usable memory, not the sound: the samples read as zero until they are
    // written again.
    EXPECT_EQ(buffer->Restore(), AudioResult::Ok);
    EXPECT_FALSE(buffer->IsLost());
    ASSERT_EQ(buffer->Lock(0, 8, &p, &n, &q, &m), AudioResult::Ok);
    EXPECT_EQ(static_cast<std::int16_t*>(p)[0], 0);  // contents must be written again
    buffer->Unlock(p, n, q, m);

    buffer->SimulateLoss(true);
    EXPECT_EQ(buffer->Restore(), AudioResult::Lost);
}

}  // namespace
