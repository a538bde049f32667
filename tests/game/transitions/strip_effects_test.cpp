// The shape effects drawn on real pictures: which source pixels appear, and
// where, at phases across the range, on odd sizes that shorten the last
// strip or cell.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game/transitions/trans_blt.h"
#include "graphics/general_blt.h"
#include "graphics/general_effect.h"
#include "transition_test_support.h"

namespace {

using namespace transtest;

// Draws transition effects through CTransBlt::Blt and checks them in two ways. Pixel tests put a
// picture on a real canvas and compare what appears with a rule computed apart from the drawing,
// mainly StripDrawn, which answers for one source pixel at a time. Call tests use a
// RecordingSurface instead and inspect the rectangles, operations, values and clip pointers asked
// of the destination. Phases 1 to 255 are checked against the shapes and 0 and 256 as the empty
// and complete ends. Phases from 257 on are checked by comparison with a canvas drawn at a lower
// phase.
constexpr int kX = 3, kY = 2;  // where the picture is drawn on the canvas

// "Is source pixel (i, j) drawn" for effect e on a w x h picture at phase p,
// written from the effects' descriptions.
bool StripDrawn(int e, int w, int h, int p, int i, int j) {
    // The squares are sized by the longer side, so they can outgrow the shorter one; the excess
    // simply matches no pixel. The shift rounds down: 21 x 13 at phase 128 gives s = 21 * 128 >> 8
    // = 10.
    const int m = std::max(w, h);
    const int s = m * p >> 8;
    switch (e) {
        case 12: {
            const int half = m * p >> 9;
            // The square keeps side s even when its start is held at 0. For 21 x 13 at phase 128,
            // half is 5, so l = 10 - 5 = 5 and t = 6 - 5 = 1: columns 5 to 14 of rows 1 to 10.
            const int l = std::max(w / 2 - half, 0), t = std::max(h / 2 - half, 0);
            return i >= l && i < l + s && j >= t && j < t + s;
        }
        case 13: return i < s && j < s;
        case 14: return i >= w - s && j < s;
        case 15: return i < s && j >= h - s;
        case 16: return i >= w - s && j >= h - s;
        case 17: {
            const int r = w * p >> 8;
            // Odd rows come from the right and are one pixel ahead of even rows. At phase 1 on a
            // width of 21, r is 0: even rows show nothing, odd rows already show column 20.
            return j % 2 == 0 ? i < r : i >= w - r - 1;
        }
        case 18: {
            const int r = h * p >> 8;
            return i % 2 == 0 ? j < r : j >= h - r - 1;
        }
        case 19:
        case 20: {
            const int line = e == 19 ? j : i, along = e == 19 ? i : j, length = e == 19 ? w : h;
            const int s1 = std::min(length * p >> 7, length);
            const int s2 = p >= 129 ? std::min(length * (p - 128) >> 7, length) : 0;
            switch (line % 4) {
                case 0: return along < s1;
                case 2: return along >= length - s1 - 1;
                case 1: return p >= 129 && along < s2;
                // The phase test matters here: with s2 at 0 the comparison alone would still
                // accept the last pixel of the line during the first 128 phases.
                default: return p >= 129 && along >= length - s2 - 1;
            }
        }
        // Column k of a slat appears at phase 32 * k, so an 8-wide slat is full from phase 224.
        // The 16-wide slats below advance every 16 phases and are full from 240.
        case 36: return i % 8 <= p / 32;
        case 37: return 7 - i % 8 <= p / 32;
        case 38: return i % 16 <= p / 16;
        case 39: return 15 - i % 16 <= p / 16;
        case 40: return j % 8 <= p / 32;
        case 41: return 7 - j % 8 <= p / 32;
        case 42: return j % 16 <= p / 16;
        case 43: return 15 - j % 16 <= p / 16;
        default: break;
    }
    if (e >= 46 && e <= 53) {
        // Each entry is the step at which that cell of a 4 x 4 group appears, indexed by row and
        // then column. Step k needs phase 16 * k, so the last cell, 15, appears at 240.
        static const int inward[4][4] = {{0, 1, 2, 3}, {11, 12, 13, 4}, {10, 15, 14, 5}, {9, 8, 7, 6}};
        static const int outward[4][4] = {{6, 7, 8, 9}, {5, 0, 1, 10}, {4, 3, 2, 11}, {15, 14, 13, 12}};
        // Each pair of effects doubles the cell: 1, 2, 4, then 8 pixels. Effect 48 has 2-pixel
        // cells, so pixel (5, 2) falls in cx = 2, cy = 1; inward[1][2] is 13, and the pixel
        // appears from phase 208.
        const int cell = 1 << ((e - 46) / 2);
        const int cx = i / cell % 4, cy = j / cell % 4;
        return ((e % 2 == 0) ? inward : outward)[cy][cx] <= p / 16;
    }
    // Half-discs and the disc: rows (or the rows about the middle row) with a
    // span of trunc(sqrt(r*r/4 - d*d)) pixels.
    const auto span = [](int r, int d) { return static_cast<int>(std::sqrt(static_cast<double>(r * r / 4 - d * d))); };
    int reach = 0;
    if (e == 28 || e == 29) reach = static_cast<int>(std::sqrt(static_cast<double>(w * w / 4 + h * h)));
    if (e == 30 || e == 31) reach = static_cast<int>(std::sqrt(static_cast<double>(h * h / 4 + w * w)));
    if (e == 32) reach = w + h;
    // On 21 x 13, effect 28 has reach 16, so phase 128 gives r = 8 and n = 4. Row 0 has a span of
    // 4, columns 8 to 11; row 3 has trunc(sqrt(16 - 9)) = 2, columns 9 and 10; row 4 has none.
    const int r = reach * p >> 8, n = reach * p >> 9;
    // The span passed in is the full width of the row, not the distance from the middle to one
    // side.
    const auto centred = [&](int c) {
        const int l = std::max(w / 2 - c / 2, 0);
        return i >= l && i < l + c;
    };
    switch (e) {
        case 28: return j < n && centred(span(r, j));
        case 29: return h - 1 - j < n && centred(span(r, h - 1 - j));
        case 30: return j >= h / 2 - n && j < h / 2 + n && i < span(r, j - h / 2);
        case 31: return j >= h / 2 - n && j < h / 2 + n && i >= w - span(r, j - h / 2);
        case 32: return j >= h / 2 - n && j < h / 2 + n && centred(span(r, j - h / 2));
    }
    // Reaching this fails the calling test, so an effect listed without a rule cannot pass as one
    // that draws nothing.
    ADD_FAILURE() << "no expectation for effect " << e;
    return false;
}

// Effects whose visible pixels stay at their own place in the picture. Each number here needs a
// rule in StripDrawn.
const std::vector<int> kInPlaceEffects = {12, 13, 14, 15, 16, 17, 18, 19, 20, 28, 29, 30, 31, 32, 36,
                                          37, 38, 39, 40, 41, 42, 43, 46, 47, 48, 49, 50, 51, 52, 53};

TEST(StripEffects, DrawExactlyTheirShapeAtEveryPhase) {
    struct Picture {
        int w, h;
    };
    // Odd sizes shorten the last slat, cell and square; tall and wide ones
    // push the discs' rows past the picture.
    const std::vector<Picture> pictures = {{21, 13}, {13, 21}, {1, 7}, {7, 1}, {40, 3}};
    // The values sit on both sides of the steps: 15 and 16 for the sixteenths, 31 just before the
    // second column of an 8-wide slat, 128 and 129 where the second pair of comb lines starts, 224
    // and 240 where slats and spirals fill up.
    const std::vector<int> phases = {1, 15, 16, 31, 64, 100, 127, 128, 129, 160, 200, 224, 240, 255};
    for (int e : kInPlaceEffects) {
        for (const Picture& pic : pictures) {
            auto src = MakePicture(pic.w, pic.h);
            for (int p : phases) {
                // With the picture at (kX, kY), this leaves a border of three columns and two rows
                // on every side.
                auto canvas = MakeCanvas(pic.w + 6, pic.h + 4);
                EXPECT_EQ(CTransBlt::Blt(e, canvas.get(), src.get(), kX, kY, p, 0, 255, nullptr), 0);
                EXPECT_TRUE(DrawnInPlace(*canvas, pic.w, pic.h, kX, kY,
                                         [&](int i, int j) { return StripDrawn(e, pic.w, pic.h, p, i, j); }))
                    << "effect " << e << " on " << pic.w << "x" << pic.h << " at phase " << p;
            }
        }
    }
}

TEST(StripEffects, NothingAtPhaseZeroAndTheWholePictureAt256) {
    std::vector<int> all = kInPlaceEffects;
    // These have no rule in StripDrawn but need none at the two ends. Even the mirrors must show
    // the picture unflipped at 256.
    all.insert(all.end(), {0, 1, 2, 69, 70});
    auto src = MakePicture(11, 7);
    for (int e : all) {
        auto canvas = MakeCanvas(17, 11);
        EXPECT_EQ(CTransBlt::Blt(e, canvas.get(), src.get(), kX, kY, 0, 0, 255, nullptr), 0);
        EXPECT_TRUE(DrawnInPlace(*canvas, 11, 7, kX, kY, [](int, int) { return false; })) << "effect " << e;
        // The same canvas serves again, since the check above has just shown that phase 0 left it
        // bare.
        EXPECT_EQ(CTransBlt::Blt(e, canvas.get(), src.get(), kX, kY, 256, 0, 255, nullptr), 0);
        EXPECT_TRUE(DrawnInPlace(*canvas, 11, 7, kX, kY, [](int, int) { return true; })) << "effect " << e;
    }
}

TEST(StripEffects, MirrorsShowThePictureFlipped) {
    const int w = 9, h = 5;
    auto src = MakePicture(w, h);
    for (int e : {0, 1, 2}) {
        // The expected picture does not depend on the phase: a mirror is complete from phase 1 and
        // stays so up to 255.
        for (int p : {1, 128, 255}) {
            auto canvas = MakeCanvas(w + 6, h + 4);
            EXPECT_EQ(CTransBlt::Blt(e, canvas.get(), src.get(), kX, kY, p, 0, 255, nullptr), 0);
            for (int y = 0; y < h + 4; ++y) {
                for (int x = 0; x < w + 6; ++x) {
                    const int i = x - kX, j = y - kY;
                    // Stays at its default for canvas pixels outside the picture, which must hold
                    // no source pixel.
                    SourcePixel want;
                    if (i >= 0 && i < w && j >= 0 && j < h)
                        want = e == 2 ? SourcePixel{i, h - 1 - j} : SourcePixel{w - 1 - i, j};
                    EXPECT_EQ(SourceAt(*canvas, x, y), want)
                        << "effect " << e << " phase " << p << " at " << x << "," << y;
                }
            }
        }
    }
}

// The blits asked of the destination, for the worked sizes of a full screen.
std::vector<RecordingSurface::Call> Blits(int e, int w, int h, int p) {
    RecordingSurface dst(640, 480), src(w, h);
    CTransBlt::Blt(e, &dst, &src, 0, 0, p, 0, 255, nullptr);
    return dst.calls;
}

TEST(StripEffects, SquaresOnAFullScreenPicture) {
    auto centre = Blits(12, 640, 480, 128);
    ASSERT_EQ(centre.size(), 1u);
    // Half of 320 is 160, so the square starts at 320 - 160 across and 240 - 160 down, with 320
    // pixels to a side.
    EXPECT_EQ(centre[0].rect, (Rect{160, 80, 480, 400}));
    EXPECT_EQ(centre[0].at.x, 160);
    EXPECT_EQ(centre[0].at.y, 80);
    // Short of the right edge by three columns until the whole picture.
    auto corner = Blits(13, 640, 480, 255);
    ASSERT_EQ(corner.size(), 1u);
    EXPECT_EQ(corner[0].rect, (Rect{0, 0, 637, 480}));
}

TEST(StripEffects, BlindsAndSpiralsAtTheirFirstSteps) {
    // Every eighth column at phase 31; all of them at 224.
    auto blinds = Blits(36, 640, 480, 31);
    ASSERT_EQ(blinds.size(), 80u);
    // Also fixes the order, left to right, and that each column is a blit of its own.
    for (std::size_t k = 0; k < blinds.size(); ++k)
        EXPECT_EQ(blinds[k].rect, (Rect{int(k) * 8, 0, int(k) * 8 + 1, 480}));
    EXPECT_EQ(Blits(36, 640, 480, 224).size(), 640u);
    // One pixel of every 4 x 4 group at phase 15, each its own blit.
    auto spiral = Blits(46, 16, 8, 15);
    // A 16 x 8 picture holds 4 x 2 groups, and phase 15 is still step 0, the top left cell of the
    // inward spiral.
    ASSERT_EQ(spiral.size(), 8u);
    for (const auto& c : spiral) {
        EXPECT_EQ(c.rect.Width(), 1);
        EXPECT_EQ(c.rect.left % 4, 0);
        EXPECT_EQ(c.rect.top % 4, 0);
    }
}

TEST(StripEffects, MosaicShrinksItsCellAndInversionFollowsTheWholePicture) {
    struct Case {
        int effect, phase;
        std::uint32_t op, value;
    };
    // The mosaic values follow 64 - phase / 4 in whole numbers: 128 gives 32, and 252 and 255 both
    // give 1, never 0.
    const Case cases[] = {{69, 1, EffectOp_Mosaic, 64},  {69, 128, EffectOp_Mosaic, 32}, {69, 252, EffectOp_Mosaic, 1},
                          {69, 255, EffectOp_Mosaic, 1}, {70, 1, EffectOp_Invert, 0},    {70, 255, EffectOp_Invert, 0}};
    for (const Case& c : cases) {
        RecordingSurface dst(100, 100), src(30, 20);
        EXPECT_EQ(CTransBlt::Blt(c.effect, &dst, &src, 5, 6, c.phase, 1, 255, nullptr), 0);
        // First the picture is blitted, then the filter runs on the canvas over the rectangle the
        // picture covers, here 30 x 20 at (5, 6).
        ASSERT_EQ(dst.calls.size(), 2u) << c.effect;
        EXPECT_EQ(dst.calls[0].kind, 'b');
        EXPECT_EQ(dst.calls[0].op, BltOp_KeyCopy);
        EXPECT_FALSE(dst.calls[0].hasRect);  // the whole picture
        EXPECT_EQ(dst.calls[1].kind, 'e');
        EXPECT_EQ(dst.calls[1].op, c.op);
        EXPECT_EQ(dst.calls[1].rect, (Rect{5, 6, 35, 26}));
        if (c.op == EffectOp_Mosaic) {
            EXPECT_EQ(dst.calls[1].value, c.value) << "phase " << c.phase;
        }
    }
    // Within the clip; nothing filtered when the clip misses the picture.
    RecordingSurface dst(100, 100), src(30, 20);
    const Rect clip{10, 0, 100, 15};
    CTransBlt::Blt(69, &dst, &src, 5, 6, 100, 0, 255, &clip);
    ASSERT_EQ(dst.calls.size(), 2u);
    // The picture covers (5, 6) to (35, 26); its overlap with the clip is what gets filtered.
    EXPECT_EQ(dst.calls[1].rect, (Rect{10, 6, 35, 15}));
    RecordingSurface away(100, 100);
    const Rect elsewhere{50, 50, 60, 60};
    CTransBlt::Blt(70, &away, &src, 5, 6, 100, 0, 255, &elsewhere);
    // The one call left is the blit of the picture itself.
    EXPECT_EQ(away.calls.size(), 1u);
}

TEST(StripEffects, InversionInvertsThePictureOnTheCanvas) {
    auto src = MakePicture(6, 4);
    auto canvas = MakeCanvas(10, 8);
    CTransBlt::Blt(70, canvas.get(), src.get(), 2, 2, 50, 0, 255, nullptr);
    // The mask leaves the top byte out of the comparison. The two pixels are the picture's first
    // and last corners, and (1, 1) lies just outside it.
    EXPECT_EQ(PixelAt(*canvas, 2, 2) & 0xFFFFFF, ~SourceColour(0, 0) & 0xFFFFFF);
    EXPECT_EQ(PixelAt(*canvas, 7, 5) & 0xFFFFFF, ~SourceColour(5, 3) & 0xFFFFFF);
    EXPECT_EQ(PixelAt(*canvas, 1, 1) & 0xFFFFFF, kBackground);
}

// Mode 3 chooses per piece by the picture's type; mode 2 passes the level;
// the clip goes to every blit; modes outside 0..3 draw nothing at all.
TEST(StripEffects, ModesAndClipReachEveryPiece) {
    const Rect clip{1, 1, 50, 50};
    struct Case {
        int mode;
        SurfaceType type;
        std::uint32_t op;
    };
    const Case cases[] = {{0, Xrgb8888, BltOp_Copy},     {1, Xrgb8888, BltOp_KeyCopy}, {2, Xrgb8888, BltOp_LevelBlend},
                          {3, Xrgb8888, BltOp_KeyCopy},  {3, Rgb565, BltOp_KeyCopy},   {3, Argb8888, BltOp_AlphaBlend},
                          {3, Argb565, BltOp_AlphaBlend}};
    for (const Case& c : cases) {
        for (int e : {2, 17, 32, 40, 48}) {
            RecordingSurface dst(64, 64), src(20, 12, c.type);
            EXPECT_EQ(CTransBlt::Blt(e, &dst, &src, 0, 0, 150, c.mode, 77, &clip), 0);
            // Without this, an effect that drew nothing would pass the loop below.
            ASSERT_FALSE(dst.calls.empty()) << e;
            for (const auto& call : dst.calls) {
                EXPECT_EQ(call.op, c.op) << "effect " << e << " mode " << c.mode;
                // Compares addresses: the caller's own clip must be handed on, not a copy with
                // equal values.
                EXPECT_EQ(call.clip, &clip);
                if (c.mode == 2) {
                    EXPECT_EQ(call.value, 77u);
                }
            }
        }
    }
    for (int e : {0, 12, 36, 46, 69, 70}) {
        RecordingSurface dst(64, 64), src(20, 12);
        EXPECT_EQ(CTransBlt::Blt(e, &dst, &src, 0, 0, 150, 4, 255, nullptr), 0);
        // Phase 256 is tried as well because it draws the whole picture in a valid mode, and must
        // still refuse this one.
        EXPECT_EQ(CTransBlt::Blt(e, &dst, &src, 0, 0, 256, 4, 255, nullptr), 0);
        EXPECT_TRUE(dst.calls.empty()) << e;
    }
}

// Pictures partly off the canvas, every draw mode, a clip: nothing is drawn
// outside the clip (the canvas is small, so pieces cut by the picture's or
// the canvas's edges are exercised too; ASan checks the memory).
TEST(StripEffects, NothingLeavesTheClip) {
    const Rect clip{2, 3, 17, 12};
    // Larger than the 20 x 15 canvas, so the picture is cut at the left and top from (-5, -4), and
    // at the right and bottom from the other two positions.
    auto opaque = MakePicture(23, 17);
    auto alpha = MakePicture(23, 17, Argb8888);
    for (int e :
         {0, 2, 12, 13, 14, 15, 16, 17, 18, 19, 20, 28, 29, 30, 31, 32, 36, 39, 41, 42, 46, 47, 49, 52, 69, 70}) {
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

// The second half: partners draw each other's shape at 512 - p, the combs
// their own, the rest nothing.
TEST(StripEffects, SecondHalfOfThePhase) {
    auto src = MakePicture(19, 13);
    const auto same = [&](int a, int pa, int b, int pb) {
        return DrawnCanvas(a, *src, 1, 1, pa, 21, 15)->pixels == DrawnCanvas(b, *src, 1, 1, pb, 21, 15)->pixels;
    };
    // Squares pair with the opposite corner and blinds with the opposite direction: effect 13 at
    // phase 300 must equal effect 16 at 212. The combs, 17 to 20, are their own partners.
    const int pairs[][2] = {{13, 16}, {16, 13}, {14, 15}, {15, 14}, {36, 37}, {39, 38},
                            {40, 41}, {43, 42}, {17, 17}, {18, 18}, {19, 19}, {20, 20}};
    for (const auto& pair : pairs) {
        for (int p : {257, 300, 400, 511}) {
            EXPECT_TRUE(same(pair[0], p, pair[1], 512 - p)) << pair[0] << " at " << p;
        }
    }
    for (int e : {0, 2, 12, 28, 32, 46, 53, 69, 70}) {
        // Phase 0 leaves the canvas bare, so equality means that nothing is drawn at 300.
        EXPECT_TRUE(same(e, 300, e, 0)) << e;
    }
}

}  // namespace
