/*
 * Moves numbers to and from little-endian bytes one byte at a time, so neither the host's byte
 * order nor the alignment of the pointer matters. The header writer builds on these helpers to
 * fill fixed offsets in a buffer of at least 54 bytes.
 */
#include "graphics/bmp_format.h"

namespace bmp {

std::uint16_t ReadU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

std::uint32_t ReadU32(const std::uint8_t* p) {
    // Each byte is widened to unsigned before its shift, since a top byte of 128 or more shifted
    // by 24 would not fit a signed int.
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

void WriteU16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

void WriteU32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void WriteHeaders24(std::uint8_t* out, std::int32_t width, std::int32_t height, std::uint32_t stride) {
    out[0] = 'B';
    out[1] = 'M';
    // The whole file's size: 10 x 2 pixels have a stride of 32, giving 54 + 2 * 32 = 118.
    WriteU32(out + 2, kHeadersSize + static_cast<std::uint32_t>(height) * stride);  // bfSize
    WriteU16(out + 6, 0);
    WriteU16(out + 8, 0);
    WriteU32(out + kOffBitsAt, kHeadersSize);
    WriteU32(out + kInfoSizeAt, kInfoHeaderSize);
    WriteU32(out + kWidthAt, static_cast<std::uint32_t>(width));
    WriteU32(out + kHeightAt, static_cast<std::uint32_t>(height));  // positive: bottom-up
    WriteU16(out + 26, 1);                                          // planes
    WriteU16(out + kBitCountAt, 24);
    WriteU32(out + kCompressionAt, kBiRgb);
    WriteU32(out + 34, 0);  // biSizeImage
    WriteU32(out + 38, kPelsPerMeter);
    WriteU32(out + 42, kPelsPerMeter);
    WriteU32(out + 46, 0);  // biClrUsed
    WriteU32(out + 50, 0);  // biClrImportant
}

}  // namespace bmp
