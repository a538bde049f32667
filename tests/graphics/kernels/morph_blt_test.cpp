// MorphBlt's entry: operation and pair dispatch with their result codes, the
// locks, and the refusals of input the walk cannot draw (which leave the
// destination exactly as it was).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../test_surface.h"
#include "expected_pairs.h"
#include "frame/exceptions.h"
#include "graphics/morph_blt.h"
#include "graphics/surface.h"
#include "morph_fixture.h"

namespace {

using morphtest::GuardedImage;

// The corners are inclusive pixel positions, so (0, 0) to (3, 3) covers a 4x4 image exactly. Used
// for both point lists, it maps every pixel onto itself.
const std::vector<Point> kSquare = {{0, 0}, {3, 0}, {3, 3}, {0, 3}};

// The record holds bare pointers into kSquare, which lives at namespace scope; a local vector here
// would leave them dangling on return. Fields not set here keep the record's defaults.
MorphBltParam SquareParam() {
    MorphBltParam p;
    p.dstPoints = kSquare.data();
    p.srcPoints = kSquare.data();
    p.pointCount = 4;
    return p;
}

// Counts the lock strategy's calls, to see that nothing was locked.
class CountingLock : public ISurfaceLock {
public:
    // The counter belongs to the test and must outlive the lock. Locks given the same pointer add
    // into one total.
    explicit CountingLock(int* calls) : calls_(calls) {}
    // The comma expression counts first and then returns 0, the result that lets a served call go
    // on.
    int Lock() override { return ++*calls_, 0; }
    int Unlock() override { return ++*calls_, 0; }

private:
    int* calls_;
};

// Walks every destination and source type for both operations, so a kernel missing from the table
// fails as surely as one too many. In a TypePair the destination comes first, the same order
// FindMorphKernel takes.
TEST(MorphBlt, KernelsServeExactlyTheCommonPairsInBothOperations) {
    const auto pairs = CommonPairs();
    for (std::uint32_t op : {0u, 1u})
        for (int d = 0; d < kSurfaceTypeCount; ++d)
            for (int s = 0; s < kSurfaceTypeCount; ++s) {
                const TypePair pair{static_cast<SurfaceType>(d), static_cast<SurfaceType>(s)};
                const bool expected = std::find(pairs.begin(), pairs.end(), pair) != pairs.end();
                EXPECT_EQ(FindMorphKernel(op, pair.first, pair.second) != nullptr, expected)
                    << "op " << op << " dst " << d << " src " << s;
            }
    // Lookups outside the loops above: an unknown operation, a type number cast from 14 and
    // NoSurface must all come back as null, since callers decide by that null.
    EXPECT_EQ(FindMorphKernel(2, Rgb565, Rgb565), nullptr);
    EXPECT_EQ(FindMorphKernel(0, static_cast<SurfaceType>(14), Rgb565), nullptr);
    EXPECT_EQ(FindMorphKernel(0, Rgb565, NoSurface), nullptr);
}

// A result of 0 does not prove that anything was drawn: equal types without a kernel report 0 and
// still leave the destination alone. Differing types without one report 2.
TEST(MorphBlt, PairsWithoutAKernelReturnZeroForEqualTypesElseTwo) {
    struct Case {
        SurfaceType dst, src;
        std::uint32_t result;
    };
    const Case cases[] = {{Pal8, Pal8, 0},
                          {Pal8, Rgb565, 2},
                          {Rgb565, Pal8, 2},
                          {Argb8888, Rgb565, 2},
                          {Rgb565, Rgb555, 2},
                          {Argb565, Argb555, 2},
                          {ReservedType9, ReservedType9, 0},
                          {Abgr8888, Argb8888, 2}};
    const MorphBltParam param = SquareParam();
    for (const Case& c : cases)
        for (std::uint32_t op : {0u, 1u}) {
            TestImage src(c.src, 4, 4), dst(c.dst, 4, 4);
            // A fixed seed makes a failure repeatable, and random source bytes make an unwanted
            // copy show up against the snapshot.
            std::mt19937 rng(3);
            src.Randomize(rng);
            const auto before = dst.memory;
            EXPECT_EQ(dst.info.MorphBlt(op, &src.info, &param, nullptr), c.result) << c.dst << " " << c.src;
            EXPECT_EQ(dst.memory, before);
            EXPECT_FALSE(dst.info.locked);
            EXPECT_FALSE(src.info.locked);
        }
}

TEST(MorphBlt, OtherOperationsAndMissingRecordsAreRefusedBeforeLocking) {
    TestImage src(Rgb565, 4, 4), dst(Rgb565, 4, 4);
    int calls = 0;
    // Both surfaces count into the same variable, so a final 0 shows that neither of them was
    // locked, not even briefly.
    src.info.lock = MakeSmart<CountingLock>(&calls);
    dst.info.lock = MakeSmart<CountingLock>(&calls);
    const MorphBltParam param = SquareParam();
    EXPECT_EQ(dst.info.MorphBlt(2, &src.info, &param, nullptr), 1u);
    EXPECT_EQ(dst.info.MorphBlt(0xFFFFFFFF, &src.info, &param, nullptr), 1u);
    for (std::uint32_t op : {0u, 1u}) {
        EXPECT_EQ(dst.info.MorphBlt(op, &src.info, nullptr, nullptr), 1u);
        EXPECT_EQ(dst.info.MorphBlt(op, nullptr, &param, nullptr), 1u);
    }
    // MorphBltPlain is called without an object and takes the source first, so a null destination
    // can be passed here; the member form above always has one.
    EXPECT_EQ(CSurfaceInfo::MorphBltPlain(&src.info, nullptr, &param, nullptr), 1u);
    EXPECT_EQ(calls, 0);
    // A served call locks and unlocks each once.
    EXPECT_EQ(dst.info.MorphBlt(1, &src.info, &param, nullptr), 0u);
    // The count was still 0 before the served call, so 4 is that call alone: two surfaces, each
    // with one Lock and one Unlock.
    EXPECT_EQ(calls, 4);
}

// Each side fails in turn while the other could be locked. Whichever surface is locked first, the
// call must release it again before returning 1.
TEST(MorphBlt, LockFailuresReturnOneAndLeaveNothingLocked) {
    const MorphBltParam param = SquareParam();
    for (std::uint32_t op : {0u, 1u}) {
        TestImage src(Rgb565, 4, 4), dst(Rgb565, 4, 4);
        src.info.hasMemory = false;  // Lock gives -1
        EXPECT_EQ(dst.info.MorphBlt(op, &src.info, &param, nullptr), 1u);
        EXPECT_FALSE(dst.info.locked);
        // The source has to work again here, otherwise the second call would fail for the same
        // reason as the first and never test the destination.
        src.info.hasMemory = true;
        dst.info.hasMemory = false;
        EXPECT_EQ(dst.info.MorphBlt(op, &src.info, &param, nullptr), 1u);
        EXPECT_FALSE(src.info.locked);
    }
}

// With one descriptor on both sides, the second Lock finds it already locked and throws. The
// exception leaves MorphBlt, so the first lock has to be released on the way out.
TEST(MorphBlt, OwnSourceThrowsTheDoubleLockAndUnlocksTheDestination) {
    TestImage img(Rgb565, 4, 4);
    const MorphBltParam param = SquareParam();
    try {
        img.info.MorphBlt(1, &img.info, &param, nullptr);
        // FAIL returns from the test at once, so reaching this line cannot be mistaken for a pass
        // by the check after the catch.
        FAIL() << "no exception";
    } catch (const CException& e) {
        // The message is compared as exact text, so rewording it where it is thrown breaks this
        // test.
        EXPECT_EQ(e.getMessage(), "２重Lock(CSurfaceInfo::Lock)");
    }
    EXPECT_FALSE(img.info.locked);
}

TEST(MorphBlt, SurfaceForwardsToItsDescriptor) {
    MemorySurface src(Xrgb8888, 4, 4), dst(Xrgb8888, 4, 4);
    // Every fourth byte is the unused one of an Xrgb8888 pixel. Keeping it 0 lets the whole
    // buffers be compared without depending on whether a copy carries that byte over or clears it.
    for (std::size_t i = 0; i < src.pixels.size(); ++i) src.pixels[i] = static_cast<std::uint8_t>(i % 4 == 3 ? 0 : i);
    const MorphBltParam param = SquareParam();
    EXPECT_EQ(dst.MorphBlt(0, src.GetSurfaceInfo(), &param, nullptr), 0);
    EXPECT_EQ(dst.pixels, src.pixels);
    // An unknown operation gives 1 here just as on the descriptor, so the surface passes both the
    // operation and the result through.
    EXPECT_EQ(dst.MorphBlt(5, src.GetSurfaceInfo(), &param, nullptr), 1);
}

// Input the walk cannot draw: refused with 1, every byte left alone.
TEST(MorphBlt, PolygonsOutsideTheWalksLimitsAreRefused) {
    // The defaults describe an ordinary call, so each row of the table spells out just what it
    // changes.
    struct Case {
        std::string name;
        std::vector<Point> dst, src;
        bool endExclusive = false;
        // Because -1 is taken as the marker for the list's size, the negative count case has to
        // use another value, -5.
        int count = -1;  // -1: the list's size
        bool nullDst = false, nullSrc = false;
    };
    const std::vector<Point> sq = kSquare;
    // The limits follow from the 10x10 source below: 9 is the last inclusive coordinate, and an
    // exclusive end may reach 10. So 10 is refused without the flag and 11 with it. The shape
    // cases fail because a chain from top to bottom has an edge that is flat or rises: in the
    // self-crossing one, the side starting (0, 0) to (0, 7) must next climb to (7, 0).
    const std::vector<Case> cases = {
        {"no points", sq, sq, false, 0},
        {"one point", sq, sq, false, 1},
        {"negative count", sq, sq, false, -5},
        {"null destination points", sq, sq, false, -1, true},
        {"null source points", sq, sq, false, -1, false, true},
        {"x past 8191", {{0, 0}, {8192, 0}, {3, 3}, {0, 3}}, sq},
        {"y below -8192", {{0, -8193}, {3, 0}, {3, 3}, {0, 3}}, sq},
        {"far beyond", {{0, 0}, {1000000, 0}, {1000000, 1000000}, {0, 1000000}}, sq},
        {"source x past the source", sq, {{0, 0}, {10, 0}, {10, 3}, {0, 3}}},
        {"source negative", sq, {{0, -1}, {3, 0}, {3, 3}, {0, 3}}},
        {"exclusive end past the edge", sq, {{0, 0}, {11, 0}, {11, 3}, {0, 3}}, true},
        {"source beyond the coordinate range", sq, {{0, 0}, {3, 0}, {3, 9000}, {0, 3}}},
        {"every vertex on one row", {{0, 2}, {3, 2}, {5, 2}}, {{0, 0}, {3, 0}, {5, 0}}},
        {"one point repeated", {{2, 2}, {2, 2}, {2, 2}}, {{0, 0}, {1, 1}, {2, 2}}},
        {"repeated vertex in a chain",
         {{0, 0}, {6, 0}, {6, 6}, {6, 6}, {0, 6}},
         {{0, 0}, {6, 0}, {6, 6}, {6, 6}, {0, 6}}},
        {"three vertices on the top row",
         {{0, 0}, {3, 0}, {6, 0}, {6, 6}, {0, 6}},
         {{0, 0}, {3, 0}, {6, 0}, {6, 6}, {0, 6}}},
        {"horizontal edge inside a chain",
         {{0, 0}, {4, 0}, {4, 3}, {7, 3}, {7, 6}, {0, 6}},
         {{0, 0}, {4, 0}, {4, 3}, {7, 3}, {7, 6}, {0, 6}}},
        {"notch at the top: a chain runs upwards",
         {{0, 0}, {4, 5}, {8, 0}, {8, 8}, {0, 8}},
         {{0, 0}, {4, 5}, {8, 0}, {8, 8}, {0, 8}}},
        {"self-crossing", {{0, 0}, {7, 7}, {7, 0}, {0, 7}}, {{0, 0}, {7, 7}, {7, 0}, {0, 7}}},
    };
    for (const Case& c : cases)
        for (std::uint32_t op : {0u, 1u}) {
            GuardedImage src(Rgb565, 10, 10), dst(Rgb565, 12, 12);
            std::mt19937 rng(7);
            src.FillRandom(rng);
            // The snapshot includes the guard rows and padding, so the comparison also catches
            // writes outside the pixels.
            const auto before = dst.memory;
            MorphBltParam param;
            param.dstPoints = c.nullDst ? nullptr : c.dst.data();
            param.srcPoints = c.nullSrc ? nullptr : c.src.data();
            // Every value but -1 is passed on as it stands, so 0, 1 and -5 reach the kernel
            // unchanged.
            param.pointCount = c.count >= 0 || c.count < -1 ? c.count : static_cast<std::int32_t>(c.dst.size());
            param.srcEndExclusive = c.endExclusive;
            EXPECT_EQ(dst.info.MorphBlt(op, &src.info, &param, nullptr), 1u) << c.name;
            EXPECT_EQ(dst.memory, before) << c.name;
            EXPECT_FALSE(dst.info.locked);
            // The kernel itself refuses with -1.
            EXPECT_EQ(FindMorphKernel(op, Rgb565, Rgb565)(&src.info, &dst.info, 0, &param), -1) << c.name;
        }
}

TEST(MorphBlt, KernelsRefuseNullPointersWithMinusOne) {
    GuardedImage src(Argb8888, 4, 4), dst(Xrgb8888, 4, 4);
    const MorphBltParam param = SquareParam();
    const auto before = dst.memory;
    for (std::uint32_t op : {0u, 1u}) {
        // The lookup names the destination type first, but the kernel itself takes the source
        // surface first. Swapping either order would test another pair or null the wrong side.
        const MorphKernel k = FindMorphKernel(op, Xrgb8888, Argb8888);
        EXPECT_EQ(k(nullptr, &dst.info, 0, &param), -1);
        EXPECT_EQ(k(&src.info, nullptr, 0, &param), -1);
        EXPECT_EQ(k(&src.info, &dst.info, 0, nullptr), -1);
    }
    EXPECT_EQ(dst.memory, before);
}

TEST(MorphBlt, ClipIsCutToTheDestination) {
    // A clip reaching past every side draws the whole polygon; one wholly
    // outside (or inside out) draws nothing and is not an error.
    const std::vector<Point> big = {{-3, -3}, {8, -3}, {8, 8}, {-3, 8}};
    // The polygon spans 12 pixels from -3 to 8 and the source 12 pixels from 0 to 11, so the scale
    // is exactly one and destination x shows source x + 3.
    const std::vector<Point> srcPts = {{0, 0}, {11, 0}, {11, 11}, {0, 11}};
    MorphBltParam param;
    param.dstPoints = big.data();
    param.srcPoints = srcPts.data();
    param.pointCount = 4;
    GuardedImage src(Argb8888, 12, 12);
    src.FillCoordinates();

    GuardedImage unclipped(Argb8888, 6, 6), wide(Argb8888, 6, 6);
    EXPECT_EQ(unclipped.info.MorphBlt(0, &src.info, &param, nullptr), 0u);
    const Rect beyond{-100, -50, 300, 200};
    // The record keeps a pointer to the clip, so the Rect must stay alive until the call is done.
    param.dstClip = &beyond;
    EXPECT_EQ(wide.info.MorphBlt(0, &src.info, &param, nullptr), 0u);
    EXPECT_EQ(wide.memory, unclipped.memory);
    EXPECT_EQ(unclipped.At(0, 0)[0], 3);  // the surface's corner is source (3, 3)

    // Right and bottom are exclusive. On a 6x6 surface the first clip starts just past the last
    // column, the second ends just before pixel 0, the third has its edges swapped, and the fourth
    // starts below the last row.
    for (const Rect clip : {Rect{6, 0, 20, 6}, Rect{-9, -9, 0, 0}, Rect{4, 4, 2, 2}, Rect{0, 6, 6, 9}}) {
        GuardedImage dst(Argb8888, 6, 6);
        const auto before = dst.memory;
        param.dstClip = &clip;
        EXPECT_EQ(dst.info.MorphBlt(0, &src.info, &param, nullptr), 0u);
        EXPECT_EQ(dst.memory, before);
    }
}

TEST(MorphBlt, ExclusiveEndsOnTheFarEdgeNeverReadPastTheSource) {
    // Magnified (an edge's source steps stay under half a pixel, so its end
    // pixel is reached) and mirrored (the left end starts on the far edge):
    // every read is clamped into the source.
    const std::vector<Point> dstPts = {{0, 0}, {19, 0}, {19, 19}, {0, 19}};
    const std::vector<std::vector<Point>> sources = {
        {{0, 0}, {3, 0}, {3, 3}, {0, 3}}, {{3, 0}, {0, 0}, {0, 3}, {3, 3}}, {{3, 3}, {0, 3}, {0, 0}, {3, 0}}};
    for (const auto& srcPts : sources) {
        // The source is 3 wide while its corners reach 3, which only the exclusive flag allows. In
        // the first mapping row 19 works out to source y 0.5 + 19 * 3 / 20 = 3.35, so 3, and must
        // be pulled back to 2. Unclamped, it would read a guard row.
        GuardedImage src(Argb8888, 3, 3), dst(Argb8888, 20, 20);
        src.FillCoordinates();
        MorphBltParam param;
        param.dstPoints = dstPts.data();
        param.srcPoints = srcPts.data();
        param.pointCount = 4;
        param.srcEndExclusive = 1;
        ASSERT_EQ(dst.info.MorphBlt(0, &src.info, &param, nullptr), 0u);
        const auto hits = morphtest::ModelWalk(param, 3, 3, Rect{0, 0, 20, 20});
        ASSERT_TRUE(hits.has_value());
        // 20 * 20 pixels: the model covers the whole destination, so the loop below checks each
        // pixel.
        EXPECT_EQ(hits->size(), 400u);
        for (const auto& h : *hits) {
            const std::uint8_t* p = dst.At(h.x, h.y);
            ASSERT_EQ(p[2], 0xA5) << h.x << "," << h.y;  // a source pixel, not the marker
            EXPECT_EQ(p[0], h.sx);
            EXPECT_EQ(p[1], h.sy);
        }
    }
}

TEST(MorphBlt, CrossedChainsDrawOnlyTheRowsBetweenThem) {
    // Both chains run downwards but cross: rows where the left end passes
    // the right are empty, with or without the exclusive divisor.
    const std::vector<Point> dstPts = {{0, 0}, {6, 10}, {-6, 20}, {6, 19}};
    const std::vector<Point> srcPts = {{0, 0}, {8, 4}, {0, 8}, {8, 8}};
    for (std::uint8_t exclusive : {0, 1}) {
        MorphBltParam param;
        param.dstPoints = dstPts.data();
        param.srcPoints = srcPts.data();
        param.pointCount = 4;
        param.srcEndExclusive = exclusive;
        // The destination is narrower than the polygon, whose lowest vertex lies at x -6, so the
        // left part is cut off as well.
        GuardedImage src(Argb8888, 9, 9), dst(Argb8888, 10, 22);
        src.FillCoordinates();
        // Starts out as all marker bytes like the destination, so the final comparison also proves
        // that the empty rows stayed untouched.
        GuardedImage expected(Argb8888, 10, 22);
        const auto hits = morphtest::ModelWalk(param, 9, 9, Rect{0, 0, 10, 22});
        ASSERT_TRUE(hits.has_value());
        for (const auto& h : *hits) {
            // Writes the pattern FillCoordinates gives the source pixel, so a correct copy matches
            // byte for byte.
            std::uint8_t* p = expected.At(h.x, h.y);
            p[0] = static_cast<std::uint8_t>(h.sx), p[1] = static_cast<std::uint8_t>(h.sy), p[2] = 0xA5, p[3] = 0x5A;
        }
        EXPECT_EQ(dst.info.MorphBlt(0, &src.info, &param, nullptr), 0u);
        EXPECT_EQ(dst.memory, expected.memory);
    }
}

}  // namespace
