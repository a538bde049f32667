/*
 * Checks a 512-entry cosine table in 16.16 fixed point, covering one full turn.
 */
#include "frame/sin_table.h"

#include <gtest/gtest.h>

namespace {

TEST(SinTableTest, SpotValues) {
    const CSinTable& table = CSinTable::Get();
    // Fractions are cut toward zero: entry 64 is 46340.95 and gives 46340, entry 192 gives -46340.
    const struct {
        int index;
        std::int32_t value;
    } cases[] = {{0, 65536}, {1, 65531}, {64, 46340}, {128, 0}, {192, -46340}, {256, -65536}, {384, 0}, {511, 65531}};
    for (const auto& c : cases) EXPECT_EQ(table[c.index], c.value) << "entry " << c.index;
}

TEST(SinTableTest, IsSymmetricAndIndexesWrap) {
    const CSinTable& table = CSinTable::Get();
    for (int i = 1; i < 256; ++i) {
        EXPECT_EQ(table[i], table[512 - i]) << i;
        // Half a turn further on, the cosine changes sign.
        EXPECT_EQ(table[256 + i], -table[i]) << i;
    }
    EXPECT_EQ(table[512], table[0]);
    EXPECT_EQ(table[-1], table[511]);
    EXPECT_EQ(table.GetTable()[300], table[300]);
}

}  // namespace
