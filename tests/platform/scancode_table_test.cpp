#include "platform/sdl/scancode_table.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(ScancodeTable, CoversEveryKeyTheGameBinds) {
    std::set<int> mapped;
    for (int scancode = -5; scancode < 600; ++scancode) {
        const int code = platform::sdl::KeyCodeFromScancode(scancode);
        EXPECT_GE(code, 0);
        EXPECT_LT(code, 256);
        if (code) mapped.insert(code);
    }
    // Escape, pad arrows, arrows, space, Return, pad Enter, both Shifts, both
    // Ctrls, F1..F6.
    const int needed[] = {0x01, 0x48, 0x50, 0x4B, 0x4D, 0xC8, 0xD0, 0xCB, 0xCD, 0x39, 0x1C,
                          0x9C, 0x2A, 0x36, 0x1D, 0x9D, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40};
    for (int code : needed) EXPECT_TRUE(mapped.count(code)) << std::hex << code;
}

TEST(ScancodeTable, KnownKeys) {
    // SDL numbers keys by their USB usage: A = 4, Return = 40, Escape = 41,
    // up arrow = 82, pad Enter = 88, left Ctrl = 224, right Ctrl = 228.
    const std::pair<int, int> cases[] = {{4, 0x1E},  {40, 0x1C},  {41, 0x01},  {82, 0xC8},
                                         {88, 0x9C}, {224, 0x1D}, {228, 0x9D}, {0, 0}};
    for (auto [scancode, code] : cases) EXPECT_EQ(platform::sdl::KeyCodeFromScancode(scancode), code) << scancode;
}

}  // namespace
