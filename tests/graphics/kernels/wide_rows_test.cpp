// Plain and keyed copies on rows wide enough for the block-wise paths (32
// bytes and more, with every kind of remainder), against the reference
// model byte for byte, on both row paths. Sources are runs: key pixels
// (some differing outside the compared part), pixels without a key, and
// mixed stretches, so whole blocks are skipped, stored and blended.
// Stretched scenes cover 2x, 1.6x, other factors up and down, one axis
// alone, and clips and source rectangles that start mid-walk.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <tuple>

#include "../test_surface.h"
#include "expected_pairs.h"
#include "graphics/blend_tables.h"
#include "graphics/general_blt.h"
#include "kernel_path.h"
#include "reference_model.h"

namespace {

struct Scene {
    const char* name;
    int srcW, srcH;
    int dstW, dstH;                   // the destination size asked for
    int clipLeft = -1, clipTop = -1;  // >= 0: a clip starting there
    bool srcRect = false;             // read from (1, 1) onwards
};

const Scene kScenes[] = {
    {"same16", 16, 3, 16, 3},
    {"same17", 17, 2, 17, 2},
    {"same31", 31, 2, 31, 2},
    {"same33", 33, 2, 33, 2},
    {"same47", 47, 2, 47, 2},
    {"same64", 64, 3, 64, 3},
    {"same65", 65, 2, 65, 2},
    {"same97", 97, 2, 97, 2},
    {"same130", 130, 3, 130, 3},
    {"same130clipped", 130, 3, 130, 3, 5, 1},
    {"twice", 40, 6, 80, 12},
    {"twiceOdd", 41, 5, 82, 11},
    {"onePointSix", 50, 5, 80, 8},
    {"up33to67", 33, 4, 67, 9},
    {"up20to150", 20, 3, 150, 5},
    {"down97to40", 97, 5, 40, 3},
    {"down70to64", 70, 4, 64, 4},
    {"rowsOnly", 64, 4, 64, 9},
    {"columnsOnly", 40, 3, 80, 3},
    {"twiceClipped", 40, 6, 80, 12, 3, 1},
    {"onePointSixRect", 51, 6, 80, 8, -1, -1, true},
    {"onePointSixClippedRect", 51, 6, 80, 8, 7, 2, true},
};

// The image's pixels as runs of key copies, other pixels and mixtures.
void FillRuns(TestImage& img, const std::uint8_t* key, std::mt19937& rng) {
    const int bpp = GetBytesPerPixel(img.info.type);
    for (int y = 0; y < img.info.height; ++y) {
        for (int x = 0; x < img.info.width;) {
            const int run = 1 + static_cast<int>(rng() % 40), kind = static_cast<int>(rng() % 3);
            for (int end = std::min(x + run, img.info.width); x < end; ++x) {
                std::uint8_t* p = img.At(x, y);
                const bool isKey = kind == 0 || (kind == 2 && rng() % 2 == 0);
                if (!isKey) continue;  // stays random
                std::copy(key, key + bpp, p);
                // Alpha, X or pad bytes that differ: a key pixel or not,
                // as the source format compares.
                if (bpp == 4 && rng() % 4 == 0) p[3] = static_cast<std::uint8_t>(rng());
            }
        }
    }
}

class WideRows : public ::testing::TestWithParam<std::tuple<unsigned, KernelPath>> {
protected:
    static void SetUpTestSuite() {
        for (int i = 0; i < 32768; ++i) Rgb555ToPal8Table[i] = static_cast<std::uint8_t>(i * 5 + (i >> 9));
    }
    void SetUp() override { path_.emplace(std::get<1>(GetParam())); }
    void TearDown() override { path_.reset(); }
    std::optional<ScopedKernelPath> path_;
};

TEST_P(WideRows, EveryPairMatchesTheModel) {
    if (!path_->Available()) GTEST_SKIP() << "the AVX2 rows are off (this processor or MORVEL_KERNELS)";
    const unsigned op = std::get<0>(GetParam());
    std::mt19937 rng(77 + op);
    for (const auto& [dt, st] : ExpectedPairs(op)) {
        for (const Scene& sc : kScenes) {
            const std::string what = "op " + std::to_string(op) + " dst " + std::to_string(dt) + " src " +
                                     std::to_string(st) + " " + sc.name;
            TestImage src(st, sc.srcW, sc.srcH, static_cast<int>(rng() % 3), rng() % 2 == 0);
            TestImage dstA(dt, sc.dstW + 6, sc.dstH + 2, static_cast<int>(rng() % 3), false);
            src.Randomize(rng);
            dstA.Randomize(rng);
            const int bpp = GetBytesPerPixel(st);
            std::uint8_t key[4] = {};
            std::copy(src.At(0, 0), src.At(0, 0) + bpp, key);
            if (st == Xrgb8888 || st == Xbgr8888) key[3] = 0;
            FillRuns(src, key, rng);
            std::uint32_t colorKey = 0;
            {
                TestImage probe(st, 1, 1);
                std::copy(key, key + bpp, probe.At(0, 0));
                ASSERT_EQ(probe.info.ReadPixel(0, 0, &colorKey), 0);
            }
            src.info.colorKey = colorKey;

            TestImage dstB(dt, sc.dstW + 6, sc.dstH + 2, 0, false);
            dstB.memory = dstA.memory;
            dstB.info.bits = dstB.memory.data() + (dstA.info.bits - dstA.memory.data());
            dstB.info.pitch = dstA.info.pitch;

            const Point point{3, 1};
            const Size size{sc.dstW, sc.dstH};
            const Rect srcRect{1, 1, sc.srcW, sc.srcH};
            const Rect clip{point.x + std::max(sc.clipLeft, 0), point.y + std::max(sc.clipTop, 0), 1000, 1000};
            BltParam param;
            param.dstPoint = &point;
            param.dstSize = &size;
            param.srcRect = sc.srcRect ? &srcRect : nullptr;
            param.dstClip = sc.clipLeft >= 0 ? &clip : nullptr;
            ref::OpValues values;
            values.colorKey = colorKey;

            ASSERT_EQ(dstA.info.GeneralBlt(op, &src.info, &param, nullptr), 0u) << what;
            ref::ReferenceBlt(op, dstB.info, src.info, param, values);
            ASSERT_EQ(dstA.memory, dstB.memory) << what;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Copies, WideRows,
                         ::testing::Combine(::testing::Values(0u, 1u),
                                            ::testing::Values(KernelPath::Avx2, KernelPath::Avx2Off)),
                         [](const auto& info) {
                             return "Op" + std::to_string(std::get<0>(info.param)) + PathName(std::get<1>(info.param));
                         });

}  // namespace
