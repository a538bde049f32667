/*
 * Finds the audio between an optional leading ID3v2 tag and an optional trailing ID3v1 tag,
 * decodes the first frame header there, and derives the sizes and the codec format from it. Later
 * frames are not examined, so bitrate, channels and duration rest on that one header. A result of
 * 1 can leave info partly filled.
 */
#include "sound/mpeg_audio_header.h"

#include <cstring>

namespace {

// Kbit/s by layer (1, 2, 3) and bitrate index; index 0 (free format) and 15
// (bad) are 0, and are refused.
constexpr std::uint16_t kBitrates[3][16] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},
};
constexpr std::uint32_t kSampleRates[3] = {44100, 48000, 32000};

}  // namespace

int ParseMpegAudio(const std::uint8_t* image, std::uint32_t size, MpegAudioInfo& info) {
    info = MpegAudioInfo();
    if (!image || size < 129) return 1;
    std::uint32_t skip = 0;
    if (std::memcmp(image, "ID3", 3) == 0) {
        // The tag size holds 7 bits per byte: 0, 0, 2, 1 gives 2 × 128 + 1 = 257, so skip is 267,
        // or 277 with a footer.
        const std::uint32_t tag =
            (image[6] & 0x7Fu) << 21 | (image[7] & 0x7Fu) << 14 | (image[8] & 0x7Fu) << 7 | (image[9] & 0x7Fu);
        const bool footer = image[3] >= 4 && (image[5] & 0x10) != 0;
        skip = tag + (footer ? 20 : 10);
        // Leaves at least 129 bytes after the tag, so the header reads stay inside the image.
        if (static_cast<std::uint64_t>(size) <= static_cast<std::uint64_t>(skip) + 128) return 1;
    }
    const std::uint8_t* header = image + skip;
    // MPEG-1 only (version bits 11), a defined layer.
    if (header[0] != 0xFF || (header[1] & 0xF8) != 0xF8) return 1;
    const int layerBits = (header[1] >> 1) & 3;
    if (layerBits == 0) return 1;
    const int layer = 4 - layerBits;  // 3 -> layer I, 2 -> II, 1 -> III
    const int bitrateIndex = header[2] >> 4;
    const int rateIndex = (header[2] >> 2) & 3;
    if (rateIndex == 3) return 1;
    const std::uint32_t bitrate = kBitrates[layer - 1][bitrateIndex];
    if (bitrate == 0) return 1;

    info.skip = skip;
    info.bitrate = bitrate;
    info.sampleRate = kSampleRates[rateIndex];
    info.channels = (header[3] >> 6) == 3 ? 1 : 2;
    info.audioLength = size - skip;
    if (std::memcmp(image + size - 128, "TAG", 3) == 0) info.audioLength -= 128;
    // With fewer than 4 bytes, dataLength below would wrap around.
    if (info.audioLength < 4) return 1;
    info.dataOffset = skip + 4;
    info.dataLength = info.audioLength - 4;
    // Kbit/s is bits per millisecond: 160000 bytes at 128 give 10000 ms.
    info.lengthMs = static_cast<std::uint32_t>(static_cast<std::uint64_t>(info.dataLength) * 8 / bitrate);

    MpegLayer3Format& f = info.format;
    f.wfx.formatTag = kWaveFormatMpegLayer3;
    f.wfx.channels = info.channels;
    f.wfx.samplesPerSec = info.sampleRate;
    f.wfx.avgBytesPerSec = bitrate * 1000 / 8;
    f.wfx.blockAlign = 1;
    f.wfx.bitsPerSample = 0;
    f.wfx.extraSize = 12;
    f.id = 1;
    f.flags = 2;
    // The fraction is dropped: 128 kbit/s at 44100 Hz gives 417.
    f.blockSize = static_cast<std::uint16_t>(144000 * bitrate / info.sampleRate);
    f.framesPerBlock = 1;
    f.codecDelay = 1393;
    return 0;
}
