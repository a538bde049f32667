#include "sound/wave_stream.h"

#include <algorithm>
#include <cstring>

namespace {

std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

}  // namespace

int CWaveStream::Load(const std::string& name) {
    Close();
    file_ = smart_ptr<IFile>(new CFile, true);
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

// Walks the chunks of the RIFF form, trusting no size beyond the bytes there.
int CWaveStream::Parse() {
    const std::uint8_t* image = file_->GetMemory();
    const std::uint32_t size = file_->GetSize();
    if (!image || size < 12 || std::memcmp(image, "RIFF", 4) != 0 || std::memcmp(image + 8, "WAVE", 4) != 0) return 2;
    const std::uint32_t end = static_cast<std::uint32_t>(std::min<std::uint64_t>(size, 8ull + U32(image + 4)));
    bool haveFormat = false;
    std::uint32_t at = 12;
    while (at < end && end - at >= 8) {
        const std::uint8_t* chunk = image + at;
        const std::uint32_t body = at + 8;
        const std::uint32_t length = std::min(U32(chunk + 4), end - body);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (length < 16) return 3;
            const std::uint8_t* f = image + body;
            format_.formatTag = U16(f);
            format_.channels = U16(f + 2);
            format_.samplesPerSec = U32(f + 4);
            format_.avgBytesPerSec = U32(f + 8);
            format_.blockAlign = U16(f + 12);
            format_.bitsPerSample = U16(f + 14);
            format_.extraSize = length >= 18 ? U16(f + 16) : 0;
            if (format_.formatTag != platform::kWaveFormatPcm) return 4;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) return 3;
            dataOffset_ = body;
            dataLength_ = length;
            position_ = 0;
            return 0;
        }
        const std::uint64_t next = static_cast<std::uint64_t>(body) + length + (length & 1);
        if (next > end) break;
        at = static_cast<std::uint32_t>(next);
    }
    return haveFormat ? 5 : 3;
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
