#pragma once
// Byte-level builders of the demo content: little-endian integers, BMP
// pictures drawn from a pixel function, WAVE tones and Shift-JIS text files.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace demo {

using Bytes = std::vector<std::uint8_t>;

void Put16(Bytes& out, std::uint32_t v);
void Put32(Bytes& out, std::uint32_t v);
void PutText(Bytes& out, const char* text);

// A 24-bit bottom-up BMP of width x height from a pixel function giving
// 0xRRGGBB. Pure black (0x000000) is the key colour of most picture lists
// and pure green (0x00FF00) that of the message-window, button, title and
// system lists: such pixels come out transparent where the game draws keyed.
// (The cursor is keyed by its top-left pixel.)
template <class Pixel>
Bytes MakeBmp(int width, int height, Pixel pixel) {
    const std::uint32_t stride = (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u;
    const std::uint32_t imageSize = stride * static_cast<std::uint32_t>(height);
    Bytes out;
    out.reserve(54 + imageSize);
    PutText(out, "BM");
    Put32(out, 54 + imageSize);
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(width));
    Put32(out, static_cast<std::uint32_t>(height));
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);
    Put32(out, imageSize);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    for (int y = height - 1; y >= 0; --y) {
        std::uint32_t written = 0;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t rgb = pixel(x, y);
            out.push_back(static_cast<std::uint8_t>(rgb));
            out.push_back(static_cast<std::uint8_t>(rgb >> 8));
            out.push_back(static_cast<std::uint8_t>(rgb >> 16));
            written += 3;
        }
        for (; written < stride; ++written) out.push_back(0);
    }
    return out;
}

// A mono 16-bit PCM WAVE of a few sine partials with a short fade at both ends.
Bytes MakeTone(std::vector<double> frequencies, double seconds, double level);

// Text the game reads: the literals are Shift-JIS (the build converts them)
// and every line ends in CR LF.
Bytes MakeText(std::initializer_list<const char*> lines);
Bytes MakeText(const std::vector<std::string>& lines);

}  // namespace demo
