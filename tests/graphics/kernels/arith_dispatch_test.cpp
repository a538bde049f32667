// The arithmetic operations' pair sets as the dispatcher answers them, and
// the exact integer products the kernels use in place of the blend tables.

#include <gtest/gtest.h>

#include <algorithm>

#include "../test_surface.h"
#include "expected_pairs.h"
#include "graphics/blend_tables.h"
#include "graphics/general_blt.h"
#include "graphics/kernels/pixel_kind.h"

namespace {

TEST(ArithDispatch, UnservedPairsGiveTheRefusalCodeAndDrawNothing) {
    const std::uint32_t values[2] = {200, 100};
    for (unsigned op : {2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 13u, 14u, 15u, 16u, 17u}) {
        const auto pairs = ExpectedPairs(op);
        for (int d = -1; d <= 14; ++d) {
            for (int s = -1; s <= 14; ++s) {
                const auto dt = static_cast<SurfaceType>(d), st = static_cast<SurfaceType>(s);
                if (std::find(pairs.begin(), pairs.end(), TypePair{dt, st}) != pairs.end()) continue;
                TestImage dst(dt, 3, 2), src(st, 3, 2);
                std::fill(src.memory.begin(), src.memory.end(), 0x5A);
                const auto before = dst.memory;
                BltParam param;
                const unsigned expected = (op == 10 || op == 15 || d != s) ? 2 : 0;
                EXPECT_EQ(dst.info.GeneralBlt(op, &src.info, &param, values), expected)
                    << "op " << op << " dst " << d << " src " << s;
                EXPECT_EQ(dst.memory, before);
                EXPECT_FALSE(dst.info.locked);
                EXPECT_FALSE(src.info.locked);
            }
        }
    }
}

TEST(ArithDispatch, PairCounts) {
    const std::size_t counts[18] = {85, 26, 26, 26, 10, 10, 26, 26, 10, 10, 10, 0, 0, 26, 26, 10, 26, 26};
    for (unsigned op = 0; op < 18; ++op) EXPECT_EQ(ExpectedPairs(op).size(), counts[op]) << "op " << op;
}

TEST(ArithDispatch, EmptyClipDrawsNothingAndStillAnswersZero) {
    TestImage dst(Xrgb8888, 4, 4), src(Argb8888, 4, 4);
    std::fill(src.memory.begin(), src.memory.end(), 0x77);
    const auto before = dst.memory;
    const Rect clip{2, 2, 2, 4};
    BltParam param;
    param.dstClip = &clip;
    const std::uint32_t values[2] = {255, 255};
    for (unsigned op : {2u, 3u, 6u, 7u, 10u, 13u, 14u, 15u, 16u, 17u}) {
        EXPECT_EQ(dst.info.GeneralBlt(op, &src.info, &param, values), 0u) << op;
        EXPECT_EQ(dst.memory, before) << op;
    }
}

// The kernels compute products arithmetically; every entry must equal the
// tables the operations are defined by.
TEST(ByteProducts, EqualTheBlendTablesEverywhere) {
    for (int a = 0; a < 256; ++a) {
        for (int c = 0; c < 256; ++c) ASSERT_EQ(blit::Mul255(a, c), MulTable[a][c]) << a << " " << c;
        for (int e = -255; e <= 255; ++e)
            ASSERT_EQ(static_cast<std::int8_t>(blit::DiffMul255(a, e)), DiffMulTable[a][255 + e]) << a << " " << e;
    }
}

}  // namespace
