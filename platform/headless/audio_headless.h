#pragma once
// The headless sound output: no device. The mixer runs as the platform clock
// moves (a VirtualClock in tests) and when told to (Pump), and mixed frames
// are counted. A test that asks (KeepSamples) gets every frame mixed after
// that kept, so it can read exactly what would have been heard; a run that
// does not ask keeps none, so it measures the game alone.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio_device.h"

namespace platform {

namespace headless {
class SoundLevels;
}

class HeadlessAudioDevice final : public AudioDevice, private AudioPacer {
public:
    HeadlessAudioDevice();
    ~HeadlessAudioDevice() override;

    // The headless output opened last, while it is alive (for tests).
    static std::shared_ptr<HeadlessAudioDevice> Current();
    // Simulates a machine without sound output: Open then fails.
    static void SetAvailable(bool available);
    // Whether every output keeps the frames it mixes from now on (default
    // false: only counted).
    static void KeepSamples(bool keep);

    // Mixes frames more, beyond what the clock asks for.
    void Pump(std::uint32_t frames);
    // Whether the clock drives the mixer (default true).
    void FollowClock(bool follow);

    // Every frame mixed and kept so far, interleaved in the output's channel
    // count; CapturedFrames counts them all, kept or not.
    std::vector<std::int16_t> Captured();
    std::uint64_t CapturedFrames();
    void ClearCapture();

private:
    bool Reconfigure(std::uint32_t rate, std::uint16_t channels) override;
    std::uint64_t FramesDue() override;
    void Consume(const std::int16_t* samples, std::uint32_t frames, std::uint16_t channels) override;

    std::mutex mutex_;  // taken after the mixer's lock, never before
    bool follow_ = true;
    std::uint32_t lastMs_;
    std::uint64_t elapsedMs_ = 0;
    std::uint64_t clockBase_ = 0;  // frames due from the clock before the last rate change
    std::uint32_t rate_ = 44100;
    std::uint64_t pumped_ = 0;
    std::vector<std::int16_t> capture_;
    std::uint64_t capturedFrames_ = 0;
    headless::SoundLevels* levels_;  // MORVEL_SOUND_LEVELS, or null
};

}  // namespace platform
