// The worked examples of the copy and keyed-copy kernels, through GeneralBlt.

#include <gtest/gtest.h>

#include <vector>

#include "../test_surface.h"
#include "graphics/general_blt.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Blits one source pixel onto one destination pixel; the destination's bytes after.
Bytes BlitOne(unsigned op, SurfaceType dt, const Bytes& dstBefore, SurfaceType st, const Bytes& srcPixel,
              std::uint32_t colorKey = 0) {
    TestImage dst(dt, 1, 1), src(st, 1, 1);
    std::copy(dstBefore.begin(), dstBefore.end(), dst.At(0, 0));
    std::copy(srcPixel.begin(), srcPixel.end(), src.At(0, 0));
    src.info.colorKey = colorKey;
    BltParam p;
    EXPECT_EQ(dst.info.GeneralBlt(op, &src.info, &p, nullptr), 0u);
    return Bytes(dst.At(0, 0), dst.At(0, 0) + dstBefore.size());
}

TEST(CopyKernels, ChannelConversions) {
    struct Case {
        SurfaceType dt;
        Bytes before;
        SurfaceType st;
        Bytes src;
        Bytes expected;
    } cases[] = {
        // Argb565 white, alpha 15 -> Argb8888 F8 FC F8 F0 (alpha 240).
        {Argb8888, {0, 0, 0, 0}, Argb565, {0xFF, 0xFF, 15, 0x77}, {0xF8, 0xFC, 0xF8, 0xF0}},
        // Argb8888 B FF G 80 R 00 A FF -> Argb565 0x041F alpha 15, pad kept.
        {Argb565, {0, 0, 0, 0xAB}, Argb8888, {0xFF, 0x80, 0x00, 0xFF}, {0x1F, 0x04, 15, 0xAB}},
        // Argb565 -> Argb555 drops green's low bit; the alpha is carried.
        {Argb555, {0, 0, 0, 0x33}, Argb565, {0xFF, 0xFF, 7, 0}, {0xFF, 0x7F, 7, 0x33}},
        {Argb565, {0, 0, 0, 0}, Argb555, {0xFF, 0x7F, 9, 0}, {0xDF, 0xFF, 9, 0}},
        // Rgb565 into Argb565 gets alpha 15 whatever the destination held.
        {Argb565, {0, 0, 3, 0x44}, Rgb565, {0x34, 0x12}, {0x34, 0x12, 15, 0x44}},
        // 565 <-> 555.
        {Rgb555, {0, 0}, Rgb565, {0xFF, 0xFF}, {0xFF, 0x7F}},
        {Rgb565, {0, 0}, Rgb555, {0xFF, 0x7F}, {0xDF, 0xFF}},  // red 31, green 62, blue 31
        // White 565 -> 248, 252, 248; into Xrgb8888 with X 0.
        {Rgb888, {1, 2, 3}, Rgb565, {0xFF, 0xFF}, {0xF8, 0xFC, 0xF8}},
        {Xrgb8888, {1, 2, 3, 4}, Rgb565, {0xFF, 0xFF}, {0xF8, 0xFC, 0xF8, 0}},
        {Rgb565, {0, 0}, Rgb888, {0xFF, 0xFF, 0xFF}, {0xFF, 0xFF}},
        {Rgb555, {0, 0}, Rgb888, {0xFF, 0xFF, 0xFF}, {0xFF, 0x7F}},
        // Alpha 0 into Xrgb8888 keeps the colour, X 0; into 565 as opaque.
        {Xrgb8888, {9, 9, 9, 9}, Argb8888, {0x10, 0x20, 0x30, 0}, {0x10, 0x20, 0x30, 0}},
        {Rgb565, {0, 0}, Argb8888, {0xFF, 0xFF, 0xFF, 0}, {0xFF, 0xFF}},
        // Argb555 with bit 15 set -> Rgb555 with it clear.
        {Rgb555, {0, 0}, Argb555, {0x21, 0x84, 15, 0}, {0x21, 0x04}},
        // Into 8-bit alpha targets from sources without alpha: 255.
        {Argb8888, {0, 0, 0, 0}, Bgr888, {10, 20, 30}, {30, 20, 10, 255}},
        {Abgr8888, {0, 0, 0, 0}, Xbgr8888, {10, 20, 30, 99}, {10, 20, 30, 255}},
        // Between the 8-bit alpha orders: red and blue swap, alpha kept.
        {Abgr8888, {0, 0, 0, 0}, Argb8888, {1, 2, 3, 4}, {3, 2, 1, 4}},
        // Same formats copy their bytes as they are.
        {Xrgb8888, {0, 0, 0, 0}, Xrgb8888, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {Argb565, {0, 0, 0, 0x55}, Argb565, {1, 2, 200, 4}, {1, 2, 200, 0x55}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BlitOne(0, c.dt, c.before, c.st, c.src), c.expected) << c.dt << " <- " << c.st;
}

TEST(CopyKernels, OddStartEvenWidthCopiesEachPixelOnce) {
    TestImage src(Rgb565, 6, 1), dst(Rgb565, 10, 1);
    for (int x = 0; x < 6; ++x) src.At(x, 0)[0] = static_cast<std::uint8_t>(x + 1), src.At(x, 0)[1] = 0;
    const Point at{3, 0};
    BltParam p;
    p.dstPoint = &at;
    ASSERT_EQ(dst.info.GeneralBlt(0, &src.info, &p, nullptr), 0u);
    for (int x = 0; x < 10; ++x) EXPECT_EQ(dst.At(x, 0)[0], (x >= 3 && x < 9) ? x - 2 : 0) << x;
}

TEST(KeyCopyKernels, KeyPackingAndCompare) {
    const std::uint32_t magenta = 0x00FF00FF;
    struct Case {
        SurfaceType dt;
        SurfaceType st;
        Bytes src;
        std::uint32_t key;
        bool skipped;
    } cases[] = {
        {Rgb565, Rgb565, {0x1F, 0xF8}, magenta, true},  // key packs to 0xF81F
        {Rgb565, Rgb565, {0x1E, 0xF8}, magenta, false},
        {Rgb555, Rgb555, {0x1F, 0x7C}, magenta, true},          // 0x7C1F
        {Argb565, Argb565, {0x1F, 0xF8, 0, 0}, magenta, true},  // any alpha
        {Argb565, Argb565, {0x1F, 0xF8, 15, 0}, magenta, true},
        {Rgb565, Argb565, {0x1F, 0xF8, 7, 0}, 0xF0FF03FF, true},  // dropped key bits do not count
        // Black key: Xrgb8888 black with X 255 is copied, Argb8888 black skipped.
        {Xrgb8888, Xrgb8888, {0, 0, 0, 255}, 0, false},
        {Xrgb8888, Xrgb8888, {0, 0, 0, 0}, 0, true},
        {Argb8888, Argb8888, {0, 0, 0, 0x80}, 0, true},
        // Key R3 G2 B1: Argb8888 (B1, G2, R3) skipped at any alpha.
        {Rgb888, Argb8888, {1, 2, 3, 0}, 0x00030201, true},
        {Rgb888, Argb8888, {1, 2, 3, 255}, 0x7F030201, true},
        {Rgb888, Argb8888, {1, 2, 4, 0}, 0x00030201, false},
        {Bgr888, Bgr888, {3, 2, 1}, 0x00030201, true},
        {Argb8888, Xbgr8888, {3, 2, 1, 0}, 0x00030201, true},
        {Argb8888, Xbgr8888, {3, 2, 1, 1}, 0x00030201, false},
    };
    for (const Case& c : cases) {
        const int n = GetBytesPerPixel(c.dt);
        const Bytes before(static_cast<std::size_t>(n), 0xA5);
        const Bytes after = BlitOne(1, c.dt, before, c.st, c.src, c.key);
        EXPECT_EQ(after == before, c.skipped) << c.dt << " <- " << c.st << " key " << std::hex << c.key;
    }
}

TEST(KeyCopyKernels, WrittenPixelsGetOpaqueAlphaAndZeroX) {
    EXPECT_EQ(BlitOne(1, Argb565, {0, 0, 3, 0x44}, Rgb565, {0x34, 0x12}, 0), (Bytes{0x34, 0x12, 15, 0x44}));
    EXPECT_EQ(BlitOne(1, Argb8888, {0, 0, 0, 7}, Rgb888, {1, 2, 3}, 0), (Bytes{1, 2, 3, 255}));
    EXPECT_EQ(BlitOne(1, Xrgb8888, {0, 0, 0, 7}, Argb8888, {1, 2, 3, 9}, 0), (Bytes{1, 2, 3, 0}));
    EXPECT_EQ(BlitOne(1, Rgb555, {0, 0}, Argb555, {0x21, 0x84, 15, 0}, 0), (Bytes{0x21, 0x04}));
}

TEST(KeyCopyKernels, OnePixelStretchedOverFourByFourIsAllOrNothing) {
    for (bool isKey : {false, true}) {
        TestImage src(Rgb565, 1, 1), dst(Rgb565, 4, 4);
        src.At(0, 0)[0] = isKey ? 0x1F : 0x20;
        src.At(0, 0)[1] = 0xF8;
        src.info.colorKey = 0x00FF00FF;
        const Size size{4, 4};
        BltParam p;
        p.dstSize = &size;
        ASSERT_EQ(dst.info.GeneralBlt(1, &src.info, &p, nullptr), 0u);
        int written = 0;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) written += dst.At(x, y)[1] == 0xF8;
        EXPECT_EQ(written, isKey ? 0 : 16);
    }
}

}  // namespace
