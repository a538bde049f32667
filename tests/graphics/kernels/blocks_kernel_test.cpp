// A pair's block drawer draws a list of blocks exactly as its kernel draws
// them one blit each, in order: for every operation and pair, on both row
// paths, blocks of the sizes scattered transitions use (2 x 2 and rows of
// four above all), columns, rows shorter and longer than a vector, blocks drawn over earlier ones, and
// bottom-up surfaces; at a middle level and at the levels whose blends take
// shortcuts (none, whole).

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "../test_surface.h"
#include "expected_pairs.h"
#include "graphics/general_blt.h"
#include "graphics/kernels/blend_pixel.h"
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
        {0, 0, {0, 0, 1, 1}},    {3, 1, {5, 2, 7, 4}},      {4, 2, {6, 3, 8, 5}},  // over the one before
        {10, 0, {0, 0, 3, 2}},   {1, 5, {2, 1, 11, 4}},     {0, 11, {0, 9, 17, 10}},
        {14, 3, {10, 0, 34, 7}}, {38, 10, {34, 8, 36, 10}}, {22, 4, {1, 1, 3, 3}},
        {5, 8, {30, 5, 36, 9}},  {20, 0, {12, 0, 13, 10}},  {25, 1, {14, 1, 17, 9}},  // columns
        {21, 2, {0, 2, 1, 4}},                                                        // over one of them
        {30, 2, {20, 2, 24, 8}}, {31, 3, {24, 0, 28, 2}},  // rows of four, the second over the first
    };
    return blocks;
}

void Fill(TestImage& image, std::uint32_t seed) {
    std::mt19937 rng(seed);
    image.Randomize(rng);
}

TEST(BltBlocksKernel, DrawsEveryBlockAsItsKernelDoesOneByOne) {
    for (KernelPath path : {KernelPath::Avx2, KernelPath::Avx2Off}) {
        ScopedKernelPath scoped(path);
        if (!scoped.Available()) continue;
        int checked = 0;
        for (unsigned op = 0; op < BltKernelRegistry::kOps; ++op) {
            for (const auto& [dstType, srcType] : ExpectedPairs(op)) {
                const BltBlocksKernel blocks = FindBltBlocksKernel(op, dstType, srcType);
                const BltKernel kernel = FindBltKernel(op, dstType, srcType);
                if (!blocks) continue;
                ASSERT_NE(kernel, nullptr);
                for (const auto& [bottomUp, level] : {std::pair{false, 150}, {true, 150}, {false, 0}, {true, 255}}) {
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
                    arg.level = static_cast<std::uint8_t>(level);
                    arg.weight1 = 90;
                    arg.weight2 = 140;

                    std::vector<BltBlock> list;
                    for (const Placed& b : Blocks()) {
                        const Point at{b.dx, b.dy};
                        BltParam param;
                        param.dstPoint = &at;
                        param.srcRect = &b.src;
                        kernel(src.info, one.info, param, arg);
                        list.push_back(
                            BltBlock{all.At(b.dx, b.dy), src.At(b.src.left, b.src.top), b.src.Width(), b.src.Height()});
                    }
                    blocks(list.data(), list.size(), all.info.pitch, src.info.pitch, arg);
                    ASSERT_EQ(all.memory, one.memory)
                        << PathName(path) << " op " << op << " dst " << dstType << " src " << srcType << " level "
                        << level << (bottomUp ? " bottom-up" : "");
                    ++checked;
                }
            }
        }
        EXPECT_GT(checked, 600) << PathName(path);
    }
}

#if defined(MORVEL_SSE2_ROWS)
// The four-pixel forms (a row of four, two rows of two) of the blends that
// have them give the pixel rule's bytes for every level, on pixels of every
// alpha: clear and opaque ones (the rows' shortcuts) among weighed ones.
template <class Op>
void CheckFourPixelForms(const char* name) {
    std::mt19937 rng(41);
    for (int level = 0; level < 256; ++level) {
        BltOpParam arg;
        arg.level = static_cast<std::uint8_t>(level);
        const Op op(arg);
        for (int round = 0; round < 16; ++round) {
            std::uint8_t s[16], d[16], rule[16], row[16], block[16];
            for (int i = 0; i < 16; ++i)
                s[i] = static_cast<std::uint8_t>(rng()), d[i] = static_cast<std::uint8_t>(rng());
            for (int p = 0; p < 4; ++p) {
                const int pick = static_cast<int>(rng() % 3);
                if (pick < 2) s[4 * p + 3] = pick == 0 ? 0 : 255;
            }
            std::memcpy(rule, d, 16);
            for (int p = 0; p < 4; ++p) op(rule + 4 * p, s + 4 * p);
            std::memcpy(row, d, 16);
            op.Row4(row, s);
            // Two rows of two pixels, eight bytes apart in both.
            std::memcpy(block, d, 16);
            op.Block2x2(block, 8, s, 8);
            ASSERT_EQ(0, std::memcmp(row, rule, 16)) << name << " row of four, level " << level;
            ASSERT_EQ(0, std::memcmp(block, rule, 16)) << name << " two rows of two, level " << level;
        }
    }
}

TEST(BltBlocksKernel, FourPixelFormsGiveThePixelRuleForEveryLevel) {
    CheckFourPixelForms<blit::AlphaBlendPixel<Xrgb8888, Argb8888>>("alpha blend Xrgb8888 from Argb8888");
    CheckFourPixelForms<blit::AlphaBlendPixel<Xbgr8888, Abgr8888>>("alpha blend Xbgr8888 from Abgr8888");
    CheckFourPixelForms<blit::LevelBlendPixel<Xrgb8888, Xrgb8888>>("level blend Xrgb8888");
    CheckFourPixelForms<blit::LevelBlendPixel<Xrgb8888, Argb8888>>("level blend Xrgb8888 from Argb8888");
    CheckFourPixelForms<blit::LevelBlendPixel<Xrgb8888, Abgr8888>>("level blend Xrgb8888 from Abgr8888");
    CheckFourPixelForms<blit::LevelBlendPixel<Argb8888, Xbgr8888>>("level blend Argb8888 from Xbgr8888");
    CheckFourPixelForms<blit::LevelBlendPixel<Abgr8888, Abgr8888>>("level blend Abgr8888");
}
#endif

}  // namespace
