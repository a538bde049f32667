#include "graphics/blend_tables.h"

#include <mutex>

std::uint8_t MulTable[256][256];
std::uint8_t InvMulTable[256][256];
std::int8_t DiffMulTable[256][512];
std::uint16_t Level565Table[16][65536];
std::uint16_t Level555Table[16][65536];
std::uint8_t Rgb555ToPal8Table[32768];

namespace {

void FillTables() {
    for (int a = 0; a < 256; ++a) {
        for (int x = 0; x < 256; ++x) {
            const int product = a * x / 255;
            MulTable[a][x] = static_cast<std::uint8_t>(product);
            InvMulTable[a][x] = static_cast<std::uint8_t>((255 - a) * x / 255);
            DiffMulTable[x][255 + a] = static_cast<std::int8_t>(static_cast<std::uint8_t>(product));
        }
    }
    for (int row = 0; row < 256; ++row) {
        for (int x = 1; x < 256; ++x)
            DiffMulTable[row][255 - x] = static_cast<std::int8_t>(static_cast<std::uint8_t>(-MulTable[row][x]));
    }
    for (int a = 0; a < 16; ++a) {
        for (int r = 0; r < 32; ++r) {
            for (int g = 0; g < 64; ++g) {
                for (int b = 0; b < 32; ++b) {
                    Level565Table[a][r << 11 | g << 5 | b] =
                        static_cast<std::uint16_t>((r * a / 15) << 11 | (g * a / 15) << 5 | (b * a / 15));
                }
            }
        }
        for (int r = 0; r < 32; ++r) {
            for (int g = 0; g < 32; ++g) {
                for (int b = 0; b < 32; ++b) {
                    const int p = r << 10 | g << 5 | b;
                    const auto v = static_cast<std::uint16_t>((r * a / 15) << 10 | (g * a / 15) << 5 | (b * a / 15));
                    Level555Table[a][p] = v;
                    Level555Table[a][p + 32768] = v;
                }
            }
        }
    }
}

}  // namespace

void InitBlendTables() {
    static std::once_flag once;
    std::call_once(once, FillTables);
}
