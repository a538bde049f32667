/*
 * Checks and builds PCM descriptions, keeping the block size equal to one frame, which the mixer's
 * frame arithmetic depends on.
 */
#include "platform/audio_format.h"

namespace platform {

bool IsMixablePcm(const WaveFormat& format) {
    if (format.formatTag != kWaveFormatPcm) return false;
    if (format.channels != 1 && format.channels != 2) return false;
    if (format.bitsPerSample != 8 && format.bitsPerSample != 16) return false;
    // 16-bit stereo must have 2 * 16 / 8 = 4 bytes.
    if (format.blockAlign != format.channels * format.bitsPerSample / 8) return false;
    return format.samplesPerSec >= kMinBufferRate && format.samplesPerSec <= kMaxBufferRate;
}

WaveFormat MakePcmFormat(std::uint32_t rate, std::uint16_t bits, std::uint16_t channels) {
    WaveFormat format;
    format.formatTag = kWaveFormatPcm;
    format.channels = channels;
    format.samplesPerSec = rate;
    format.bitsPerSample = bits;
    // Computed before avgBytesPerSec, which uses it: 4 bytes at 44100 Hz make 176400 per second.
    format.blockAlign = static_cast<std::uint16_t>(bits / 8 * channels);
    format.avgBytesPerSec = format.blockAlign * rate;
    return format;
}

}  // namespace platform
