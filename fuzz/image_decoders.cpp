// The host picture decoders and the VOZ header check on arbitrary bytes: a
// file, and the same bytes split into a DIB header and its pixel rows.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "graphics/voz_format.h"
#include "platform/image_decoder.h"

namespace {

// Small enough that each input decodes quickly.
constexpr std::int64_t kFuzzMaxPixels = std::int64_t(1) << 22;

void Paint(const platform::ImageInfo& info, auto&& decode) {
    if (std::int64_t(info.width) * info.height > kFuzzMaxPixels) return;
    // One pixel narrower than the picture, to exercise clipping.
    const int width = info.width > 1 ? info.width - 1 : info.width;
    const std::ptrdiff_t pitch = (std::ptrdiff_t(width) * 3 + 3) & ~std::ptrdiff_t(3);
    std::vector<std::uint8_t> target(std::size_t(pitch) * std::size_t(info.height));
    decode(platform::Bgr24Target{target.data(), pitch, width, info.height});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    platform::ImageInfo info;
    if (platform::ProbeImage(bytes, info).ok())
        Paint(info, [&](const platform::Bgr24Target& t) { platform::DecodeImage(bytes, t); });

    if (size > 1) {
        const std::size_t cut = std::size_t(data[0]) * 2 % size;
        std::span<const std::uint8_t> header = bytes.subspan(1, cut > 0 ? cut - 1 : 0);
        std::span<const std::uint8_t> rows = bytes.subspan(1 + header.size());
        if (platform::ProbeDib(header, rows, info).ok())
            Paint(info, [&](const platform::Bgr24Target& t) { platform::DecodeDib(header, rows, t); });
    }

    voz::Header header;
    voz::Validate(data, size, &header);
    return 0;
}
