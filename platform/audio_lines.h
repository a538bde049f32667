#pragma once
// The volume lines of the process's sound output: master, wave output,
// synthesiser and CD audio, each a value 0..65535 per channel (linear gain
// value / 65535). They stand where a host's mixer panel would, but live in
// our own mixers only: the desktop's volume is never touched. Every mixer of
// an opened output follows them. There is no CD audio here, so that line is
// absent.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio_mixer.h"

namespace platform {

class AudioLines {
public:
    static constexpr std::uint32_t kMaxValue = 65535;
    static constexpr int kChannels = 2;

    static AudioLines& Instance();

    bool IsPresent(AudioLine line) const { return line != AudioLine::Cd; }
    // The values of a present line, one per channel; false for an absent one.
    bool Get(AudioLine line, std::vector<std::uint32_t>& values);
    // Values above 65535 count as 65535, missing ones as 0; false for an
    // absent line.
    bool Set(AudioLine line, const std::vector<std::uint32_t>& values);

    // The mixer follows the lines from now on, for as long as it lives.
    void Attach(const std::shared_ptr<AudioMixer>& mixer);

private:
    AudioLines();
    void Apply(AudioMixer& mixer, int line);

    std::mutex mutex_;
    std::uint32_t values_[kAudioLineCount][kChannels];
    std::vector<std::weak_ptr<AudioMixer>> mixers_;
};

}  // namespace platform
