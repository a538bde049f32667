/*
 * Gives the sound classes one integer-result interface over the platform's audio buffers. The base
 * methods test for a buffer first, then for a capability flag or output pointer where one is
 * needed, and hand the rest to the platform buffer. A secondary buffer gets that platform buffer
 * from the device's mixer in Create, so Create or Duplicate has to come before any other use. The
 * primary buffer holds none and works on the device's output directly, going by its own created
 * flag.
 */
#include "sound/sound_buffer.h"

#include <cstring>

#include "sound/direct_sound.h"
#include "sound/sound_buffer_options.h"

using platform::AudioResult;

namespace {

// Folds every platform failure into 2, a lost buffer included; Play and Lock look at the
// AudioResult themselves because they treat loss differently.
int Result(AudioResult result) { return result == AudioResult::Ok ? 0 : 2; }

}  // namespace

smart_ptr<CDirectSoundBuffer> MakeNullSoundBuffer() { return MakeSmart<CNullSoundBuffer>(); }

smart_ptr<CDirectSoundBuffer> CNullSoundBuffer::Duplicate() { return MakeNullSoundBuffer(); }

// The common wrapper of a platform buffer.

int CDirectSoundBuffer::GetStatus() {
    if (!buffer_) return 0;
    // Loss is tested before playing, so a lost buffer reports 1 whatever IsPlaying would say.
    if (buffer_->IsLost()) return 1;
    return buffer_->IsPlaying() ? 3 : 2;
}

// The format is fixed when the buffer is created, so a change is refused without looking at the
// argument.
int CDirectSoundBuffer::SetFormat(const platform::WaveFormat*) { return buffer_ ? 2 : 1; }

int CDirectSoundBuffer::GetFormat(platform::WaveFormat* format) {
    if (!buffer_) return 1;
    if (!format) return 2;
    *format = buffer_->Format();
    return 0;
}

int CDirectSoundBuffer::SetCurrentPosition(std::uint32_t bytes) {
    if (!buffer_) return 1;
    return Result(buffer_->SetCurrentPosition(bytes));
}

int CDirectSoundBuffer::GetCurrentPosition(std::uint32_t* play, std::uint32_t* write) {
    if (!buffer_) return 1;
    return Result(buffer_->GetCurrentPosition(play, write));
}

int CDirectSoundBuffer::SetVolume(int volume) {
    if (!buffer_) return 1;
    return Result(buffer_->SetVolume(volume));
}

int CDirectSoundBuffer::GetVolume(int* volume) {
    if (!buffer_) return 1;
    if (!volume) return 2;
    *volume = buffer_->GetVolume();
    return 0;
}

int CDirectSoundBuffer::SetPan(int pan) {
    if (!buffer_) return 1;
    // The flags stay 0 until Create or Duplicate sets them, so a buffer made without pan control
    // answers 2 here and the platform buffer is not touched.
    if (!(flags_ & kCtrlPan)) return 2;
    return Result(buffer_->SetPan(pan));
}

int CDirectSoundBuffer::GetPan(int* pan) {
    if (!buffer_) return 1;
    if (!(flags_ & kCtrlPan) || !pan) return 2;
    *pan = buffer_->GetPan();
    return 0;
}

int CDirectSoundBuffer::SetFrequency(std::uint32_t hz) {
    if (!buffer_) return 1;
    if (!(flags_ & kCtrlFrequency)) return 2;
    return Result(buffer_->SetFrequency(hz));
}

int CDirectSoundBuffer::GetFrequency(std::uint32_t* hz) {
    if (!buffer_) return 1;
    if (!(flags_ & kCtrlFrequency) || !hz) return 2;
    *hz = buffer_->GetFrequency();
    return 0;
}

int CDirectSoundBuffer::Lock(std::uint32_t offset, std::uint32_t bytes, void** first, std::uint32_t* firstBytes,
                             void** second, std::uint32_t* secondBytes) {
    if (!buffer_) return 1;
    AudioResult result = buffer_->Lock(offset, bytes, first, firstBytes, second, secondBytes);
    // One retry only: the second Lock's result decides the answer, so a failed Restore needs no
    // test of its own.
    if (result == AudioResult::Lost) {
        buffer_->Restore();
        result = buffer_->Lock(offset, bytes, first, firstBytes, second, secondBytes);
    }
    return Result(result);
}

int CDirectSoundBuffer::Unlock(void* first, std::uint32_t firstBytes, void* second, std::uint32_t secondBytes) {
    if (!buffer_) return 1;
    return Result(buffer_->Unlock(first, firstBytes, second, secondBytes));
}

int CDirectSoundBuffer::Play(bool loop) {
    if (!buffer_) return 1;
    const AudioResult result = buffer_->Play(loop);
    if (result == AudioResult::Ok) return 0;
    // Loss keeps its own code so that a caller can Restore and play again; nothing is restored
    // here.
    return result == AudioResult::Lost ? 2 : 3;
}

int CDirectSoundBuffer::Stop() {
    if (!buffer_) return 1;
    return Result(buffer_->Stop());
}

int CDirectSoundBuffer::Restore() {
    if (!buffer_) return 1;
    return Result(buffer_->Restore());
}

// The primary buffer: the output format and the master gain.

int CPrimarySoundBuffer::Create(std::uint32_t, const platform::WaveFormat*, bool,
                                const smart_ptr<CSoundBufferOptions>&) {
    if (!device_ || !device_->GetDevice()) return 1;
    // No platform buffer is made, so base methods not overridden here, such as SetPan and Lock, go
    // on answering 1. The overrides reach the device on this flag alone, so it must stay available
    // while they are used.
    created_ = true;
    return 0;
}

smart_ptr<CDirectSoundBuffer> CPrimarySoundBuffer::Duplicate() { return MakeNullSoundBuffer(); }

// Reports playing from Create on, since Play and Stop change nothing.
int CPrimarySoundBuffer::GetStatus() { return created_ ? 3 : 0; }

int CPrimarySoundBuffer::SetFormat(const platform::WaveFormat* format) {
    if (!created_) return 1;
    if (!format) return 2;
    return device_->GetDevice()->SetOutputFormat(*format) ? 0 : 2;
}

int CPrimarySoundBuffer::GetFormat(platform::WaveFormat* format) {
    if (!created_) return 1;
    if (!format) return 2;
    *format = device_->GetDevice()->OutputFormat();
    return 0;
}

int CPrimarySoundBuffer::SetVolume(int volume) {
    if (!created_) return 1;
    // Refused before anything is stored: a volume of 1 returns 2, and GetVolume still gives the
    // last accepted value.
    if (volume < platform::kMinVolume || volume > 0) return 2;
    volume_ = volume;
    const float gain = platform::GainOfHundredthsDb(volume);
    device_->GetDevice()->Mixer().SetLineGain(platform::AudioLine::Master, gain, gain);
    return 0;
}

int CPrimarySoundBuffer::GetVolume(int* volume) {
    if (!created_) return 1;
    if (!volume) return 2;
    *volume = volume_;
    return 0;
}

int CPrimarySoundBuffer::Play(bool) { return created_ ? 0 : 1; }

int CPrimarySoundBuffer::Stop() { return created_ ? 0 : 1; }

// Secondary buffers: the data of one sound.

int CSecondarySoundBuffer::Create(std::uint32_t bytes, const platform::WaveFormat* format, bool zeroFill,
                                  const smart_ptr<CSoundBufferOptions>& options) {
    // The old buffer goes first, so a Create that returns 1 leaves none behind; after 2 or 3 the
    // new buffer is kept.
    buffer_.reset();
    if (!device_ || !device_->GetDevice() || !format) return 1;
    // Starts afresh, so options of an earlier Create do not linger. With pan and frequency control
    // asked for, 0x88 becomes 0xE8.
    flags_ = kCtrlVolume | kLocSoftware;
    if (options) {
        if (options->IsGlobalFocus()) flags_ |= kGlobalFocus;
        if (options->IsPanControl()) flags_ |= kCtrlPan;
        if (options->IsFrequencyControl()) flags_ |= kCtrlFrequency;
    }
    buffer_ = device_->GetDevice()->Mixer().CreateBuffer(*format, bytes);
    if (!buffer_) return 1;
    if (zeroFill) {
        void* first = nullptr;
        void* second = nullptr;
        std::uint32_t firstBytes = 0;
        std::uint32_t secondBytes = 0;
        if (Lock(0, buffer_->Size(), &first, &firstBytes, &second, &secondBytes) != 0) return 2;
        // Silence is the midpoint 0x80 in unsigned 8-bit samples and zero in signed wider ones.
        std::memset(first, format->bitsPerSample == 8 ? 0x80 : 0x00, firstBytes);
        if (Unlock(first, firstBytes, second, secondBytes) != 0) return 3;
    }
    return 0;
}

smart_ptr<CDirectSoundBuffer> CSecondarySoundBuffer::Duplicate() {
    if (!buffer_ || !device_ || !device_->GetDevice()) return MakeNullSoundBuffer();
    auto copy = MakeSmart<CSecondarySoundBuffer>(device_);
    copy->buffer_ = device_->GetDevice()->Mixer().Duplicate(*buffer_);
    // The copy never passes through Create, so without this its pan and frequency calls would be
    // refused.
    copy->flags_ = flags_;
    return copy;
}
