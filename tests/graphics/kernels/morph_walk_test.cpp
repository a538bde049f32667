// The scan-mapping walk on its worked examples: one-to-one squares, either
// vertex order, mirrored sources, two-vertex lines, and clips that keep
// exactly the unclipped polygon's pixels inside them.

#include <gtest/gtest.h>

#include <vector>

#include "graphics/morph_blt.h"
#include "morph_fixture.h"

namespace {

using morphtest::GuardedImage;
using morphtest::Hit;

// Source pixel (x, y) of a coordinate image.
std::vector<std::uint8_t> Code(int x, int y) {
    return {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 0xA5, 0x5A};
}

struct Polygon {
    std::vector<Point> dst, src;
    bool endExclusive = false;
};

MorphBltParam ParamOf(const Polygon& p, const Rect* clip = nullptr) {
    MorphBltParam param;
    param.dstPoints = p.dst.data();
    param.srcPoints = p.src.data();
    param.pointCount = static_cast<std::int32_t>(p.dst.size());
    param.srcEndExclusive = p.endExclusive ? 1 : 0;
    param.dstClip = clip;
    return param;
}

// Draws p (Argb8888 from a coordinate source) onto a fresh marker-filled
// destination and returns its whole memory.
std::vector<std::uint8_t> Draw(const Polygon& p, int srcW, int srcH, int dstW, int dstH, const Rect* clip = nullptr,
                               std::uint32_t* result = nullptr) {
    GuardedImage src(Argb8888, srcW, srcH), dst(Argb8888, dstW, dstH);
    src.FillCoordinates();
    const MorphBltParam param = ParamOf(p, clip);
    const std::uint32_t r = dst.info.MorphBlt(MorphOp_Copy, &src.info, &param, nullptr);
    if (result) *result = r;
    return dst.memory;
}

// The memory a destination should hold after the given hits.
std::vector<std::uint8_t> Expected(const std::vector<Hit>& hits, int dstW, int dstH) {
    GuardedImage dst(Argb8888, dstW, dstH);
    for (const Hit& h : hits) {
        const auto c = Code(h.sx, h.sy);
        std::copy(c.begin(), c.end(), dst.At(h.x, h.y));
    }
    return dst.memory;
}

TEST(MorphWalk, WorkedExampleCopiesTheSquareOneToOne) {
    struct Case {
        bool endExclusive;
        int far;  // source corner opposite (0, 0)
    };
    for (const Case c : {Case{false, 9}, Case{true, 10}}) {
        Polygon p{{{0, 0}, {9, 0}, {9, 9}, {0, 9}}, {{0, 0}, {c.far, 0}, {c.far, c.far}, {0, c.far}}, c.endExclusive};
        std::vector<Hit> square;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) square.push_back({x, y, x, y});
        std::uint32_t result = 9;
        // Source exactly 10 x 10: an exclusive far corner may lie on its edge.
        EXPECT_EQ(Draw(p, 10, 10, 12, 12, nullptr, &result), Expected(square, 12, 12)) << c.endExclusive;
        EXPECT_EQ(result, 0u);
    }
}

TEST(MorphWalk, EitherVertexOrderDrawsTheSamePixels) {
    const std::vector<Polygon> polygons = {
        {{{0, 0}, {9, 0}, {9, 9}, {0, 9}}, {{0, 0}, {9, 0}, {9, 9}, {0, 9}}},
        {{{7, 1}, {15, 9}, {8, 17}, {0, 8}}, {{0, 0}, {11, 0}, {11, 11}, {0, 11}}},  // turned square
        {{{3, 2}, {14, 6}, {5, 15}}, {{1, 1}, {10, 3}, {2, 9}}},
        {{{4, 0}, {12, 3}, {13, 9}, {6, 16}, {1, 10}, {0, 4}}, {{0, 0}, {8, 0}, {11, 5}, {8, 11}, {2, 11}, {0, 5}}},
    };
    for (std::size_t i = 0; i < polygons.size(); ++i) {
        Polygon reversed = polygons[i];
        std::reverse(reversed.dst.begin(), reversed.dst.end());
        std::reverse(reversed.src.begin(), reversed.src.end());
        const auto forward = Draw(polygons[i], 12, 12, 18, 18);
        EXPECT_EQ(forward, Draw(reversed, 12, 12, 18, 18)) << i;
        EXPECT_NE(forward, Draw({}, 12, 12, 18, 18)) << "polygon " << i << " drew nothing";
    }
}

TEST(MorphWalk, MirroredSourceStepsBackwards) {
    Polygon p{{{0, 0}, {9, 0}, {9, 9}, {0, 9}}, {{9, 0}, {0, 0}, {0, 9}, {9, 9}}};
    std::vector<Hit> mirrored;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) mirrored.push_back({x, y, 9 - x, y});
    EXPECT_EQ(Draw(p, 10, 10, 10, 10), Expected(mirrored, 10, 10));
}

TEST(MorphWalk, TwoVerticesDrawOnePixelPerRow) {
    Polygon p{{{2, 1}, {6, 6}}, {{0, 0}, {5, 5}}};
    // x = 2.5 + 0.8 per row, source one pixel per row.
    const std::vector<Hit> line = {{2, 1, 0, 0}, {3, 2, 1, 1}, {4, 3, 2, 2}, {4, 4, 3, 3}, {5, 5, 4, 4}, {6, 6, 5, 5}};
    EXPECT_EQ(Draw(p, 6, 6, 8, 8), Expected(line, 8, 8));
}

TEST(MorphWalk, MatchesTheClosedFormWalk) {
    // Chains of several edges, switching sides on different rows, shrinking
    // and growing sources; a concave polygon that every row still crosses
    // twice.
    const std::vector<Polygon> polygons = {
        {{{4, 0}, {12, 3}, {13, 9}, {6, 16}, {1, 10}, {0, 4}}, {{0, 0}, {8, 0}, {11, 5}, {8, 11}, {2, 11}, {0, 5}}},
        {{{10, -3}, {19, 12}, {2, 18}}, {{0, 0}, {3, 1}, {1, 3}}, true},
        {{{0, 0}, {17, 1}, {16, 17}, {1, 16}}, {{11, 0}, {11, 11}, {0, 11}, {0, 0}}},
        {{{0, 0}, {16, 0}, {6, 8}, {16, 16}, {0, 16}, {8, 4}}, {{0, 0}, {11, 0}, {4, 5}, {11, 11}, {0, 11}, {5, 3}}},
    };
    for (std::size_t i = 0; i < polygons.size(); ++i) {
        const MorphBltParam param = ParamOf(polygons[i]);
        const auto hits = morphtest::ModelWalk(param, 12, 12, Rect{0, 0, 18, 18});
        ASSERT_TRUE(hits.has_value()) << i;
        EXPECT_EQ(Draw(polygons[i], 12, 12, 18, 18), Expected(*hits, 18, 18)) << i;
    }
}

TEST(MorphWalk, ClippedDrawIsTheUnclippedDrawInsideTheClip) {
    // Among them a left end at 5.75 (row 1 of the first polygon) and row ends
    // whose fraction lies past the half of the clip's edge column.
    const std::vector<Polygon> polygons = {
        {{{5, 0}, {20, 0}, {20, 4}, {6, 4}}, {{0, 0}, {30, 0}, {30, 4}, {0, 4}}},
        {{{7, 1}, {15, 9}, {8, 17}, {0, 8}}, {{0, 0}, {30, 0}, {30, 30}, {0, 30}}},
        {{{2, 0}, {17, 5}, {3, 11}}, {{30, 30}, {0, 15}, {5, 0}}},
    };
    for (std::size_t i = 0; i < polygons.size(); ++i) {
        const auto whole = Draw(polygons[i], 31, 31, 21, 18);
        for (int left = 0; left <= 20; left += 1)
            for (int right = left + 1; right <= 21; right += 3)
                for (int top : {0, 1, 3, 6})
                    for (int bottom : {18, 16, 9, 4}) {
                        const Rect clip{left, top, right, bottom};
                        GuardedImage expected(Argb8888, 21, 18);
                        const std::size_t rowBytes = static_cast<std::size_t>(right - left) * 4;
                        for (int y = top; y < bottom; ++y) {
                            const std::ptrdiff_t offset = expected.At(left, y) - expected.memory.data();
                            std::copy(whole.begin() + offset, whole.begin() + offset + rowBytes, expected.At(left, y));
                        }
                        ASSERT_EQ(Draw(polygons[i], 31, 31, 21, 18, &clip), expected.memory)
                            << "polygon " << i << " clip " << left << "," << top << "," << right << "," << bottom;
                    }
    }
}

TEST(MorphWalk, SpanClipUsesTheExactColumns) {
    // Row 1: left end 5.75 (column 5), right end column 20, source x 0 to 30,
    // so two source pixels per column; source row 1.
    Polygon p{{{5, 0}, {20, 0}, {20, 4}, {6, 4}}, {{0, 0}, {30, 0}, {30, 4}, {0, 4}}};
    GuardedImage src(Argb8888, 31, 5);
    src.FillCoordinates();
    struct Case {
        Rect clip;
        int column, sourceX;  // a pixel row 1 must get
    };
    // A clip starting at 8 starts three steps in (source 6, as unclipped);
    // a clip ending at 6 still draws column 5, whose left end lies past 5.5;
    // one starting at 20 still draws column 20, whose right end is 20.5.
    for (const Case& c : {Case{{8, 0, 21, 5}, 8, 6}, Case{{0, 0, 6, 5}, 5, 0}, Case{{20, 0, 21, 5}, 20, 30}}) {
        GuardedImage dst(Argb8888, 21, 5);
        const MorphBltParam param = ParamOf(p, &c.clip);
        ASSERT_EQ(dst.info.MorphBlt(MorphOp_Copy, &src.info, &param, nullptr), 0u);
        const std::uint8_t* px = dst.At(c.column, 1);
        EXPECT_EQ(std::vector<std::uint8_t>(px, px + 4), Code(c.sourceX, 1)) << c.clip.left << "," << c.clip.right;
    }
}

TEST(MorphWalk, PolygonOutsideTheClipRowsDrawsNothing) {
    Polygon p{{{0, 0}, {9, 0}, {9, 4}, {0, 4}}, {{0, 0}, {9, 0}, {9, 4}, {0, 4}}};
    const Rect below{0, 5, 10, 10}, above{0, -10, 10, 0};
    std::uint32_t result = 9;
    EXPECT_EQ(Draw(p, 10, 10, 10, 10, &below, &result), Draw({}, 10, 10, 10, 10));
    EXPECT_EQ(result, 0u);
    EXPECT_EQ(Draw(p, 10, 10, 10, 10, &above, &result), Draw({}, 10, 10, 10, 10));
    EXPECT_EQ(result, 0u);
}

TEST(MorphWalk, FarOffPolygonDrawsOnlyItsVisiblePart) {
    // A huge quad around a small surface: every pixel is covered, each from
    // the source pixel the unclipped walk gives it.
    Polygon p{{{-5000, -4000}, {6000, -4100}, {6100, 7000}, {-5100, 7100}}, {{0, 0}, {40, 0}, {40, 40}, {0, 40}}};
    const MorphBltParam param = ParamOf(p);
    const auto hits = morphtest::ModelWalk(param, 41, 41, Rect{0, 0, 16, 12});
    ASSERT_TRUE(hits.has_value());
    EXPECT_EQ(hits->size(), 16u * 12u);
    EXPECT_EQ(Draw(p, 41, 41, 16, 12), Expected(*hits, 16, 12));
}

}  // namespace
