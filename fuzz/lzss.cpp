// The LZSS decoder on any bytes with any output size, and the encoder's
// output decoded back to its input.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "frame/lzss.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    static auto codec = std::make_unique<CLZSS>();
    // The first two bytes choose the output size; the rest is the stream.
    const std::uint32_t outSize = (static_cast<std::uint32_t>(data[0]) | data[1] << 8) * 4u;
    const std::uint8_t* stream = data + 2;
    const std::uint32_t streamSize = static_cast<std::uint32_t>(size - 2);
    std::uint8_t* out = nullptr;
    if (codec->Decode(stream, streamSize, &out, outSize, true) == 0) delete[] out;

    std::uint8_t* packed = nullptr;
    std::uint32_t packedSize = 0;
    if (codec->Encode(stream, &packed, streamSize, &packedSize, true) == 0) {
        std::uint8_t* back = nullptr;
        if (codec->Decode(packed, packedSize, &back, streamSize, true) != 0 ||
            std::memcmp(back, stream, streamSize) != 0)
            std::abort();
        delete[] back;
        delete[] packed;
    }
    return 0;
}
