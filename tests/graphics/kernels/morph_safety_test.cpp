// Ten thousand random polygons of every kind (convex either way round,
// turned, mirrored, two-vertex, clipped, far outside, beyond the coordinate
// range, scribbled) through MorphBlt: each draws exactly the closed-form
// walk's pixels inside its clip from the source pixels it names, or is
// refused and draws nothing. Surfaces sit between guard rows and padding of
// a marker byte: a write outside the clip changes a byte the comparison
// covers, and a read outside the source copies a marker instead of a source
// pixel. Under the sanitizer build any stray access also stops the run.

#include <gtest/gtest.h>

#include <random>

#include "graphics/morph_blt.h"
#include "morph_fixture.h"

namespace {

using morphtest::GuardedImage;

TEST(MorphSafety, RandomPolygonsStayInsideTheClipAndTheSource) {
    std::mt19937 rng(20261212);
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    int drawn = 0, refused = 0, clampedCalls = 0;
    for (int i = 0; i < 10000; ++i) {
        const int dstW = pick(1, 40), dstH = pick(1, 40), srcW = pick(1, 24), srcH = pick(1, 24);
        const morphtest::RandomPolygon poly = morphtest::MakeRandomPolygon(rng, dstW, dstH, srcW, srcH);
        const MorphBltParam param = poly.Param();
        GuardedImage src(Argb8888, srcW, srcH, pick(0, 3) == 0), dst(Argb8888, dstW, dstH, pick(0, 3) == 0);
        src.FillCoordinates();
        dst.FillRandom(rng);
        // Operation 1 half the time, keyed on one source pixel's colour.
        const std::uint32_t op = static_cast<std::uint32_t>(pick(0, 1));
        const int keyX = pick(0, srcW - 1), keyY = pick(0, srcH - 1);
        src.info.colorKey = static_cast<std::uint32_t>(0xA5 << 16 | keyY << 8 | keyX);

        int clamped = 0;
        const Rect window = morphtest::DrawWindow(param.dstClip, dstW, dstH);
        const auto hits = morphtest::ModelWalk(param, srcW, srcH, window, &clamped);
        std::vector<std::uint8_t> expected = dst.memory;
        if (hits) {
            for (const auto& h : *hits) {
                if (op == 1 && h.sx == keyX && h.sy == keyY) continue;
                const std::uint8_t code[4] = {static_cast<std::uint8_t>(h.sx), static_cast<std::uint8_t>(h.sy), 0xA5,
                                              0x5A};
                std::copy(code, code + 4, expected.begin() + (dst.At(h.x, h.y) - dst.memory.data()));
            }
            // Only an exclusive end on the source's far edge ever needs a read
            // pulled back into the source.
            if (!poly.endExclusive) {
                ASSERT_EQ(clamped, 0) << "polygon " << i;
            }
            clampedCalls += clamped > 0;
            drawn += !hits->empty();
        } else {
            ++refused;
        }
        ASSERT_EQ(dst.info.MorphBlt(op, &src.info, &param, nullptr), hits ? 0u : 1u) << "polygon " << i;
        ASSERT_EQ(dst.memory, expected) << "polygon " << i;
        ASSERT_FALSE(dst.info.locked);
    }
    // The mix really exercises drawing, refusing and clamping.
    EXPECT_GT(drawn, 2000);
    EXPECT_GT(refused, 1000);
    EXPECT_GT(clampedCalls, 50);
}

}  // namespace
