// The stepped sweeps (a staircase of strips) and the smear sweeps (the edge
// line pulled over what is not yet revealed), drawn on real pictures.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/transitions/trans_blt.h"
#include "graphics/general_blt.h"
#include "transition_test_support.h"

namespace {

using namespace transtest;

struct Step {
    int effect;
    bool rows, forward;
    int size;
};
const Step kSteps[] = {{71, false, true, 16}, {72, false, false, 16}, {73, false, true, 8}, {74, false, false, 8},
                       {75, true, true, 16},  {76, true, false, 16},  {77, true, true, 8},  {78, true, false, 8}};

// Line k (counted from the sweep's start) lies in strip k / S at offset
// k % S; strip i has grown to min(m - i, S) lines, m = (n + S) * p / 256,
// n = (extent + S + 1) / S.
bool StepDrawn(const Step& s, int extent, int p, int line) {
    const int k = s.forward ? line : extent - 1 - line;
    const int n = (extent + s.size + 1) / s.size;
    const int m = (n + s.size) * p / 256;
    const int strip = k / s.size;
    return strip < n && strip < m && k % s.size < std::min(m - strip, s.size);
}

TEST(SweepEffects, StepSweepsDrawTheirStaircase) {
    // 37 and 20 are not multiples of the strip sizes: the last strip is short.
    const int w = 37, h = 20, x = 2, y = 3;
    auto src = MakePicture(w, h);
    for (const Step& s : kSteps) {
        for (int p : {1, 2, 17, 64, 128, 200, 254, 255}) {
            auto canvas = MakeCanvas(w + 4, h + 6);
            EXPECT_EQ(CTransBlt::Blt(s.effect, canvas.get(), src.get(), x, y, p, 0, 255, nullptr), 0);
            EXPECT_TRUE(DrawnInPlace(*canvas, w, h, x, y,
                                     [&](int i, int j) { return StepDrawn(s, s.rows ? h : w, p, s.rows ? j : i); }))
                << "effect " << s.effect << " phase " << p;
        }
    }
}

// The last strip of a forward sweep is cut at the picture's edge, not one
// line before it: at phase 255 a 20-line picture swept in 16-line strips is
// complete.
TEST(SweepEffects, ForwardSweepReachesTheLastLine) {
    auto src = MakePicture(20, 20);
    for (int e : {71, 75}) {
        auto canvas = MakeCanvas(20, 20);
        CTransBlt::Blt(e, canvas.get(), src.get(), 0, 0, 255, 0, 255, nullptr);
        EXPECT_TRUE(DrawnInPlace(*canvas, 20, 20, 0, 0, [](int, int) { return true; })) << e;
    }
}

TEST(SweepEffects, WorkedStripsOfAFullScreen) {
    RecordingSurface dst(640, 480), src(640, 480);
    CTransBlt::Blt(71, &dst, &src, 0, 0, 128, 0, 255, nullptr);
    ASSERT_EQ(dst.calls.size(), 28u);
    for (int i = 0; i <= 12; ++i) EXPECT_EQ(dst.calls[i].rect, (Rect{i * 16, 0, i * 16 + 16, 480}));
    EXPECT_EQ(dst.calls[27].rect, (Rect{27 * 16, 0, 27 * 16 + 1, 480}));
    dst.calls.clear();
    // 81 strips, m = 88: the first 80 cover the picture, the 81st lies past it.
    CTransBlt::Blt(73, &dst, &src, 0, 0, 255, 0, 255, nullptr);
    ASSERT_EQ(dst.calls.size(), 80u);
    EXPECT_EQ(dst.calls[79].rect, (Rect{632, 0, 640, 480}));
}

struct Smear {
    int effect;
    bool rows, fromFar;
};

TEST(SweepEffects, SmearRevealsAndPullsTheEdgeLineToTheCanvasEdge) {
    // A 10 x 6 picture at (3, 2) on a 20 x 12 canvas.
    const int w = 10, h = 6, x = 3, y = 2, cw = 20, ch = 12;
    const Smear smears[] = {{79, false, true}, {80, false, false}, {81, true, true}, {82, true, false}};
    auto src = MakePicture(w, h);
    for (const Smear& sm : smears) {
        for (int p : {1, 100, 200, 255}) {
            auto canvas = MakeCanvas(cw, ch);
            EXPECT_EQ(CTransBlt::Blt(sm.effect, canvas.get(), src.get(), x, y, p, 0, 255, nullptr), 0);
            const int extent = sm.rows ? h : w;
            const int s = extent * p / 256;
            const int edge = sm.fromFar ? extent - s - 1 : s;
            for (int cy = 0; cy < ch; ++cy) {
                for (int cx = 0; cx < cw; ++cx) {
                    const int i = cx - x, j = cy - y;
                    const int line = sm.rows ? j : i;    // along the sweep
                    const int across = sm.rows ? i : j;  // the other way
                    const int acrossExtent = sm.rows ? w : h;
                    SourcePixel want;
                    if (across >= 0 && across < acrossExtent) {
                        const bool revealed = sm.fromFar ? line >= extent - s && line < extent : line >= 0 && line < s;
                        const bool smeared = sm.fromFar ? line < extent - s : line >= s;
                        if (revealed)
                            want = sm.rows ? SourcePixel{i, j} : SourcePixel{i, j};
                        else if (smeared)
                            want = sm.rows ? SourcePixel{i, edge} : SourcePixel{edge, j};
                    }
                    EXPECT_EQ(SourceAt(*canvas, cx, cy), want)
                        << "effect " << sm.effect << " phase " << p << " at " << cx << "," << cy;
                }
            }
        }
    }
}

TEST(SweepEffects, WorkedSmearOfAFullScreen) {
    RecordingSurface dst(640, 480), src(640, 480);
    CTransBlt::Blt(79, &dst, &src, 0, 0, 1, 0, 255, nullptr);
    ASSERT_EQ(dst.calls.size(), 2u);
    EXPECT_EQ(dst.calls[0].rect, (Rect{638, 0, 640, 480}));
    EXPECT_EQ(dst.calls[0].at.x, 638);
    EXPECT_EQ(dst.calls[1].rect, (Rect{637, 0, 638, 480}));
    EXPECT_EQ(dst.calls[1].at.x, 0);
    ASSERT_TRUE(dst.calls[1].sized);
    EXPECT_EQ(dst.calls[1].size.cx, 638);
    EXPECT_EQ(dst.calls[1].size.cy, 480);
}

TEST(SweepEffects, SmearStaysWithinTheClip) {
    auto src = MakePicture(10, 6);
    auto canvas = MakeCanvas(20, 12);
    const Rect clip{0, 0, 15, 12};
    CTransBlt::Blt(80, canvas.get(), src.get(), 3, 2, 100, 0, 255, &clip);
    for (int cx = 0; cx < 20; ++cx) {
        const SourcePixel got = SourceAt(*canvas, cx, 4);
        if (cx < 3 || cx >= 15)
            EXPECT_EQ(got, SourcePixel{}) << cx;
        else
            EXPECT_NE(got, SourcePixel{}) << cx;
    }
}

TEST(SweepEffects, ModesClipAndContract) {
    const Rect clip{1, 1, 40, 40};
    for (SurfaceType type : {Rgb565, Argb8888}) {
        for (int e : {71, 74, 76, 77, 79, 80, 81, 82}) {
            RecordingSurface dst(64, 64), src(20, 12, type);
            EXPECT_EQ(CTransBlt::Blt(e, &dst, &src, 0, 0, 150, 3, 255, &clip), 0);
            ASSERT_FALSE(dst.calls.empty()) << e;
            for (const auto& c : dst.calls) {
                EXPECT_EQ(c.op, type == Argb8888 ? BltOp_AlphaBlend : BltOp_KeyCopy) << e;
                EXPECT_EQ(c.clip, &clip);
            }
            RecordingSurface none(64, 64);
            EXPECT_EQ(CTransBlt::Blt(e, &none, &src, 0, 0, 0, 3, 255, nullptr), 0);
            EXPECT_EQ(CTransBlt::Blt(e, &none, &src, 0, 0, 150, 7, 255, nullptr), 0);
            EXPECT_TRUE(none.calls.empty()) << e;
            EXPECT_EQ(CTransBlt::Blt(e, &none, &src, 0, 0, 256, 0, 255, nullptr), 0);
            ASSERT_EQ(none.calls.size(), 1u);
            EXPECT_EQ(none.calls[0].op, BltOp_Copy);
            EXPECT_FALSE(none.calls[0].hasRect);
        }
    }
}

// Pictures partly off the canvas, every draw mode, a clip: nothing is drawn
// outside the clip (the canvas is small, so pieces cut by the picture's or
// the canvas's edges are exercised too; ASan checks the memory).
TEST(SweepEffects, NothingLeavesTheClip) {
    const Rect clip{2, 3, 17, 12};
    auto opaque = MakePicture(23, 17);
    auto alpha = MakePicture(23, 17, Argb8888);
    for (int e : {71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82}) {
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

TEST(SweepEffects, SecondHalfOfThePhase) {
    auto src = MakePicture(37, 20);
    const auto same = [&](int a, int pa, int b, int pb) {
        return DrawnCanvas(a, *src, 1, 1, pa, 40, 23)->pixels == DrawnCanvas(b, *src, 1, 1, pb, 40, 23)->pixels;
    };
    for (int p : {257, 300, 450}) {
        for (int e : {71, 73, 75, 77}) {
            EXPECT_TRUE(same(e, p, e + 1, 512 - p)) << e << " at " << p;
            EXPECT_TRUE(same(e + 1, p, e, 512 - p)) << e + 1 << " at " << p;
        }
    }
    for (int e : {79, 80, 81, 82}) EXPECT_TRUE(same(e, 300, e, 0)) << e;
}

}  // namespace
