// The registry serves exactly the listed pairs, and the dispatcher's answer
// for every other pair is the specified refusal code.

#include <gtest/gtest.h>

#include <algorithm>

#include "../test_surface.h"
#include "expected_pairs.h"
#include "graphics/general_blt.h"
#include "graphics/kernels/kernel_registry.h"

namespace {

// The destination comes first here and in TypePair, the reverse of the row conversion's
// source-first pairs.
bool Listed(const std::vector<TypePair>& pairs, SurfaceType d, SurfaceType s) {
    return std::find(pairs.begin(), pairs.end(), TypePair{d, s}) != pairs.end();
}

TEST(BltKernelRegistry, ServesExactlyTheListedPairsForEveryOp) {
    // Pins the size of the expected lists themselves, so an accidental edit to them fails here
    // even if the registry was changed to match.
    EXPECT_EQ(ExpectedPairs(0).size(), 85u);
    EXPECT_EQ(ExpectedPairs(1).size(), 26u);
    for (unsigned op = 0; op < kBltOpCount; ++op) {
        const auto pairs = ExpectedPairs(op);
        for (int d = 0; d < kSurfaceTypeCount; ++d) {
            for (int s = 0; s < kSurfaceTypeCount; ++s) {
                const auto dt = static_cast<SurfaceType>(d), st = static_cast<SurfaceType>(s);
                // Checks only that a kernel exists or not; which kernel it is, and what it draws,
                // is not looked at.
                EXPECT_EQ(FindBltKernel(op, dt, st) != nullptr, Listed(pairs, dt, st))
                    << "op " << op << " dst " << d << " src " << s;
            }
        }
    }
}

TEST(BltKernelRegistry, OutOfRangeCodesFindNothing) {
    // Each call has one argument out of range and the others in range, so a failure points at the
    // bound that gave way.
    EXPECT_EQ(FindBltKernel(18, Rgb565, Rgb565), nullptr);
    EXPECT_EQ(FindBltKernel(0, static_cast<SurfaceType>(-1), Rgb565), nullptr);
    EXPECT_EQ(FindBltKernel(0, Rgb565, static_cast<SurfaceType>(14)), nullptr);
}

// The code GeneralBlt gives for a pair without a kernel.
unsigned ExpectedRefusal(unsigned op, SurfaceType d, SurfaceType s) {
    // For op 0 the source alone decides: codes 3 to 8 and 10 to 13 give 2, while 0 to 2, 9 and the
    // out-of-range -1 and 14 give 0.
    if (op == 0) return (s >= 3 && s <= 8) || (s >= 10 && s <= 13) ? 2 : 0;
    if (op == 10 || op == 15) return 2;
    // The other ops answer by equality, so op 1 between two equal types without a kernel returns 0
    // although nothing is drawn.
    return d == s ? 0 : 2;
}

TEST(GeneralBltDispatch, UnservedPairsGiveTheRefusalCodeAndDrawNothing) {
    const int level[2] = {128, 128};
    for (unsigned op : {0u, 1u}) {
        const auto pairs = ExpectedPairs(op);
        for (int d = -1; d <= 14; ++d) {
            for (int s = -1; s <= 14; ++s) {
                const auto dt = static_cast<SurfaceType>(d), st = static_cast<SurfaceType>(s);
                // Served pairs would draw and are left out, so what remains should change nothing.
                if (Listed(pairs, dt, st)) continue;
                TestImage dst(dt, 3, 2), src(st, 3, 2);
                std::fill(src.memory.begin(), src.memory.end(), 0x5A);
                const auto before = dst.memory;
                BltParam param;
                EXPECT_EQ(dst.info.GeneralBlt(op, &src.info, &param, level), ExpectedRefusal(op, dt, st))
                    << "op " << op << " dst " << d << " src " << s;
                EXPECT_EQ(dst.memory, before);
                // A refusal must not leave either surface locked, whatever code it returns.
                EXPECT_FALSE(dst.info.locked);
                EXPECT_FALSE(src.info.locked);
            }
        }
    }
}

TEST(GeneralBltDispatch, NamedRefusals) {
    TestImage pal(Pal8, 2, 2), rgb565(Rgb565, 2, 2), pal2(Pal8, 2, 2);
    BltParam param;
    EXPECT_EQ(pal.info.GeneralBlt(0, &rgb565.info, &param, nullptr), 2u);
    // Here 0 is the answer to an unserved pair of equal types, so a caller cannot take 0 as proof
    // that pixels were drawn.
    EXPECT_EQ(pal.info.GeneralBlt(1, &pal2.info, &param, nullptr), 0u);
    TestImage abgr(Abgr8888, 2, 2), rgb888(Rgb888, 2, 2), xrgb(Xrgb8888, 2, 2);
    EXPECT_EQ(abgr.info.GeneralBlt(0, &rgb888.info, &param, nullptr), 2u);
    EXPECT_EQ(abgr.info.GeneralBlt(0, &xrgb.info, &param, nullptr), 2u);
}

}  // namespace
