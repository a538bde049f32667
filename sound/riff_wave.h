#pragma once
// The chunk walk of a RIFF WAVE image, shared by the readers of plain and
// compressed WAVE files. Chunks are visited in order with their pad bytes;
// unknown chunks (LIST, fact, cue, ...) are skipped. No size is trusted
// beyond the bytes present: a 'data' chunk that claims more than the image
// holds is cut to what is there.

#include <cstdint>

#include "platform/audio_format.h"

struct RiffWave {
    platform::WaveFormat format;
    std::uint32_t formatOffset = 0;  // image offset of the 'fmt ' chunk's body
    std::uint32_t formatLength = 0;  // its size, as present
    std::uint32_t dataOffset = 0;
    std::uint32_t dataLength = 0;
};

// 0 found 'fmt ' (at least 16 bytes) and then 'data'; 2 not a RIFF WAVE
// image; 3 no usable 'fmt ' before the data; 5 a format but no 'data'.
int ParseRiffWave(const std::uint8_t* image, std::uint32_t size, RiffWave& out);
