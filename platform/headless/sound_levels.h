#pragma once
// MORVEL_SOUND_LEVELS=FILE: the headless output writes how loud what it
// mixed was, one line per tenth of a second of sound, "MS PEAK": the start
// of the block in milliseconds of output since the first sound was mixed and
// the largest sample magnitude in it (0 to 32768, every channel). A test of
// the real executable reads from it whether a stretch of the game was
// silent, without keeping the samples themselves.

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>

namespace platform::headless {

class SoundLevels {
public:
    // The process's record, opened on first use from MORVEL_SOUND_LEVELS
    // and kept open to the end (the last, unfinished block is not written);
    // null when the variable is unset or the file cannot be written.
    static SoundLevels* FromEnvironment();

    explicit SoundLevels(std::FILE* file) : file_(file) {}
    SoundLevels(const SoundLevels&) = delete;
    SoundLevels& operator=(const SoundLevels&) = delete;

    // Frames mixed at `rate`, interleaved in `channels`.
    void Add(const std::int16_t* samples, std::uint32_t frames, std::uint16_t channels, std::uint32_t rate);

private:
    void EndBlock();

    std::mutex mutex_;
    std::FILE* file_;
    double startMs_ = 0;  // where the block began
    double blockMs_ = 0;  // how much of it is mixed
    int peak_ = 0;
};

// The file MORVEL_SOUND_LEVELS names can be written (unset: true).
bool CheckSoundLevels(std::string* reason);

}  // namespace platform::headless
