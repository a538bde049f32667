#pragma once
// The host's picture decoders: every BMP form (palettes, RLE, bit fields,
// top-down), JPEG and the first frame of a GIF. Each one paints the picture
// into a 24-bit DIB in memory (rows top-down, bytes B, G, R), over whatever
// the DIB holds (a fresh one is black), the way a system picture object
// renders into a device context. Every size and offset is checked against the
// data first: damaged or hostile input gives a status and a message, never a
// read or write outside the buffers. Icons and metafiles are not decoded.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace platform {

enum class ImageFormat { None, Bmp, Jpeg, Gif };

// "BMP", "JPEG", "GIF", or "none".
const char* ImageFormatName(ImageFormat format);

enum class ImageStatus {
    Ok,
    NotRecognised,  // not a format decoded here
    Truncated,      // the data ends before the picture does
    Corrupt,        // a header or stream value that cannot be right
    Unsupported,    // a valid form this decoder does not read
    TooLarge,       // beyond kMaxImageSide or kMaxImagePixels
};

struct ImageResult {
    ImageStatus status = ImageStatus::Ok;
    std::string message;  // empty when Ok; otherwise what was wrong, in ASCII

    bool ok() const { return status == ImageStatus::Ok; }
};

// No picture wider or taller than this, nor with more pixels, is decoded.
inline constexpr int kMaxImageSide = 32768;
inline constexpr std::int64_t kMaxImagePixels = std::int64_t(1) << 26;

struct ImageInfo {
    ImageFormat format = ImageFormat::None;
    int width = 0;
    int height = 0;
    int bitCount = 0;  // BMP: bits per pixel as stored; otherwise 24
};

// A 24-bit top-down DIB to paint into. Pixels outside it are clipped.
struct Bgr24Target {
    std::uint8_t* bits = nullptr;
    std::ptrdiff_t pitch = 0;
    int width = 0;
    int height = 0;
};

// Identifies the data and reads its size, checking what decoding will need.
ImageResult ProbeImage(std::span<const std::uint8_t> data, ImageInfo& info);
// Probes, then paints the picture at (0, 0).
ImageResult DecodeImage(std::span<const std::uint8_t> data, const Bgr24Target& target);

// A DIB given in two pieces, as a plug-in hands one over: the information
// header with its colour table or masks, and the pixel rows.
ImageResult ProbeDib(std::span<const std::uint8_t> header, std::span<const std::uint8_t> bits, ImageInfo& info);
ImageResult DecodeDib(std::span<const std::uint8_t> header, std::span<const std::uint8_t> bits,
                      const Bgr24Target& target);

}  // namespace platform
