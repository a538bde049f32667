// Saving surfaces as BMP and VOZ byte for byte, and loading them back: every
// type that can be saved round-trips, with and without LZSS.

#include <gtest/gtest.h>

#include <random>

#include "graphics/dib_surface.h"
#include "graphics/graphic_loader.h"
#include "image_test_support.h"

namespace {

// A surface without a screen, made with the type-taking CreateSurface.
struct Surface {
    // The null argument means no screen. A failed creation is reported with EXPECT because ASSERT
    // returns from the function and cannot be used in a constructor.
    explicit Surface(SurfaceType type, int width, int height) : s(nullptr) {
        EXPECT_EQ(s.CreateSurface(width, height, type), 0);
    }
    CSurfaceInfo* info() { return s.GetSurfaceInfo(); }
    std::uint8_t* At(int x, int y) { return info()->PixelAddress(x, y); }
    CDIBSurface s;
};

// Fills the surface with random pixels that can survive a save and load. The generator is passed
// by reference, so successive calls go on with the sequence, and a fixed seed makes a failure
// repeatable.
void Fill(Surface& surface, std::mt19937& rng) {
    CSurfaceInfo* info = surface.info();
    const int bytes = info->GetBytesPerPixel();
    for (int y = 0; y < info->height; ++y)
        for (int x = 0; x < info->width; ++x) {
            std::uint8_t* p = surface.At(x, y);
            for (int i = 0; i < bytes; ++i) p[i] = std::uint8_t(rng());
            // Keep the parts of a pixel no format stores at their fixed values.
            if (info->type == Rgb555) p[1] &= 0x7F;
            // ReadPixel returns 0 for this fourth byte.
            if (info->type == Xrgb8888 || info->type == Xbgr8888) p[3] = 0;
            // These formats take four bytes: a 16-bit colour word, then the alpha in the low four
            // bits of byte 2.
            if (info->type == Argb565 || info->type == Argb555) p[2] &= 0x0F, p[3] = 0;
            if (info->type == Argb555) p[1] &= 0x7F;
        }
}

// Three pixels take 9 bytes, padded to 12 per row, so two rows give 24 bytes and the file is 54 +
// 24 = 78.
TEST(SaveBitmap, ThreeByTwoRectangleIsByteExact) {
    Surface surface(Argb8888, 4, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            std::uint8_t* p = surface.At(x, y);
            // Blue encodes the position, so column 1 of row 2 holds 0x21 and a shifted or flipped
            // rectangle shows up in the file. The alpha 0x55 must not appear there, since the rows
            // hold three bytes per pixel.
            p[0] = std::uint8_t(0x10 * y + x), p[1] = 0xA0, p[2] = 0xB0, p[3] = 0x55;
        }
    TempFolder folder;
    const Rect rect{1, 1, 4, 3};  // columns 1..3 of rows 1..2
    ASSERT_EQ(surface.s.SaveBitmap(folder.System("a.bmp"), &rect), 0);
    Bytes file = folder.Read("a.bmp");
    ASSERT_EQ(file.size(), 78u);
    // Little-endian header fields: file size at 2, start of the pixels at 10, width at 18 and
    // height at 22. A positive height means the rows run from bottom to top.
    EXPECT_EQ(Get32(file, 2), 78u);
    EXPECT_EQ(Get32(file, 10), 54u);
    EXPECT_EQ(Get32(file, 18), 3u);
    EXPECT_EQ(Get32(file, 22), 2u);
    // The first file row is the rectangle's bottom row (2), from column 1.
    const Bytes rows = {0x21, 0xA0, 0xB0, 0x22, 0xA0, 0xB0, 0x23, 0xA0, 0xB0, 0, 0, 0,
                        0x11, 0xA0, 0xB0, 0x12, 0xA0, 0xB0, 0x13, 0xA0, 0xB0, 0, 0, 0};
    EXPECT_EQ(Bytes(file.begin() + 54, file.end()), rows);
}

TEST(SaveBitmap, SizesStridesAndClipping) {
    TempFolder folder;
    Surface one(Rgb565, 1, 1);
    ASSERT_EQ(one.s.SaveBitmap(folder.System("one.bmp"), nullptr), 0);
    // One pixel is 3 bytes, padded to 4, and 54 + 4 = 58.
    EXPECT_EQ(folder.Read("one.bmp").size(), 58u);  // stride 4

    Surface five(Xrgb8888, 5, 3);
    ASSERT_EQ(five.s.SaveBitmap(folder.System("five.bmp"), nullptr), 0);
    // Five pixels are 15 bytes, padded to 16.
    EXPECT_EQ(folder.Read("five.bmp").size(), 54u + 16u * 3u);

    const Rect outside{-5, -5, 10, 10};  // clipped to the whole surface
    ASSERT_EQ(five.s.SaveBitmap(folder.System("clip.bmp"), &outside), 0);
    EXPECT_EQ(folder.Read("clip.bmp"), folder.Read("five.bmp"));

    // Left equals right, so the width is 0. The save is refused with -1 and must leave no file
    // behind.
    const Rect empty{2, 2, 2, 3};
    EXPECT_EQ(five.s.SaveBitmap(folder.System("empty.bmp"), &empty), -1);
    EXPECT_FALSE(folder.Exists("empty.bmp"));
}

TEST(SaveVOZ, OnePixelRawIsByteExact) {
    Surface surface(Argb8888, 1, 1);
    std::uint8_t* p = surface.At(0, 0);
    // Four different values, so any swap of channels changes the file.
    p[0] = 1, p[1] = 2, p[2] = 3, p[3] = 4;
    TempFolder folder;
    ASSERT_EQ(surface.s.SaveVOZ(folder.System("a.voz"), nullptr, false), 0);
    // Six four-byte words come first; the last three are the pack flag 0, the unpacked size 4 and
    // the stored size 4. The pixel follows at offset 24 in its memory order B, G, R, A.
    const Bytes expected = {0x79, 0x67, 0x61, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0,
                            0,    0,    4,    0, 0, 0, 4, 0, 0, 0, 1, 2, 3, 4};
    EXPECT_EQ(folder.Read("a.voz"), expected);
}

TEST(SaveVOZ, PackingThatDoesNotPayStoresRaw) {
    // Random pixels do not pack: the flag stays 0 and stored = unpacked.
    std::mt19937 rng(7);
    // 8 x 8 pixels of four bytes are the 256 bytes expected after the 24-byte header.
    Surface surface(Argb8888, 8, 8);
    Fill(surface, rng);
    TempFolder folder;
    ASSERT_EQ(surface.s.SaveVOZ(folder.System("r.voz"), nullptr, true), 0);
    Bytes file = folder.Read("r.voz");
    ASSERT_EQ(file.size(), 24u + 256u);
    EXPECT_EQ(Get32(file, 12), 0u);
    EXPECT_EQ(Get32(file, 16), 256u);
    EXPECT_EQ(Get32(file, 20), 256u);

    // A flat picture packs: flag 1 and fewer stored bytes.
    Surface flat(Argb8888, 16, 16);
    // Nothing is drawn on this surface, so the test relies on a new one holding uniform bytes.
    // Unpacked it is 16 x 16 x 4 = 1024 bytes.
    ASSERT_EQ(flat.s.SaveVOZ(folder.System("f.voz"), nullptr, true), 0);
    file = folder.Read("f.voz");
    EXPECT_EQ(Get32(file, 12), 1u);
    EXPECT_LT(Get32(file, 20), Get32(file, 16));
    // The file ends right after the stored bytes, so its length follows the stored size and not
    // the unpacked one.
    EXPECT_EQ(file.size(), 24u + Get32(file, 20));
}

TEST(SaveVOZ, RectangleOfA16BitSurfaceIsConvertedToBgra) {
    Surface surface(Rgb565, 4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            // x * 7 + y * 3 + 1 differs for all sixteen pixels, and multiplying by an odd number
            // keeps the words distinct after the cut to 16 bits. Pixel (1, 2) gives 14 * 0x1357,
            // which is cut to 0x0EC2.
            const std::uint16_t word = std::uint16_t((x * 7 + y * 3 + 1) * 0x1357);
            surface.At(x, y)[0] = std::uint8_t(word), surface.At(x, y)[1] = std::uint8_t(word >> 8);
        }
    TempFolder folder;
    const Rect rect{1, 2, 3, 4};
    for (bool compress : {false, true}) {
        // Adds the compress value to any failure message, since both passes run the same checks.
        SCOPED_TRACE(compress);
        ASSERT_EQ(surface.s.SaveVOZ(folder.System("s.voz"), &rect, compress), 0);
        CDIBSurface back(nullptr);
        ASSERT_EQ(back.LoadFromFile(folder.System("s.voz"), Argb8888), 0);
        ASSERT_EQ(back.GetSurfaceType(), Argb8888);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) {
                std::uint32_t expected = 0, got = 0;
                // The rectangle starts at column 1, row 2, so loaded pixel (0, 0) is compared with
                // source pixel (1, 2).
                surface.info()->ReadPixel(x + 1, y + 2, &expected);
                back.GetSurfaceInfo()->ReadPixel(x, y, &got);
                // An Rgb565 pixel reads with alpha 0, while the saved one comes back opaque. As
                // got starts at 0, a failed read cannot pass for a match.
                EXPECT_EQ(got, expected | 0xFF000000u) << x << "," << y;
            }
    }
}

TEST(SaveLoad, EverySavableTypeRoundTrips) {
    std::mt19937 rng(11);
    TempFolder folder;
    // The list leaves out Abgr8888, which both save calls refuse with -2.
    for (SurfaceType type : {Rgb565, Rgb555, Rgb888, Bgr888, Xrgb8888, Xbgr8888, Argb565, Argb555, Argb8888}) {
        SCOPED_TRACE(int(type));
        // Seven pixels make a BMP row of 21 bytes, padded to 24, so the loader has to skip the
        // padding too.
        Surface surface(type, 7, 5);
        Fill(surface, rng);
        // BMP keeps the colour; loaded into the same type it is the same pixel.
        ASSERT_EQ(surface.s.SaveBitmap(folder.System("t.bmp"), nullptr), 0);
        CDIBSurface bmp(nullptr);
        ASSERT_EQ(bmp.LoadFromFile(folder.System("t.bmp"), type), 0);
        // VOZ keeps the alpha too; it loads into the alpha type.
        for (bool compress : {false, true}) {
            ASSERT_EQ(surface.s.SaveVOZ(folder.System("t.voz"), nullptr, compress), 0);
            CDIBSurface voz(nullptr);
            ASSERT_EQ(voz.LoadFromFile(folder.System("t.voz"), type), 0);
            // Loading a VOZ raises the requested type to its alpha counterpart, so asking for
            // Rgb565 yields an Argb565 surface.
            EXPECT_EQ(voz.GetSurfaceType(), AlphaTypeFor(type));
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 7; ++x) {
                    std::uint32_t original = 0, fromBmp = 0, fromVoz = 0;
                    surface.info()->ReadPixel(x, y, &original);
                    bmp.GetSurfaceInfo()->ReadPixel(x, y, &fromBmp);
                    voz.GetSurfaceInfo()->ReadPixel(x, y, &fromVoz);
                    // Alpha is masked off because the BMP does not carry it. Even 16-bit colours
                    // can match exactly: 31 widens to 248, and dropping the low three bits of 248
                    // gives 31 again.
                    EXPECT_EQ(fromBmp & 0xFFFFFF, original & 0xFFFFFF) << x << "," << y;
                    // Saved as B, G, R, A and loaded into the alpha type: 16-bit
                    // colours get a full 4-bit alpha (240), the others 255.
                    const std::uint32_t rgb = original & 0xFFFFFF;
                    // The 16-bit targets keep four alpha bits, so 255 becomes 15 and ReadPixel
                    // widens that to 15 << 4 = 240. Types that had alpha must return the original
                    // pixel unchanged.
                    const std::uint32_t expected = type == Rgb565 || type == Rgb555 ? rgb | 0xF0000000u
                                                   : IsAlphaType(type)              ? original
                                                                                    : rgb | 0xFF000000u;
                    EXPECT_EQ(fromVoz, expected) << x << "," << y << " packed " << compress;
                }
        }
    }
}

TEST(SaveLoad, TypesThatDoNotConvertWriteNothing) {
    TempFolder folder;
    Surface abgr(Abgr8888, 2, 2);
    // An unsupported source type gives -2, and the refused save leaves no file behind.
    EXPECT_EQ(abgr.s.SaveBitmap(folder.System("x.bmp"), nullptr), -2);
    EXPECT_EQ(abgr.s.SaveVOZ(folder.System("x.voz"), nullptr, true), -2);
    EXPECT_FALSE(folder.Exists("x.bmp"));
    EXPECT_FALSE(folder.Exists("x.voz"));

    // With no surface created the result is -1, so callers can tell nothing to save from a type
    // that does not convert.
    CDIBSurface empty(nullptr);
    EXPECT_EQ(empty.SaveBitmap(folder.System("e.bmp"), nullptr), -1);
    EXPECT_EQ(empty.SaveVOZ(folder.System("e.voz"), nullptr, false), -1);
    EXPECT_FALSE(folder.Exists("e.bmp"));
}

}  // namespace
