#include "sound/wave_stream.h"

#include <algorithm>
#include <cstring>

#include "sound/riff_wave.h"

int CWaveStream::Load(const std::string& name) {
    Close();
    file_ = MakeSmart<CFile>();
    if (file_->Read(name) != 0) {
        Close();
        return 1;
    }
    const int result = Parse();
    if (result != 0) {
        Close();
        return result;
    }
    loaded_ = true;
    return 0;
}

// The chunk walk is shared with the compressed reader; this reader takes
// plain PCM only.
int CWaveStream::Parse() {
    RiffWave riff;
    const int result = ParseRiffWave(file_->GetMemory(), file_->GetSize(), riff);
    if (result == 2 || (result == 3 && riff.formatLength == 0)) return result;
    if (riff.formatLength != 0 && riff.format.formatTag != platform::kWaveFormatPcm) return 4;
    if (result != 0) return result;
    // A header whose format no buffer takes (no channels, no rate, a block
    // that is not one frame) would only ever play as silence.
    if (!platform::IsMixablePcm(riff.format)) return 6;
    format_ = riff.format;
    dataOffset_ = riff.dataOffset;
    dataLength_ = riff.dataLength;
    position_ = 0;
    return 0;
}

int CWaveStream::Close() {
    file_ = smart_ptr<IFile>();
    loaded_ = false;
    format_ = platform::WaveFormat();
    dataOffset_ = dataLength_ = position_ = 0;
    return 0;
}

int CWaveStream::GetLength() {
    if (!loaded_ || format_.avgBytesPerSec == 0) return -1;
    return static_cast<int>(static_cast<std::uint64_t>(dataLength_) * 1000 / format_.avgBytesPerSec);
}

int CWaveStream::SetCurrentPos(int ms) {
    if (!loaded_ || format_.avgBytesPerSec == 0 || ms < 0) return 1;
    if (ms >= GetLength()) return 2;
    position_ = static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms) * format_.avgBytesPerSec / 1000);
    // On a frame boundary: a position inside a frame would swap the bytes of
    // every sample that follows.
    if (format_.blockAlign > 1) position_ -= position_ % format_.blockAlign;
    return 0;
}

int CWaveStream::GetCurrentPos() {
    if (!loaded_ || format_.avgBytesPerSec == 0) return -1;
    return static_cast<int>(static_cast<std::uint64_t>(position_) * 1000 / format_.avgBytesPerSec);
}

int CWaveStream::Read(void* buffer, std::uint32_t bytes) {
    if (!loaded_ || !buffer) return 0;
    const std::uint32_t n = std::min(bytes, dataLength_ - std::min(position_, dataLength_));
    std::memcpy(buffer, file_->GetMemory() + dataOffset_ + position_, n);
    position_ += n;
    return static_cast<int>(n);
}

platform::WaveFormat* CWaveStream::GetFormat() { return loaded_ ? &format_ : nullptr; }
