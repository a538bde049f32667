#pragma once
// The frame of a raw MPEG audio file (MP3): where the audio starts after an
// ID3v2 tag, where it ends before an ID3v1 tag, and what the first frame
// header says. Only MPEG-1 headers with a real bitrate and sampling rate are
// accepted: a free-format or bad bitrate index, or the reserved rate index,
// gives no usable header instead of a division by zero or a read past a table.

#include <cstdint>

#include "platform/audio_format.h"

// The compressed format as the codec is told it (MPEGLAYER3WAVEFORMAT).
struct MpegLayer3Format {
    platform::WaveFormat wfx;  // tag 85, cbSize 12
    std::uint16_t id = 0;      // 1 = MPEG
    std::uint32_t flags = 0;   // 2 = padding off
    std::uint16_t blockSize = 0;
    std::uint16_t framesPerBlock = 0;
    std::uint16_t codecDelay = 0;
};

struct MpegAudioInfo {
    std::uint32_t skip = 0;         // bytes of the ID3v2 tag, where the audio starts
    std::uint32_t audioLength = 0;  // bytes from skip to the end, less an ID3v1 tag
    std::uint32_t dataOffset = 0;   // skip + 4: after the first frame header
    std::uint32_t dataLength = 0;   // audioLength - 4
    std::uint32_t bitrate = 0;      // kbit/s of the first frame
    std::uint32_t sampleRate = 0;
    std::uint16_t channels = 0;
    std::uint32_t lengthMs = 0;  // dataLength × 8 / bitrate (exact only at a constant bitrate)
    MpegLayer3Format format;
};

inline constexpr std::uint16_t kWaveFormatMpegLayer3 = 85;

// 0 a usable MPEG-1 file; 1 too short, a tag larger than the file, or no
// valid MPEG-1 frame header where the audio starts.
int ParseMpegAudio(const std::uint8_t* image, std::uint32_t size, MpegAudioInfo& info);
