/*
 * Appends integers and text to a growing byte vector and builds whole WAVE and text files from
 * those appends. Shifts pick the bytes, low byte first, so the output doesn't depend on the host's
 * byte order. Everything is written front to back and never patched, so a size has to be known
 * before the data it describes.
 */
#include "demo_bytes.h"

#include <cmath>

namespace demo {

void Put16(Bytes& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(Bytes& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

void PutText(Bytes& out, const char* text) {
    for (; *text; ++text) out.push_back(static_cast<std::uint8_t>(*text));
}

Bytes MakeTone(std::vector<double> frequencies, double seconds, double level) {
    constexpr std::uint32_t kRate = 22050;
    const auto frames = static_cast<std::uint32_t>(seconds * kRate);
    const std::uint32_t fade = kRate / 50;
    Bytes out;
    PutText(out, "RIFF");
    // The 44-byte header less its first 8 bytes, plus 2 bytes a frame: one second gives 36 + 44100
    // = 44136.
    Put32(out, 36 + frames * 2);
    PutText(out, "WAVEfmt ");
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, 1);
    Put32(out, kRate);
    Put32(out, kRate * 2);
    Put16(out, 2);
    Put16(out, 16);
    PutText(out, "data");
    Put32(out, frames * 2);
    const double pi = std::acos(-1.0);
    for (std::uint32_t i = 0; i < frames; ++i) {
        double v = 0;
        for (double f : frequencies) v += std::sin(2 * pi * f * i / kRate);
        v *= level / static_cast<double>(frequencies.size());
        if (i < fade) v *= static_cast<double>(i) / fade;
        // The last frame has frames - i == 1, so it is scaled by 1/441, close to silence.
        if (frames - i < fade) v *= static_cast<double>(frames - i) / fade;
        Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v * 32767))));
    }
    return out;
}

Bytes MakeText(std::initializer_list<const char*> lines) {
    Bytes out;
    for (const char* line : lines) {
        PutText(out, line);
        PutText(out, "\r\n");
    }
    return out;
}

Bytes MakeText(const std::vector<std::string>& lines) {
    Bytes out;
    for (const std::string& line : lines) {
        PutText(out, line.c_str());
        PutText(out, "\r\n");
    }
    return out;
}

}  // namespace demo
