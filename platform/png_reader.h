#pragma once
// PNG pictures for the content tools. The game itself reads no PNG: authors
// convert theirs to BMP or VOZ with morvel-image.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

inline bool LooksLikePng(const std::uint8_t* data, std::size_t size) {
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!data || size < 8) return false;
    for (int i = 0; i < 8; ++i)
        if (data[i] != kSignature[i]) return false;
    return true;
}

struct PngPicture {
    int width = 0;
    int height = 0;
    bool hasAlpha = false;             // the file carries alpha or a transparent colour
    std::vector<std::uint8_t> pixels;  // rows of B, G, R, A, top row first, no gaps
};

// Decodes every PNG colour type and depth (palette, grey, 16-bit, interlaced)
// to 8-bit BGRA. False with a reason (ASCII) when the data is no PNG, is
// damaged or larger than the picture limits.
bool DecodePng(const std::uint8_t* data, std::size_t size, PngPicture& picture, std::string& error);

}  // namespace platform
