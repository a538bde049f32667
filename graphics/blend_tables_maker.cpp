// morvel-blend-tables OUT.bin OUT.h: writes the arithmetic lookup tables of
// graphics/blend_tables.h as one block of bytes in the host's order, the way
// the game reads them, and a header naming that file for the build to link
// in. It runs at build time, so the game computes nothing at start-up.

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

std::uint8_t mul[256][256];
std::uint8_t invMul[256][256];
std::int8_t diffMul[256][512];
std::uint16_t level565[16][65536];
std::uint16_t level555[16][65536];

void Fill() {
    for (int a = 0; a < 256; ++a) {
        for (int x = 0; x < 256; ++x) {
            mul[a][x] = static_cast<std::uint8_t>(a * x / 255);
            invMul[a][x] = static_cast<std::uint8_t>((255 - a) * x / 255);
        }
    }
    // [a][d + 255]: a * d / 255 truncated toward zero, as its low byte;
    // column 511 stays 0.
    for (int a = 0; a < 256; ++a) {
        for (int d = -255; d <= 255; ++d) {
            const int product = d < 0 ? -(a * -d / 255) : a * d / 255;
            diffMul[a][d + 255] = static_cast<std::int8_t>(static_cast<std::uint8_t>(product));
        }
    }
    for (int a = 0; a < 16; ++a) {
        for (int p = 0; p < 65536; ++p) {
            const int r = p >> 11, g = p >> 5 & 63, b = p & 31;
            level565[a][p] = static_cast<std::uint16_t>((r * a / 15) << 11 | (g * a / 15) << 5 | (b * a / 15));
            const int r5 = p >> 10 & 31, g5 = p >> 5 & 31;
            level555[a][p] = static_cast<std::uint16_t>((r5 * a / 15) << 10 | (g5 * a / 15) << 5 | (b * a / 15));
        }
    }
}

bool Write(std::FILE* out, const void* data, std::size_t size, std::uint64_t& sum) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    for (std::size_t i = 0; i < size; ++i) sum = (sum ^ bytes[i]) * 0x100000001B3ull;
    return std::fwrite(data, 1, size, out) == size;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: morvel-blend-tables OUT.bin OUT.h\n");
        return 2;
    }
    Fill();
    std::FILE* bin = std::fopen(argv[1], "wb");
    if (!bin) {
        std::perror(argv[1]);
        return 1;
    }
    std::uint64_t sum = 0xCBF29CE484222325ull;
    const bool written = Write(bin, mul, sizeof mul, sum) && Write(bin, invMul, sizeof invMul, sum) &&
                         Write(bin, diffMul, sizeof diffMul, sum) && Write(bin, level565, sizeof level565, sum) &&
                         Write(bin, level555, sizeof level555, sum);
    if (std::fclose(bin) != 0 || !written) {
        std::perror(argv[1]);
        return 1;
    }
    std::FILE* header = std::fopen(argv[2], "w");
    if (!header) {
        std::perror(argv[2]);
        return 1;
    }
    // The sum makes the header, and so the object that links the tables in,
    // change whenever the tables do (a compiler cache sees only the header).
    std::fprintf(header,
                 "#pragma once\n"
                 "// Written by morvel-blend-tables; every build makes it again.\n"
                 "#define MORVEL_BLEND_TABLES_FILE \"%s\"\n"
                 "#define MORVEL_BLEND_TABLES_SUM 0x%016llxull\n",
                 argv[1], static_cast<unsigned long long>(sum));
    if (std::fclose(header) != 0) {
        std::perror(argv[2]);
        return 1;
    }
    return 0;
}
