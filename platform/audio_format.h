#pragma once
// The description of a stream of PCM samples, with the fields a RIFF 'fmt '
// chunk carries (its 18-byte form). Sound buffers, the output device and the
// stream readers all speak it.

#include <cstdint>

namespace platform {

struct WaveFormat {
    std::uint16_t formatTag = 0;
    std::uint16_t channels = 0;
    std::uint32_t samplesPerSec = 0;
    std::uint32_t avgBytesPerSec = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint16_t extraSize = 0;
};

inline constexpr std::uint16_t kWaveFormatPcm = 1;

// Lowest and highest sample rates a sound buffer accepts.
inline constexpr std::uint32_t kMinBufferRate = 100;
inline constexpr std::uint32_t kMaxBufferRate = 200000;

// PCM with 8-bit unsigned or 16-bit signed samples, one or two channels, a
// block of exactly one frame and a rate the mixer can resample.
bool IsMixablePcm(const WaveFormat& format);

// A PCM format with every derived field filled in.
WaveFormat MakePcmFormat(std::uint32_t rate, std::uint16_t bits, std::uint16_t channels);

}  // namespace platform
