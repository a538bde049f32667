// The level fade and the block patterns: in-place patterns against per-pixel
// predicates, moving blocks against a canvas painted block by block from
// the displacement formulas, written here with plain arithmetic (floor
// divisions instead of shifts, doubles for the rounding of MulDiv).

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "frame/crt_random.h"
#include "frame/sin_table.h"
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

const int kPatternEffects[] = {22, 23, 33, 34, 35, 44, 45, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68};

// The family's numbers, but the one left out.
std::vector<int> PatternFamily(int without = -1) {
    std::vector<int> family;
    for (int effect : kPatternEffects)
        if (effect != without) family.push_back(effect);
    return family;
}

// The random table as the game defines it: the first 256 bytes of the
// generator after seed 0. Built here by hand from the generator.
const std::array<int, 256>& R() {
    // Built on the first call, which leaves the generator 256 numbers past seed 0. A test that
    // seeds the generator for itself must not make that first call after seeding.
    static const std::array<int, 256> table = [] {
        CTransBlt::InitTables();  // its own first seeding must not come later
        std::array<int, 256> t{};
        crt::Srand(0);
        for (int& v : t) v = crt::Rand() & 255;
        return t;
    }();
    return table;
}
// The mask wraps the index, so the formulas may pass sums far beyond the table: 1468 reads entry
// 188.
int Rt(long long i) { return R()[std::size_t(i & 255)]; }
// A cosine scaled by 65536 with 512 steps to the full turn. The mask also wraps negative indices,
// so C(a - 128), a quarter turn back, serves as the sine of a for any a.
long long C(long long i) { return CSinTable::Get()[int(i & 511)]; }
// Rounds towards minus infinity as an arithmetic shift does; the built-in division would round
// towards zero. For -1 / 65536 the two give -1 and 0, which moves a block by a pixel.
long long FloorDiv(long long a, long long b) { return static_cast<long long>(std::floor(double(a) / double(b))); }
// Distance still to go, shrinking as the phase grows. The truncation is in the subtracted part:
// for 22 x 13 at phase 128 it is 35 - 17 = 18, and for a picture with any size it is at least 1 up
// to phase 255.
long long Reach(int w, int h, int p) { return (w + h) - (w + h) * p / 256; }

// ---- level fade ----

TEST(PatternEffects, LevelFadeDrawsTheWholePictureAtLevelPhase) {
    const Rect clip{0, 0, 30, 30};
    struct Case {
        int mode;
        SurfaceType type;
        std::uint32_t op;
    };
    // Mode 1 is the one that picks the keyed blend. In mode 3 the source type makes no difference
    // here, unlike for the whole picture at phase 256.
    for (const Case c : {Case{0, Xrgb8888, BltOp_LevelBlend}, Case{1, Xrgb8888, BltOp_KeyLevelBlend},
                         Case{2, Xrgb8888, BltOp_LevelBlend}, Case{3, Argb8888, BltOp_LevelBlend},
                         Case{3, Xrgb8888, BltOp_LevelBlend}}) {
        for (int p : {1, 128, 255}) {
            SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " phase " << p);
            RecordingSurface dst, src(20, 10, c.type);
            EXPECT_EQ(CTransBlt::Blt(54, &dst, &src, 5, -3, p, c.mode, 255, &clip), 0);
            ASSERT_EQ(dst.calls.size(), 1u);
            EXPECT_EQ(dst.calls[0].op, c.op);
            EXPECT_EQ(dst.calls[0].value, std::uint32_t(p)) << "the level is the phase, never alpha";
            EXPECT_EQ(dst.calls[0].at.x, 5);
            EXPECT_EQ(dst.calls[0].at.y, -3);
            EXPECT_FALSE(dst.calls[0].hasRect);
            EXPECT_FALSE(dst.calls[0].sized);
            EXPECT_EQ(dst.calls[0].clip, &clip);
            EXPECT_EQ(dst.calls[0].source, src.GetSurfaceInfo());
        }
    }
    RecordingSurface dst, src(20, 10);
    // An unknown mode is reported as -1 both at a partial phase and at 256, and nothing is drawn
    // in either case.
    EXPECT_EQ(CTransBlt::Blt(54, &dst, &src, 0, 0, 128, 4, 255, nullptr), -1);
    EXPECT_EQ(CTransBlt::Blt(54, &dst, &src, 0, 0, 256, 4, 255, nullptr), -1);
    EXPECT_TRUE(dst.calls.empty());
    // The second half fades out again.
    EXPECT_EQ(CTransBlt::Blt(54, &dst, &src, 0, 0, 300, 0, 255, nullptr), 0);
    ASSERT_EQ(dst.calls.size(), 1u);
    EXPECT_EQ(dst.calls[0].value, 212u);
}

TEST(PatternEffects, LevelFadeBlendsPixels) {
    auto canvas = MakeCanvas(4, 2);
    auto picture = MakePicture(4, 2);
    // Alpha is 0 here and the picture still appears, so the level comes from the phase. The
    // expected s * 128 / 255 has no background term: it relies on the canvas adding nothing to the
    // sum.
    CTransBlt::Blt(54, canvas.get(), picture.get(), 0, 0, 128, 2, 0, nullptr);
    const std::uint32_t src = transtest::SourceColour(1, 1);
    const std::uint32_t got = transtest::PixelAt(*canvas, 1, 1) & 0xFFFFFF;
    for (int shift : {0, 8, 16}) {
        const int s = int(src >> shift & 0xFF), g = int(got >> shift & 0xFF);
        EXPECT_NEAR(g, s * 128 / 255, 1) << shift;
    }
}

// ---- patterns drawn in place ----

struct InPlaceCase {
    // The predicate gets pixel coordinates relative to the picture, not the canvas, and says
    // whether that pixel is drawn at phase p.
    int effect;
    std::vector<int> phases;
    std::function<bool(int i, int j, int p)> drawn;
};

bool DelayedTile(int i, int j, int p, int tile, int step, int shift) {
    const int tx = i / tile * tile, c = j / tile * step;
    // Rows of the tile shown so far, at most the whole tile; zero or less shows none. For 8 pixel
    // tiles at phase 255 a table entry of 0 gives (255 >> 4) - 8 = 7 rows and one of 255 gives
    // (382 >> 4) - 8 = 15, cut to 8. At phase 1 even 255 gives 8 - 8 = 0.
    const int q = std::min(((Rt(tx / 8 + c) / 2 + p) >> shift) - tile, tile);
    return j % tile < q;
}

// Phases sit on both sides of a step where one exists: p / 64 is 0 at 63 and 1 at 64. At 255 the
// divisions give 3, 7 and 15, so the cells and runs still have a gap one pixel wide just before
// the end.
const InPlaceCase kInPlace[] = {
    {33, {1, 63, 64, 128, 255}, [](int i, int j, int p) { return i % 4 < p / 64 && j % 4 < p / 64; }},
    {34, {1, 31, 32, 200, 255}, [](int i, int j, int p) { return i % 8 < p / 32 && j % 8 < p / 32; }},
    {35, {1, 15, 16, 200, 255}, [](int i, int j, int p) { return i % 16 < p / 16 && j % 16 < p / 16; }},
    // Runs start at -(j % 7) (resp. 15) and repeat every 8 (16) columns.
    {44, {1, 31, 32, 100, 255}, [](int i, int j, int p) { return (i + j % 7) % 8 < p / 32; }},
    {45, {1, 15, 16, 100, 255}, [](int i, int j, int p) { return (i + j % 15) % 16 < p / 16; }},
    {65, {1, 100, 128, 200, 255}, [](int i, int j, int p) { return DelayedTile(i, j, p, 8, 104, 4); }},
    {66, {1, 100, 128, 200, 255}, [](int i, int j, int p) { return DelayedTile(i, j, p, 16, 208, 3); }},
};

TEST(PatternEffects, InPlacePatternsDrawTheirCellsRunsAndTiles) {
    // Odd sizes: the last cells, runs and tiles are cut at the edges.
    constexpr int w = 37, h = 21;
    for (const InPlaceCase& c : kInPlace) {
        for (int p : c.phases) {
            SCOPED_TRACE(::testing::Message() << "effect " << c.effect << " phase " << p);
            auto canvas = MakeCanvas(w + 4, h + 4);
            auto picture = MakePicture(w, h);
            EXPECT_EQ(CTransBlt::Blt(c.effect, canvas.get(), picture.get(), 2, 3, p, 0, 255, nullptr), 0);
            EXPECT_TRUE(DrawnInPlace(*canvas, w, h, 2, 3, [&](int i, int j) { return c.drawn(i, j, p); }));
        }
    }
}

TEST(PatternEffects, CellSquaresAtTheEdgesOfTheirSteps) {
    auto picture = MakePicture(8, 8);
    auto none = MakeCanvas(8, 8);
    CTransBlt::Blt(33, none.get(), picture.get(), 0, 0, 63, 0, 255, nullptr);
    EXPECT_TRUE(DrawnInPlace(*none, 8, 8, 0, 0, [](int, int) { return false; }));
    auto most = MakeCanvas(8, 8);
    CTransBlt::Blt(33, most.get(), picture.get(), 0, 0, 255, 0, 255, nullptr);
    // 255 / 64 = 3, so each 4 x 4 cell shows a 3 x 3 square and its last row and column stay
    // empty. At 63 the quotient is 0 and nothing is drawn.
    const char* rows[] = {"###.###.", "###.###.", "###.###.", "........"};
    EXPECT_TRUE(DrawnInPlace(*most, 8, 8, 0, 0, [&](int i, int j) { return rows[j % 4][i] == '#'; }));
}

TEST(PatternEffects, SlantStripesAtFullThicknessLeaveOneSlantingColumnInEight) {
    auto picture = MakePicture(16, 9);
    auto canvas = MakeCanvas(16, 9);
    CTransBlt::Blt(44, canvas.get(), picture.get(), 0, 0, 255, 0, 255, nullptr);
    // Row j's runs start at -(j % 7): the gap is column 7 - j % 7 (mod 8).
    const int gaps[] = {7, 6, 5, 4, 3, 2, 1, 7, 6};
    EXPECT_TRUE(DrawnInPlace(*canvas, 16, 9, 0, 0, [&](int i, int j) { return i % 8 != gaps[j]; }));
}

TEST(PatternEffects, DelayedTileWithTheSmallestDelayLacksItsLastRowAtPhase255) {
    // Tile column 12 of tile row 14 reads table entry 12 + 14 * 104 = 188
    // (mod 256), one of the entries of 0 or 1.
    ASSERT_LE(Rt(188), 1);
    auto picture = MakePicture(104, 120);
    auto canvas = MakeCanvas(104, 120);
    CTransBlt::Blt(65, canvas.get(), picture.get(), 0, 0, 255, 0, 255, nullptr);
    // An entry of 0 or 1 halves to 0, so the tile gets (255 >> 4) - 8 = 7 rows: 112 to 118 are
    // there and 119 is missing.
    for (int i = 96; i < 104; ++i) {
        for (int j = 112; j < 119; ++j) EXPECT_EQ(transtest::SourceAt(*canvas, i, j), (transtest::SourcePixel{i, j}));
        EXPECT_EQ(transtest::SourceAt(*canvas, i, 119), transtest::SourcePixel{}) << i;
    }
    int full = 0;
    for (int ty = 0; ty < 120; ty += 8)
        for (int tx = 0; tx < 104; tx += 8)
            full += transtest::SourceAt(*canvas, tx, ty + 7) == (transtest::SourcePixel{tx, ty + 7});
    // A tile counts as full when its last row has arrived. An entry of 2 or more is enough, (1 +
    // 255) >> 4 = 16, so of the 13 x 15 tiles just the one above falls short.
    EXPECT_EQ(full, 13 * 15 - 1);
}

// ---- torn wipes ----

TEST(PatternEffects, TornWipeDrawsTheWipedPartAndSixShiftedRowsBeyondTheFront) {
    // The margin of 8 columns on either side takes the shifts of 6 to the left and 2 to the right,
    // so no torn row is cut.
    constexpr int w = 20, h = 19, x0 = 8, y0 = 2, cw = w + 16, ch = h + 4;
    // h / 9 = 2 to the right for the first, third and fifth row beyond the
    // front, h / 3 = 6 to the left for the others.
    const int shifts[] = {2, -6, 2, -6, 2, -6};
    for (int effect : {22, 23}) {
        for (int p : {1, 14, 128, 250, 255}) {
            SCOPED_TRACE(::testing::Message() << "effect " << effect << " phase " << p);
            auto canvas = MakeCanvas(cw, ch);
            auto picture = MakePicture(w, h);
            EXPECT_EQ(CTransBlt::Blt(effect, canvas.get(), picture.get(), x0, y0, p, 0, 255, nullptr), 0);
            ExpectedCanvas expected(cw, ch, w, h);
            // Rows fully wiped in: 0 at phase 1, 1 at 14 and 18 at both 250 and 255. With s = 0
            // the torn rows alone are drawn, and with s = 18 a single torn row is left before the
            // edge.
            const int s = std::min(h * p / 256, h);
            if (effect == 22) {
                expected.Paint(0, 0, w, s, x0, y0);
                for (int i = 0; i < 6 && s + i < h; ++i)
                    expected.Paint(0, s + i, w, s + i + 1, x0 + shifts[i], y0 + s + i);
            } else {
                expected.Paint(0, h - s, w, h, x0, y0 + h - s);
                // Effect 23 wipes upwards, so the torn rows are counted from the front towards the
                // top and the first shift belongs to the row just above it.
                for (int i = 0; i < 6 && h - s - 1 - i >= 0; ++i) {
                    const int row = h - s - 1 - i;
                    expected.Paint(0, row, w, row + 1, x0 + shifts[i], y0 + row);
                }
            }
            EXPECT_TRUE(expected.Matches(*canvas));
        }
    }
}

// ---- moving blocks ----

struct Offset {
    long long dx = 0, dy = 0;
};
// The formula gets the block's top-left corner in the picture and returns how far from its own
// place the block lands. Both block sizes also drive the raster loop, so they decide which table
// entries are read.
struct MovingCase {
    int effect;
    int bw, bh;
    std::function<Offset(int bx, int by, int w, int h, int p)> offset;
};

// Direction from the centre, 256 long (the offset itself at the centre).
void Unit(int bx, int by, int w, int h, long long* ux, long long* uy) {
    const long long ox = bx - w / 2, oy = by - h / 2;
    // The distance is cut to a whole number before dividing, and the divisions round towards zero.
    // (3, 4) gives d = 5 and (153, 204), but (1, 1) gives d = 1 and (256, 256), longer than 256.
    // At the centre itself d is 0 and must not be divided by.
    const long long d = static_cast<long long>(std::sqrt(double(ox * ox + oy * oy)));
    *ux = d ? ox * 256 / d : ox;
    *uy = d ? oy * 256 / d : oy;
}

Offset Radial(int bx, int by, int w, int h, int p) {
    long long ux, uy;
    Unit(bx, by, w, h, &ux, &uy);
    // The table byte and the direction each carry a factor of 256, hence 65536. A byte of 128,
    // direction 256 and k = 18 give an offset of 9. Neighbouring table entries are used for x and
    // y, so blocks with the same bx + by share them.
    const long long k = Reach(w, h, p);
    return {FloorDiv(Rt(bx + by) * ux * k, 65536), FloorDiv(Rt(bx + by + 1) * uy * k, 65536)};
}

Offset Spin(int bx, int by, int w, int h, int p) {
    // The angle runs from 510 at phase 1 down to 2 at phase 255, nearly one full turn of 512. The
    // distance from the centre is not scaled, so the picture turns at full size.
    const long long a = (256 - p) * 2, ox = bx - w / 2, oy = by - h / 2;
    // Each product is rounded down by itself before the sum. Rounding the sum once could differ by
    // a pixel.
    const long long rx = FloorDiv(C(a) * ox, 65536) - FloorDiv(C(a - 128) * oy, 65536);
    const long long ry = FloorDiv(C(a - 128) * ox, 65536) + FloorDiv(C(a) * oy, 65536);
    // The rotated position is counted from the centre; subtracting the block's own corner turns it
    // into the offset that MovingCase expects.
    return {w / 2 + rx - bx, h / 2 + ry - by};
}

const MovingCase kMoving[] = {
    {55, 4, 2,
     [](int bx, int by, int w, int h, int p) {
         // No direction is involved and the table is never negative, so blocks approach from the
         // right and from below only.
         const long long k = Reach(w, h, p);
         return Offset{Rt(bx + by) * k / 256, Rt(bx + by + 1) * k / 256};
     }},
    {56, 4, 2, Radial},
    {57, 2, 2, Radial},
    {58, 4, 2,
     [](int bx, int by, int w, int h, int p) {
         const Offset o = Radial(bx, by, w, h, p);
         // The factor swings the blocks through the centre: at phase 128 the index is 256 and the
         // offset is reversed. It multiplies an offset that is already rounded, so rounding
         // happens twice.
         const long long c = C((256 - p) * 2);
         return Offset{FloorDiv(o.dx * c, 65536), FloorDiv(o.dy * c, 65536)};
     }},
    {59, 4, 2,
     [](int bx, int by, int w, int h, int p) {
         long long ux, uy;
         Unit(bx, by, w, h, &ux, &uy);
         const long long k = Reach(w, h, p), a = (256 - p) * 2;
         // 1 << 24 removes the 256 of the direction and the 65536 of the cosine together. No table
         // byte takes part, so blocks in the same direction from the centre move alike.
         return Offset{FloorDiv(ux * k * C(a), 1 << 24), FloorDiv(uy * k * C(a - 128), 1 << 24)};
     }},
    {60, 4, 2,
     [](int bx, int by, int w, int h, int p) {
         const long long k = Reach(w, h, p), a = (256 - p) * 2;
         const double scale = 16777216.0;
         // Rounds to the nearest with halves away from zero, as MulDiv does, where the other
         // formulas round down. The horizontal angle runs at a quarter of the speed of the
         // vertical one.
         return Offset{std::llround(double(k) * double(C(a >> 2) * (bx - w / 2)) / scale),
                       std::llround(double(k) * double(C(a - 128) * (by - h / 2)) / scale)};
     }},
    {61, 2, 2, Spin},
    {62, 4, 4, Spin},
    {63, 8, 8, Spin},
    {64, 4, 2,
     [](int bx, int by, int, int, int p) {
         const int r = Rt((by / 2) * 29 + bx / 4);
         // Blocks rise from below, each from its own depth: at phase 1 a byte of 255 gives 255 *
         // 383 / 256 = 381, a byte of 0 gives 127. The sideways sway is at most a quarter of that
         // depth and dies away with it.
         const long long s = (256 - p) * (128 + r) / 256;
         return Offset{FloorDiv(C(4 * s + 2 * r) * (s / 4), 65536), s};
     }},
    {67, 4, 4,
     [](int bx, int by, int, int, int p) {
         // Divides by a growing number, so the jitter collapses early: d is 1 at phase 1, 51 at
         // 100 and 128 at 255. The division rounds towards zero, which leaves -1 for a byte of 0
         // at the end and 0 for the rest.
         const int d = p / 2 + 1;
         return Offset{(Rt((by / 4) * 13 + bx / 4) - 128) / d, (Rt((by / 4) * 19 + bx / 4) - 128) / d};
     }},
    {68, 4, 4,
     [](int bx, int by, int, int, int p) {
         // Shrinks evenly with the phase instead and rounds down: a byte of 0 gives -16 at phase 1
         // and -1 at 255, where all bytes below 128 still give -1.
         return Offset{FloorDiv((Rt((by / 4) * 13 + bx / 4) - 128) * (256 - p), 2048),
                       FloorDiv((Rt((by / 4) * 19 + bx / 4) - 128) * (256 - p), 2048)};
     }},
};

TEST(PatternEffects, MovingBlocksLandWhereTheirFormulasPutThem) {
    // 22 x 13: the last column of blocks is cut for every block width, the
    // last row for every block height. 24 x 12: the centre on a corner of
    // every block size, blocks alike on both sides of it; 24 x 14 only
    // across, 20 x 10 only for blocks two wide.
    const std::pair<int, int> sizes[] = {{22, 13}, {24, 12}, {24, 14}, {20, 10}};
    // Margin for blocks that land outside the picture. Longer offsets, such as the depths of
    // effect 64 at phase 1, leave the canvas altogether, and Paint cuts them as the effect's
    // drawing is cut.
    constexpr int m = 70;
    for (const auto& [w, h] : sizes)
        for (const MovingCase& c : kMoving) {
            for (int p : {1, 64, 100, 128, 200, 255}) {
                SCOPED_TRACE(::testing::Message()
                             << "effect " << c.effect << " phase " << p << ", " << w << " x " << h);
                const int cw = w + 2 * m, ch = h + 2 * m;
                auto canvas = MakeCanvas(cw, ch);
                auto picture = MakePicture(w, h);
                EXPECT_EQ(CTransBlt::Blt(c.effect, canvas.get(), picture.get(), m, m, p, 0, 255, nullptr), 0);
                ExpectedCanvas expected(cw, ch, w, h);
                // The order matters because moved blocks overlap: the later block in raster order
                // has to end up on top.
                for (int by = 0; by < h; by += c.bh)
                    for (int bx = 0; bx < w; bx += c.bw) {
                        const Offset o = c.offset(bx, by, w, h, p);
                        expected.Paint(bx, by, bx + c.bw, by + c.bh, m + bx + o.dx, m + by + o.dy);
                    }
                EXPECT_TRUE(expected.Matches(*canvas));
            }
        }
}

TEST(PatternEffects, SpinInAtHalfPhaseTurnsThePictureUpsideDown) {
    // a = 256: cos = -1, sin = 0, so block (bx, by) lands at (w - bx, h - by).
    constexpr int w = 16, h = 8, cw = 2 * w + 2, ch = 2 * h + 2;
    auto canvas = MakeCanvas(cw, ch);
    auto picture = MakePicture(w, h);
    CTransBlt::Blt(61, canvas.get(), picture.get(), 0, 0, 128, 0, 255, nullptr);
    ExpectedCanvas expected(cw, ch, w, h);
    // Corners are mirrored, not blocks: (0, 0) lands at (16, 8) and covers two pixels beyond the
    // picture each way, and its content is not turned. That is why the canvas is twice the picture
    // plus 2.
    for (int by = 0; by < h; by += 2)
        for (int bx = 0; bx < w; bx += 2) expected.Paint(bx, by, bx + 2, by + 2, w - bx, h - by);
    EXPECT_TRUE(expected.Matches(*canvas));
}

// The pixels of the picture the calls drew, counted once per call: every
// block drawn once (neighbours moved alike may come as one strip) gives the
// picture's area.
long AreaDrawn(const RecordingSurface& dst) {
    long area = 0;
    for (const auto& c : dst.calls) area += long{c.rect.right - c.rect.left} * (c.rect.bottom - c.rect.top);
    return area;
}

TEST(PatternEffects, ScatterNearTheEndIsWithinFourPixelsOnAFullScreen) {
    // 640 x 480 at phase 255: k = 1120 - 1115 = 5, so each block is at most
    // 255 * 5 / 256 = 4 pixels right of and below its place.
    RecordingSurface dst, src(640, 480);
    CTransBlt::Blt(55, &dst, &src, 0, 0, 255, 0, 255, nullptr);
    // The area shows that no block was left out or drawn twice, so the offsets measured below
    // cover the whole picture.
    ASSERT_EQ(AreaDrawn(dst), 640 * 480);
    int largest = 0;
    for (const auto& c : dst.calls) {
        const int dx = c.at.x - c.rect.left, dy = c.at.y - c.rect.top;
        EXPECT_TRUE(dx >= 0 && dx <= 4 && dy >= 0 && dy <= 4) << dx << "," << dy;
        largest = std::max({largest, dx, dy});
    }
    // The limit must be reached as well as kept: a table byte of 205 or more gives 4, since 205 *
    // 5 / 256 = 4.
    EXPECT_EQ(largest, 4);
}

TEST(PatternEffects, JitterShrinksFromItsFullSpread) {
    struct Case {
        int effect, phase, limit;
    };
    // The limits come from table bytes near 0, as -128 reaches further than 127. Effect 67 at
    // phase 1 gives -128 / 1, effect 68 gives -128 * 255 / 2048 rounded down to -16, and both end
    // at -1.
    for (const Case c : {Case{67, 1, 128}, Case{67, 255, 1}, Case{68, 1, 16}, Case{68, 255, 1}}) {
        RecordingSurface dst, src(640, 480);
        CTransBlt::Blt(c.effect, &dst, &src, 0, 0, c.phase, 0, 255, nullptr);
        ASSERT_EQ(AreaDrawn(dst), 640 * 480);
        int largest = 0;
        for (const auto& call : dst.calls)
            largest = std::max({largest, std::abs(call.at.x - call.rect.left), std::abs(call.at.y - call.rect.top)});
        EXPECT_EQ(largest, c.limit) << c.effect << " at " << c.phase;
    }
}

// ---- the contract, once for the family ----

TEST(PatternEffects, PhaseZeroDrawsNothingAndPhase256TheWholePicture) {
    constexpr int w = 22, h = 13;
    transtest::ExpectNothingThenWhole(PatternFamily(), w, h, 2, 2, w + 4, h + 4);
}

// Effect 54 is one whole-picture blend, checked above.
TEST(PatternEffects, PiecesUseTheModesBlitAndTheClip) {
    transtest::ExpectPiecesUseTheModesBlitAndTheClip(PatternFamily(54), 22, 13, 200);
}

TEST(PatternEffects, ModeOutsideTheTableDrawsNothing) {
    transtest::ExpectModeOutsideTheTableDrawsNothing(PatternFamily(54), 22, 13);
}

TEST(PatternEffects, LargePhasesAndTinyPicturesStayInside) {
    // A 1 x 1 picture and a 0 x 0 one at every partial phase step.
    for (int effect : kPatternEffects) {
        for (int p = 1; p < 256; p += 17) {
            for (int size : {0, 1}) {
                RecordingSurface dst, src(size, size);
                CTransBlt::Blt(effect, &dst, &src, 0, 0, p, 0, 255, nullptr);
                for (const auto& call : dst.calls) {
                    // A call without a rectangle stands for the whole picture, as effect 54 makes
                    // it, and has no edges to compare.
                    if (!call.hasRect) continue;
                    EXPECT_LE(call.rect.right, size) << effect;
                    EXPECT_LE(call.rect.bottom, size) << effect;
                }
            }
        }
    }
}

}  // namespace
