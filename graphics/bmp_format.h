#pragma once
// The 24-bit BMP file the system writes, and the fields its direct reader
// needs. All numbers in the file are little-endian.

#include <cstddef>
#include <cstdint>

namespace bmp {

inline constexpr std::uint32_t kFileHeaderSize = 14;
inline constexpr std::uint32_t kInfoHeaderSize = 40;
inline constexpr std::uint32_t kHeadersSize = kFileHeaderSize + kInfoHeaderSize;  // also bfOffBits
inline constexpr std::uint32_t kPelsPerMeter = 3780;
inline constexpr std::uint32_t kBiRgb = 0;

// Offsets of the fields read back.
inline constexpr std::size_t kOffBitsAt = 10;
inline constexpr std::size_t kInfoSizeAt = 14;
inline constexpr std::size_t kWidthAt = 18;
inline constexpr std::size_t kHeightAt = 22;
inline constexpr std::size_t kBitCountAt = 28;
inline constexpr std::size_t kCompressionAt = 30;

// Bytes of one file row: width x bits / 8, rounded up to a multiple of 4.
inline constexpr std::int64_t RowStride(std::int64_t width, int bitCount) {
    return (width * bitCount / 8 + 3) & ~std::int64_t(3);
}

// The 54 bytes of file and information header of a 24-bit bottom-up BMP of
// width x height pixels whose rows are stride bytes long.
void WriteHeaders24(std::uint8_t* out, std::int32_t width, std::int32_t height, std::uint32_t stride);

std::uint16_t ReadU16(const std::uint8_t* p);
std::uint32_t ReadU32(const std::uint8_t* p);
void WriteU16(std::uint8_t* p, std::uint16_t v);
void WriteU32(std::uint8_t* p, std::uint32_t v);

}  // namespace bmp
