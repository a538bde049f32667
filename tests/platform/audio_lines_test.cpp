// The volume lines scale what the mixer puts out: wave buffers by the wave
// and master lines, synthesisers by their own line and the master.

#include <gtest/gtest.h>

#include <vector>

#include "platform/audio_lines.h"
#include "platform/audio_mixer.h"

namespace {

// A synthesiser that adds a constant to every sample.
class ConstantSource : public platform::AudioSource {
public:
    // The mix holds interleaved floats on the scale of 16-bit samples. A source adds to what is
    // there, since overwriting would erase the sources mixed before it.
    void MixInto(float* mix, std::uint32_t frames, std::uint32_t, std::uint16_t channels) override {
        for (std::uint32_t i = 0; i < frames * channels; ++i) mix[i] += 10000.0f;
    }
};

void SetLine(platform::AudioLine line, std::uint32_t left, std::uint32_t right) {
    platform::AudioLines::Instance().Set(line, {left, right});
}

}  // namespace

TEST(AudioLines, MixersFollowTheLinesAndTheCdLineIsAbsent) {
    auto& lines = platform::AudioLines::Instance();
    // A line that is absent refuses both reading and setting.
    EXPECT_FALSE(lines.IsPresent(platform::AudioLine::Cd));
    std::vector<std::uint32_t> values;
    EXPECT_FALSE(lines.Get(platform::AudioLine::Cd, values));
    EXPECT_FALSE(lines.Set(platform::AudioLine::Cd, {1, 1}));

    auto mixer = platform::AudioMixer::Create(44100, 2);
    // Once attached, the mixer follows later changes to the lines, so the loop below need not
    // touch the mixer's gains itself.
    lines.Attach(mixer);
    ConstantSource source;
    mixer->AddSource(&source, platform::AudioLine::Synth);
    std::vector<std::int16_t> out(8);
    struct Case {
        std::uint32_t master, synth, wave;
        std::int16_t left, right;
    };
    // The gain is the line's value over 65535, multiplied by the master's: 32768 turns 10000 into
    // 5000. 70000 counts as full scale. The wave column varies without effect, because a
    // synthesiser does not pass through that line.
    const Case cases[] = {
        {65535, 65535, 0, 10000, 10000},     {65535, 32768, 65535, 5000, 5000}, {32768, 65535, 65535, 5000, 5000},
        {65535, 70000, 65535, 10000, 10000}, {65535, 0, 65535, 0, 0},
    };
    for (const Case& c : cases) {
        SetLine(platform::AudioLine::Master, c.master, c.master);
        SetLine(platform::AudioLine::Synth, c.synth, c.synth);
        SetLine(platform::AudioLine::Wave, c.wave, c.wave);
        mixer->Mix(out.data(), 4);
        EXPECT_NEAR(out[0], c.left, 1) << c.master << " " << c.synth;
        EXPECT_NEAR(out[1], c.right, 1) << c.master << " " << c.synth;
    }
    // Each side has its own value. The master is still at full scale from the last case.
    SetLine(platform::AudioLine::Synth, 65535, 0);
    mixer->Mix(out.data(), 4);
    EXPECT_NEAR(out[0], 10000, 1);
    EXPECT_EQ(out[1], 0);
    // The source is a local that is destroyed before the mixer, so it must be taken out first.
    mixer->RemoveSource(&source);
    // The lines are a single shared instance, so full volume is put back for the tests that
    // follow.
    for (auto line : {platform::AudioLine::Master, platform::AudioLine::Wave, platform::AudioLine::Synth})
        SetLine(line, 65535, 65535);
}
