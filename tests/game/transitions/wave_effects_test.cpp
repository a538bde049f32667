// The wave effects: each row's shift, and each line's stretch, against the
// cosine computed here from the library's cos.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "game/transitions/trans_blt.h"
#include "graphics/general_blt.h"
#include "transition_test_support.h"

namespace {

using namespace transtest;

// cos(i * pi / 256) in 16.16 fixed point, truncated, for any index.
std::int64_t Cos16(int i) {
    // The sum is taken modulo 512, a full turn, and adding 512 between the two remainders keeps a
    // negative index out of negative territory, since % in C++ keeps the sign of its left operand.
    // Index -128 becomes 384, whose cosine is a rounding error away from zero and is truncated to
    // 0.
    const int k = ((i % 512) + 512) % 512;
    return static_cast<std::int64_t>(std::cos(k * M_PI / 256) * 65536);
}

// The shift of row r for the row waves, as floor division by 65536.
int Shift(int e, int r, int p) {
    // The wave's height fades as the phase grows: 254 at phase 1 and 0 at phase 255, where every
    // row stands still.
    const std::int64_t strength = 255 - p;
    std::int64_t v = 0;
    switch (e) {
        case 24: v = 2 * Cos16(r) * strength; break;
        // The phase is part of the angle here, so this wave also travels down the rows while it
        // fades. The -256 is half a turn and flips the sign.
        case 25: v = 2 * Cos16(r - 256 - p) * strength; break;
        // Eight steps a row make a full wave every 64 rows. At phase 1, row 32 has angle 256,
        // cosine -65536, and v = -65536 * 254, a shift of -254.
        case 26: v = Cos16(8 * r) * strength; break;
        case 27: v = Cos16(8 * r - 256) * strength; break;
    }
    // A plain cast would round negative shifts toward zero: -0.5 has to become -1, not 0. The
    // products stay far below 2^53, so the double holds them exactly.
    return static_cast<int>(std::floor(static_cast<double>(v) / 65536));
}

// One recorded call is expected for each source row, in row order, moved sideways only. The height
// of 70 covers more than one full wave of the effects that repeat every 64 rows.
TEST(WaveEffects, RowsAreShiftedByTheirCosine) {
    const int w = 30, h = 70, x = 100, y = 9;
    for (int e : {24, 25, 26, 27}) {
        for (int p : {1, 77, 128, 254, 255}) {
            RecordingSurface dst(640, 480), src(w, h);
            EXPECT_EQ(CTransBlt::Blt(e, &dst, &src, x, y, p, 0, 255, nullptr), 0);
            // Fatal, because the loop below indexes the recorded calls by row.
            ASSERT_EQ(dst.calls.size(), static_cast<std::size_t>(h));
            for (int r = 0; r < h; ++r) {
                const auto& c = dst.calls[r];
                EXPECT_EQ(c.rect, (Rect{0, r, w, r + 1}));
                EXPECT_FALSE(c.sized);
                EXPECT_EQ(c.at.x, x + Shift(e, r, p)) << "effect " << e << " phase " << p << " row " << r;
                EXPECT_EQ(c.at.y, y + r);
            }
        }
    }
}

TEST(WaveEffects, WorkedShifts) {
    RecordingSurface dst(640, 480), src(8, 40);
    CTransBlt::Blt(26, &dst, &src, 0, 0, 1, 0, 255, nullptr);
    EXPECT_EQ(dst.calls[0].at.x, 254);
    EXPECT_EQ(dst.calls[32].at.x, -254);
    // The surface goes on adding to its list, so without this calls[0] would still be the first
    // row of effect 26.
    dst.calls.clear();
    CTransBlt::Blt(27, &dst, &src, 0, 0, 1, 0, 255, nullptr);
    EXPECT_EQ(dst.calls[0].at.x, -254);
}

// At phase 255 the strength 255 - p is 0, so all four row waves must give the plain picture. At
// (3, 2) the 13 x 9 picture fits inside the 19 x 13 canvas and no edge cuts it.
TEST(WaveEffects, SettledWaveDrawsThePictureInPlace) {
    auto src = MakePicture(13, 9);
    for (int e : {24, 25, 26, 27}) {
        auto canvas = MakeCanvas(19, 13);
        CTransBlt::Blt(e, canvas.get(), src.get(), 3, 2, 255, 0, 255, nullptr);
        EXPECT_TRUE(DrawnInPlace(*canvas, 13, 9, 3, 2, [](int, int) { return true; })) << e;
    }
}

// Line l of n lines stretched to trunc(length * scale), moved back by
// trunc((scale - 1) * (length / 2)) to stay centred.
struct Stretch {
    int size, shift;
};
Stretch Bulge(int l, int lines, int length, int p) {
    const double f = (256 - p) / 256.0;
    const double scale = 2.0 * static_cast<double>(Cos16(l * 256 / lines - 128)) * f / 65536 + 1;
    // length / 2 is an integer division: a length of 9 is centred about 4, not 4.5.
    return {static_cast<int>(length * scale), static_cast<int>((scale - 1) * (length / 2))};
}

// Effect 3 stretches rows in width and effect 4 stretches columns in height, by the same rule with
// the two sides swapped.
TEST(WaveEffects, BulgesStretchEveryLineAboutTheCentre) {
    const int w = 40, h = 9, x = 50, y = 60;
    for (int p : {1, 100, 255}) {
        RecordingSurface dst(640, 480), src(w, h);
        CTransBlt::Blt(3, &dst, &src, x, y, p, 0, 255, nullptr);
        ASSERT_EQ(dst.calls.size(), static_cast<std::size_t>(h));
        for (int r = 0; r < h; ++r) {
            const auto& c = dst.calls[r];
            const Stretch s = Bulge(r, h, w, p);
            EXPECT_EQ(c.rect, (Rect{0, r, w, r + 1}));
            ASSERT_TRUE(c.sized);
            EXPECT_EQ(c.size.cx, s.size) << "phase " << p << " row " << r;
            EXPECT_EQ(c.size.cy, 1);
            EXPECT_EQ(c.at.x, x - s.shift);
            EXPECT_EQ(c.at.y, y + r);
        }
        dst.calls.clear();
        CTransBlt::Blt(4, &dst, &src, x, y, p, 0, 255, nullptr);
        ASSERT_EQ(dst.calls.size(), static_cast<std::size_t>(w));
        for (int col = 0; col < w; ++col) {
            const auto& c = dst.calls[col];
            // The columns are the lines now: w of them, each h long.
            const Stretch s = Bulge(col, w, h, p);
            EXPECT_EQ(c.rect, (Rect{col, 0, col + 1, h}));
            EXPECT_EQ(c.size.cx, 1);
            EXPECT_EQ(c.size.cy, s.size) << "phase " << p << " column " << col;
            EXPECT_EQ(c.at.x, x + col);
            EXPECT_EQ(c.at.y, y - s.shift);
        }
    }
    // At phase 1 the middle row is nearly three times as wide; the first one
    // (angle -pi/2) keeps its width.
    RecordingSurface dst(640, 480), src(100, 9);
    CTransBlt::Blt(3, &dst, &src, 0, 0, 1, 0, 255, nullptr);
    EXPECT_EQ(dst.calls[0].size.cx, 100);
    EXPECT_GT(dst.calls[4].size.cx, 290);
    EXPECT_LE(dst.calls[4].size.cx, 300);
}

// With a single line the angle is 0 * 256 / 1 - 128 = -128, where the cosine is 0. The scale is
// then 1 and the shift 0 even at phase 1, when the bulge is strongest.
TEST(WaveEffects, OneRowPictureKeepsItsWidth) {
    RecordingSurface dst(640, 480), src(33, 1);
    CTransBlt::Blt(3, &dst, &src, 7, 8, 1, 0, 255, nullptr);
    ASSERT_EQ(dst.calls.size(), 1u);
    EXPECT_EQ(dst.calls[0].size.cx, 33);
    EXPECT_EQ(dst.calls[0].at.x, 7);
}

TEST(WaveEffects, BulgeDrawsStretchedRowsOnTheCanvas) {
    // At phase 255 the middle row of a 64-wide picture grows to 64 * 1.0078
    // = 64 pixels still; at 128 it is twice as wide, centred.
    auto src = MakePicture(16, 3);
    auto canvas = MakeCanvas(64, 3);
    CTransBlt::Blt(3, canvas.get(), src.get(), 24, 0, 128, 0, 255, nullptr);
    // Row 1: i = 256/3 - 128 = -43, scale = 2 cos(-43 pi/256) / 2 + 1.
    const Stretch s = Bulge(1, 3, 16, 128);
    ASSERT_GT(s.size, 16);
    for (int x = 0; x < 64; ++x) {
        const bool inside = x >= 24 - s.shift && x < 24 - s.shift + s.size;
        // A row index of -1 marks a canvas pixel the picture did not reach.
        const SourcePixel got = SourceAt(*canvas, x, 1);
        EXPECT_EQ(got.j, inside ? 1 : -1) << x;
    }
    // Both ends are checked against source columns 0 and 15, so the stretched row has to hold the
    // whole source row and not a cut-out of it.
    EXPECT_EQ(SourceAt(*canvas, 24 - s.shift, 1), (SourcePixel{0, 1}));
    EXPECT_EQ(SourceAt(*canvas, 24 - s.shift + s.size - 1, 1), (SourcePixel{15, 1}));
}

TEST(WaveEffects, ModesClipAndContract) {
    const Rect clip{2, 2, 30, 30};
    for (SurfaceType type : {Xrgb8888, Argb8888}) {
        for (int e : {3, 4, 24, 25, 26, 27}) {
            RecordingSurface dst(64, 64), src(10, 6, type);
            EXPECT_EQ(CTransBlt::Blt(e, &dst, &src, 0, 0, 90, 3, 255, &clip), 0);
            ASSERT_FALSE(dst.calls.empty());
            for (const auto& c : dst.calls) {
                // Mode 3 picks its operation by the source's type: blending for a picture with
                // alpha, a colour-keyed copy for one without.
                EXPECT_EQ(c.op, type == Argb8888 ? BltOp_AlphaBlend : BltOp_KeyCopy);
                EXPECT_EQ(c.clip, &clip);
            }
            RecordingSurface none(64, 64);
            // Phase 0 and the unknown mode 5 both return 0 and draw nothing. The check for no
            // calls stands after the two of them and covers both.
            EXPECT_EQ(CTransBlt::Blt(e, &none, &src, 0, 0, 0, 0, 255, nullptr), 0);
            EXPECT_EQ(CTransBlt::Blt(e, &none, &src, 0, 0, 90, 5, 255, nullptr), 0);
            EXPECT_TRUE(none.calls.empty());
            // At phase 256 the effect is over: the whole picture goes out in a single call without
            // a source rectangle, and the value 99 is passed along.
            EXPECT_EQ(CTransBlt::Blt(e, &none, &src, 0, 0, 256, 2, 99, nullptr), 0);
            ASSERT_EQ(none.calls.size(), 1u);
            EXPECT_FALSE(none.calls[0].hasRect);
            EXPECT_EQ(none.calls[0].value, 99u);
        }
    }
}

// Pictures partly off the canvas, every draw mode, a clip: nothing is drawn
// outside the clip (the canvas is small, so pieces cut by the picture's or
// the canvas's edges are exercised too; ASan checks the memory).
TEST(WaveEffects, NothingLeavesTheClip) {
    const Rect clip{2, 3, 17, 12};
    auto opaque = MakePicture(23, 17);
    auto alpha = MakePicture(23, 17, Argb8888);
    for (int e : {3, 4, 24, 25, 26, 27}) {
        // The picture is larger than the 20 x 15 canvas. The first point cuts it at the left and
        // top, the other two at the right and bottom.
        for (const Point at : {Point{-5, -4}, Point{10, 8}, Point{0, 0}}) {
            for (int mode = 0; mode <= 3; ++mode) {
                for (int p : {1, 40, 128, 200, 255}) {
                    auto canvas = DrawnCanvas(e, mode == 3 ? *alpha : *opaque, at.x, at.y, p, 20, 15, mode, &clip);
                    EXPECT_TRUE(UntouchedOutside(*canvas, clip))
                        << "effect " << e << " mode " << mode << " phase " << p;
                }
            }
        }
    }
}

// Past phase 256, effects 26 and 27 run backwards as each other: phase 300 of one matches phase
// 212 of the other. The remaining effects match their own phase 0, at which nothing is drawn.
TEST(WaveEffects, SecondHalfOfThePhase) {
    auto src = MakePicture(19, 13);
    const auto same = [&](int a, int pa, int b, int pb) {
        return DrawnCanvas(a, *src, 1, 1, pa, 21, 15)->pixels == DrawnCanvas(b, *src, 1, 1, pb, 21, 15)->pixels;
    };
    for (int p : {257, 300, 450}) {
        EXPECT_TRUE(same(26, p, 27, 512 - p)) << p;
        EXPECT_TRUE(same(27, p, 26, 512 - p)) << p;
    }
    for (int e : {3, 4, 24, 25}) EXPECT_TRUE(same(e, 300, e, 0)) << e;
}

}  // namespace
