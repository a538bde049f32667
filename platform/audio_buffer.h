#pragma once
// A secondary sound buffer: a block of PCM bytes with its own play cursor,
// looping, volume (hundredths of a decibel, 0 full, -10000 silent), pan and
// frequency, mixed into the output by its AudioMixer while it plays. Writers
// reach the bytes through Lock/Unlock, which hands out one region, or two
// when the locked span wraps past the end. Every operation is safe against
// the mixing thread; the bytes of a locked region belong to the writer until
// Unlock.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio_format.h"

namespace platform {

class AudioMixer;

enum class AudioResult { Ok, Lost, Invalid };

inline constexpr int kMinVolume = -10000;  // silence
inline constexpr int kMaxPan = 10000;      // fully right; -kMaxPan fully left

class AudioBuffer {
public:
    AudioBuffer(const AudioBuffer&) = delete;
    AudioBuffer& operator=(const AudioBuffer&) = delete;
    ~AudioBuffer();

    const WaveFormat& Format() const { return format_; }
    std::uint32_t Size() const { return size_; }

    // bytes must be 1..Size() and offset below Size().
    AudioResult Lock(std::uint32_t offset, std::uint32_t bytes, void** first, std::uint32_t* firstBytes, void** second,
                     std::uint32_t* secondBytes);
    AudioResult Unlock(void* first, std::uint32_t firstBytes, void* second, std::uint32_t secondBytes);

    // Starts from the current position; on a playing buffer only the loop flag changes.
    AudioResult Play(bool loop);
    // Stops where it is: the position stays.
    AudioResult Stop();
    bool IsPlaying();
    bool IsLost();

    // The position in bytes, rounded down to a whole frame.
    AudioResult SetCurrentPosition(std::uint32_t bytes);
    // play: the next byte to be mixed. write: where writing is safe from,
    // 10 ms ahead of play.
    AudioResult GetCurrentPosition(std::uint32_t* play, std::uint32_t* write);

    AudioResult SetVolume(int hundredthsDb);  // kMinVolume..0
    int GetVolume();
    AudioResult SetPan(int pan);  // -kMaxPan..kMaxPan; the far side is attenuated by |pan|
    int GetPan();
    AudioResult SetFrequency(std::uint32_t hz);  // 0 = the format's own rate
    std::uint32_t GetFrequency();

    // Gives a lost buffer back its memory (cleared; the owner must refill it).
    AudioResult Restore();
    // Fault injection: the buffer is lost as when another program takes the
    // device; with restoreFails, Restore keeps failing.
    void SimulateLoss(bool restoreFails);

private:
    friend class AudioMixer;
    AudioBuffer(std::shared_ptr<AudioMixer> mixer, const WaveFormat& format, std::uint32_t size,
                std::shared_ptr<std::vector<std::uint8_t>> bytes);
    void UpdateGains();

    std::shared_ptr<AudioMixer> mixer_;
    WaveFormat format_;
    std::uint32_t size_;
    std::uint32_t frames_;
    std::shared_ptr<std::vector<std::uint8_t>> bytes_;  // shared with duplicates

    // Guarded by the mixer's lock.
    std::uint64_t position_ = 0;  // frames, 32.32 fixed point
    std::uint32_t frequency_ = 0;
    int volume_ = 0;
    int pan_ = 0;
    float gainLeft_ = 1.0f;
    float gainRight_ = 1.0f;
    bool playing_ = false;
    bool looping_ = false;
    bool lost_ = false;
    bool restoreFails_ = false;
};

// Linear gain of an attenuation in hundredths of a decibel (0 at or below -10000).
float GainOfHundredthsDb(int hundredthsDb);

}  // namespace platform
