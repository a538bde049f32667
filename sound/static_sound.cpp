/*
 * Plays a sound from one buffer that holds all of its PCM. Open takes a reader from the output's
 * stream factory, sizes a buffer from the reported length, fills it and only then puts it in
 * buffer_; playing, pausing and seeking work on that buffer alone. Whenever nothing is loaded,
 * buffer_ holds a null sound buffer, so the methods call it without a check. The output is used up
 * to the end of the destructor and must outlive the sound.
 */
#include "sound/static_sound.h"

#include <algorithm>
#include <cstring>

#include "sound/sound_stream.h"
#include "sound/wave_output.h"

namespace {

// Reads until the region is full or the reader has no more.
std::uint32_t ReadFully(ISoundStream& reader, std::uint8_t* region, std::uint32_t bytes) {
    std::uint32_t done = 0;
    while (done < bytes) {
        const int got = reader.Read(region + done, bytes - done);
        if (got <= 0) break;
        // A reader may deliver less than asked, hence the loop; the clamp keeps done within the
        // region even if it reports more.
        done += std::min(static_cast<std::uint32_t>(got), bytes - done);
    }
    return done;
}

}  // namespace

CStaticSound::CStaticSound(CWaveOutputDirectSound* output) : buffer_(MakeNullSoundBuffer()), output_(output) {
    output_->AddSound(this);
}

CStaticSound::~CStaticSound() {
    Close();
    output_->RemoveSound(this);
}

int CStaticSound::Open(const std::string& name) {
    Close();
    if (name.empty()) return 0;
    smart_ptr<CSoundStreamFactory> factory = output_->GetOptions()->GetStreamFactory();
    if (!factory) return 0;
    smart_ptr<ISoundStream> reader = factory->CreateStream(name);
    if (!reader) return 0;
    const platform::WaveFormat* format = reader->GetFormat();
    // A file that no reader takes arrives as a null stream without a format: Open returns 0 and
    // the sound stays silent and unnamed.
    if (!format) return 0;

    // The size comes from the file's header: check it before asking for
    // memory, and keep it to whole frames.
    const int lengthMs = reader->GetLength();
    if (lengthMs <= 0 || format->avgBytesPerSec == 0 || format->blockAlign == 0) return 7;
    // The product needs 64 bits: a minute at 176400 bytes a second passes 32 bits before the
    // division. For 333 ms of 16-bit mono at 44100 bytes a second this gives 14685, cut to 14684
    // by the next line.
    std::uint64_t bytes = static_cast<std::uint64_t>(lengthMs) * format->avgBytesPerSec / 1000;
    bytes -= bytes % format->blockAlign;
    if (bytes == 0 || bytes > kMaxBufferBytes) return 7;

    smart_ptr<CDirectSoundBuffer> buffer = output_->CreateSoundBuffer();
    if (buffer->Create(static_cast<std::uint32_t>(bytes), format, false, output_->GetOptions()) != 0) return 7;

    void* first = nullptr;
    void* second = nullptr;
    std::uint32_t firstBytes = 0;
    std::uint32_t secondBytes = 0;
    if (buffer->Lock(0, static_cast<std::uint32_t>(bytes), &first, &firstBytes, &second, &secondBytes) != 0) return 8;
    const std::uint8_t silence = format->bitsPerSample == 8 ? 0x80 : 0x00;
    auto* region = static_cast<std::uint8_t*>(first);
    // Filling with silence first covers a reader that ends before the reported length. Samples of
    // 8 bits are unsigned, so their silence is the midpoint 0x80.
    std::memset(region, silence, firstBytes);
    ReadFully(*reader, region, firstBytes);
    // The last 100 frames are silence, so that the sound ends without a click.
    const std::uint32_t tail = std::min<std::uint32_t>(100u * format->blockAlign, firstBytes);
    std::memset(region + firstBytes - tail, silence, tail);
    if (buffer->Unlock(first, firstBytes, second, secondBytes) != 0) return 10;

    // Earlier returns leave the null buffer from Close in place, so a half-filled buffer is never
    // played.
    buffer_ = buffer;
    platform::WaveFormat loaded;
    bytesPerSecond_ = buffer_->GetFormat(&loaded) == 0 ? loaded.avgBytesPerSec : 0;
    name_ = name;
    length_ = bytesPerSecond_ ? static_cast<int>(bytes * 1000 / bytesPerSecond_) : 0;
    return 0;
}

int CStaticSound::Close() {
    if (IsPlay()) Stop();
    buffer_ = MakeNullSoundBuffer();
    name_.clear();
    bytesPerSecond_ = 0;
    return 0;
}

int CStaticSound::Play() {
    pauseCount_ = 0;
    buffer_->SetCurrentPosition(0);
    // For a sound that already plays, the rewind above is the whole restart.
    if (buffer_->GetStatus() == 3) return 0;
    if (buffer_->Play(loop_) == 0) return 0;
    if (buffer_->GetStatus() == 1) return Restore();
    return 1;
}

int CStaticSound::Pause() {
    // Pauses nest: after two calls, only the second Replay resumes. Pausing a sound that does not
    // play counts nothing, so Replay will not start it.
    if (pauseCount_ > 0) {
        ++pauseCount_;
        return 0;
    }
    if (IsPlay()) {
        pauseCount_ = 1;
        return buffer_->Stop();
    }
    return 0;
}

int CStaticSound::Replay() {
    if (pauseCount_ > 0 && --pauseCount_ == 0) return buffer_->Play(loop_);
    return 0;
}

int CStaticSound::Stop() {
    if (!IsPlay()) return 0;
    const int result = buffer_->Stop();
    buffer_->SetCurrentPosition(0);
    return result;
}

bool CStaticSound::IsPlay() { return buffer_->GetStatus() == 3; }

int CStaticSound::SetLoopPlay(bool loop) {
    loop_ = loop;
    return 0;
}

bool CStaticSound::IsLoopPlay() { return loop_; }

int CStaticSound::SetCurrentPos(int ms) {
    if (bytesPerSecond_ == 0) return -1;
    if (ms < 0) return 2;
    const std::uint64_t bytes = static_cast<std::uint64_t>(ms) * bytesPerSecond_ / 1000;
    if (bytes > 0xFFFFFFFFu) return 2;
    return buffer_->SetCurrentPosition(static_cast<std::uint32_t>(bytes));
}

int CStaticSound::GetCurrentPos() {
    if (bytesPerSecond_ == 0) return -1;
    std::uint32_t play = 0;
    std::uint32_t write = 0;
    if (buffer_->GetCurrentPosition(&play, &write) != 0) return -1;
    return static_cast<int>(static_cast<std::uint64_t>(play) * 1000 / bytesPerSecond_);
}

int CStaticSound::GetLength() { return length_; }

int CStaticSound::SetVolume(int volume) { return buffer_->SetVolume(volume); }

int CStaticSound::GetVolume() {
    int volume = 0;
    return buffer_->GetVolume(&volume) == 0 ? volume : 0;
}

std::string CStaticSound::GetFileName() { return name_; }

int CStaticSound::Restore() {
    if (buffer_->GetStatus() != 1) return 0;
    buffer_->Restore();
    if (name_.empty()) return 0;
    // Open calls Close, which clears name_ and replaces the buffer, so the name and volume are
    // saved first.
    const std::string name = name_;
    const int volume = GetVolume();
    const int result = Open(name);
    SetVolume(volume);
    return result;
}
