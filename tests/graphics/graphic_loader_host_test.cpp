// Pictures the host decoders read, through the surface load: a JPEG and a
// GIF written by their own libraries land in opaque and alpha surfaces with
// the colours written.

#include <gtest/gtest.h>

#include <cstdlib>

#include "graphics/dib_surface.h"
#include "graphics/graphic_loader.h"
#include "image_test_support.h"
#include "tests/graphics/jpeg_fixture.h"

namespace {

const Bytes& kJpeg = kTwoColourJpeg;

// 3 x 2 over a table of black, red, green, blue; rows 1 2 3 / 0 3 1 with
// index 0 transparent; written by giflib.
const Bytes kGif = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x03, 0x00, 0x02, 0x00, 0x91, 0x00, 0x00,
                    0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0xFF, 0x21,
                    0xF9, 0x04, 0x01, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x03,
                    0x00, 0x02, 0x00, 0x00, 0x02, 0x04, 0x8C, 0x06, 0x13, 0x05, 0x00, 0x3B};

void ExpectNear(std::uint32_t pixel, int r, int g, int b) {
    EXPECT_NEAR(int(pixel >> 16 & 0xFF), r, 4);
    EXPECT_NEAR(int(pixel >> 8 & 0xFF), g, 4);
    EXPECT_NEAR(int(pixel & 0xFF), b, 4);
}

TEST(HostPictures, JpegLandsInOpaqueAndAlphaSurfaces) {
    TempFolder folder;
    folder.Write("a.jpg", kJpeg);
    for (SurfaceType type : {Xrgb8888, Argb8888, Rgb565}) {
        SCOPED_TRACE(int(type));
        CDIBSurface s(nullptr);
        ASSERT_EQ(s.LoadFromFile(folder.System("a.jpg"), type), 0);
        EXPECT_EQ(s.GetSurfaceType(), type);
        int w = 0, h = 0;
        ASSERT_EQ(s.GetSize(&w, &h), 0);
        EXPECT_EQ(w, 16);
        EXPECT_EQ(h, 8);
        std::uint32_t left = 0, right = 0;
        s.GetSurfaceInfo()->ReadPixel(3, 4, &left);
        s.GetSurfaceInfo()->ReadPixel(12, 4, &right);
        const int slack = type == Rgb565 ? 8 : 0;  // 16-bit drops low bits
        ExpectNear(left & ~0u, 200 - slack / 2, 40, 30 - slack / 2);
        ExpectNear(right, 20, 60, 220 - slack / 2);
        if (type == Argb8888) {
            EXPECT_EQ(left >> 24, 0xFFu);
        }
    }
}

TEST(HostPictures, GifFirstFrameWithItsTransparentColourBlack) {
    TempFolder folder;
    folder.Write("a.gif", kGif);
    CDIBSurface s(nullptr);
    ASSERT_EQ(s.LoadFromFile(folder.System("a.gif"), Xrgb8888), 0);
    const std::uint32_t expected[6] = {0xFF0000, 0x00FF00, 0x0000FF, 0x000000, 0x0000FF, 0xFF0000};
    for (int i = 0; i < 6; ++i) {
        std::uint32_t pixel = 1;
        s.GetSurfaceInfo()->ReadPixel(i % 3, i / 3, &pixel);
        EXPECT_EQ(pixel, expected[i]) << i;
    }
}

TEST(HostPictures, CutJpegAndGifFailWithTheirCodes) {
    // Cut in the headers: not a picture (-2). Cut in the pixel data: taken,
    // then not painted (-5), and the surface is cleared.
    struct Case {
        const char* name;
        const Bytes& whole;
        std::size_t keep;
        int expected;
    };
    const Case cases[] = {{"a.jpg", kJpeg, 100, -2},
                          {"b.jpg", kJpeg, kJpeg.size() - 6, -5},
                          {"a.gif", kGif, 40, -2},
                          {"b.gif", kGif, 46, -5}};
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.Write(c.name, Bytes(c.whole.begin(), c.whole.begin() + std::ptrdiff_t(c.keep)));
        CDIBSurface s(nullptr);
        s.SetFillColor(0x00ABCDEF);
        EXPECT_EQ(s.LoadFromFile(folder.System(c.name), Xrgb8888), c.expected);
        if (c.expected == -5) {
            std::uint32_t pixel = 0;
            s.GetSurfaceInfo()->ReadPixel(0, 0, &pixel);
            EXPECT_EQ(pixel, 0xABCDEFu);
        }
    }
}

}  // namespace
