/*
 * Walks the chunks of a RIFF WAVE image and records where the format and the sample data lie,
 * without copying samples. The walk ends at the first data chunk, so the format must come before
 * it; other chunks are skipped. Offsets count from the start of the image.
 */
#include "sound/riff_wave.h"

#include <algorithm>
#include <cstring>

namespace {

std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

}  // namespace

int ParseRiffWave(const std::uint8_t* image, std::uint32_t size, RiffWave& out) {
    out = RiffWave();
    if (!image || size < 12 || std::memcmp(image, "RIFF", 4) != 0 || std::memcmp(image + 8, "WAVE", 4) != 0) return 2;
    // Added in 64 bits, since a declared size near 4 GB would wrap.
    const std::uint32_t end = static_cast<std::uint32_t>(std::min<std::uint64_t>(size, 8ull + U32(image + 4)));
    bool haveFormat = false;
    std::uint32_t at = 12;
    // The first test keeps the unsigned end - at from wrapping.
    while (at < end && end - at >= 8) {
        const std::uint8_t* chunk = image + at;
        const std::uint32_t body = at + 8;
        // A chunk that claims too much is cut: with end 100 and body 44, 1000 becomes 56.
        const std::uint32_t length = std::min(U32(chunk + 4), end - body);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (length < 16) return 3;
            const std::uint8_t* f = image + body;
            platform::WaveFormat& format = out.format;
            format.formatTag = U16(f);
            format.channels = U16(f + 2);
            format.samplesPerSec = U32(f + 4);
            format.avgBytesPerSec = U32(f + 8);
            format.blockAlign = U16(f + 12);
            format.bitsPerSample = U16(f + 14);
            format.extraSize = length >= 18 ? U16(f + 16) : 0;
            out.formatOffset = body;
            out.formatLength = length;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) return 3;
            out.dataOffset = body;
            out.dataLength = length;
            return 0;
        }
        // An odd chunk is followed by a pad byte: length 5 advances 6.
        const std::uint64_t next = static_cast<std::uint64_t>(body) + length + (length & 1);
        if (next > end) break;
        at = static_cast<std::uint32_t>(next);
    }
    // 5 means a format without data, 3 no format.
    return haveFormat ? 5 : 3;
}
