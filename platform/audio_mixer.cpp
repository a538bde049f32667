/*
 * Mixes playing buffers and added sources into 16-bit output. A device pulls frames through Mix,
 * or a pacer has CatchUpLocked mix what its clock says is due; both end in MixLocked. That sums
 * everything in floats at 16-bit scale, with Resample bringing each buffer to the output rate, and
 * converts to integers last. One mutex guards the mixer and the changing state of its buffers.
 * Changes to the lists, gains or format catch up first, so that they affect only later frames.
 */
#include "platform/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {
namespace {

constexpr std::uint32_t kPacedBlock = 1024;  // frames mixed per step when catching up
// 2^-32, which turns the low half of a 32.32 position into a fraction of a frame.
constexpr float kFraction = 1.0f / 4294967296.0f;

// Both widths come out on the 16-bit scale. An 8-bit 0x80 gives 0 and 255 gives 127 * 256 = 32512.
// 16-bit samples are put together low byte first, so the host's byte order does not matter.
template <int Bits>
inline float SampleAt(const std::uint8_t* data, std::size_t index) {
    if constexpr (Bits == 8) {
        return static_cast<float>((static_cast<int>(data[index]) - 128) * 256);
    } else {
        const std::uint16_t raw = static_cast<std::uint16_t>(data[2 * index] | (data[2 * index + 1] << 8));
        return static_cast<float>(static_cast<std::int16_t>(raw));
    }
}

inline std::uint8_t SilenceByte(const WaveFormat& format) { return format.bitsPerSample == 8 ? 0x80 : 0x00; }

// The inner loop, one instance per sample width and channel count. Returns
// false when a one-shot buffer ran out (it then stops).
template <int Bits, int InChannels>
bool Resample(const std::uint8_t* data, std::uint32_t count, bool looping, std::uint64_t& position, std::uint64_t step,
              float* mix, std::uint32_t frames, std::uint16_t outChannels, float gainLeft, float gainRight) {
    // position must be below span on entry, or the first read would lie outside the data. It is a
    // reference into the buffer, so the next call goes on at the exact fraction where this one
    // stopped.
    const std::uint64_t span = static_cast<std::uint64_t>(count) << 32;
    for (std::uint32_t f = 0; f < frames; ++f) {
        const std::uint32_t i = static_cast<std::uint32_t>(position >> 32);
        const float t = static_cast<float>(position & 0xFFFFFFFFu) * kFraction;
        // The last frame blends towards the first one when looping, which makes the seam smooth,
        // and towards silence in a one-shot.
        const bool hasNext = i + 1 < count || looping;
        const std::uint32_t next = i + 1 < count ? i + 1 : 0;
        float left;
        float right;
        if constexpr (InChannels == 1) {
            const float s0 = SampleAt<Bits>(data, i);
            const float s1 = hasNext ? SampleAt<Bits>(data, next) : 0.0f;
            // Linear interpolation: halfway between samples 100 and 300, t is 0.5 and the result
            // 200.
            left = right = s0 + (s1 - s0) * t;
        } else {
            const float l0 = SampleAt<Bits>(data, 2 * static_cast<std::size_t>(i));
            const float r0 = SampleAt<Bits>(data, 2 * static_cast<std::size_t>(i) + 1);
            const float l1 = hasNext ? SampleAt<Bits>(data, 2 * static_cast<std::size_t>(next)) : 0.0f;
            const float r1 = hasNext ? SampleAt<Bits>(data, 2 * static_cast<std::size_t>(next) + 1) : 0.0f;
            left = l0 + (l1 - l0) * t;
            right = r0 + (r1 - r0) * t;
        }
        if (outChannels == 2) {
            mix[2 * f] += left * gainLeft;
            mix[2 * f + 1] += right * gainRight;
        } else {
            // Halving the sum keeps two full-scale sides within the range of one channel.
            mix[f] += (left * gainLeft + right * gainRight) * 0.5f;
        }
        position += step;
        if (position >= span) {
            if (!looping) {
                // Rewound for the next Play. The remaining frames get nothing added.
                position = 0;
                return false;
            }
            // A remainder, because one step can exceed a short loop: with 2 frames and a step of
            // 5, position 1 goes to 6 and then 0.
            position %= span;
        }
    }
    return true;
}

}  // namespace

// The mixer must be owned by a shared_ptr from the start, since CreateBuffer and Duplicate call
// shared_from_this.
std::shared_ptr<AudioMixer> AudioMixer::Create(std::uint32_t rate, std::uint16_t channels) {
    std::shared_ptr<AudioMixer> mixer(new AudioMixer(rate, channels));
    return mixer;
}

AudioMixer::AudioMixer(std::uint32_t rate, std::uint16_t channels) : rate_(rate), channels_(channels) {
    // Values out of range are replaced, not refused. This also keeps rate_ from being zero, and
    // MixBuffer divides by it.
    if (rate_ < kMinBufferRate || rate_ > kMaxBufferRate) rate_ = 44100;
    if (channels_ != 1 && channels_ != 2) channels_ = 2;
    for (auto& gain : lineGain_) gain[0] = gain[1] = 1.0f;
}

std::uint32_t AudioMixer::OutputRate() {
    std::lock_guard lock(mutex_);
    return rate_;
}

std::uint16_t AudioMixer::OutputChannels() {
    std::lock_guard lock(mutex_);
    return channels_;
}

bool AudioMixer::SetOutputFormat(std::uint32_t rate, std::uint16_t channels) {
    if (rate < kMinBufferRate || rate > kMaxBufferRate || (channels != 1 && channels != 2)) return false;
    std::lock_guard lock(mutex_);
    // Frames already due are delivered at the old rate and channel count.
    CatchUpLocked();
    rate_ = rate;
    channels_ = channels;
    return true;
}

std::shared_ptr<AudioBuffer> AudioMixer::CreateBuffer(const WaveFormat& format, std::uint32_t bytes) {
    if (!IsMixablePcm(format)) return nullptr;
    // Rounded down to whole frames: 1003 bytes of 4-byte frames become 1000, and 3 bytes become 0,
    // which is refused.
    const std::uint32_t size = bytes - bytes % format.blockAlign;
    if (size == 0) return nullptr;
    auto storage = std::make_shared<std::vector<std::uint8_t>>(size, SilenceByte(format));
    std::shared_ptr<AudioBuffer> buffer(new AudioBuffer(shared_from_this(), format, size, std::move(storage)));
    std::lock_guard lock(mutex_);
    buffers_.push_back(buffer.get());
    return buffer;
}

// The copy plays the same bytes with its own cursor. It begins stopped at position 0 and takes
// over frequency, volume and pan, but not the playing state.
std::shared_ptr<AudioBuffer> AudioMixer::Duplicate(AudioBuffer& source) {
    std::shared_ptr<AudioBuffer> copy(new AudioBuffer(shared_from_this(), source.format_, source.size_, source.bytes_));
    std::lock_guard lock(mutex_);
    copy->frequency_ = source.frequency_;
    copy->volume_ = source.volume_;
    copy->pan_ = source.pan_;
    copy->UpdateGains();
    buffers_.push_back(copy.get());
    return copy;
}

void AudioMixer::Detach(AudioBuffer* buffer) {
    std::lock_guard lock(mutex_);
    // What was due before the buffer went away is still heard.
    CatchUpLocked();
    buffers_.erase(std::find(buffers_.begin(), buffers_.end(), buffer));
}

void AudioMixer::AddSource(AudioSource* source, AudioLine line) {
    std::lock_guard lock(mutex_);
    CatchUpLocked();
    sources_.push_back({source, line});
}

// Mixing needs the same lock, so once this returns the mixer no longer uses the source. Every
// entry with this pointer goes.
void AudioMixer::RemoveSource(AudioSource* source) {
    std::lock_guard lock(mutex_);
    CatchUpLocked();
    sources_.erase(
        std::remove_if(sources_.begin(), sources_.end(), [source](const SourceEntry& e) { return e.source == source; }),
        sources_.end());
}

void AudioMixer::SetLineGain(AudioLine line, float left, float right) {
    const int index = static_cast<int>(line);
    if (index < 0 || index >= kAudioLineCount) return;
    std::lock_guard lock(mutex_);
    CatchUpLocked();
    lineGain_[index][0] = std::clamp(left, 0.0f, 1.0f);
    lineGain_[index][1] = std::clamp(right, 0.0f, 1.0f);
}

void AudioMixer::Mix(std::int16_t* out, std::uint32_t frames) {
    std::lock_guard lock(mutex_);
    MixLocked(out, frames);
}

void AudioMixer::SetPacer(AudioPacer* pacer) {
    std::lock_guard lock(mutex_);
    pacer_ = pacer;
    // FramesDue is compared with this running total, so counting starts afresh with each pacer.
    pacedFrames_ = 0;
}

void AudioMixer::CatchUp() {
    std::lock_guard lock(mutex_);
    CatchUpLocked();
}

std::uint64_t AudioMixer::PositionReads() {
    std::lock_guard lock(mutex_);
    return positionReads_;
}

// The caller holds mutex_, and the pacer is called under it. Without a pacer this does nothing, as
// frames are then mixed only when Mix asks for them.
void AudioMixer::CatchUpLocked() {
    if (!pacer_) return;
    const std::uint64_t due = pacer_->FramesDue();
    while (pacedFrames_ < due) {
        // Small blocks keep the work buffers bounded after a long gap: 2500 due frames are mixed
        // as 1024, 1024 and 452.
        const auto frames = static_cast<std::uint32_t>(std::min<std::uint64_t>(due - pacedFrames_, kPacedBlock));
        paced_.resize(static_cast<std::size_t>(frames) * channels_);
        MixLocked(paced_.data(), frames);
        pacer_->Consume(paced_.data(), frames, channels_);
        pacedFrames_ += frames;
    }
}

void AudioMixer::MixBuffer(AudioBuffer& buffer, float* mix, std::uint32_t frames, float lineLeft, float lineRight) {
    const WaveFormat& format = buffer.format_;
    const std::uint32_t rate = buffer.frequency_ ? buffer.frequency_ : format.samplesPerSec;
    // Source frames per output frame in 32.32 fixed point: 22050 Hz into 44100 gives 0x80000000,
    // half a frame. The shift needs 64 bits.
    const std::uint64_t step = (static_cast<std::uint64_t>(rate) << 32) / rate_;
    const float left = buffer.gainLeft_ * lineLeft;
    const float right = buffer.gainRight_ * lineRight;
    const std::uint8_t* data = buffer.bytes_->data();
    bool more;
    // The format is chosen once per buffer here, so the loop over frames has no such tests.
    if (format.bitsPerSample == 16) {
        more = format.channels == 2 ? Resample<16, 2>(data, buffer.frames_, buffer.looping_, buffer.position_, step,
                                                      mix, frames, channels_, left, right)
                                    : Resample<16, 1>(data, buffer.frames_, buffer.looping_, buffer.position_, step,
                                                      mix, frames, channels_, left, right);
    } else {
        more = format.channels == 2 ? Resample<8, 2>(data, buffer.frames_, buffer.looping_, buffer.position_, step, mix,
                                                     frames, channels_, left, right)
                                    : Resample<8, 1>(data, buffer.frames_, buffer.looping_, buffer.position_, step, mix,
                                                     frames, channels_, left, right);
    }
    if (!more) buffer.playing_ = false;
}

// Needs mutex_ held and room in out for frames * channels_ samples. With nothing playing it writes
// silence.
void AudioMixer::MixLocked(std::int16_t* out, std::uint32_t frames) {
    const std::size_t samples = static_cast<std::size_t>(frames) * channels_;
    mix_.assign(samples, 0.0f);
    const float waveLeft = lineGain_[1][0] * lineGain_[0][0];
    const float waveRight = lineGain_[1][1] * lineGain_[0][1];
    for (AudioBuffer* buffer : buffers_) {
        if (buffer->playing_ && !buffer->lost_) MixBuffer(*buffer, mix_.data(), frames, waveLeft, waveRight);
    }
    for (const SourceEntry& entry : sources_) {
        // Each source gets a cleared buffer of its own, because its line gain must not touch what
        // is already in mix_.
        scratch_.assign(samples, 0.0f);
        entry.source->MixInto(scratch_.data(), frames, rate_, channels_);
        const int line = static_cast<int>(entry.line);
        for (std::size_t s = 0; s < samples; ++s) {
            // Stereo samples alternate, so odd ones are the right side. Mono output uses the left
            // gain.
            const int side = channels_ == 2 ? static_cast<int>(s & 1) : 0;
            mix_[s] += scratch_[s] * lineGain_[line][side] * lineGain_[0][side];
        }
    }
    for (std::size_t s = 0; s < samples; ++s) {
        const float v = std::nearbyint(mix_[s]);
        // Clamped only after summing: two sounds at 30000 add up to 60000 and are held at 32767,
        // where a plain conversion to 16 bits could not represent them.
        out[s] = static_cast<std::int16_t>(std::clamp(v, -32768.0f, 32767.0f));
    }
}

}  // namespace platform
