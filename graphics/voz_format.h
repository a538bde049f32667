#pragma once
// VOZ, the system's own picture format: a 24-byte header of six little-endian
// u32 words, then the pixel data, raw or LZSS-packed. The pixels are rows of
// B, G, R, A bytes, top row first, with no gaps.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace voz {

inline constexpr std::uint32_t kMagic = 0x00616779;  // "voz" and a zero byte
inline constexpr std::size_t kHeaderSize = 24;

struct Header {
    std::uint32_t magic = kMagic;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t compressed = 0;  // 1 = LZSS, 0 = raw; readers take any non-zero as packed
    std::uint32_t unpackedSize = 0;
    std::uint32_t storedSize = 0;
};

void WriteHeader(std::uint8_t* out, const Header& header);
// The caller has at least kHeaderSize bytes.
Header ReadHeader(const std::uint8_t* in);

enum class Check { Ok, NotVoz, Damaged };

// A header that can be decoded from a file of `size` bytes: the magic; a
// width and height of at least 1 within the picture limits; an unpacked size
// of exactly width x height x 4; stored data inside the file, and for raw
// data at least the unpacked size of it.
Check Validate(const std::uint8_t* data, std::size_t size, Header* out);

// LZSS-packs the pixels; false (out left empty) when they do not pack smaller
// or are too short to try. Out of memory it throws std::bad_alloc with out
// left empty and nothing of its own kept.
bool Pack(const std::uint8_t* pixels, std::size_t size, std::vector<std::uint8_t>& out);
// Unpacks exactly outSize bytes, reading no more than storedSize packed
// bytes; false when the packed data ends first.
bool Unpack(const std::uint8_t* stored, std::size_t storedSize, std::uint8_t* out, std::size_t outSize);

}  // namespace voz
