#pragma once
// CWaveStream: the reader of plain PCM RIFF WAVE files, loose or packed in
// an archive (the file is read whole through CFile).

#include <cstdint>
#include <string>

#include "frame/file.h"
#include "frame/smart_ptr.h"
#include "sound/sound_stream.h"

class CWaveStream : public ISoundStream {
public:
    CWaveStream() = default;
    ~CWaveStream() override = default;

    // 0 loaded; 1 the file could not be read; 2 not RIFF WAVE, 3 no format,
    // 4 not PCM, 5 no data, 6 PCM in a form no buffer plays (a damaged
    // header: no channels, no rate, a block that is not one frame).
    int Load(const std::string& name) override;
    int Close() override;
    int GetLength() override;
    // 1 no format, 2 at or past the end.
    int SetCurrentPos(int ms) override;
    int GetCurrentPos() override;
    int Read(void* buffer, std::uint32_t bytes) override;
    platform::WaveFormat* GetFormat() override;

private:
    int Parse();

    smart_ptr<IFile> file_;
    bool loaded_ = false;
    platform::WaveFormat format_;
    std::uint32_t dataOffset_ = 0;
    std::uint32_t dataLength_ = 0;
    std::uint32_t position_ = 0;
};
