/*
 * Checks the lookup tables for blending against the integer arithmetic they stand for. The first
 * test recomputes every entry, the next pins down entries with known results, and another uses the
 * difference table the way a blend would. The last one looks up each table's address in the
 * process's memory map, which ties it to Linux. The tables are only read, so the tests can run in
 * any order.
 */
#include "graphics/blend_tables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Nothing fills the tables: they are right from the start.
class BlendTables : public ::testing::Test {};

TEST_F(BlendTables, WholeTablesEqualTheirFormulas) {
    for (int a = 0; a < 256; ++a) {
        for (int x = 0; x < 256; ++x) {
            ASSERT_EQ(MulTable[a][x], a * x / 255) << a << "," << x;
            ASSERT_EQ(InvMulTable[a][x], (255 - a) * x / 255) << a << "," << x;
        }
        for (int d = -255; d <= 255; ++d) {
            // Rounds toward zero on both sides: for a = 128 and d = -1 the entry is 0, where
            // rounding down would give -1.
            const int truncated = d < 0 ? -(a * -d / 255) : a * d / 255;
            // Differences from -255 to 255 are stored at 0 to 510. Only the low eight bits are
            // compared, so -255 counts as 0x01.
            ASSERT_EQ(static_cast<std::uint8_t>(DiffMulTable[a][d + 255]), static_cast<std::uint8_t>(truncated));
        }
        // The one index no difference reaches; it makes each row 512 entries long.
        ASSERT_EQ(DiffMulTable[a][511], 0);
    }
    for (int a = 0; a < 16; ++a) {
        for (int p = 0; p < 65536; ++p) {
            const int r = p >> 11, g = p >> 5 & 63, b = p & 31;
            // Each channel is scaled and truncated on its own before packing, so nothing carries
            // into its neighbour.
            ASSERT_EQ(Level565Table[a][p], (r * a / 15) << 11 | (g * a / 15) << 5 | (b * a / 15));
            const int r5 = p >> 10 & 31, g5 = p >> 5 & 31;
            ASSERT_EQ(Level555Table[a][p], (r5 * a / 15) << 10 | (g5 * a / 15) << 5 | (b * a / 15));
        }
    }
}

TEST_F(BlendTables, NamedEntries) {
    for (int x = 0; x < 256; ++x) {
        EXPECT_EQ(MulTable[255][x], x);
        EXPECT_EQ(MulTable[x][255], x);
        EXPECT_EQ(InvMulTable[0][x], x);
        EXPECT_EQ(InvMulTable[255][x], 0);
    }
    EXPECT_EQ(MulTable[128][255], 128);
    // 254 * 254 / 255 is 253.004, truncated.
    EXPECT_EQ(MulTable[254][254], 253);
    EXPECT_EQ(DiffMulTable[128][255 - 1], 0);
    EXPECT_EQ(static_cast<std::uint8_t>(DiffMulTable[1][0]), 0xFF);
    EXPECT_EQ(static_cast<std::uint8_t>(DiffMulTable[255][0]), 0x01);
    EXPECT_EQ(static_cast<std::uint8_t>(DiffMulTable[255][510]), 0xFF);
    EXPECT_EQ(Level565Table[15][0x1234], 0x1234);
    // At level 7 of 15, 31 becomes 217 / 15 = 14 and 63 becomes 441 / 15 = 29.
    EXPECT_EQ(Level565Table[7][0xFFFF], 14 << 11 | 29 << 5 | 14);
    // The top bit is no part of a 555 pixel, so both halves of the table agree.
    for (int p = 0; p < 32768; ++p) ASSERT_EQ(Level555Table[9][p], Level555Table[9][p + 32768]);
}

TEST_F(BlendTables, DiffMulAddedModulo256Blends) {
    for (int a : {0, 1, 77, 128, 254, 255}) {
        for (int d : {0, 10, 128, 255}) {
            for (int s : {0, 9, 200, 255}) {
                const int e = s - d;
                const int expected = d + (e < 0 ? -(a * -e / 255) : a * e / 255);
                // The byte wraps to the right answer without a sign. For a = 128, d = 255 and s =
                // 0 the entry is -128, or 0x80; 255 + 128 = 383, which is 127 modulo 256.
                EXPECT_EQ(static_cast<std::uint8_t>(d + DiffMulTable[a][e + 255]), expected);
            }
        }
    }
}

// The arithmetic tables are read-only data of the program file: a page of
// them costs memory only once it is read, and nothing can overwrite them.
TEST_F(BlendTables, LieInReadOnlyMemoryOfTheProgram) {
    struct Table {
        const void* at;
        std::size_t size;
        const char* name;
    };
    const Table tables[] = {{MulTable, sizeof MulTable, "Mul"},
                            {InvMulTable, sizeof InvMulTable, "InvMul"},
                            {DiffMulTable, sizeof DiffMulTable, "DiffMul"},
                            {Level565Table, sizeof Level565Table, "Level565"},
                            {Level555Table, sizeof Level555Table, "Level555"}};
    for (const Table& table : tables) {
        const auto first = reinterpret_cast<std::uintptr_t>(table.at);
        // The address of the last byte, not one past it, because the upper bound of a mapping is
        // exclusive.
        const std::uintptr_t last = first + table.size - 1;
        // Opened anew for each table, so every search starts at the first mapping.
        std::ifstream maps("/proc/self/maps");
        std::string line;
        std::string perms, path;
        bool found = false;
        while (std::getline(maps, line)) {
            std::istringstream fields(line);
            std::string range, offset, device, inode;
            fields >> range >> perms >> offset >> device >> inode >> path;
            const std::size_t dash = range.find('-');
            const auto low = std::stoull(range.substr(0, dash), nullptr, 16);
            const auto high = std::stoull(range.substr(dash + 1), nullptr, 16);
            if (first >= low && last < high) {
                found = true;
                break;
            }
        }
        ASSERT_TRUE(found) << table.name << " lies in one mapping";
        // The first two letters are read and write permission: "r-" means readable and not
        // writable.
        EXPECT_EQ(perms.substr(0, 2), "r-") << table.name;
        EXPECT_FALSE(path.empty()) << table.name << " is data of the program file";
    }
}

}  // namespace
