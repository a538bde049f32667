/*
 * Declares what the picture dispatcher and the format decoders share: a shorthand for a failed
 * result, a common size check and, for BMP, JPEG and GIF, a test, a probe and a decoder. The
 * dispatcher runs the tests in turn, BMP first, and hands the data to the probe or decoder of the
 * first format that matches.
 */
#pragma once
// What the format decoders behind platform/image_decoder.h share.

#include <cstdint>
#include <span>
#include <string>

#include "platform/image_decoder.h"

namespace platform::image_detail {

inline ImageResult Fail(ImageStatus status, std::string message) { return ImageResult{status, std::move(message)}; }

// Width and height both at least 1 and within the limits.
ImageResult CheckDimensions(std::int64_t width, std::int64_t height);

bool LooksLikeBmp(std::span<const std::uint8_t> data);
bool LooksLikeJpeg(std::span<const std::uint8_t> data);
bool LooksLikeGif(std::span<const std::uint8_t> data);

ImageResult ProbeBmpFile(std::span<const std::uint8_t> data, ImageInfo& info);
ImageResult DecodeBmpFile(std::span<const std::uint8_t> data, const Bgr24Target& target);
ImageResult ProbeJpeg(std::span<const std::uint8_t> data, ImageInfo& info);
ImageResult DecodeJpeg(std::span<const std::uint8_t> data, const Bgr24Target& target);
ImageResult ProbeGif(std::span<const std::uint8_t> data, ImageInfo& info);
ImageResult DecodeGif(std::span<const std::uint8_t> data, const Bgr24Target& target);

}  // namespace platform::image_detail
