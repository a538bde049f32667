#include "platform/headless/sound_levels.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include "platform/environment.h"

namespace platform::headless {
namespace {

constexpr double kBlockMs = 100;

std::string LevelsPath() { return EnvironmentValue("MORVEL_SOUND_LEVELS"); }

}  // namespace

SoundLevels* SoundLevels::FromEnvironment() {
    // Made once and kept for the process's life: outputs come and go (a
    // device probe opens one more), the record runs on over all of them.
    static SoundLevels* levels = []() -> SoundLevels* {
        const std::string path = LevelsPath();
        if (path.empty()) return nullptr;
        std::FILE* file = std::fopen(path.c_str(), "w");
        return file ? new SoundLevels(file) : nullptr;
    }();
    return levels;
}

void SoundLevels::Add(const std::int16_t* samples, std::uint32_t frames, std::uint16_t channels, std::uint32_t rate) {
    if (rate == 0 || channels == 0) return;
    std::lock_guard lock(mutex_);
    const double frameMs = 1000.0 / rate;
    for (std::uint32_t f = 0; f < frames; ++f) {
        for (std::uint16_t c = 0; c < channels; ++c) {
            const int v = std::abs(static_cast<int>(samples[static_cast<std::size_t>(f) * channels + c]));
            if (v > peak_) peak_ = v;
        }
        blockMs_ += frameMs;
        if (blockMs_ >= kBlockMs) EndBlock();
    }
}

void SoundLevels::EndBlock() {
    // Flushed line by line: a run stopped by its frame count or killed still
    // leaves every block it mixed.
    std::fprintf(file_, "%ld %d\n", std::lround(startMs_), peak_);
    std::fflush(file_);
    startMs_ += blockMs_;
    blockMs_ = 0;
    peak_ = 0;
}

bool CheckSoundLevels(std::string* reason) {
    const std::string path = LevelsPath();
    if (path.empty()) return true;
    std::FILE* file = std::fopen(path.c_str(), "a");
    if (!file) {
        if (reason) *reason = "MORVEL_SOUND_LEVELS: cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    std::fclose(file);
    return true;
}

}  // namespace platform::headless
