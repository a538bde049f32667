/*
 * Reads a whole file into memory, finds the stretch of it that holds MPEG audio and gives that to
 * an MP3 decoder, which afterwards answers reads, seeks and position queries. The decoder's
 * presence is the loaded state: with none, queries fail. Load closes first, so a failed load also
 * leaves the previous sound gone.
 */
#include "sound/acm_stream.h"

#include "platform/mp3_decoder.h"
#include "sound/riff_wave.h"

CACMStream::CACMStream() = default;
CACMStream::~CACMStream() = default;

int CACMStream::Load(const std::string& name) {
    Close();
    file_ = MakeSmart<CFile>();
    if (file_->Read(name) != 0) {
        Close();
        return 1;
    }
    const std::uint8_t* image = file_->GetMemory();
    const std::uint32_t size = file_->GetSize();
    RiffWave riff;
    int result = ParseRiffWave(image, size, riff);
    // Only a parse result of 2 leads to the raw MPEG attempt; another parse failure is reported as
    // 2 without trying it.
    if (result == 2) {
        if (ParseMpegAudio(image, size, mpeg_) != 0) {
            Close();
            return 2;
        }
        source_ = mpeg_.format.wfx;
        // The decoder reads the first frame header itself, so it gets the
        // audio from its very start.
        result = OpenDecoder(mpeg_.skip, mpeg_.audioLength);
    } else if (result != 0) {
        result = 2;
    } else if (riff.format.formatTag == platform::kWaveFormatPcm) {
        result = 4;
    } else if (riff.format.formatTag != kWaveFormatMpegLayer3) {
        result = 3;
    } else {
        source_ = riff.format;
        result = OpenDecoder(riff.dataOffset, riff.dataLength);
    }
    // Close puts the fields back to empty, so a refused WAVE format leaves no file or source
    // format behind.
    if (result != 0) Close();
    return result;
}

int CACMStream::OpenDecoder(std::uint32_t offset, std::uint32_t length) {
    std::string error;
    decoder_ = platform::Mp3Decoder::Open(file_->GetMemory() + offset, length, error);
    if (!decoder_) return 4;
    dataOffset_ = offset;
    dataLength_ = length;
    destination_ = platform::MakePcmFormat(decoder_->Rate(), 16, decoder_->Channels());
    lengthMs_ = static_cast<int>(decoder_->LengthFrames() * 1000 / decoder_->Rate());
    return 0;
}

int CACMStream::Close() {
    decoder_.reset();
    file_ = smart_ptr<IFile>();
    source_ = destination_ = platform::WaveFormat();
    mpeg_ = MpegAudioInfo();
    dataOffset_ = dataLength_ = 0;
    lengthMs_ = -1;
    return 0;
}

int CACMStream::GetLength() { return decoder_ ? lengthMs_ : -1; }

int CACMStream::SetCurrentPos(int ms) {
    if (!decoder_ || ms < 0) return 1;
    if (ms >= GetLength()) return 2;
    // Widened before multiplying: 100000 ms at 44100 Hz makes 4410000000, too large for 32 bits.
    // 1500 ms gives frame 66150.
    const std::uint64_t frame = static_cast<std::uint64_t>(ms) * decoder_->Rate() / 1000;
    return decoder_->SeekFrame(frame) ? 0 : 3;
}

int CACMStream::GetCurrentPos() {
    if (!decoder_) return -1;
    return static_cast<int>(decoder_->TellFrame() * 1000 / decoder_->Rate());
}

int CACMStream::Read(void* buffer, std::uint32_t bytes) {
    if (!decoder_) return -1;
    if (!buffer) return 0;
    return static_cast<int>(decoder_->Read(buffer, bytes));
}

platform::WaveFormat* CACMStream::GetFormat() { return decoder_ ? &destination_ : nullptr; }
