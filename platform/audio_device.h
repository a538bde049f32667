#pragma once
// The sound output: one stream of frames in the output format, fed by an
// AudioMixer. The sdl backend hands the mixer to the host's audio device;
// the headless backend has no device and mixes as its clock moves (see
// platform/headless/audio_headless.h). No host volume is ever touched.

#include <memory>

#include "platform/audio_format.h"
#include "platform/audio_mixer.h"

namespace platform {

class AudioDevice {
public:
    // Opens the output of the active backend at 44100 Hz, 16-bit stereo;
    // null when there is no output.
    static std::shared_ptr<AudioDevice> Open();
    // Whether there is an output. The sdl backend answers yes while one is
    // open, else opens one and keeps it for the next Open to take over; the
    // headless one opens one and closes it.
    static bool Probe();

    virtual ~AudioDevice() = default;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    AudioMixer& Mixer() { return *mixer_; }

    // Sets the rate and channel count of the output (PCM, 1 or 2 channels,
    // 8 or 16 bits; the samples always travel as 16-bit). False when the
    // format is refused; the old one then stays.
    bool SetOutputFormat(const WaveFormat& format);
    WaveFormat OutputFormat() const { return format_; }

protected:
    AudioDevice();
    // The backend moves its output to the new rate and channel count.
    virtual bool Reconfigure(std::uint32_t rate, std::uint16_t channels) = 0;

    std::shared_ptr<AudioMixer> mixer_;
    WaveFormat format_;
};

// The backends' makers, chosen by Open.
std::shared_ptr<AudioDevice> OpenSdlAudioDevice();
std::shared_ptr<AudioDevice> OpenHeadlessAudioDevice();
bool ProbeSdlAudioDevice();

}  // namespace platform
