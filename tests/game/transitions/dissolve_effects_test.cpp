// The random dissolves, checked against the game's generator replayed in the
// order the effects draw from it: once per block in raster order (the
// settling blocks up to three times), once per row for the row jitter.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "frame/crt_random.h"
#include "game/transitions/trans_blt.h"
#include "graphics/general_blt.h"
#include "tests/game/transitions/expected_canvas.h"
#include "tests/game/transitions/transition_test_support.h"

using transtest::DrawnInPlace;
using transtest::ExpectedCanvas;
using transtest::MakeCanvas;
using transtest::MakePicture;
using transtest::RecordingSurface;

namespace {

// Effect numbers run by the three shared contract tests at the end; a dissolve missing here would
// miss those checks.
const int kDissolveEffects[] = {5, 6, 7, 8, 9, 10, 11, 21};
const std::vector<int> kDissolveFamily(std::begin(kDissolveEffects), std::end(kDissolveEffects));

class DissolveEffects : public ::testing::Test {
protected:
    // Building the shared tables restarts the generator once per process;
    // get that out of the way before any test seeds it.
    void SetUp() override { CTransBlt::InitTables(); }
};

// Takes exactly one number from the generator and keeps its low eight bits, 0 to 255. The replays
// depend on that count, so a call added or dropped shifts every later block's byte.
int Rand8() { return crt::Rand() & 255; }

// Picture 18 x 7: the last column of 4 x 2 blocks is 2 wide, the last row 1
// high. Drawn at (3, 2) on a canvas with a margin all round.
constexpr int kW = 18, kH = 7, kX = 3, kY = 2;

using Threshold = int (*)(int bx, int by, int w, int h, int p);
// A block is drawn when its random byte is at most the threshold, so a negative result rules the
// block out and 255 or more always admits it.
struct GradientCase {
    int effect;
    Threshold threshold;
};
// The gradients add a position term to 2 * p - 256. For effect 9 at phase 60 with h = 7, the block
// row at by = 6 gets 6 * 256 / 7 + 120 - 256 = 83 and admits bytes 0 to 83, while by = 0 gets -136
// and admits none.
const GradientCase kGradients[] = {
    {7, [](int, int, int, int, int p) { return p; }},
    {8, [](int, int by, int, int h, int p) { return (h - by - 1) * 256 / h + 2 * p - 256; }},
    {9, [](int, int by, int, int h, int p) { return by * 256 / h + 2 * p - 256; }},
    {10, [](int bx, int, int w, int, int p) { return (w - bx - 1) * 256 / w + 2 * p - 256; }},
    {11, [](int bx, int, int w, int, int p) { return bx * 256 / w + 2 * p - 256; }},
};

TEST_F(DissolveEffects, BlockDissolvesDrawExactlyTheBlocksTheirRandomByteAdmits) {
    for (const GradientCase& c : kGradients) {
        for (int p : {1, 60, 128, 200, 255}) {
            SCOPED_TRACE(::testing::Message() << "effect " << c.effect << " phase " << p);
            auto canvas = MakeCanvas(kW + 6, kH + 4);
            auto picture = MakePicture(kW, kH);
            // Each effect and phase pair gets a seed of its own: phases are at least 55 apart,
            // which moves the seed by 385, while the effects move it by at most 4.
            const unsigned seed = 1000u + unsigned(p) * 7u + unsigned(c.effect);
            crt::Srand(seed);
            EXPECT_EQ(CTransBlt::Blt(c.effect, canvas.get(), picture.get(), kX, kY, p, 0, 255, nullptr), 0);
            // The first number after the effect marks how far it advanced the generator. The
            // replay below must arrive at the same number, which catches a draw too many or too
            // few even when the picture matches.
            const int next = crt::Rand();

            crt::Srand(seed);
            std::vector<bool> drawn;
            // A rejected block still uses up its number, so the replay draws for each block
            // without exception and in the same row by row order.
            for (int by = 0; by < kH; by += 2)
                for (int bx = 0; bx < kW; bx += 4) drawn.push_back(Rand8() <= c.threshold(bx, by, kW, kH, p));
            EXPECT_EQ(crt::Rand(), next) << "one random number per block";
            // Rounded up to count the narrow last column: (18 + 3) / 4 = 5. Pixel (17, 6) then
            // looks up entry 3 * 5 + 4 = 19, the last of the 20 blocks.
            const int columns = (kW + 3) / 4;
            EXPECT_TRUE(DrawnInPlace(*canvas, kW, kH, kX, kY,
                                     [&](int i, int j) { return drawn[std::size_t((j / 2) * columns + i / 4)]; }));
        }
    }
}

TEST_F(DissolveEffects, PlainDissolveAtPhase255DrawsEveryBlock) {
    auto canvas = MakeCanvas(kW + 6, kH + 4);
    auto picture = MakePicture(kW, kH);
    // The seed has no influence on the result: at phase 255 the threshold is 255, which no byte
    // exceeds.
    crt::Srand(77);
    CTransBlt::Blt(7, canvas.get(), picture.get(), kX, kY, 255, 0, 255, nullptr);
    EXPECT_TRUE(DrawnInPlace(*canvas, kW, kH, kX, kY, [](int, int) { return true; }));
}

TEST_F(DissolveEffects, GradientOnTallPictureAdmitsOnlyTheTopAtPhaseOne) {
    // 480 rows at phase 1: the top row of blocks needs r <= 1, the second
    // r <= 0, every row further down a negative number (never).
    auto picture = MakePicture(4, 480);
    int drawn = 0;
    for (unsigned seed = 0; seed < 400; ++seed) {
        RecordingSurface dst;
        crt::Srand(seed);
        CTransBlt::Blt(8, &dst, picture.get(), 0, 0, 1, 0, 255, nullptr);
        crt::Srand(seed);
        // The picture is one block wide, so the second number belongs to the second row of blocks.
        // With h = 480 the thresholds are 255 + 2 - 256 = 1 at by = 0 and 254 + 2 - 256 = 0 at by
        // = 2.
        const int first = Rand8(), second = Rand8();
        const std::size_t want = (first <= 1 ? 1u : 0u) + (second == 0 ? 1u : 0u);
        ASSERT_EQ(dst.calls.size(), want) << seed;
        for (const auto& call : dst.calls) EXPECT_LE(call.rect.top, 2);
        drawn += int(want);
    }
    // Without this the test could pass on 400 seeds that all draw nothing.
    EXPECT_GT(drawn, 0);
}

TEST_F(DissolveEffects, RowJitterOffsetsEveryRowByItsRandomNumber) {
    // At phase 1 the offset lies between -127 and 127, so the 9 columns placed at 140 stay within
    // columns 13 to 275 of the 300 and no row is cut.
    constexpr int w = 9, h = 5, x0 = 140, y0 = 1, cw = 300, ch = 7;
    for (int p : {1, 100, 254, 255}) {
        SCOPED_TRACE(p);
        auto canvas = MakeCanvas(cw, ch);
        auto picture = MakePicture(w, h);
        crt::Srand(unsigned(p));
        EXPECT_EQ(CTransBlt::Blt(5, canvas.get(), picture.get(), x0, y0, p, 0, 255, nullptr), 0);
        crt::Srand(unsigned(p));
        ExpectedCanvas expected(cw, ch, w, h);
        // The spread narrows with the phase. At 254 m is 2 and the offsets are -1 or 0; at 255 m
        // is 1, the remainder is always 0 and each row lies in its place.
        const int m = 256 - p;
        for (int r = 0; r < h; ++r) expected.Paint(0, r, w, r + 1, x0 + crt::Rand() % m - m / 2, y0 + r);
        EXPECT_TRUE(expected.Matches(*canvas));
        if (p == 255) {
            EXPECT_TRUE(DrawnInPlace(*canvas, w, h, x0, y0, [](int, int) { return true; }));
        }
    }
}

TEST_F(DissolveEffects, SettlingBlocksShowContentFromOffTheirPlace) {
    struct Case {
        int w, h, p;
    };
    // 13 wide: a first block displaced by up to 9 still ends inside; 5 wide:
    // only displacements of 0 or 1 fit, others fall back to 0.
    for (const Case c :
         {Case{13, 7, 1}, Case{13, 7, 150}, Case{13, 7, 210}, Case{13, 7, 240}, Case{13, 7, 255}, Case{5, 3, 1}}) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " phase " << c.p);
        const int cw = c.w + 4, ch = c.h + 4;
        auto canvas = MakeCanvas(cw, ch);
        auto picture = MakePicture(c.w, c.h);
        crt::Srand(4242);
        EXPECT_EQ(CTransBlt::Blt(6, canvas.get(), picture.get(), 2, 2, c.p, 0, 255, nullptr), 0);
        const int next = crt::Rand();
        crt::Srand(4242);
        // The range of the displacement shrinks in steps: 0 to 9 below phase 128, then 0 to 5, 0
        // to 3, and 0 or 1 from 230 on.
        const int n = c.p < 128 ? 10 : c.p < 200 ? 6 : c.p < 230 ? 4 : 2;
        ExpectedCanvas expected(cw, ch, c.w, c.h);
        int displaced = 0;
        for (int by = 0; by < c.h; by += 2)
            for (int bx = 0; bx < c.w; bx += 4) {
                const int bw = std::min(4, c.w - bx), bh = std::min(2, c.h - by);
                int dx = 0, dy = 0;
                // A block whose byte is at most the phase is settled and takes no further numbers.
                // At phase 255 that holds for all blocks, so each uses one number.
                if (Rand8() > c.p) {
                    dx = crt::Rand() % n;
                    dy = crt::Rand() % n;
                    // Both numbers are already drawn when an offset is dropped, and each axis
                    // falls back by itself. The cut size bw counts: in the 5 wide picture the
                    // block at bx = 4 is 1 wide, so even dx = 1 would end at 6.
                    if (bx + dx + bw > c.w) dx = 0;
                    if (by + dy + bh > c.h) dy = 0;
                }
                displaced += dx != 0 || dy != 0;
                // The displacement applies to the source rectangle; the destination stays the
                // block's own place, so no gaps or overlaps arise.
                expected.Paint(bx + dx, by + dy, bx + dx + bw, by + dy + bh, 2 + bx, 2 + by);
            }
        EXPECT_EQ(crt::Rand(), next);
        EXPECT_TRUE(expected.Matches(*canvas));
        if (c.p == 1 && c.w == 13) {
            EXPECT_GT(displaced, 0) << "the seed shows no displacement";
        }
    }
}

TEST_F(DissolveEffects, RadialDissolveGrowsANoisyDiscFromTheCentre) {
    // Many seeds, so that blocks right at the edge of the admitted band show
    // an error of a single unit in the distance.
    constexpr int w = 15, h = 9;
    for (int p : {1, 64, 128, 200, 255}) {
        for (unsigned seed = 0; seed < 40; ++seed) {
            SCOPED_TRACE(::testing::Message() << "phase " << p << " seed " << seed);
            auto canvas = MakeCanvas(w + 2, h + 2);
            auto picture = MakePicture(w, h);
            crt::Srand(seed);
            EXPECT_EQ(CTransBlt::Blt(21, canvas.get(), picture.get(), 1, 1, p, 0, 255, nullptr), 0);
            crt::Srand(seed);
            // Reach and distance are both in doubled units, which keeps the centre of an odd size
            // exact. At phase 64 reach is 24 * 64 / 256 = 6; the block at (8, 4) is hypot(1, -1) =
            // 1.41 away and admits bytes up to 4.58, that is 0 to 4.
            const int reach = (w + h) * p / 256;
            std::vector<bool> drawn;
            for (int by = 0; by < h; by += 2)
                for (int bx = 0; bx < w; bx += 2)
                    drawn.push_back(Rand8() <= reach - std::hypot(2.0 * bx - w, 2.0 * by - h));
            const int columns = (w + 1) / 2;
            ASSERT_TRUE(DrawnInPlace(*canvas, w, h, 1, 1,
                                     [&](int i, int j) { return drawn[std::size_t((j / 2) * columns + i / 2)]; }));
        }
    }
}

TEST_F(DissolveEffects, PhaseZeroDrawsNothingAndPhase256TheWholePicture) {
    transtest::ExpectNothingThenWhole(kDissolveFamily, kW, kH, kX, kY, kW + 6, kH + 4);
}

TEST_F(DissolveEffects, PiecesUseTheModesBlitAndTheClip) {
    transtest::ExpectPiecesUseTheModesBlitAndTheClip(kDissolveFamily, kW, kH, 255, [] { crt::Srand(5); });
}

TEST_F(DissolveEffects, ModeOutsideTheTableDrawsNothing) {
    transtest::ExpectModeOutsideTheTableDrawsNothing(kDissolveFamily, kW, kH);
}

}  // namespace
