/*
 * Counts the frames the mixer produces, and keeps them on request, with no sound hardware behind
 * it. The device installs itself as the mixer's pacer: FramesDue reports the total owed so far
 * from the clock and Pump, and Consume takes what was mixed. Both lock mutex_ themselves, so
 * CatchUp must not be called while mutex_ is held.
 */
#include "platform/headless/audio_headless.h"

#include <atomic>

#include "platform/clock.h"
#include "platform/headless/sound_levels.h"

namespace platform {
namespace {

std::mutex currentMutex;
std::weak_ptr<HeadlessAudioDevice> current;
std::atomic<bool> available{true};
std::atomic<bool> keepSamples{false};

}  // namespace

std::shared_ptr<AudioDevice> OpenHeadlessAudioDevice() {
    if (!available.load()) return nullptr;
    auto device = std::make_shared<HeadlessAudioDevice>();
    std::lock_guard lock(currentMutex);
    // A weak reference, so this does not keep the device alive and Current gives null once its
    // last owner lets go.
    current = device;
    return device;
}

std::shared_ptr<HeadlessAudioDevice> HeadlessAudioDevice::Current() {
    std::lock_guard lock(currentMutex);
    return current.lock();
}

void HeadlessAudioDevice::SetAvailable(bool value) { available.store(value); }

void HeadlessAudioDevice::KeepSamples(bool keep) { keepSamples.store(keep); }

HeadlessAudioDevice::HeadlessAudioDevice() : lastMs_(NowMs()), levels_(headless::SoundLevels::FromEnvironment()) {
    mixer_->SetPacer(this);
}

// The mixer holds a plain pointer to this object, so it must be cleared before the members go
// away.
HeadlessAudioDevice::~HeadlessAudioDevice() { mixer_->SetPacer(nullptr); }

void HeadlessAudioDevice::Pump(std::uint32_t frames) {
    {
        std::lock_guard lock(mutex_);
        pumped_ += frames;
    }
    mixer_->CatchUp();
}

void HeadlessAudioDevice::FollowClock(bool follow) {
    mixer_->CatchUp();
    std::lock_guard lock(mutex_);
    follow_ = follow;
    // Time that passed before the switch is dropped here; otherwise turning the clock back on
    // would make the whole pause due at once.
    lastMs_ = NowMs();
}

std::vector<std::int16_t> HeadlessAudioDevice::Captured() {
    mixer_->CatchUp();
    std::lock_guard lock(mutex_);
    return capture_;
}

std::uint64_t HeadlessAudioDevice::CapturedFrames() {
    mixer_->CatchUp();
    std::lock_guard lock(mutex_);
    return capturedFrames_;
}

void HeadlessAudioDevice::ClearCapture() {
    mixer_->CatchUp();
    std::lock_guard lock(mutex_);
    capture_.clear();
}

bool HeadlessAudioDevice::Reconfigure(std::uint32_t rate, std::uint16_t channels) {
    mixer_->CatchUp();
    {
        std::lock_guard lock(mutex_);
        // Banks the frames owed at the old rate, so the total neither jumps nor runs backwards:
        // 2000 ms at 44100 stays 88200 frames after a change to 22050.
        clockBase_ += elapsedMs_ * rate_ / 1000;
        elapsedMs_ = 0;
        rate_ = rate;
    }
    return mixer_->SetOutputFormat(rate, channels);
}

std::uint64_t HeadlessAudioDevice::FramesDue() {
    std::lock_guard lock(mutex_);
    if (follow_) {
        const std::uint32_t now = NowMs();
        // The unsigned difference survives the clock's wrap: from 0xFFFFFFF0 to 0x10 is 32 ms.
        elapsedMs_ += static_cast<std::uint32_t>(now - lastMs_);
        lastMs_ = now;
    }
    // Dividing the whole elapsed time keeps the fractions: ten 1 ms steps at 44100 give 441
    // frames, where rounding each step would give 440.
    return clockBase_ + elapsedMs_ * rate_ / 1000 + pumped_;
}

void HeadlessAudioDevice::Consume(const std::int16_t* samples, std::uint32_t frames, std::uint16_t channels) {
    std::lock_guard lock(mutex_);
    if (keepSamples.load(std::memory_order_relaxed))
        capture_.insert(capture_.end(), samples, samples + static_cast<std::size_t>(frames) * channels);
    capturedFrames_ += frames;
    if (levels_) levels_->Add(samples, frames, channels, rate_);
}

}  // namespace platform
