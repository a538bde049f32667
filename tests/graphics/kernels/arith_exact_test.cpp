// Every served pair of the arithmetic operations (2 to 10, 13 to 17)
// against the reference model, bit for bit over the whole buffers, on random
// images in every walk (unstretched, stretched up and down, clipped on each
// side, negative and odd points, one axis stretched under a one-column
// clip), with alpha all zero, all opaque, random and sprite-like, and for
// the keyed operations key densities of 0, 50 and 100 percent.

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

// Runs: alpha in runs of 1 to 40 pixels, each clear, opaque or random, so
// long rows meet whole vector blocks of each kind and blocks mixing them.
enum class Alpha { Zero, Opaque, Random, Sprite, Runs };
constexpr Alpha kAlphas[] = {Alpha::Zero, Alpha::Opaque, Alpha::Random, Alpha::Sprite};

enum class Walk {
    Unscaled,
    StretchUp,
    StretchDown,
    ClipLeft,
    ClipRight,
    ClipTop,
    ClipBottom,
    NegativePoint,
    StretchClipped,
    OneAxisStretchClipped,
    // Not among the kWalks walks: a narrow source stretched to
    // hundreds of rows, as transitions stretch columns, and
    // one drawn unstretched.
    TallColumn,
    TallColumnUnscaled
};
constexpr int kWalks = 10;

bool IsKeyed(unsigned op) { return op == 4 || op == 5 || op == 8 || op == 9 || op == 14 || op == 17; }
bool HasAlpha16(SurfaceType t) { return t == Argb565 || t == Argb555; }
bool HasAlpha32(SurfaceType t) { return t == Argb8888 || t == Abgr8888; }
bool HasX(SurfaceType t) { return t == Xrgb8888 || t == Xbgr8888; }

int Pick(std::mt19937& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

// Alpha bytes of an image after its colours are random. Sprite-like: a
// transparent border, an opaque middle and a ramp between.
void ShapeAlpha(TestImage& img, Alpha profile, std::mt19937& rng) {
    const SurfaceType t = img.info.type;
    if (!HasAlpha16(t) && !HasAlpha32(t)) return;
    const int opaque = HasAlpha16(t) ? 15 : 255;
    int runLeft = 0, runKind = 0;
    for (int y = 0; y < img.info.height; ++y) {
        for (int x = 0; x < img.info.width; ++x) {
            std::uint8_t* a = img.At(x, y) + (HasAlpha16(t) ? 2 : 3);
            switch (profile) {
                case Alpha::Zero: *a = 0; break;
                case Alpha::Opaque: *a = static_cast<std::uint8_t>(opaque); break;
                case Alpha::Random:
                    // Mostly valid values; a 4-bit alpha now and then carries
                    // foreign high bits, which must not matter.
                    *a = static_cast<std::uint8_t>(HasAlpha16(t) && rng() % 8 == 0 ? rng() : rng() % (opaque + 1));
                    break;
                case Alpha::Runs:
                    if (runLeft == 0) runLeft = 1 + static_cast<int>(rng() % 40), runKind = static_cast<int>(rng() % 3);
                    --runLeft;
                    *a = static_cast<std::uint8_t>(runKind == 0 ? 0 : runKind == 1 ? opaque : rng() % (opaque + 1));
                    break;
                case Alpha::Sprite: {
                    const int edge = std::min({x, y, img.info.width - 1 - x, img.info.height - 1 - y});
                    *a = static_cast<std::uint8_t>(edge == 0 ? 0 : edge == 1 ? opaque / 2 + rng() % 3 : opaque);
                    break;
                }
            }
        }
    }
}

struct Scene {
    int srcW, srcH, dstW, dstH;
    Point point;
    Size size;
    Rect srcRect, clip;
    bool hasSize = false, hasSrcRect = false, hasClip = false;
};

Scene MakeScene(Walk walk, int width, std::mt19937& rng) {
    Scene s{};
    s.srcW = width + Pick(rng, 0, 2);
    s.srcH = Pick(rng, 1, 4);
    s.dstW = width + 6;
    s.dstH = 7;
    s.point = Point{1 + 2 * Pick(rng, 0, 1), Pick(rng, 0, 2)};
    switch (walk) {
        case Walk::Unscaled:
            s.hasSrcRect = Pick(rng, 0, 1) == 1;
            s.srcRect = Rect{Pick(rng, -2, 0), 0, s.srcW, s.srcH + 1};
            break;
        case Walk::StretchUp: s.hasSize = true, s.size = Size{s.srcW + Pick(rng, 1, 5), s.srcH * 2 + 1}; break;
        case Walk::StretchDown:
            s.srcW = width * 2 + Pick(rng, 1, 3);
            s.hasSize = true, s.size = Size{width, 1 + s.srcH / 2};
            break;
        case Walk::ClipLeft: s.hasClip = true, s.clip = Rect{s.point.x + Pick(rng, 1, 2), 0, 100, 100}; break;
        case Walk::ClipRight: s.hasClip = true, s.clip = Rect{-3, -3, s.point.x + Pick(rng, 0, width), 100}; break;
        case Walk::ClipTop: s.hasClip = true, s.clip = Rect{0, s.point.y + 1, s.dstW, s.dstH}; break;
        case Walk::ClipBottom: s.hasClip = true, s.clip = Rect{0, 0, s.dstW + 3, s.point.y + 1}; break;
        case Walk::NegativePoint: s.point = Point{-Pick(rng, 1, width), -Pick(rng, 0, 1)}; break;
        case Walk::StretchClipped:
            s.hasSize = true, s.size = Size{Pick(rng, 1, width + 8), Pick(rng, 1, 10)};
            s.point = Point{-Pick(rng, 0, 3), -Pick(rng, 0, 3)};
            s.hasClip = true, s.clip = Rect{Pick(rng, 0, 2), Pick(rng, 0, 2), s.dstW - Pick(rng, 0, 4), s.dstH};
            break;
        case Walk::OneAxisStretchClipped:
            s.hasSize = true, s.size = Size{s.srcW, s.srcH * 2 + 1};
            s.hasClip = true, s.clip = Rect{s.point.x + 1, 0, s.dstW, s.dstH};
            break;
        case Walk::TallColumn:
            s.srcH = Pick(rng, 60, 120);
            s.dstH = 3 * s.srcH;
            s.point.y = -Pick(rng, 0, 4);
            s.hasSize = true, s.size = Size{std::max(1, s.srcW + Pick(rng, -1, 1)), s.dstH - Pick(rng, 0, 9)};
            break;
        case Walk::TallColumnUnscaled:
            s.srcH = Pick(rng, 270, 330);
            s.dstH = s.srcH + 4;
            s.point.y = Pick(rng, -3, 3);
            break;
    }
    return s;
}

// Values that show the level and weight rules: the ends, the 16-bit row
// boundaries, the middle, anything.
std::uint8_t PickLevel(std::mt19937& rng) {
    static constexpr int kEdges[] = {0, 15, 16, 127, 128, 240, 255};
    return static_cast<std::uint8_t>(rng() % 2 ? kEdges[rng() % 7] : rng());
}

std::string Describe(unsigned op, SurfaceType d, SurfaceType s, int walk, Alpha alpha, int density, int width) {
    return "op " + std::to_string(op) + " dst " + std::to_string(d) + " src " + std::to_string(s) + " walk " +
           std::to_string(walk) + " alpha " + std::to_string(static_cast<int>(alpha)) + " key% " +
           std::to_string(density) + " width " + std::to_string(width);
}

void CheckScene(unsigned op, SurfaceType dt, SurfaceType st, Walk walk, Alpha alpha, int density, int width,
                std::mt19937& rng) {
    const Scene sc = MakeScene(walk, width, rng);
    TestImage src(st, sc.srcW, sc.srcH, static_cast<int>(rng() % 3), rng() % 3 == 0);
    TestImage dstA(dt, sc.dstW, sc.dstH, static_cast<int>(rng() % 3), rng() % 2 == 0);
    src.Randomize(rng);
    dstA.Randomize(rng);
    ShapeAlpha(src, alpha, rng);
    ShapeAlpha(dstA, alpha, rng);
    const int bpp = GetBytesPerPixel(st);
    if (HasX(st))  // writers keep the unused byte 0; a few foreign ones remain
        for (int y = 0; y < sc.srcH; ++y)
            for (int x = 0; x < sc.srcW; ++x)
                if (rng() % 8 != 0) src.At(x, y)[3] = 0;

    // The key: one source pixel's colour. Density 0 moves every matching
    // pixel off it; otherwise that share of pixels takes the key colour,
    // with their alpha left as it was.
    std::uint8_t key[4];
    std::copy(src.At(0, 0), src.At(0, 0) + bpp, key);
    if (HasX(st)) key[3] = 0;
    if (st == Rgb555 || st == Argb555) key[1] &= 0x7F;  // a set bit 15 is never a key
    const int compared = (st == Rgb565 || st == Rgb555 || HasAlpha16(st)) ? 2 : HasX(st) ? 4 : 3;
    for (int y = 0; y < sc.srcH; ++y) {
        for (int x = 0; x < sc.srcW; ++x) {
            std::uint8_t* p = src.At(x, y);
            if (density == 100 || (density == 50 && rng() % 2 == 0))
                std::copy(key, key + compared, p);
            else if (std::equal(key, key + compared, p))
                p[0] ^= 1;
        }
    }
    std::uint32_t colorKey = 0;
    {
        TestImage probe(st, 1, 1);
        std::copy(key, key + bpp, probe.At(0, 0));
        ASSERT_EQ(probe.info.ReadPixel(0, 0, &colorKey), 0);
        colorKey = (colorKey & 0xFFFFFF) | static_cast<std::uint32_t>(rng()) << 24;  // the key's alpha never counts
    }
    src.info.colorKey = colorKey;

    TestImage dstB(dt, sc.dstW, sc.dstH, 0, false);
    dstB.memory = dstA.memory;
    dstB.info.bits = dstB.memory.data() + (dstA.info.bits - dstA.memory.data());
    dstB.info.pitch = dstA.info.pitch;

    BltParam param;
    param.dstPoint = &sc.point;
    param.dstSize = sc.hasSize ? &sc.size : nullptr;
    param.srcRect = sc.hasSrcRect ? &sc.srcRect : nullptr;
    param.dstClip = sc.hasClip ? &sc.clip : nullptr;
    ref::OpValues v;
    v.colorKey = colorKey;
    v.level = v.weight1 = PickLevel(rng);
    v.weight2 = PickLevel(rng);
    // Only the low byte of each 32-bit value counts.
    const std::uint32_t values[2] = {static_cast<std::uint32_t>(v.weight1 | (rng() & 0xFFFFFF00u)),
                                     static_cast<std::uint32_t>(v.weight2 | (rng() & 0xFFFFFF00u))};

    const std::string what = Describe(op, dt, st, static_cast<int>(walk), alpha, density, width);
    ASSERT_EQ(dstA.info.GeneralBlt(op, &src.info, &param, values), 0u) << what;
    ref::ReferenceBlt(op, dstB.info, src.info, param, v);
    ASSERT_EQ(dstA.memory, dstB.memory) << what << " level/w1 " << int(v.weight1) << " w2 " << int(v.weight2);
}

// Each operation once on the widest rows this processor has and once on
// the SSE2 fallback.
class ArithExact : public ::testing::TestWithParam<std::tuple<unsigned, KernelPath>> {
protected:
    void SetUp() override { path_.emplace(std::get<1>(GetParam())); }
    void TearDown() override { path_.reset(); }
    std::optional<ScopedKernelPath> path_;
};

TEST_P(ArithExact, EveryPairMatchesTheModel) {
    if (!path_->Available()) GTEST_SKIP() << "the AVX2 rows are off (this processor or MORVEL_KERNELS)";
    const unsigned op = std::get<0>(GetParam());
    std::mt19937 rng(7000 + op);
    const auto pairs = ExpectedPairs(op);
    ASSERT_FALSE(pairs.empty());
    const std::vector<int> densities = IsKeyed(op) ? std::vector<int>{0, 50, 100} : std::vector<int>{50};
    int width = 0;
    for (const auto& [dt, st] : pairs) {
        for (Alpha alpha : kAlphas) {
            for (int density : densities) {
                for (int w = 0; w < kWalks; ++w) {
                    width = width % 17 + 1;
                    CheckScene(op, dt, st, static_cast<Walk>(w), alpha, density, width, rng);
                    if (HasFatalFailure()) return;
                }
            }
        }
    }
}

TEST_P(ArithExact, LongRowsOfAlphaRunsMatchTheModel) {
    if (!path_->Available()) GTEST_SKIP() << "the AVX2 rows are off (this processor or MORVEL_KERNELS)";
    const unsigned op = std::get<0>(GetParam());
    std::mt19937 rng(9000 + op);
    for (const auto& [dt, st] : ExpectedPairs(op)) {
        for (int width : {31, 64, 150}) {
            // Stretched rows this wide gather their source pixels for the
            // whole-row form.
            for (Walk walk : {Walk::Unscaled, Walk::StretchUp, Walk::StretchDown}) {
                CheckScene(op, dt, st, walk, Alpha::Runs, 50, width, rng);
                if (HasFatalFailure()) return;
            }
        }
    }
}

// Narrow blits gather pixels from many rows for the whole-row forms:
// columns a few pixels wide, stretched to hundreds of rows or drawn as they
// are, so the gathered runs fill and restart within a blit.
TEST_P(ArithExact, TallNarrowColumnsMatchTheModel) {
    if (!path_->Available()) GTEST_SKIP() << "the AVX2 rows are off (this processor or MORVEL_KERNELS)";
    const unsigned op = std::get<0>(GetParam());
    std::mt19937 rng(11000 + op);
    for (const auto& [dt, st] : ExpectedPairs(op)) {
        for (int width : {1, 2, 3, 5, 30}) {
            for (Walk walk : {Walk::TallColumn, Walk::TallColumnUnscaled}) {
                CheckScene(op, dt, st, walk, Alpha::Runs, 50, width, rng);
                if (HasFatalFailure()) return;
            }
        }
    }
}

// One picture drawn again and again, whole (unclipped, cut by the
// destination's edge) and in pieces, then changed under a lock and drawn
// again: what a kernel keeps of a picture it has drawn before (the weighted
// colours of an add or subtract onto a screen without alpha) never shows.
TEST_P(ArithExact, RepeatedBlitsOfOnePictureMatchTheModel) {
    if (!path_->Available()) GTEST_SKIP() << "the AVX2 rows are off (this processor or MORVEL_KERNELS)";
    const unsigned op = std::get<0>(GetParam());
    std::mt19937 rng(13000 + op);
    for (const auto& [dt, st] : ExpectedPairs(op)) {
        for (int width : {3, 37, 70}) {
            const int height = 6;
            TestImage src(st, width, height, static_cast<int>(rng() % 3), rng() % 2 == 0);
            TestImage dstA(dt, width + 6, height + 3, 0, false), dstB(dt, width + 6, height + 3, 0, false);
            src.Randomize(rng);
            dstA.Randomize(rng);
            ShapeAlpha(src, rng() % 2 ? Alpha::Sprite : Alpha::Runs, rng);
            dstB.memory = dstA.memory;
            if (HasAlpha32(st))  // a clear row: no pixel of it adds anything
                for (int x = 0; x < width; ++x) src.At(x, 1)[3] = 0;
            ref::OpValues v;
            v.colorKey = src.info.colorKey = 0xFF000000u | (rng() & 0xFFFFFFu);
            v.level = v.weight1 = PickLevel(rng);
            v.weight2 = PickLevel(rng);
            const std::uint32_t values[2] = {v.weight1, v.weight2};
            const Rect piece{1, 1, width - 1, height - 1};
            const Point points[] = {{1, 1}, {2, 0}, {-2, 1}, {3, 4}, {0, 2}, {1, 1}, {2, 2}};
            for (int step = 0; step < 7; ++step) {
                const std::string what = Describe(op, dt, st, step, Alpha::Sprite, 0, width);
                if (step == 4) {  // a write under a lock: pixels change, the clear row shows
                    ASSERT_EQ(src.info.Lock(), 0);
                    for (int x = 0; x < width; ++x) src.At(x, 1)[x % 4] ^= 0x5A;
                    ASSERT_EQ(src.info.Unlock(), 0);
                }
                BltParam param;
                param.dstPoint = &points[step];
                param.srcRect = step == 3 ? &piece : nullptr;
                ASSERT_EQ(dstA.info.GeneralBlt(op, &src.info, &param, values), 0u) << what;
                ref::ReferenceBlt(op, dstB.info, src.info, param, v);
                ASSERT_EQ(dstA.memory, dstB.memory) << what;
                // The add and subtract onto a screen without alpha keep the
                // weighted colours from the second whole blit on.
                if ((op == 2 || op == 3) && HasX(dt) && HasAlpha32(st) && (step == 2 || step == 6)) {
                    EXPECT_NE(src.info.premultiplied.Form(), nullptr) << what;
                }
            }
        }
    }
}

// A picture drawn again and again onto a destination of its own width, no
// row padded: whole rows of it are one run of bytes in both. Without a clear
// pixel at a row's end, or with one at the first or the last pixel of a
// row, placed at the destination's left edge, lower down, cut by its
// bottom, and cut on the left and right.
TEST_P(ArithExact, RepeatedBlitsOntoADestinationOfTheSameWidthMatchTheModel) {
    if (!path_->Available()) GTEST_SKIP() << "the AVX2 rows are off (this processor or MORVEL_KERNELS)";
    const unsigned op = std::get<0>(GetParam());
    std::mt19937 rng(17000 + op);
    constexpr int kWidth = 37, kHeight = 6;
    for (const auto& [dt, st] : ExpectedPairs(op)) {
        for (const Point clear : {Point{-1, -1}, Point{0, 2}, Point{kWidth - 1, 4}}) {
            TestImage src(st, kWidth, kHeight);
            TestImage dstA(dt, kWidth, kHeight + 3), dstB(dt, kWidth, kHeight + 3);
            src.Randomize(rng);
            dstA.Randomize(rng);
            dstB.memory = dstA.memory;
            ShapeAlpha(src, Alpha::Random, rng);
            const int alphaByte = HasAlpha16(st) ? 2 : 3;
            if (HasAlpha16(st) || HasAlpha32(st)) {
                for (int y = 0; y < kHeight; ++y)
                    for (int x = 0; x < kWidth; ++x)
                        src.At(x, y)[alphaByte] = static_cast<std::uint8_t>(src.At(x, y)[alphaByte] | 1);
                if (clear.x >= 0) src.At(clear.x, clear.y)[alphaByte] = 0;
            }
            ref::OpValues v;
            v.colorKey = src.info.colorKey = 0xFF000000u | (rng() & 0xFFFFFFu);
            v.level = v.weight1 = PickLevel(rng);
            v.weight2 = PickLevel(rng);
            const std::uint32_t values[2] = {v.weight1, v.weight2};
            const Point points[] = {{0, 0}, {0, 3}, {0, 1}, {0, 5}, {-2, 2}, {3, 0}, {0, 2}};
            for (const Point& at : points) {
                const std::string what = Describe(op, dt, st, at.x * 10 + at.y, Alpha::Random, clear.x, kWidth);
                BltParam param;
                param.dstPoint = &at;
                ASSERT_EQ(dstA.info.GeneralBlt(op, &src.info, &param, values), 0u) << what;
                ref::ReferenceBlt(op, dstB.info, src.info, param, v);
                ASSERT_EQ(dstA.memory, dstB.memory) << what;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Ops, ArithExact,
                         ::testing::Combine(::testing::Values(2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 13u, 14u, 15u, 16u,
                                                              17u),
                                            ::testing::Values(KernelPath::Avx2, KernelPath::Avx2Off)),
                         [](const auto& info) {
                             return "Op" + std::to_string(std::get<0>(info.param)) + PathName(std::get<1>(info.param));
                         });

}  // namespace
