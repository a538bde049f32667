/*
 * Keeps one table of line volumes for the process and pushes it into the attached mixers as gains.
 * Mixers are held weakly, so attaching one does not prolong its life. mutex_ is held while
 * SetLineGain takes the mixer's own lock, so AudioLines must not be called with a mixer's lock
 * held.
 */
#include "platform/audio_lines.h"

#include <algorithm>

namespace platform {

AudioLines& AudioLines::Instance() {
    static AudioLines* lines = new AudioLines;  // outlives every mixer
    return *lines;
}

AudioLines::AudioLines() {
    for (auto& line : values_) line[0] = line[1] = kMaxValue;
}

bool AudioLines::Get(AudioLine line, std::vector<std::uint32_t>& values) {
    if (!IsPresent(line)) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    const int index = static_cast<int>(line);
    values.assign(values_[index], values_[index] + kChannels);
    return true;
}

bool AudioLines::Set(AudioLine line, const std::vector<std::uint32_t>& values) {
    if (!IsPresent(line)) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    const int index = static_cast<int>(line);
    for (int c = 0; c < kChannels; ++c)
        values_[index][c] = c < static_cast<int>(values.size()) ? std::min(values[c], kMaxValue) : 0;
    // Mixers that have gone are dropped here, so the list does not grow with each reopened output.
    mixers_.erase(std::remove_if(mixers_.begin(), mixers_.end(), [](const auto& m) { return m.expired(); }),
                  mixers_.end());
    for (const auto& weak : mixers_)
        if (auto mixer = weak.lock()) Apply(*mixer, index);
    return true;
}

void AudioLines::Attach(const std::shared_ptr<AudioMixer>& mixer) {
    if (!mixer) return;
    std::lock_guard<std::mutex> lock(mutex_);
    // Applied and listed under one lock, so no Set can fall between the two and be missed.
    for (int line = 0; line < kAudioLineCount; ++line) Apply(*mixer, line);
    mixers_.push_back(mixer);
}

void AudioLines::Apply(AudioMixer& mixer, int line) {
    mixer.SetLineGain(static_cast<AudioLine>(line), static_cast<float>(values_[line][0]) / kMaxValue,
                      static_cast<float>(values_[line][1]) / kMaxValue);
}

}  // namespace platform
