// Format dispatch of the picture decoders.

#include "platform/image_decoder.h"

#include "platform/image_decoder_formats.h"

namespace platform {

using namespace image_detail;

const char* ImageFormatName(ImageFormat format) {
    switch (format) {
        case ImageFormat::Bmp: return "BMP";
        case ImageFormat::Jpeg: return "JPEG";
        case ImageFormat::Gif: return "GIF";
        // None and a value outside the enumeration both leave the switch and end as "none".
        case ImageFormat::None: break;
    }
    return "none";
}

namespace image_detail {

ImageResult CheckDimensions(std::int64_t width, std::int64_t height) {
    if (width < 1 || height < 1) return Fail(ImageStatus::Corrupt, "picture has no pixels");
    // The sides are tested before the product, so the product is at most 32768 * 32768 and cannot
    // overflow. 8192 x 8192 is exactly 1 << 26 pixels and passes; 8193 x 8192 does not.
    if (width > kMaxImageSide || height > kMaxImageSide || width * height > kMaxImagePixels)
        return Fail(ImageStatus::TooLarge,
                    "picture of " + std::to_string(width) + " x " + std::to_string(height) + " is too large");
    return {};
}

}  // namespace image_detail

ImageResult ProbeImage(std::span<const std::uint8_t> data, ImageInfo& info) {
    // Cleared first, so an earlier picture's values do not remain in info when the data is not
    // recognised.
    info = ImageInfo{};
    if (LooksLikeBmp(data)) return ProbeBmpFile(data, info);
    if (LooksLikeJpeg(data)) return ProbeJpeg(data, info);
    if (LooksLikeGif(data)) return ProbeGif(data, info);
    return Fail(ImageStatus::NotRecognised, "not a BMP, JPEG or GIF picture");
}

ImageResult DecodeImage(std::span<const std::uint8_t> data, const Bgr24Target& target) {
    // Tested before the format, so a bad target is reported even for unknown data. A width or
    // height of zero passes.
    if (target.bits == nullptr || target.width < 0 || target.height < 0)
        return Fail(ImageStatus::Corrupt, "no target to paint into");
    if (LooksLikeBmp(data)) return DecodeBmpFile(data, target);
    if (LooksLikeJpeg(data)) return DecodeJpeg(data, target);
    if (LooksLikeGif(data)) return DecodeGif(data, target);
    return Fail(ImageStatus::NotRecognised, "not a BMP, JPEG or GIF picture");
}

}  // namespace platform
