#pragma once
// CACMStream: the reader of compressed sound files, loaded whole (loose or
// packed in an archive) and decoded to 16-bit PCM: raw MPEG-1 audio files
// (MP3, with or without ID3 tags) and RIFF WAVE files carrying MPEG layer 3
// data. Other compressed WAVE formats (ADPCM, GSM, ...) have no decoder here;
// their Load fails and the stream factory falls back to the silent reader.

#include <cstdint>
#include <memory>
#include <string>

#include "frame/file.h"
#include "frame/smart_ptr.h"
#include "sound/mpeg_audio_header.h"
#include "sound/sound_stream.h"

namespace platform {
class Mp3Decoder;
}

class CACMStream : public ISoundStream {
public:
    CACMStream();
    ~CACMStream() override;

    // 0 loaded; 1 the file could not be read; 2 neither a compressed RIFF
    // WAVE nor an MPEG-1 audio file; 3 no decoder for the format; 4 plain
    // PCM (the WAVE reader's business) or the decoder refused the data.
    int Load(const std::string& name) override;
    int Close() override;
    // Exact: the decoded sample frames in milliseconds.
    int GetLength() override;
    // 1 nothing loaded or a negative time, 2 at or past the end, 3 the
    // decoder could not seek. Lands on the sample frame of ms.
    int SetCurrentPos(int ms) override;
    int GetCurrentPos() override;
    // -1 nothing loaded; else the bytes delivered, 0 at the end.
    int Read(void* buffer, std::uint32_t bytes) override;
    platform::WaveFormat* GetFormat() override;

    // What the header of a raw MPEG file said (zeros for RIFF files).
    const MpegAudioInfo& GetMpegInfo() const { return mpeg_; }

private:
    int OpenDecoder(std::uint32_t offset, std::uint32_t length);

    smart_ptr<IFile> file_;
    std::unique_ptr<platform::Mp3Decoder> decoder_;
    platform::WaveFormat source_;
    platform::WaveFormat destination_;
    MpegAudioInfo mpeg_;
    std::uint32_t dataOffset_ = 0;
    std::uint32_t dataLength_ = 0;
    int lengthMs_ = -1;
};
