/*
 * Holds the state of one sound buffer and changes it under the mixer's mutex, the same one the
 * mixing runs under. Most operations first call CatchUpLocked, so that frames already due are
 * mixed with the old state before anything changes. The cursor in position_ is moved by the mixer
 * and by SetCurrentPosition; volume and pan are folded into two gains that the mixer reads. A lost
 * buffer refuses Lock and Play until Restore succeeds.
 */
#include "platform/audio_buffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio_mixer.h"

namespace platform {

// The decibel value over 20 is the power of ten, hence 2000 for hundredths: -2000 gives 10^-1 =
// 0.1. The floor is cut to exact silence, where the formula would still give 0.00001.
float GainOfHundredthsDb(int hundredthsDb) {
    if (hundredthsDb <= kMinVolume) return 0.0f;
    if (hundredthsDb >= 0) return 1.0f;
    return static_cast<float>(std::pow(10.0, hundredthsDb / 2000.0));
}

// size has to be a whole number of frames, which AudioMixer::CreateBuffer sees to by rounding
// down.
AudioBuffer::AudioBuffer(std::shared_ptr<AudioMixer> mixer, const WaveFormat& format, std::uint32_t size,
                         std::shared_ptr<std::vector<std::uint8_t>> bytes)
    : mixer_(std::move(mixer)),
      format_(format),
      size_(size),
      frames_(size / format.blockAlign),
      bytes_(std::move(bytes)) {}

// The mixer keeps a plain pointer to this buffer, so it must be taken off the list before the
// members go. mixer_ is still alive here because members are destroyed after this body.
AudioBuffer::~AudioBuffer() { mixer_->Detach(this); }

AudioResult AudioBuffer::Lock(std::uint32_t offset, std::uint32_t bytes, void** first, std::uint32_t* firstBytes,
                              void** second, std::uint32_t* secondBytes) {
    std::lock_guard lock(mixer_->mutex_);
    mixer_->CatchUpLocked();
    if (lost_) return AudioResult::Lost;
    if (!first || !firstBytes || bytes == 0 || bytes > size_ || offset >= size_) return AudioResult::Invalid;
    std::uint8_t* data = bytes_->data();
    // With a size of 1000, a lock of 300 bytes at offset 900 gives 100 bytes there and 200 from
    // the start.
    const std::uint32_t head = std::min(bytes, size_ - offset);
    *first = data + offset;
    *firstBytes = head;
    const std::uint32_t rest = bytes - head;
    if (second) *second = rest ? data : nullptr;
    if (secondBytes) *secondBytes = rest;
    // A span that wraps needs both second outputs.
    if (rest && (!second || !secondBytes)) return AudioResult::Invalid;
    return AudioResult::Ok;
}

AudioResult AudioBuffer::Unlock(void* first, std::uint32_t firstBytes, void* second, std::uint32_t secondBytes) {
    // Taking the lock orders the writer's bytes before the mixer's next read.
    std::lock_guard lock(mixer_->mutex_);
    const std::uint8_t* data = bytes_->data();
    // The upper bound is tested before the subtraction, which keeps the difference from going
    // negative. In a buffer of 1000 bytes a pointer to byte 900 may come with at most 100.
    auto inside = [&](void* p, std::uint32_t n) {
        const auto* b = static_cast<const std::uint8_t*>(p);
        return b >= data && b <= data + size_ && n <= static_cast<std::uint32_t>(data + size_ - b);
    };
    if (!first || !inside(first, firstBytes)) return AudioResult::Invalid;
    if (second && !inside(second, secondBytes)) return AudioResult::Invalid;
    return lost_ ? AudioResult::Lost : AudioResult::Ok;
}

// Resumes at position_. A one-shot that ran out starts from the beginning, because Resample put
// its position back to 0.
AudioResult AudioBuffer::Play(bool loop) {
    std::lock_guard lock(mixer_->mutex_);
    mixer_->CatchUpLocked();
    if (lost_) return AudioResult::Lost;
    playing_ = true;
    looping_ = loop;
    return AudioResult::Ok;
}

AudioResult AudioBuffer::Stop() {
    std::lock_guard lock(mixer_->mutex_);
    mixer_->CatchUpLocked();
    playing_ = false;
    return AudioResult::Ok;
}

bool AudioBuffer::IsPlaying() {
    std::lock_guard lock(mixer_->mutex_);
    // Without this a one-shot whose end is already due would still be reported as playing.
    mixer_->CatchUpLocked();
    return playing_;
}

bool AudioBuffer::IsLost() {
    std::lock_guard lock(mixer_->mutex_);
    return lost_;
}

AudioResult AudioBuffer::SetCurrentPosition(std::uint32_t bytes) {
    std::lock_guard lock(mixer_->mutex_);
    mixer_->CatchUpLocked();
    if (bytes >= size_) return AudioResult::Invalid;
    // The frame number goes in the upper 32 bits and the fraction is cleared. With 4-byte frames,
    // byte 1003 becomes frame 250 and reads back as 1000.
    position_ = static_cast<std::uint64_t>(bytes / format_.blockAlign) << 32;
    return AudioResult::Ok;
}

AudioResult AudioBuffer::GetCurrentPosition(std::uint32_t* play, std::uint32_t* write) {
    std::lock_guard lock(mixer_->mutex_);
    mixer_->CatchUpLocked();
    ++mixer_->positionReads_;
    const std::uint32_t align = format_.blockAlign;
    const std::uint32_t playByte = static_cast<std::uint32_t>(position_ >> 32) * align;
    // The writer keeps clear of the next 10 ms, as a device would of the
    // block it is about to fetch. The lead stays while the buffer is
    // stopped, so a pause does not look like the cursor running backwards.
    const std::uint32_t rate = frequency_ ? frequency_ : format_.samplesPerSec;
    // Rounded up: 22050 Hz gives 221 frames. The cap at half the buffer keeps the write cursor of
    // a very short buffer from going all the way round past the play cursor.
    const std::uint32_t leadFrames = std::min((rate + 99) / 100, frames_ / 2);
    const std::uint32_t writeByte = (playByte + leadFrames * align) % size_;
    if (play) *play = playByte;
    if (write) *write = writeByte;
    return AudioResult::Ok;
}

// Pan only ever lowers the far side. Volume -1000 with pan 600 gives -1600 on the left and leaves
// -1000 on the right; a sum below kMinVolume becomes silence. Needs the mixer's lock.
void AudioBuffer::UpdateGains() {
    gainLeft_ = GainOfHundredthsDb(volume_ - std::max(pan_, 0));
    gainRight_ = GainOfHundredthsDb(volume_ + std::min(pan_, 0));
}

AudioResult AudioBuffer::SetVolume(int hundredthsDb) {
    std::lock_guard lock(mixer_->mutex_);
    mixer_->CatchUpLocked();
    if (hundredthsDb < kMinVolume || hundredthsDb > 0) return AudioResult::Invalid;
    volume_ = hundredthsDb;
    UpdateGains();
    return AudioResult::Ok;
}

int AudioBuffer::GetVolume() {
    std::lock_guard lock(mixer_->mutex_);
    return volume_;
}

AudioResult AudioBuffer::SetPan(int pan) {
    std::lock_guard lock(mixer_->mutex_);
    mixer_->CatchUpLocked();
    if (pan < -kMaxPan || pan > kMaxPan) return AudioResult::Invalid;
    pan_ = pan;
    UpdateGains();
    return AudioResult::Ok;
}

int AudioBuffer::GetPan() {
    std::lock_guard lock(mixer_->mutex_);
    return pan_;
}

AudioResult AudioBuffer::SetFrequency(std::uint32_t hz) {
    std::lock_guard lock(mixer_->mutex_);
    mixer_->CatchUpLocked();
    if (hz != 0 && (hz < kMinBufferRate || hz > kMaxBufferRate)) return AudioResult::Invalid;
    // MixBuffer works out its step from this on each call, so the new rate holds from the next
    // mixed block and the position is untouched.
    frequency_ = hz;
    return AudioResult::Ok;
}

std::uint32_t AudioBuffer::GetFrequency() {
    std::lock_guard lock(mixer_->mutex_);
    return frequency_ ? frequency_ : format_.samplesPerSec;
}

AudioResult AudioBuffer::Restore() {
    std::lock_guard lock(mixer_->mutex_);
    if (!lost_) return AudioResult::Ok;
    if (restoreFails_) return AudioResult::Lost;
    lost_ = false;
    // 8-bit samples are unsigned, so their silence is 0x80. The bytes are shared, so duplicates
    // are silenced too. Playback does not resume by itself, as SimulateLoss cleared playing_.
    std::memset(bytes_->data(), format_.bitsPerSample == 8 ? 0x80 : 0, bytes_->size());
    return AudioResult::Ok;
}

void AudioBuffer::SimulateLoss(bool restoreFails) {
    std::lock_guard lock(mixer_->mutex_);
    mixer_->CatchUpLocked();
    lost_ = true;
    restoreFails_ = restoreFails;
    playing_ = false;
}

}  // namespace platform
