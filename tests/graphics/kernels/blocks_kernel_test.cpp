// A pair's block drawer draws a list of blocks exactly as its kernel draws
// them one blit each, in order: for every operation and pair, on both row
// paths, blocks of the sizes scattered transitions use (2 x 2 above all), rows
// shorter and longer than a vector, blocks drawn over earlier ones, and
// bottom-up surfaces.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "../test_surface.h"
#include "expected_pairs.h"
#include "graphics/general_blt.h"
#include "graphics/kernels/kernel_registry.h"
#include "kernel_path.h"

namespace {

struct Placed {
    int dx, dy;  // destination
    Rect src;
};

// Destination 40 x 12, source 36 x 10.
const std::vector<Placed>& Blocks() {
    static const std::vector<Placed> blocks = {
        {0, 0, {0, 0, 1, 1}},    {3, 1, {5, 2, 7, 4}},     {4, 2, {6, 3, 8, 5}},  // over the one before
        {10, 0, {0, 0, 3, 2}},   {1, 5, {2, 1, 11, 4}},    {0, 11, {0, 9, 17, 10}},
        {14, 3, {10, 0, 34, 7}}, {38, 10, {34, 8, 36, 10}}, {22, 4, {1, 1, 3, 3}},
        {5, 8, {30, 5, 36, 9}},
    };
    return blocks;
}

void Fill(TestImage& image, std::uint32_t seed) {
    std::mt19937 rng(seed);
    image.Randomize(rng);
}

TEST(BltBlocksKernel, DrawsEveryBlockAsItsKernelDoesOneByOne) {
    for (KernelPath path : {KernelPath::Avx2, KernelPath::Sse2}) {
        ScopedKernelPath scoped(path);
        if (!scoped.Available()) continue;
        int checked = 0;
        for (unsigned op = 0; op < BltKernelRegistry::kOps; ++op) {
            for (const auto& [dstType, srcType] : ExpectedPairs(op)) {
                const BltBlocksKernel blocks = FindBltBlocksKernel(op, dstType, srcType);
                const BltKernel kernel = FindBltKernel(op, dstType, srcType);
                if (!blocks) continue;
                ASSERT_NE(kernel, nullptr);
                for (bool bottomUp : {false, true}) {
                    TestImage src(srcType, 36, 10, 4, bottomUp), one(dstType, 40, 12, 8, bottomUp),
                        all(dstType, 40, 12, 8, bottomUp);
                    Fill(src, op * 31 + 1);
                    Fill(one, op * 31 + 2);
                    Fill(all, op * 31 + 2);
                    // Some source pixels repeat the first, which is the key.
                    const int bytes = GetBytesPerPixel(srcType) > 0 ? GetBytesPerPixel(srcType) : 1;
                    for (int y = 0; y < 10; ++y)
                        for (int x = (y % 3); x < 36; x += 3) std::memcpy(src.At(x, y), src.At(0, 0), bytes);
                    std::uint32_t colour = 0;
                    std::memcpy(&colour, src.At(0, 0), static_cast<std::size_t>(bytes));
                    BltOpParam arg;
                    arg.key = PackBltKey(colour, srcType, dstType, op);
                    arg.level = 150;
                    arg.weight1 = 90;
                    arg.weight2 = 140;

                    std::vector<BltBlock> list;
                    for (const Placed& b : Blocks()) {
                        const Point at{b.dx, b.dy};
                        BltParam param;
                        param.dstPoint = &at;
                        param.srcRect = &b.src;
                        kernel(src.info, one.info, param, arg);
                        list.push_back(BltBlock{all.At(b.dx, b.dy), src.At(b.src.left, b.src.top), b.src.Width(),
                                                b.src.Height()});
                    }
                    blocks(list.data(), list.size(), all.info.pitch, src.info.pitch, arg);
                    ASSERT_EQ(all.memory, one.memory) << PathName(path) << " op " << op << " dst " << dstType
                                                      << " src " << srcType << (bottomUp ? " bottom-up" : "");
                    ++checked;
                }
            }
        }
        EXPECT_GT(checked, 300) << PathName(path);
    }
}

}  // namespace
