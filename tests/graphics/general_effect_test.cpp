/*
 * Checks the in-place pixel operations of GeneralEffect, chosen by number: 0 fills, 1 fades, 2
 * adds, 3 subtracts, 4 inverts and 5 makes a mosaic. The fill takes its colour from the
 * descriptor's fillColor, while the others that need a value read it through the parameter
 * pointer: a byte for the fade, a 32-bit colour for add and subtract, a 32-bit block size for the
 * mosaic. Tests of single pixels go through EffectOne and compare bytes in memory order, so 16-bit
 * pixels appear low byte first. Larger images show which pixels and bytes an operation leaves
 * alone.
 */
#include "graphics/general_effect.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "graphics/blend_tables.h"
#include "test_surface.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Runs op on a 1x1 surface holding `before`; the pixel's bytes after.
Bytes EffectOne(SurfaceType t, const Bytes& before, std::uint32_t op, const void* param, std::uint32_t fill = 0) {
    TestImage img(t, 1, 1);
    // before has to hold exactly one pixel of type t: its length alone decides how many bytes are
    // copied in here and read back below.
    std::copy(before.begin(), before.end(), img.At(0, 0));
    img.info.fillColor = fill;
    EXPECT_EQ(img.info.GeneralEffect(op, nullptr, param), 0);
    EXPECT_FALSE(img.info.locked);
    return Bytes(img.At(0, 0), img.At(0, 0) + before.size());
}

TEST(GeneralEffect, Fill) {
    EXPECT_EQ(EffectOne(Argb8888, {1, 2, 3, 4}, 0, nullptr, 0x80FF0000), (Bytes{0, 0, 0xFF, 0x80}));
    EXPECT_EQ(EffectOne(Abgr8888, {1, 2, 3, 4}, 0, nullptr, 0x80FF0000), (Bytes{0xFF, 0, 0, 0x80}));
    // Full red is field 31, the word 0xF800, stored as 00 F8. Alpha 0x80 becomes 8 in the third
    // byte, and the fourth byte keeps its 0x99.
    EXPECT_EQ(EffectOne(Argb565, {1, 2, 3, 0x99}, 0, nullptr, 0x80FF0000), (Bytes{0x00, 0xF8, 8, 0x99}));
    // Xrgb8888 has no alpha: the 0x80 of the fill colour is dropped and the fourth byte is written
    // as 0.
    EXPECT_EQ(EffectOne(Xrgb8888, {1, 2, 3, 4}, 0, nullptr, 0x80102030), (Bytes{0x30, 0x20, 0x10, 0}));
    EXPECT_EQ(EffectOne(Rgb555, {0, 0}, 0, nullptr, 0x00FFFFFF), (Bytes{0xFF, 0x7F}));
    EXPECT_EQ(EffectOne(Bgr888, {0, 0, 0}, 0, nullptr, 0x00010203), (Bytes{1, 2, 3}));
}

// Every form a fill takes (a row of one byte, of a repeated word, pixel by
// pixel where a pad byte stays): exactly the rectangle's pixels change, each
// to what a fill of a single pixel gives.
TEST(GeneralEffect, FillOfAnOddRectangleWritesExactlyIt) {
    // White in Rgb565 is 0xFFFF and black in Xrgb8888 is 0, so every byte of the row is the same.
    // 0x00102030 in Rgb565 gives fields 2, 8 and 6, the word 0x1106, whose two bytes differ.
    const struct {
        SurfaceType type;
        std::uint32_t fill;
    } cases[] = {{Rgb565, 0x00FFFFFF},   {Rgb565, 0x00102030},  {Xrgb8888, 0},       {Xrgb8888, 0x00102030},
                 {Argb8888, 0x80FF0000}, {Argb565, 0x80FF0000}, {Bgr888, 0x00010203}};
    for (const auto& c : cases) {
        TestImage img(c.type, 9, 3);
        const int bytes = img.info.GetBytesPerPixel();
        for (int y = 0; y < 3; ++y) std::fill(img.At(0, y), img.At(0, y) + 9 * bytes, 0xA5);
        // Starts from the same 0xA5 as the image, so a pad byte that the fill leaves alone
        // compares equal too.
        const Bytes filled = EffectOne(c.type, Bytes(std::size_t(bytes), 0xA5), 0, nullptr, c.fill);
        img.info.fillColor = c.fill;
        // Right and bottom are exclusive: only x 3 to 7 of row 1 are filled, five pixels with
        // untouched neighbours on every side.
        const Rect r{3, 1, 8, 2};
        ASSERT_EQ(img.info.GeneralEffect(0, &r, nullptr), 0);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 9; ++x) {
                const bool inside = y == 1 && x >= 3 && x < 8;
                EXPECT_EQ(Bytes(img.At(x, y), img.At(x, y) + bytes), inside ? filled : Bytes(std::size_t(bytes), 0xA5))
                    << "type " << c.type << ", fill " << std::hex << c.fill << std::dec << ", pixel " << x << "," << y;
            }
    }
}

TEST(GeneralEffect, Fade) {
    const std::uint8_t l240 = 240, l15 = 15, l255 = 255, l128 = 128;
    // In the 16-bit type a level of 240 already leaves this pixel as it was, and 15 already turns
    // it black.
    EXPECT_EQ(EffectOne(Rgb565, {0x34, 0x92}, 1, &l240), (Bytes{0x34, 0x92}));
    EXPECT_EQ(EffectOne(Rgb565, {0x34, 0x92}, 1, &l15), (Bytes{0, 0}));
    EXPECT_EQ(EffectOne(Rgb555, {0x34, 0x12}, 1, &l255), (Bytes{0x34, 0x12}));
    // The fade sets the alpha of Argb8888 to 255 whatever it was, and below clears the fourth byte
    // of Xrgb8888, while Argb565 keeps both of its upper bytes.
    EXPECT_EQ(EffectOne(Argb8888, {10, 20, 30, 7}, 1, &l255), (Bytes{10, 20, 30, 255}));
    EXPECT_EQ(EffectOne(Xrgb8888, {200, 100, 50, 7}, 1, &l128), (Bytes{100, 50, 25, 0}));
    // Argb565 white at 128: 248 -> 124 -> field 15, 252 -> 126 -> 31; alpha kept.
    EXPECT_EQ(EffectOne(Argb565, {0xFF, 0xFF, 9, 0x66}, 1, &l128), (Bytes{0xEF, 0x7B, 9, 0x66}));
}

TEST(GeneralEffect, AddAndSubtractSaturatePerChannel) {
    const std::uint32_t grey8 = 0x00080808, white = 0x00FFFFFF, red = 0x00400000, mixed = 0x00400808;
    EXPECT_EQ(EffectOne(Rgb565, {0xFF, 0xFF}, 2, &grey8), (Bytes{0xFF, 0xFF}));
    EXPECT_EQ(EffectOne(Rgb565, {0x34, 0x92}, 3, &white), (Bytes{0, 0}));
    // Adding and subtracting both leave Argb8888 opaque, the alpha going from 4 to 255. The fourth
    // byte of Xrgb8888 keeps its 7 below.
    EXPECT_EQ(EffectOne(Argb8888, {1, 2, 3, 4}, 2, &grey8), (Bytes{9, 10, 11, 255}));
    EXPECT_EQ(EffectOne(Argb8888, {1, 2, 3, 4}, 3, &white), (Bytes{0, 0, 0, 255}));
    EXPECT_EQ(EffectOne(Xrgb8888, {1, 2, 0xF0, 7}, 2, &red), (Bytes{1, 2, 0xFF, 7}));
    // 565 red field 30 + 8 saturates at 31 alone; green and blue add.
    EXPECT_EQ(EffectOne(Rgb565, {0x21, 0xF0}, 2, &mixed), (Bytes{0x62, 0xF8}));
    // 0x7C00 is red 31. The colour's 0x40 is 8 in a 5-bit field, so 23 is left, the word 0x5C00.
    // Alpha and pad byte stay.
    EXPECT_EQ(EffectOne(Argb555, {0x00, 0x7C, 3, 0x5A}, 3, &red), (Bytes{0x00, 0x5C, 3, 0x5A}));
}

TEST(GeneralEffect, AddMatchesFieldSaturationOnRandomPixels) {
    std::mt19937 rng(7);
    for (int i = 0; i < 2000; ++i) {
        const std::uint16_t p = static_cast<std::uint16_t>(rng());
        const std::uint32_t c = rng() & 0xFFFFFF;
        const int pr = p >> 11, pg = p >> 5 & 63, pb = p & 31;
        // The colour is cut to field width before the sum: the top five bits of red and blue and
        // the top six of green. Its low bits therefore never carry into a field.
        const int cr = c >> 19 & 31, cg = c >> 10 & 63, cb = c >> 3 & 31;
        const int add = std::min(pr + cr, 31) << 11 | std::min(pg + cg, 63) << 5 | std::min(pb + cb, 31);
        const int sub = std::max(pr - cr, 0) << 11 | std::max(pg - cg, 0) << 5 | std::max(pb - cb, 0);
        const Bytes before{static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(p >> 8)};
        EXPECT_EQ(EffectOne(Rgb565, before, 2, &c),
                  (Bytes{static_cast<std::uint8_t>(add), static_cast<std::uint8_t>(add >> 8)}));
        EXPECT_EQ(EffectOne(Rgb565, before, 3, &c),
                  (Bytes{static_cast<std::uint8_t>(sub), static_cast<std::uint8_t>(sub >> 8)}));
    }
}

TEST(GeneralEffect, Invert) {
    EXPECT_EQ(EffectOne(Argb8888, {0x30, 0x20, 0x10, 0xFF}, 4, nullptr), (Bytes{0xCF, 0xDF, 0xEF, 0}));
    EXPECT_EQ(EffectOne(Argb565, {0x00, 0x00, 3, 0x44}, 4, nullptr), (Bytes{0xFF, 0xFF, 15, 0x44}));
    // 0x8000 turns into 0xFFFF: the three fields go from 0 to 31 and the unused top bit stays set.
    // Inverting the whole word would give 0x7FFF.
    EXPECT_EQ(EffectOne(Rgb555, {0x00, 0x80}, 4, nullptr), (Bytes{0xFF, 0xFF}));
    EXPECT_EQ(EffectOne(Xrgb8888, {0, 0, 0, 9}, 4, nullptr), (Bytes{0xFF, 0xFF, 0xFF, 9}));
    EXPECT_EQ(EffectOne(Rgb888, {0, 1, 2}, 4, nullptr), (Bytes{0xFF, 0xFE, 0xFD}));
}

TEST(GeneralEffect, MosaicBlocksFromTheirTopLeftPixels) {
    // Every byte of every pixel distinct (byte b of pixel (x, y) starts as
    // Initial); the pad byte of the 16-bit alpha pixels stays, every other
    // byte comes from the block's top left pixel. Rows padded, and stored
    // bottom up too.
    const auto initial = [](int x, int y, int b) { return static_cast<std::uint8_t>((y * 13 + x) * 4 + b); };
    struct Case {
        SurfaceType type;
        int copied;  // bytes of a pixel the mosaic writes
    };
    for (const Case c : {Case{Xrgb8888, 4}, Case{Argb8888, 4}, Case{Rgb888, 3}, Case{Rgb565, 2}, Case{Argb565, 3}}) {
        // The rectangle is 11 by 9. Size 1 changes nothing, 7 leaves cut blocks 4 wide and 2 high
        // at the far edges, and 13 covers it all with one block.
        for (const std::int32_t size : {1, 2, 3, 4, 7, 13}) {
            for (const bool bottomUp : {false, true}) {
                SCOPED_TRACE(::testing::Message()
                             << "type " << c.type << " size " << size << " bottom up " << bottomUp);
                TestImage img(c.type, 13, 12, 5, bottomUp);
                const int bytes = GetBytesPerPixel(c.type);
                for (int y = 0; y < 12; ++y)
                    for (int x = 0; x < 13; ++x)
                        for (int b = 0; b < bytes; ++b) img.At(x, y)[b] = initial(x, y, b);
                const Rect r{1, 2, 12, 11};
                ASSERT_EQ(img.info.GeneralEffect(5, &r, &size), 0);
                for (int y = 0; y < 12; ++y) {
                    for (int x = 0; x < 13; ++x) {
                        const bool inside = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
                        // Blocks are counted from the rectangle's corner, not the surface's. With
                        // size 4, x = 10 gives 1 + 9 / 4 * 4 = 9, the division dropping the
                        // remainder.
                        const int sx = inside ? r.left + (x - r.left) / size * size : x;
                        const int sy = inside ? r.top + (y - r.top) / size * size : y;
                        for (int b = 0; b < bytes; ++b)
                            EXPECT_EQ(img.At(x, y)[b], b < c.copied ? initial(sx, sy, b) : initial(x, y, b))
                                << x << "," << y << " byte " << b;
                    }
                }
            }
        }
    }
}

TEST(GeneralEffect, Refusals) {
    TestImage img(Rgb565, 4, 4);
    // One value everywhere, so that the single huge block below copies a pixel onto its equals and
    // the memory stays the same.
    std::fill(img.memory.begin(), img.memory.end(), 0x3C);
    const auto before = img.memory;
    const std::int32_t zero = 0, negative = -3, huge = 0x7FFFFFFF;
    EXPECT_EQ(img.info.GeneralEffect(6, nullptr, nullptr), 1);
    EXPECT_EQ(img.info.GeneralEffect(5, nullptr, &zero), 1);
    EXPECT_EQ(img.info.GeneralEffect(5, nullptr, &negative), 1);
    EXPECT_EQ(img.info.GeneralEffect(1, nullptr, nullptr), 1);
    const Rect outside{10, 10, 20, 20};
    // A rectangle wholly outside the surface is no error: the call answers 0 and changes nothing.
    EXPECT_EQ(img.info.GeneralEffect(4, &outside, nullptr), 0);
    EXPECT_EQ(img.memory, before);
    EXPECT_EQ(img.info.GeneralEffect(5, nullptr, &huge), 0);  // one block: unchanged colours
    EXPECT_EQ(img.memory, before);
    TestImage pal(Pal8, 2, 2);
    // A palette surface also answers 0, yet its bytes are not inverted.
    EXPECT_EQ(pal.info.GeneralEffect(4, nullptr, nullptr), 0);
    EXPECT_EQ(pal.memory, std::vector<std::uint8_t>(pal.memory.size(), 0));
    // A default descriptor has no pixels to work on, so even a plain fill is refused with 1.
    CSurfaceInfo noMemory;
    EXPECT_EQ(noMemory.GeneralEffect(0, nullptr, nullptr), 1);
}

}  // namespace
