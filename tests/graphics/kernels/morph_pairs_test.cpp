// The per-pixel work of all 26 pairs in both operations: the cases the
// conversions and key rules name, then every pair against the general
// blit's reference model on random polygons, which also shows that each
// pair touches exactly the walk's pixels from the walk's source pixels.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "expected_pairs.h"
#include "graphics/morph_blt.h"
#include "morph_fixture.h"
#include "reference_model.h"

namespace {

using morphtest::GuardedImage;
using Bytes = std::vector<std::uint8_t>;

// Checks MorphBlt in two stages. A table of hand-worked pixels is drawn as one-to-one 2 x 2
// copies, each entry giving the source bytes, the key and the bytes the destination must end with.
// Random images are then drawn for each pair from CommonPairs, while a twin of the destination
// receives the pixels that ModelWalk lists and ReferencePixel computes. The twin has to be copied
// before MorphBlt runs, because the last comparison covers the whole memory of both.
struct PixelCase {
    std::string name;
    std::uint32_t op;
    // The destination type comes first here although the source bytes come first on the next line:
    // an entry with Argb565, Rgb565 draws from Rgb565 into Argb565.
    SurfaceType dst, src;
    // Bytes in memory order, low byte first: {0x34, 0x12} is the 16-bit word 0x1234.
    Bytes srcPixel, dstBefore;
    // Given with 8 bits per channel for every source format: 0x00FF00FF has to match the word
    // 0x7C1F in a 555 source (31 << 10 | 31) and 0xF81F in a 565 source (31 << 11 | 31).
    std::uint32_t colorKey;  // 0xAARRGGBB
    Bytes expected;
};

// Maps a 2 x 2 source of srcPixel one to one onto a 2 x 2 destination of
// dstBefore; every destination pixel must become `expected`.
TEST(MorphPixels, ConversionsAndKeyRules) {
    // Several keyed entries come as near pairs, one skipped and one drawn. With key 0x00FF00FF the
    // Argb555 word 0x7C1F leaves an Rgb555 destination alone, while 0xFC1F differs in bit 15, so
    // it is drawn and stored as 0x7C1F.
    const std::vector<PixelCase> cases = {
        {"Xrgb32 key: X byte not 0 is drawn",
         1,
         Xrgb8888,
         Xrgb8888,
         {0x30, 0x20, 0x10, 0x07},
         {1, 2, 3, 0},
         0x00102030,
         {0x30, 0x20, 0x10, 0x07}},
        {"Xrgb32 key colour with X 0 is skipped",
         1,
         Xrgb8888,
         Xrgb8888,
         {0x30, 0x20, 0x10, 0x00},
         {1, 2, 3, 0},
         0x00102030,
         {1, 2, 3, 0}},
        {"Argb32 key skipped whatever alpha",
         1,
         Argb8888,
         Argb8888,
         {0xFF, 0x00, 0xFF, 0x12},
         {1, 2, 3, 4},
         0x80FF00FF,
         {1, 2, 3, 4}},
        {"Argb32 other colour copied with its alpha",
         1,
         Argb8888,
         Argb8888,
         {0xFE, 0x00, 0xFF, 0x12},
         {1, 2, 3, 4},
         0x80FF00FF,
         {0xFE, 0x00, 0xFF, 0x12}},
        {"Argb565 word equal to the key skipped whatever alpha",
         1,
         Argb565,
         Argb565,
         {0xFF, 0xFF, 0x03, 0x77},
         {1, 2, 3, 4},
         0xF0FFFFFF,
         {1, 2, 3, 4}},
        {"Argb565 copies word and alpha, keeps the pad byte",
         0,
         Argb565,
         Argb565,
         {0x34, 0x12, 0x09, 0x77},
         {1, 2, 3, 4},
         0,
         {0x34, 0x12, 0x09, 4}},
        {"Argb565 from Rgb565: alpha 15, pad kept",
         0,
         Argb565,
         Rgb565,
         {0x34, 0x12},
         {1, 2, 3, 0x99},
         0,
         {0x34, 0x12, 0x0F, 0x99}},
        {"Argb555 from Rgb555 keyed, not the key",
         1,
         Argb555,
         Rgb555,
         {0x34, 0x12},
         {1, 2, 3, 0x99},
         0x00FF00FF,
         {0x34, 0x12, 0x0F, 0x99}},
        {"Rgb555 from Argb555: bit 15 cleared", 0, Rgb555, Argb555, {0x1F, 0xFC, 0x05, 0x00}, {1, 2}, 0, {0x1F, 0x7C}},
        {"Rgb555 from Argb555: bit 15 set never matches the key",
         1,
         Rgb555,
         Argb555,
         {0x1F, 0xFC, 0x05, 0x00},
         {1, 2},
         0x00FF00FF,
         {0x1F, 0x7C}},
        {"Rgb555 from Argb555: key colour with alpha 0 skipped",
         1,
         Rgb555,
         Argb555,
         {0x1F, 0x7C, 0x00, 0x00},
         {1, 2},
         0x00FF00FF,
         {1, 2}},
        {"Rgb555 same format: 555 key packing", 1, Rgb555, Rgb555, {0x1F, 0x7C}, {1, 2}, 0x00FF00FF, {1, 2}},
        {"Rgb565 same format: 565 key packing", 1, Rgb565, Rgb565, {0x1F, 0xF8}, {1, 2}, 0x00FF00FF, {1, 2}},
        {"Rgb565 same format: the 555 word is not its key",
         1,
         Rgb565,
         Rgb565,
         {0x1F, 0x7C},
         {1, 2},
         0x00FF00FF,
         {0x1F, 0x7C}},
        {"Rgb565 from Argb565: alpha 0 copied", 0, Rgb565, Argb565, {0x34, 0x12, 0x00, 0x55}, {1, 2}, 0, {0x34, 0x12}},
        {"Rgb888 from Argb8888 in order", 0, Rgb888, Argb8888, {1, 2, 3, 0x80}, {9, 9, 9}, 0, {1, 2, 3}},
        {"Bgr888 from Abgr8888 keyed, key skipped",
         1,
         Bgr888,
         Abgr8888,
         {1, 2, 3, 0x80},
         {9, 9, 9},
         0x00010203,
         {9, 9, 9}},
        {"Xrgb8888 from Argb8888: byte 3 is 0", 0, Xrgb8888, Argb8888, {1, 2, 3, 0x80}, {9, 9, 9, 9}, 0, {1, 2, 3, 0}},
        {"Xrgb8888 from Argb8888: key colour skipped whatever alpha",
         1,
         Xrgb8888,
         Argb8888,
         {3, 2, 1, 0x99},
         {9, 9, 9, 0},
         0x12010203,
         {9, 9, 9, 0}},
        {"Argb8888 from Xrgb8888: X ignored, alpha 255",
         0,
         Argb8888,
         Xrgb8888,
         {1, 2, 3, 7},
         {9, 9, 9, 9},
         0,
         {1, 2, 3, 0xFF}},
        {"Argb8888 from Xrgb8888 keyed: key colour with X set is drawn",
         1,
         Argb8888,
         Xrgb8888,
         {3, 2, 1, 7},
         {9, 9, 9, 9},
         0x00010203,
         {3, 2, 1, 0xFF}},
        {"Argb8888 from Bgr888 swaps",
         0,
         Argb8888,
         Bgr888,
         {0x10, 0x20, 0x30},
         {9, 9, 9, 9},
         0,
         {0x30, 0x20, 0x10, 0xFF}},
        {"Abgr8888 from Bgr888 in order",
         0,
         Abgr8888,
         Bgr888,
         {0x10, 0x20, 0x30},
         {9, 9, 9, 9},
         0,
         {0x10, 0x20, 0x30, 0xFF}},
        {"Argb8888 from Bgr888 keyed: pure red stays red",
         1,
         Argb8888,
         Bgr888,
         {0xFF, 0, 0},
         {9, 9, 9, 9},
         0,
         {0, 0, 0xFF, 0xFF}},
        {"Abgr8888 from Rgb888 keyed: pure red stays red",
         1,
         Abgr8888,
         Rgb888,
         {0, 0, 0xFF},
         {9, 9, 9, 9},
         0,
         {0xFF, 0, 0, 0xFF}},
        {"Argb8888 from Xbgr8888 swaps", 0, Argb8888, Xbgr8888, {0xFF, 0, 0, 0}, {9, 9, 9, 9}, 0, {0, 0, 0xFF, 0xFF}},
        {"Abgr8888 from Xrgb8888 keyed: the key keeps alpha and colour",
         1,
         Abgr8888,
         Xrgb8888,
         {3, 2, 1, 0},
         {9, 8, 7, 6},
         0x00010203,
         {9, 8, 7, 6}},
        {"Argb8888 from Rgb888 keyed: the key keeps the alpha",
         1,
         Argb8888,
         Rgb888,
         {3, 2, 1},
         {9, 8, 7, 6},
         0x00010203,
         {9, 8, 7, 6}},
        {"Plain copy never reads the key", 0, Argb8888, Argb8888, {3, 2, 1, 0}, {9, 8, 7, 6}, 0x00010203, {3, 2, 1, 0}},
    };
    // The same corners serve as destination and source, so each pixel maps to itself. Corner 1 is
    // the last pixel and not one past it, which is why these points cover the whole 2 x 2 image.
    const std::vector<Point> square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    MorphBltParam param;
    // param holds plain pointers into square, which has to stay alive and unchanged through the
    // loop.
    param.dstPoints = square.data();
    param.srcPoints = square.data();
    param.pointCount = 4;
    for (const PixelCase& c : cases) {
        // Fresh images for each case keep one entry's pixels and key from reaching the next.
        GuardedImage src(c.src, 2, 2), dst(c.dst, 2, 2);
        // The copies below write as many bytes as the entry has, so an entry longer than its pixel
        // would spill into the neighbour.
        ASSERT_EQ(c.srcPixel.size(), static_cast<std::size_t>(GetBytesPerPixel(c.src))) << c.name;
        ASSERT_EQ(c.dstBefore.size(), static_cast<std::size_t>(GetBytesPerPixel(c.dst))) << c.name;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) {
                std::copy(c.srcPixel.begin(), c.srcPixel.end(), src.At(x, y));
                std::copy(c.dstBefore.begin(), c.dstBefore.end(), dst.At(x, y));
            }
        // The key belongs to the source surface. It is set for operation 0 too: the last entry has
        // a key equal to its source colour and still expects a copy.
        src.info.colorKey = c.colorKey;
        ASSERT_EQ(dst.info.MorphBlt(c.op, &src.info, &param, nullptr), 0u) << c.name;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                EXPECT_EQ(Bytes(dst.At(x, y), dst.At(x, y) + GetBytesPerPixel(c.dst)), c.expected) << c.name;
    }
}

// Prints the surface types as numbers, so a failure message has to be matched against the values
// of SurfaceType.
std::string PairName(std::uint32_t op, SurfaceType d, SurfaceType s) {
    return "op " + std::to_string(op) + " dst " + std::to_string(d) + " src " + std::to_string(s);
}

TEST(MorphPixels, EveryPairMatchesTheReferenceOnTheWalksPixels) {
    // The fixed seed repeats the same run each time. The random values come from this one
    // generator in order, so adding or removing a draw changes the cases after it.
    std::mt19937 rng(11);
    for (std::uint32_t op : {0u, 1u})
        for (const auto& [dt, st] : CommonPairs())
            for (int round = 0; round < 40; ++round) {
                // The 1 keeps each side at least one pixel long. Destination and source sizes are
                // independent, so the destination can be the smaller one.
                const int dstW = 1 + static_cast<int>(rng() % 24), dstH = 1 + static_cast<int>(rng() % 24);
                const int srcW = 1 + static_cast<int>(rng() % 12), srcH = 1 + static_cast<int>(rng() % 12);
                auto poly = morphtest::MakeRandomPolygon(rng, dstW, dstH, srcW, srcH);
                if (round < 2) {
                    // Whole source rows one to one (the block-copy path), in
                    // both vertex orders.
                    poly = {};
                    // The destination is shifted by one pixel: with srcW 5, columns 1 to 5 take
                    // source columns 0 to 4. If dstW is 4, columns 4 and 5 fall off the surface
                    // and only 1 to 3 can be drawn.
                    poly.dst = {{1, 1}, {srcW, 1}, {srcW, srcH}, {1, srcH}};
                    poly.src = {{0, 0}, {srcW - 1, 0}, {srcW - 1, srcH - 1}, {0, srcH - 1}};
                    // Both lists are reversed together so that each destination corner keeps its
                    // source corner. The comma puts both calls under the if.
                    if (round == 1)
                        std::reverse(poly.dst.begin(), poly.dst.end()), std::reverse(poly.src.begin(), poly.src.end());
                }
                // Taken after the replacement above, so that it describes the polygon finally
                // chosen.
                const MorphBltParam param = poly.Param();
                // Kept in a variable because the expected image needs the same row order for a
                // byte-by-byte comparison. The source picks its own.
                const bool bottomUp = rng() % 2 == 0;
                GuardedImage src(st, srcW, srcH, rng() % 2 == 0), dst(dt, dstW, dstH, bottomUp);
                src.FillRandom(rng);
                dst.FillRandom(rng);
                // A third of the source takes one pixel's colour, which is the key;
                // some copies differ outside the compared part.
                const int bpp = src.bpp;
                // A copy and not a pointer, because the loop below also visits (0, 0) and may
                // change its bytes.
                Bytes key(src.At(0, 0), src.At(0, 0) + bpp);
                // An Xrgb8888 pixel matches the key only with X 0, as the table shows, so copies
                // with a random X byte would hardly ever test the skip.
                if (st == Xrgb8888 || st == Xbgr8888) key[3] = 0;
                for (int y = 0; y < srcH; ++y)
                    for (int x = 0; x < srcW; ++x)
                        if (rng() % 3 == 0) {
                            std::copy(key.begin(), key.end(), src.At(x, y));
                            // In Argb565 bytes 2 and 3 are alpha and pad, which the key ignores.
                            // In Argb8888 byte 2 is red, so changing it gives another colour.
                            // Pixels of 2 or 3 bytes are left out because the write could land in
                            // the next pixel.
                            if (bpp == 4 && rng() % 2) src.At(x, y)[2 + rng() % 2] = static_cast<std::uint8_t>(rng());
                        }
                // Read after the loop, so the key comes from what (0, 0) holds by then.
                ASSERT_EQ(src.info.ReadPixel(0, 0, &src.info.colorKey), 0);
                if (rng() % 2)
                    src.info.colorKey ^= static_cast<std::uint32_t>(rng()) << 24;  // key alpha never compared

                // No value means the polygon must be refused; an empty list means it is accepted
                // but has no pixel inside the window.
                const auto hits =
                    morphtest::ModelWalk(param, srcW, srcH, morphtest::DrawWindow(param.dstClip, dstW, dstH));
                GuardedImage expected(dt, dstW, dstH, bottomUp);
                // Starts from the same random bytes as dst, so pixels skipped by the key or
                // outside the polygon must come out unchanged.
                expected.memory = dst.memory;
                // Assigning memory may move its storage, so the pixel pointer is set again. The
                // offset can come from dst because both images have the same size and row order.
                expected.info.bits = expected.memory.data() + (dst.info.bits - dst.memory.data());
                ref::OpValues values;
                values.colorKey = src.info.colorKey;
                // For a refused polygon expected keeps the starting bytes, so the comparison below
                // also shows that a refusal draws nothing.
                if (hits)
                    for (const auto& h : *hits)
                        ref::ReferencePixel(op, dt, st, expected.At(h.x, h.y), src.At(h.sx, h.sy), values);
                ASSERT_EQ(dst.info.MorphBlt(op, &src.info, &param, nullptr), hits ? 0u : 1u) << PairName(op, dt, st);
                ASSERT_EQ(dst.memory, expected.memory) << PairName(op, dt, st) << " round " << round;
            }
}

}  // namespace
