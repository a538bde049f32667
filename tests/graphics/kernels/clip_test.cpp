// ClipBltRect and the walk it drives: the worked examples of clipping and
// stepping, and far-off or degenerate parameters.

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <vector>

#include "../test_surface.h"
#include "graphics/general_blt.h"
#include "reference_model.h"

namespace {

// Source columns a one-row Rgb565 blit reads: each source pixel holds its
// own column number, destination columns start as 0xFFFF.
std::vector<int> Columns(int srcW, const BltParam& param, int destWidth = 32) {
    TestImage src(Rgb565, srcW, 1), dst(Rgb565, destWidth, 1);
    // The low byte names the column and the high byte stays 0, so any drawn pixel can be told from
    // an untouched one. A column number has to fit in one byte, which the few columns used here
    // do.
    for (int x = 0; x < srcW; ++x) src.At(x, 0)[0] = static_cast<std::uint8_t>(x), src.At(x, 0)[1] = 0;
    for (int x = 0; x < destWidth; ++x) dst.At(x, 0)[0] = dst.At(x, 0)[1] = 0xFF;
    EXPECT_EQ(dst.info.GeneralBlt(0, &src.info, &param, nullptr), 0u);
    std::vector<int> out;
    // Reads left to right and skips untouched columns, so the result gives the order of source
    // columns but not where the first one landed.
    for (int x = 0; x < destWidth; ++x)
        if (dst.At(x, 0)[1] != 0xFF) out.push_back(dst.At(x, 0)[0]);
    return out;
}

// Each row here fits one rule in whole-number division: destination column x reads source column
// (x * srcW + (srcW - 1) % dstW) / dstW. For 5 -> 3 the remainder is 1, so the columns are 1/3 =
// 0, 6/3 = 2 and 11/3 = 3. Plain rounding would fail on 2 -> 7, and plain flooring on 3 -> 5.
TEST(ClipBltRect, StretchSteps) {
    struct Case {
        int srcW, dstW;
        std::vector<int> cols;
    } cases[] = {
        {3, 5, {0, 1, 1, 2, 2}},
        {5, 3, {0, 2, 3}},
        {4, 8, {0, 0, 1, 1, 2, 2, 3, 3}},
        {8, 4, {0, 2, 4, 6}},
        {2, 7, {0, 0, 0, 1, 1, 1, 1}},
        {3, 7, {0, 0, 1, 1, 2, 2, 2}},
        {7, 3, {0, 2, 4}},
        {2, 4, {0, 0, 1, 1}},
        {4, 2, {0, 2}},
    };
    for (const Case& c : cases) {
        const Size size{c.dstW, 1};
        BltParam p;
        p.dstSize = &size;
        EXPECT_EQ(Columns(c.srcW, p), c.cols) << c.srcW << " -> " << c.dstW;
    }
}

// Clipping has to enter the walk partway, not restart it. 3 -> 5 reads 0, 1, 1, 2, 2; at x = -2
// the first two fall off and 1, 2, 2 remain. Fitting the source to the three visible columns would
// give 0, 1, 2 instead.
TEST(ClipBltRect, NegativePointKeepsTheUnclippedSourcePixels) {
    const Size size{5, 1};
    const Point at{-2, 0};
    BltParam p;
    p.dstSize = &size;
    p.dstPoint = &at;
    EXPECT_EQ(Columns(3, p), (std::vector<int>{1, 2, 2}));
    const Point unscaledAt{-3, 0};
    BltParam q;
    q.dstPoint = &unscaledAt;
    EXPECT_EQ(Columns(6, q), (std::vector<int>{3, 4, 5}));
}

// The rectangle is 7 columns wide, but only columns 0 and 1 lie in the source. The two that remain
// are drawn at x = 3, not 3 + 5 = 8, and count as unscaled because the size follows the cut
// rectangle.
TEST(ClipBltRect, SourceRectCutDoesNotMoveThePoint) {
    TestImage src(Rgb565, 4, 4), dst(Rgb565, 8, 8);
    const Rect sr{-5, 0, 2, 1};
    const Point at{3, 2};
    BltParam p;
    p.srcRect = &sr;
    p.dstPoint = &at;
    BltClipResult r;
    ASSERT_EQ(ClipBltRect(dst.info, src.info, &p, &r), 0u);
    EXPECT_TRUE(r.sameSize);
    EXPECT_EQ(r.srcRect, (Rect{0, 0, 2, 1}));
    EXPECT_EQ(r.dstRect, (Rect{3, 2, 5, 3}));
}

TEST(ClipBltRect, OversizeAndNegativeClipsAreCutToTheDestination) {
    TestImage src(Rgb565, 4, 4), dst(Rgb565, 6, 5);
    const Rect clip{-3, -2, 100, 100};
    BltParam p;
    p.dstClip = &clip;
    BltClipResult r;
    ASSERT_EQ(ClipBltRect(dst.info, src.info, &p, &r), 0u);
    // The clip comes back cut to the 6 x 5 destination, while the drawn rectangle keeps the
    // source's 4 x 4, which already fits.
    EXPECT_EQ(r.clipRect, (Rect{0, 0, 6, 5}));
    EXPECT_EQ(r.dstRect, (Rect{0, 0, 4, 4}));
}

TEST(ClipBltRect, NothingLeftGivesOneAndGeneralBltStillZero) {
    TestImage src(Rgb565, 4, 4), dst(Rgb565, 6, 5);
    std::fill(src.memory.begin(), src.memory.end(), 0x11);
    const Rect outside{10, 10, 20, 20};
    const Rect emptyClip{2, 2, 2, 4};
    // A negative size draws nothing; it does not mirror the picture.
    const Size zero{0, 3}, negative{-4, 3};
    const Point far{-1000000, 0};
    BltParam a, b, c, d, e;
    a.srcRect = &outside;
    b.dstClip = &emptyClip;
    c.dstSize = &zero;
    d.dstSize = &negative;
    e.dstPoint = &far;
    // ClipBltRect's 1 means nothing to draw, which GeneralBlt reports as success, leaving every
    // destination byte as it was.
    for (const BltParam* p : {&a, &b, &c, &d, &e}) {
        BltClipResult r;
        EXPECT_EQ(ClipBltRect(dst.info, src.info, p, &r), 1u);
        const auto before = dst.memory;
        EXPECT_EQ(dst.info.GeneralBlt(0, &src.info, p, nullptr), 0u);
        EXPECT_EQ(dst.memory, before);
    }
    BltClipResult r;
    EXPECT_EQ(ClipBltRect(dst.info, src.info, nullptr, &r), 1u);
}

TEST(ClipBltRect, OneAxisStretchClippedByOneColumnReadsTheUnclippedColumns) {
    // 10 columns onto 10, 5 rows onto 9, clipped one column at the left.
    TestImage src(Rgb565, 10, 5), dst(Rgb565, 10, 9);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 10; ++x)
            src.At(x, y)[0] = static_cast<std::uint8_t>(x), src.At(x, y)[1] = static_cast<std::uint8_t>(y);
    const Size size{10, 9};
    const Rect clip{1, 0, 10, 9};
    BltParam p;
    p.dstSize = &size;
    p.dstClip = &clip;
    ASSERT_EQ(dst.info.GeneralBlt(0, &src.info, &p, nullptr), 0u);
    // Across, the mapping is one to one even though the rows stretch, so column 1 must read source
    // column 1. A walk restarted at the clip's edge would read 0 there.
    for (int x = 1; x < 10; ++x) EXPECT_EQ(dst.At(x, 0)[0], x);
}

TEST(ClipBltRect, ExtremeCoordinatesDoNotWrap) {
    // Points and sizes near the 32-bit limits: whatever is drawn stays inside
    // both surfaces and matches the model.
    const int big = std::numeric_limits<std::int32_t>::max();
    const int small = std::numeric_limits<std::int32_t>::min();
    // The flags choose between passing a record and passing null, since a zeroed size or clip
    // would mean an empty one rather than the default.
    struct Case {
        Point at;
        Size size;
        bool hasSize;
        Rect clip;
        bool hasClip;
    } cases[] = {
        {{-4000000, 0}, {}, false, {}, false},
        {{-4000000, 0}, {8000000, 3}, true, {}, false},
        {{small, small}, {big, big}, true, {}, false},
        {{big - 1, 0}, {big, 2}, true, {}, false},
        {{small, 0}, {big, 4}, true, {small, small, big, big}, true},
        {{-3, -3}, {big, big}, true, {1, 1, 5, 4}, true},
    };
    for (const Case& c : cases) {
        TestImage src(Rgb565, 7, 5), dst(Rgb565, 9, 6), model(Rgb565, 9, 6);
        for (std::size_t i = 0; i < src.memory.size(); ++i) src.memory[i] = static_cast<std::uint8_t>(i * 13);
        BltParam p;
        p.dstPoint = &c.at;
        p.dstSize = c.hasSize ? &c.size : nullptr;
        p.dstClip = c.hasClip ? &c.clip : nullptr;
        EXPECT_EQ(dst.info.GeneralBlt(0, &src.info, &p, nullptr), 0u);
        ref::ReferenceBlt(0, model.info, src.info, p, {});
        // Both destinations start alike, so comparing whole buffers also catches writes outside
        // the drawn area.
        EXPECT_EQ(dst.memory, model.memory) << c.at.x << "," << c.at.y;
    }
}

}  // namespace

namespace {

// Random placement records (negative, huge, empty and inverted values) on
// small surfaces with guard bytes: GeneralBlt and the model agree on every
// byte, so nothing is written outside the clipped destination, and under the
// sanitizer build nothing is read outside the buffers.
TEST(ClipBltRect, RandomPlacementsMatchTheModel) {
    // The fixed seed makes a reported case number repeatable.
    std::mt19937 rng(99);
    // One value in six is any 32-bit number, one in six lies within 3 of either limit, and the
    // rest run from -10 to 20, which keeps many edges on or near surfaces at most 11 pixels wide.
    auto value = [&rng]() -> std::int32_t {
        switch (rng() % 6) {
            case 0: return static_cast<std::int32_t>(rng());  // anything
            case 1: return static_cast<std::int32_t>(rng() % 2 ? 0x7FFFFFFF - rng() % 4 : 0x80000000u + rng() % 4);
            default: return static_cast<std::int32_t>(rng() % 31) - 10;
        }
    };
    for (int i = 0; i < 4000; ++i) {
        // The two pairs alternate, and in both the source and destination pixels differ in byte
        // size, so their offsets cannot be interchanged.
        const SurfaceType st = i % 2 ? Rgb888 : Argb565, dt = i % 2 ? Xbgr8888 : Rgb565;
        TestImage src(st, 1 + static_cast<int>(rng() % 9), 1 + static_cast<int>(rng() % 7), static_cast<int>(rng() % 3),
                      rng() % 2 == 0);
        TestImage dst(dt, 1 + static_cast<int>(rng() % 11), 1 + static_cast<int>(rng() % 8));
        TestImage model(dt, dst.info.width, dst.info.height);
        src.Randomize(rng);
        dst.Randomize(rng);
        // The model starts from the same random bytes, so pixels that neither side draws still
        // compare equal.
        model.memory = dst.memory;
        const Point at{value(), value()};
        const Size size{value(), value()};
        const Rect srcRect{value(), value(), value(), value()};
        const Rect clip{value(), value(), value(), value()};
        BltParam p;
        // Null selects the default, so the mix covers given and absent records together; the point
        // is given three times in four, the others half the time.
        p.dstPoint = rng() % 4 ? &at : nullptr;
        p.dstSize = rng() % 2 ? &size : nullptr;
        p.srcRect = rng() % 2 ? &srcRect : nullptr;
        p.dstClip = rng() % 2 ? &clip : nullptr;
        ASSERT_EQ(dst.info.GeneralBlt(0, &src.info, &p, nullptr), 0u);
        ref::ReferenceBlt(0, model.info, src.info, p, {});
        ASSERT_EQ(dst.memory, model.memory) << "case " << i;
    }
}

}  // namespace
