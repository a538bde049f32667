// The RIFF WAVE chunk walk on any bytes: it either refuses them or finds a
// data chunk that lies wholly inside the image.
#include <cstdint>
#include <cstdlib>

#include "sound/riff_wave.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 0xFFFFFFFFu) return 0;
    RiffWave riff;
    const int result = ParseRiffWave(data, static_cast<std::uint32_t>(size), riff);
    if (result == 0) {
        if (riff.formatLength < 16 || riff.formatOffset + riff.formatLength > size) std::abort();
        if (static_cast<std::uint64_t>(riff.dataOffset) + riff.dataLength > size) std::abort();
        // Touch every byte the reader would deliver.
        volatile std::uint8_t sum = 0;
        for (std::uint32_t i = 0; i < riff.dataLength; ++i) sum = sum + data[riff.dataOffset + i];
    } else if (result != 2 && result != 3 && result != 5) {
        std::abort();
    }
    return 0;
}
