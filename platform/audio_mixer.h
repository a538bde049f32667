#pragma once
// The software mixer: every playing sound buffer, resampled to the output
// rate and scaled by its volume, pan and line gains, summed into one stream
// of 16-bit frames. A plain object: whoever owns the output pulls blocks with
// Mix (the audio device's callback), or installs an AudioPacer that the mixer
// asks, before every buffer operation, how far the output should have got.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio_buffer.h"
#include "platform/audio_format.h"

namespace platform {

// A producer of samples that is not a buffer (a synthesiser).
class AudioSource {
public:
    virtual ~AudioSource() = default;
    // Adds frames × channels interleaved samples at rate Hz to mix, on the
    // scale of 16-bit samples. Runs on the mixing thread under the mixer's lock.
    virtual void MixInto(float* mix, std::uint32_t frames, std::uint32_t rate, std::uint16_t channels) = 0;
};

// Drives a mixer that no device pulls (the headless output).
class AudioPacer {
public:
    virtual ~AudioPacer() = default;
    // Frames that should have been mixed since the pacer was installed.
    virtual std::uint64_t FramesDue() = 0;
    // Takes the next mixed frames in order.
    virtual void Consume(const std::int16_t* samples, std::uint32_t frames, std::uint16_t channels) = 0;
};

// Gain stages the output passes through: master applies to everything,
// buffers sit on the wave line, synthesisers on the line they name.
enum class AudioLine { Master = 0, Wave = 1, Synth = 2, Cd = 3 };
inline constexpr int kAudioLineCount = 4;

class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
public:
    static std::shared_ptr<AudioMixer> Create(std::uint32_t rate = 44100, std::uint16_t channels = 2);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    std::uint32_t OutputRate();
    std::uint16_t OutputChannels();
    // 1 or 2 channels, a rate the buffers accept. Positions are kept.
    bool SetOutputFormat(std::uint32_t rate, std::uint16_t channels);

    // A new buffer of bytes (rounded down to whole frames, at least one
    // frame), cleared; null when the format cannot be mixed or bytes is 0.
    std::shared_ptr<AudioBuffer> CreateBuffer(const WaveFormat& format, std::uint32_t bytes);
    // A buffer sharing source's bytes, with its own cursor and state; it
    // starts stopped at position 0 with the source's volume, pan and frequency.
    std::shared_ptr<AudioBuffer> Duplicate(AudioBuffer& source);

    void AddSource(AudioSource* source, AudioLine line);
    void RemoveSource(AudioSource* source);

    // 0..1 per channel.
    void SetLineGain(AudioLine line, float left, float right);

    // Mixes the next frames into out (frames × OutputChannels() samples).
    void Mix(std::int16_t* out, std::uint32_t frames);

    // Installs (or, with null, removes) the pacer; not owned.
    void SetPacer(AudioPacer* pacer);
    // Brings a paced mixer up to date (buffer operations do this themselves).
    void CatchUp();

    // How often a buffer's cursors have been read: lets a test that drives
    // the output by hand see that a polling writer has looked again.
    std::uint64_t PositionReads();

private:
    friend class AudioBuffer;
    AudioMixer(std::uint32_t rate, std::uint16_t channels);

    void CatchUpLocked();
    void MixLocked(std::int16_t* out, std::uint32_t frames);
    void MixBuffer(AudioBuffer& buffer, float* mix, std::uint32_t frames, float lineLeft, float lineRight);
    void Detach(AudioBuffer* buffer);

    struct SourceEntry {
        AudioSource* source;
        AudioLine line;
    };

    std::mutex mutex_;
    std::uint32_t rate_;
    std::uint16_t channels_;
    std::vector<AudioBuffer*> buffers_;
    std::vector<SourceEntry> sources_;
    float lineGain_[kAudioLineCount][2];
    std::vector<float> mix_;
    std::vector<float> scratch_;
    std::vector<std::int16_t> paced_;
    AudioPacer* pacer_ = nullptr;
    std::uint64_t pacedFrames_ = 0;
    std::uint64_t positionReads_ = 0;
};

}  // namespace platform
