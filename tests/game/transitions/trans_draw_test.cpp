/*
 * Checks the trans helpers that turn a draw mode and a source rectangle into one blit.
 * RecordingSurface logs the blit instead of drawing, so the tests can compare its operation,
 * place, rectangle, size, clip and level; only the last test looks at real pixels. The mode
 * selects the operation. A piece is first cut to the source, and its place has to follow whatever
 * was cut from its left and top. WholeOrNothing handles the phases at both ends, where no pieces
 * are needed.
 */
#include <gtest/gtest.h>

#include "game/transitions/trans_blt.h"
#include "graphics/general_blt.h"
#include "tests/game/transitions/transition_test_support.h"

using transtest::RecordingSurface;

namespace {

const Rect kClip{2, 3, 40, 50};

struct ModeCase {
    int mode;
    SurfaceType srcType;
    std::uint32_t wholeOp;  // the blit of the whole picture
    std::uint32_t pieceOp;  // the blit of one piece
};

// Mode 3 has four rows because the source type decides there: the two types without alpha get the
// key copy, the two with alpha the blend.
const ModeCase kModes[] = {
    {0, Xrgb8888, BltOp_Copy, BltOp_Copy},
    {1, Xrgb8888, BltOp_KeyCopy, BltOp_KeyCopy},
    {2, Xrgb8888, BltOp_LevelBlend, BltOp_LevelBlend},
    {3, Xrgb8888, BltOp_KeyCopy, BltOp_KeyCopy},
    {3, Rgb565, BltOp_KeyCopy, BltOp_KeyCopy},
    {3, Argb565, BltOp_AlphaBlend, BltOp_AlphaBlend},
    {3, Argb8888, BltOp_AlphaBlend, BltOp_AlphaBlend},
};

TEST(TransDraw, WholePictureUsesTheModesBlitWithClipAndLevel) {
    for (const ModeCase& m : kModes) {
        RecordingSurface dst, src(16, 8, m.srcType);
        // Differs from the surface's default result 0, so getting 5 back shows that the blit's own
        // result is returned.
        dst.result = 5;
        EXPECT_EQ(trans::DrawWhole(&dst, &src, 3, -4, m.mode, 99, &kClip), 5) << m.mode;
        ASSERT_EQ(dst.calls.size(), 1u) << m.mode;
        const auto& c = dst.calls[0];
        EXPECT_EQ(c.op, m.wholeOp) << m.mode << " type " << m.srcType;
        EXPECT_EQ(c.at.x, 3);
        EXPECT_EQ(c.at.y, -4);
        EXPECT_FALSE(c.hasRect);
        EXPECT_FALSE(c.sized);
        EXPECT_EQ(c.clip, &kClip);
        EXPECT_EQ(c.source, src.GetSurfaceInfo());
        if (m.mode == 2) {
            EXPECT_EQ(c.value, 99u);
        }
    }
}

TEST(TransDraw, PieceUsesTheModesPieceBlitAtItsPlace) {
    for (const ModeCase& m : kModes) {
        RecordingSurface dst, src(16, 8, m.srcType);
        trans::DrawPiece(&dst, &src, 10, 20, Rect{4, 2, 9, 5}, m.mode, 77, &kClip);
        ASSERT_EQ(dst.calls.size(), 1u) << m.mode;
        const auto& c = dst.calls[0];
        EXPECT_EQ(c.op, m.pieceOp) << m.mode << " type " << m.srcType;
        // The piece keeps its place within the picture: 10 + 4 = 14 across and 20 + 2 = 22 down.
        EXPECT_EQ(c.at.x, 14);
        EXPECT_EQ(c.at.y, 22);
        EXPECT_TRUE(c.hasRect);
        EXPECT_EQ(c.rect, (Rect{4, 2, 9, 5}));
        EXPECT_FALSE(c.sized);
        EXPECT_EQ(c.clip, &kClip);
        if (m.mode == 2) {
            EXPECT_EQ(c.value, 77u);
        }
    }
}

TEST(TransDraw, ModesOutsideZeroToThreeDrawNothing) {
    for (int mode : {-1, 4, 13}) {
        RecordingSurface dst, src(16, 8);
        EXPECT_EQ(trans::DrawWhole(&dst, &src, 0, 0, mode, 255, nullptr), -1);
        trans::DrawPiece(&dst, &src, 0, 0, Rect{0, 0, 4, 4}, mode, 255, nullptr);
        trans::DrawPieceAt(&dst, &src, 0, 0, Rect{0, 0, 4, 4}, mode, 255, nullptr);
        trans::DrawPieceStretched(&dst, &src, 0, 0, Size{8, 8}, Rect{0, 0, 4, 4}, mode, 255, nullptr);
        int result = 42;
        // Phase 256 draws the whole picture for a valid mode, but with these modes it is reported
        // as not done. Phase 0 is done even for mode 7, as a row of the last table below shows.
        EXPECT_FALSE(trans::WholeOrNothing(&dst, &src, 0, 0, 256, mode, 255, nullptr, &result));
        EXPECT_TRUE(dst.calls.empty()) << mode;
    }
}

// The source is 16 x 8. Cutting {-3, -2, 2, 1} removes 3 columns and 2 rows at the left and top,
// so DrawPieceAt moves from (100, 200) to (103, 202), while DrawPiece puts source corner (0, 0) at
// (10, 20). A cut at the right or bottom moves nothing. The rows not drawn lie just outside the
// source, or have no width or a negative one.
TEST(TransDraw, PiecesAreCutToTheSource) {
    struct Case {
        Rect piece;
        bool drawn;
        Rect cut;
        Point at;       // DrawPiece at (10, 20)
        Point atMoved;  // DrawPieceAt (100, 200)
    } cases[] = {
        {{14, 6, 20, 10}, true, {14, 6, 16, 8}, {24, 26}, {100, 200}},
        {{-3, -2, 2, 1}, true, {0, 0, 2, 1}, {10, 20}, {103, 202}},
        {{0, 0, 16, 8}, true, {0, 0, 16, 8}, {10, 20}, {100, 200}},
        {{16, 0, 20, 8}, false, {}, {}, {}},
        {{3, 3, 3, 6}, false, {}, {}, {}},
        {{5, 4, 2, 6}, false, {}, {}, {}},
        {{0, -5, 16, 0}, false, {}, {}, {}},
    };
    for (const Case& c : cases) {
        RecordingSurface dst, src(16, 8);
        trans::DrawPiece(&dst, &src, 10, 20, c.piece, 0, 255, nullptr);
        trans::DrawPieceAt(&dst, &src, 100, 200, c.piece, 0, 255, nullptr);
        if (!c.drawn) {
            EXPECT_TRUE(dst.calls.empty()) << c.piece.left << "," << c.piece.top;
            continue;
        }
        ASSERT_EQ(dst.calls.size(), 2u);
        EXPECT_EQ(dst.calls[0].rect, c.cut);
        EXPECT_EQ(dst.calls[0].at.x, c.at.x);
        EXPECT_EQ(dst.calls[0].at.y, c.at.y);
        EXPECT_EQ(dst.calls[1].rect, c.cut);
        EXPECT_EQ(dst.calls[1].at.x, c.atMoved.x);
        EXPECT_EQ(dst.calls[1].at.y, c.atMoved.y);
    }
}

TEST(TransDraw, StretchedPieceGivesTheSizeAndShrinksWithTheCut) {
    RecordingSurface dst, src(16, 8, Argb8888);
    trans::DrawPieceStretched(&dst, &src, 5, 6, Size{30, 3}, Rect{0, 2, 16, 3}, 3, 255, &kClip);
    // Half of this row lies left of the source: only the right half is drawn,
    // at the right half of the stretched place.
    trans::DrawPieceStretched(&dst, &src, 5, 6, Size{40, 2}, Rect{-8, 4, 8, 5}, 0, 255, nullptr);
    ASSERT_EQ(dst.calls.size(), 2u);
    EXPECT_EQ(dst.calls[0].op, BltOp_AlphaBlend);
    EXPECT_TRUE(dst.calls[0].sized);
    EXPECT_EQ(dst.calls[0].size.cx, 30);
    EXPECT_EQ(dst.calls[0].size.cy, 3);
    EXPECT_EQ(dst.calls[0].rect, (Rect{0, 2, 16, 3}));
    EXPECT_EQ(dst.calls[0].at.x, 5);
    EXPECT_EQ(dst.calls[0].clip, &kClip);
    EXPECT_EQ(dst.calls[1].rect, (Rect{0, 4, 8, 5}));
    // 16 source columns cover 40, so the 8 cut away account for 20 of them: the place moves to 5 +
    // 20 = 25 and a width of 20 remains.
    EXPECT_EQ(dst.calls[1].at.x, 25);
    EXPECT_EQ(dst.calls[1].at.y, 6);
    EXPECT_EQ(dst.calls[1].size.cx, 20);
    EXPECT_EQ(dst.calls[1].size.cy, 2);
}

// Phases up to 0 give result 0 without a blit, and from 256 on the blit's 9 comes back. In
// between, result must be left alone, which the starting value 42 shows.
TEST(TransDraw, WholeOrNothingIsTheContractsFirstTwoSteps) {
    struct Case {
        int phase, mode;
        bool done;
        int calls;
    } cases[] = {
        {-5, 0, true, 0},  {0, 3, true, 0},   {1, 0, false, 0},  {255, 2, false, 0},
        {256, 0, true, 1}, {256, 3, true, 1}, {300, 1, true, 1}, {0, 7, true, 0},
    };
    for (const Case& c : cases) {
        RecordingSurface dst, src(16, 8);
        dst.result = 9;
        int result = 42;
        EXPECT_EQ(trans::WholeOrNothing(&dst, &src, 1, 2, c.phase, c.mode, 255, nullptr, &result), c.done)
            << c.phase << " mode " << c.mode;
        EXPECT_EQ(static_cast<int>(dst.calls.size()), c.calls) << c.phase;
        if (c.done)
            EXPECT_EQ(result, c.calls ? 9 : 0) << c.phase;
        else
            EXPECT_EQ(result, 42);
    }
}

// The same on real pixels: a keyed piece lands where its source pixels say,
// clipped by the clip rectangle, and nothing else changes.
TEST(TransDraw, PieceOnPixelsLandsInPlaceWithinTheClip) {
    auto src = transtest::MakePicture(13, 7);
    auto canvas = transtest::MakeCanvas(24, 16);
    const Rect clip{0, 0, 10, 16};
    trans::DrawPiece(canvas.get(), src.get(), 2, 3, Rect{5, 1, 20, 4}, 1, 255, &clip);
    // The source ends at column 13, but the clip ends at canvas column 10, which is source column
    // 10 - 2 = 8. So columns 5 to 7 and rows 1 to 3 appear, the last pixel at (9, 6).
    EXPECT_TRUE(
        transtest::DrawnInPlace(*canvas, 13, 7, 2, 3, [](int i, int j) { return i >= 5 && i < 8 && j >= 1 && j < 4; }));
    EXPECT_EQ(transtest::SourceAt(*canvas, 9, 6), (transtest::SourcePixel{7, 3}));
}

}  // namespace
