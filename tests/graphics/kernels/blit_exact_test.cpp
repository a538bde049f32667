// Every served (op, destination, source) pair against the reference model,
// bit for bit, on random images in every walk: unstretched, stretched up and
// down, clipped on each side, negative points, widths 1 to 17, odd offsets,
// padded and bottom-up rows.

#include <gtest/gtest.h>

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
    WholeSurface
};
constexpr Walk kWalks[] = {
    Walk::Unscaled,    Walk::StretchUp,  Walk::StretchDown,   Walk::ClipLeft,       Walk::ClipRight,
    Walk::ClipTop,     Walk::ClipBottom, Walk::NegativePoint, Walk::StretchClipped, Walk::OneAxisStretchClipped,
    Walk::WholeSurface};

struct Scene {
    int srcW, srcH, dstW, dstH;
    Point point;
    Size size;
    Rect srcRect, clip;
    bool hasSize = false, hasSrcRect = false, hasClip = false;
};

// A scene whose destination rectangle is `width` pixels wide.
Scene MakeScene(Walk walk, int width, std::mt19937& rng) {
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    Scene s{};
    s.srcW = width + pick(0, 3);
    s.srcH = pick(1, 5);
    s.dstW = width + 8;
    s.dstH = 9;
    s.point = Point{1 + 2 * pick(0, 2), pick(0, 2)};  // odd destination columns
    s.hasSrcRect = pick(0, 1) == 1;
    s.srcRect = Rect{pick(-2, 1), pick(-1, 0), s.srcW - pick(0, 1), s.srcH + pick(0, 2)};
    if (s.hasSrcRect && s.srcRect.right <= std::max(s.srcRect.left, 0)) s.srcRect.right = s.srcW;
    const int sw = s.hasSrcRect ? std::min(s.srcRect.right, s.srcW) - std::max(s.srcRect.left, 0) : s.srcW;
    const int sh = s.hasSrcRect ? std::min(s.srcRect.bottom, s.srcH) - std::max(s.srcRect.top, 0) : s.srcH;
    switch (walk) {
        case Walk::Unscaled:
            if (pick(0, 1)) s.hasSize = true, s.size = Size{sw, sh};  // explicit equal size
            break;
        case Walk::StretchUp:
            s.hasSize = true, s.size = Size{width, sh * 2 + pick(0, 1)};
            if (width <= sw) s.size.cx = sw + pick(1, 9);
            break;
        case Walk::StretchDown:
            s.srcW = width * 2 + pick(1, 5);
            s.hasSrcRect = false;
            s.hasSize = true, s.size = Size{width, 1 + s.srcH / 2};
            break;
        case Walk::ClipLeft: s.hasClip = true, s.clip = Rect{s.point.x + pick(1, 3), 0, 100, 100}; break;
        case Walk::ClipRight: s.hasClip = true, s.clip = Rect{-5, -5, s.point.x + pick(0, width), 100}; break;
        case Walk::ClipTop: s.hasClip = true, s.clip = Rect{0, s.point.y + 1, s.dstW, s.dstH}; break;
        case Walk::ClipBottom: s.hasClip = true, s.clip = Rect{0, 0, s.dstW + 4, s.point.y + 1}; break;
        case Walk::NegativePoint: s.point = Point{-pick(1, width), -pick(0, 2)}; break;
        case Walk::StretchClipped:
            s.hasSize = true, s.size = Size{width + pick(-width + 1, 9), pick(1, 12)};
            s.point = Point{-pick(0, 4), -pick(0, 4)};
            s.hasClip = true, s.clip = Rect{pick(0, 3), pick(0, 3), s.dstW - pick(0, 5), s.dstH - pick(0, 3)};
            break;
        case Walk::WholeSurface:
            // One surface onto another of its size, rows unpadded and top-down
            // (CheckScene): the rows are one block of bytes.
            s.srcW = s.dstW = width;
            s.dstH = s.srcH;
            s.point = Point{0, 0};
            s.hasSrcRect = false;
            break;
        case Walk::OneAxisStretchClipped:
            // One axis unstretched, the other stretched, clipped by exactly
            // one column: the case where the clip's tie rule shows.
            s.hasSize = true, s.size = Size{sw, sh * 2 + 1};
            s.hasClip = true, s.clip = Rect{s.point.x + 1, 0, s.dstW, s.dstH};
            break;
    }
    return s;
}

std::string Describe(unsigned op, SurfaceType d, SurfaceType s, Walk walk, int width) {
    return "op " + std::to_string(op) + " dst " + std::to_string(d) + " src " + std::to_string(s) + " walk " +
           std::to_string(static_cast<int>(walk)) + " width " + std::to_string(width);
}

// Runs one scene through GeneralBlt and through the model; true when every
// byte of both buffers (guards and padding included) agrees.
void CheckScene(unsigned op, SurfaceType dt, SurfaceType st, Walk walk, int width, std::mt19937& rng) {
    const Scene sc = MakeScene(walk, width, rng);
    const bool whole = walk == Walk::WholeSurface;
    const bool bottomUp = !whole && rng() % 3 == 0;
    TestImage src(st, sc.srcW, sc.srcH, whole ? 0 : static_cast<int>(rng() % 5), bottomUp);
    TestImage dstA(dt, sc.dstW, sc.dstH, whole ? 0 : static_cast<int>(rng() % 5), !whole && rng() % 2 == 0);
    src.Randomize(rng);
    dstA.Randomize(rng);
    // Sprinkle copies of one pixel through the source and make it the key;
    // some copies differ outside the compared part (alpha, pad, X byte).
    const int bpp = GetBytesPerPixel(st);
    const std::uint8_t* keyPixel = src.At(static_cast<int>(rng() % sc.srcW), static_cast<int>(rng() % sc.srcH));
    std::uint8_t key[4] = {};
    std::copy(keyPixel, keyPixel + bpp, key);
    if (st == Xrgb8888 || st == Xbgr8888) key[3] = 0;
    for (int y = 0; y < sc.srcH; ++y) {
        for (int x = 0; x < sc.srcW; ++x) {
            if (rng() % 3 != 0) continue;
            std::copy(key, key + bpp, src.At(x, y));
            if (bpp == 4 && rng() % 3 == 0) src.At(x, y)[rng() % 2 ? 3 : 2] = static_cast<std::uint8_t>(rng());
        }
    }
    std::uint32_t colorKey = 0;
    {
        TestImage probe(st, 1, 1);
        std::copy(key, key + bpp, probe.At(0, 0));
        ASSERT_EQ(probe.info.ReadPixel(0, 0, &colorKey), 0);
        colorKey =
            (colorKey & 0xFFFFFF) | (rng() % 4 == 0 ? static_cast<std::uint32_t>(rng()) << 24 : colorKey & 0xFF000000);
    }
    src.info.colorKey = colorKey;

    // dstB: the same memory, laid out the same way, for the model.
    TestImage dstB(dt, sc.dstW, sc.dstH, 0, false);
    dstB.memory = dstA.memory;
    dstB.info.bits = dstB.memory.data() + (dstA.info.bits - dstA.memory.data());
    dstB.info.pitch = dstA.info.pitch;

    BltParam param;
    param.dstPoint = &sc.point;
    param.dstSize = sc.hasSize ? &sc.size : nullptr;
    param.srcRect = sc.hasSrcRect ? &sc.srcRect : nullptr;
    param.dstClip = sc.hasClip ? &sc.clip : nullptr;
    const std::uint32_t values[2] = {static_cast<std::uint32_t>(rng()), static_cast<std::uint32_t>(rng())};
    ref::OpValues v;
    v.colorKey = colorKey;
    v.level = static_cast<std::uint8_t>(values[0]);
    v.weight1 = static_cast<std::uint8_t>(values[0]);
    v.weight2 = static_cast<std::uint8_t>(values[1]);

    ASSERT_EQ(dstA.info.GeneralBlt(op, &src.info, &param, values), 0u) << Describe(op, dt, st, walk, width);
    ref::ReferenceBlt(op, dstB.info, src.info, param, v);
    ASSERT_EQ(dstA.memory, dstB.memory) << Describe(op, dt, st, walk, width);
}

// Each operation once on the widest rows this processor has and once on
// the SSE2 fallback.
class BlitExact : public ::testing::TestWithParam<std::tuple<unsigned, KernelPath>> {
protected:
    static void SetUpTestSuite() {
        for (int i = 0; i < 32768; ++i) Rgb555ToPal8Table[i] = static_cast<std::uint8_t>(i * 7 + (i >> 8));
    }
    void SetUp() override { path_.emplace(std::get<1>(GetParam())); }
    void TearDown() override { path_.reset(); }
    std::optional<ScopedKernelPath> path_;
};

TEST_P(BlitExact, EveryPairMatchesTheModelInEveryWalk) {
    if (!path_->Available()) GTEST_SKIP() << "the AVX2 rows are off (this processor or MORVEL_KERNELS)";
    const unsigned op = std::get<0>(GetParam());
    std::mt19937 rng(1000 + op);
    const auto pairs = ExpectedPairs(op);
    ASSERT_FALSE(pairs.empty());
    for (const auto& [dt, st] : pairs) {
        for (Walk walk : kWalks) {
            for (int width = 1; width <= 17; ++width) {
                CheckScene(op, dt, st, walk, width, rng);
                if (HasFatalFailure()) return;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Ops, BlitExact,
                         ::testing::Combine(::testing::Values(0u, 1u),
                                            ::testing::Values(KernelPath::Avx2, KernelPath::Avx2Off)),
                         [](const auto& info) {
                             return "Op" + std::to_string(std::get<0>(info.param)) + PathName(std::get<1>(info.param));
                         });

}  // namespace
