// DIB surfaces on screens of each kind: which memory they get, the colour key
// after creating and loading, the "#notdefined#" name, and refused sizes.

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstring>
#include <fstream>

#include "graphics/dib_surface.h"
#include "image_test_support.h"

namespace {

// The surface takes its pixel type from the screen, or that type's counterpart with alpha when
// alpha is asked for. A palette screen is the exception and gets 16-bit 555 memory.
TEST(DIBSurface, MemoryFollowsTheScreenType) {
    struct Case {
        SurfaceType screen;
        bool alpha;
        SurfaceType expected;
    };
    const Case cases[] = {
        {Pal8, false, Rgb555},      {Pal8, true, Argb555},      {Rgb565, false, Rgb565},  {Rgb565, true, Argb565},
        {Rgb555, true, Argb555},    {Rgb888, true, Argb8888},   {Bgr888, true, Abgr8888}, {Xrgb8888, false, Xrgb8888},
        {Xrgb8888, true, Argb8888}, {Xbgr8888, true, Abgr8888},
    };
    for (const Case& c : cases) {
        // Screen type and alpha flag in one number: the last digit is the flag, the rest the type.
        SCOPED_TRACE(int(c.screen) * 10 + c.alpha);
        FakeScreen screen(c.screen);
        CDIBSurface s(&screen);
        ASSERT_EQ(s.CreateSurface(10, 4, c.alpha), 0);
        EXPECT_EQ(s.GetSurfaceType(), c.expected);
        EXPECT_EQ(s.IsAlpha(), c.alpha);
        EXPECT_EQ(s.GetSurfaceInfo()->pitch, 10 * GetBytesPerPixel(c.expected));
    }
}

TEST(DIBSurface, ForceAlphaWinsOverTheRequest) {
    FakeScreen screen(Xrgb8888);
    CDIBSurface s(&screen);
    s.forceAlpha = true;
    ASSERT_EQ(s.CreateSurface(2, 2, false), 0);
    EXPECT_EQ(s.GetSurfaceType(), Argb8888);
}

TEST(DIBSurface, OddWidthOn24BitScreenAndSurfacesLargerThanTheScreen) {
    FakeScreen screen(Rgb888);
    CDIBSurface s(&screen);
    // The width reported stays 101 while each row has room for 102 pixels, 306 bytes. Code that
    // walks the rows must therefore step by pitch and not by width times 3.
    ASSERT_EQ(s.CreateSurface(101, 10, false), 0);
    int w = 0, h = 0;
    ASSERT_EQ(s.GetSize(&w, &h), 0);
    EXPECT_EQ(w, 101);
    EXPECT_EQ(s.GetSurfaceInfo()->width, 101);
    EXPECT_EQ(s.GetSurfaceInfo()->pitch, 102 * 3);  // backed by an even width

    // Beyond the screen: a block of the screen type, rows without padding.
    ASSERT_EQ(s.CreateSurface(641, 100, false), 0);
    EXPECT_EQ(s.GetSurfaceType(), Rgb888);
    EXPECT_EQ(s.GetSurfaceInfo()->pitch, 641 * 3);
    // Exceeding the screen in height alone is enough: 99 is odd as well, yet the row is 297 bytes
    // and not 300.
    ASSERT_EQ(s.CreateSurface(99, 481, false), 0);
    EXPECT_EQ(s.GetSurfaceInfo()->pitch, 99 * 3);
}

TEST(DIBSurface, BadSizesAndScreensAreRefusedAndLeaveItEmpty) {
    FakeScreen screen(Xrgb8888);
    CDIBSurface s(&screen);
    // Zero and negative sides, then sizes whose byte counts are too large: 40000 x 40000 pixels
    // still fit an int, but at four bytes each they make 6.4 billion.
    for (auto [w, h] : {std::pair{0, 5}, {5, 0}, {-1, 5}, {5, -7}, {INT_MAX, 2}, {40000, 40000}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        // Each round starts from a working surface, so the checks show that a refused size also
        // gives up the memory held before.
        ASSERT_EQ(s.CreateSurface(4, 4, false), 0);
        EXPECT_NE(s.CreateSurface(w, h, false), 0);
        EXPECT_FALSE(s.GetSurfaceInfo()->hasMemory);
        int gw, gh;
        // GetSize returns 1 when the surface has no memory.
        EXPECT_EQ(s.GetSize(&gw, &gh), 1);
        EXPECT_NE(s.CreateDIB(w, h, Argb8888, true), 0);
    }
    // A screen type with no alpha counterpart makes nothing, and says so.
    FakeScreen odd(FormatUnsupported);
    CDIBSurface t(&odd);
    EXPECT_EQ(t.CreateSurface(4, 4, true), 1);
    EXPECT_FALSE(t.GetSurfaceInfo()->hasMemory);
    // Without a screen only the type-taking creation works.
    CDIBSurface lone(nullptr);
    EXPECT_EQ(lone.CreateSurface(4, 4, false), 1);
    EXPECT_EQ(lone.CreateSurface(4, 4, Rgb565), 0);
    // Even with the type given, palette and reserved types are refused.
    EXPECT_EQ(lone.CreateDIB(4, 4, Pal8, false), 1);
    EXPECT_EQ(lone.CreateDIB(4, 4, ReservedType9, false), 1);
}

TEST(DIBSurface, BackBufferReportsItsFailure) {
    FakeScreen screen(Rgb565, 32, 16);
    CDIBSurface primary(&screen);
    // Created with 0 x 0; the back buffer made from it below has the screen's 32 x 16.
    ASSERT_EQ(primary.CreatePrimary(0, 0), 0);
    CDIBSurface back(&screen);
    ASSERT_EQ(back.CreateBackBuffer(&primary), 0);
    EXPECT_EQ(back.GetSurfaceType(), Rgb565);
    int w = 0, h = 0;
    back.GetSize(&w, &h);
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 16);
    CDIBSurface empty(&screen);
    // The source has no memory, so the call fails, and the back buffer loses the memory it had
    // from the successful call above.
    EXPECT_NE(back.CreateBackBuffer(&empty), 0);
    EXPECT_FALSE(back.GetSurfaceInfo()->hasMemory);
}

TEST(DIBSurface, ColourKeyIsPixelZeroAfterCreateAndLoad) {
    FakeScreen screen(Xrgb8888);
    CDIBSurface s(&screen);
    s.SetFillColor(0x00123456);
    ASSERT_EQ(s.CreateSurface(3, 3, false), 0);  // cleared with the fill colour
    EXPECT_EQ(s.GetColorKey(), 0x123456u);
    EXPECT_EQ(s.GetSurfaceInfo()->colorKey, 0x123456u);

    TempFolder folder;
    folder.Write("k.bmp", MakeBmp(2, 2, {0xFF00FF, 0x000000, 0x000000, 0x00FF00}));
    // Sets a key that is not in the picture, so the check below can only pass if loading replaces
    // it with the colour of pixel zero.
    s.SetColorKeyRGB(1, 2, 3);
    ASSERT_EQ(s.Load(folder.System("k.bmp")), 0);
    EXPECT_EQ(s.GetColorKey(), 0xFF00FFu);
    EXPECT_EQ(s.GetSurfaceInfo()->colorKey, 0xFF00FFu);
    EXPECT_EQ(s.GetFileName(), folder.System("k.bmp"));
}

TEST(DIBSurface, LoadTargetsTheScreenType) {
    TempFolder folder;
    folder.Write("p.bmp", MakeBmp(2, 1, {0xFF0000, 0x00FF00}));
    folder.Write("a.voz", [] {
        Bytes b(24 + 8, 0);
        // Writes the VOZ header by hand: magic, width 2, height 1, unpacked and stored size 8,
        // which is 2 * 1 * 4. The flag at offset 12 stays 0, so the pixels are raw.
        Put32(b, 0, 0x00616779), Put32(b, 4, 2), Put32(b, 8, 1), Put32(b, 16, 8), Put32(b, 20, 8);
        // The fourth byte of the first pixel, the only one in the data that is not zero. This file
        // is expected to load into a surface with alpha even where none is forced.
        b[24 + 3] = 0x80;
        return b;
    }());
    struct Case {
        SurfaceType screen;
        bool force;
        const char* file;
        SurfaceType expected;
    };
    const Case cases[] = {{Rgb565, false, "p.bmp", Rgb565},
                          {Pal8, false, "p.bmp", Rgb555},
                          {Xrgb8888, true, "p.bmp", Argb8888},
                          {Xrgb8888, false, "a.voz", Argb8888},
                          {Rgb565, false, "a.voz", Argb565}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        FakeScreen screen(c.screen);
        CDIBSurface s(&screen);
        s.forceAlpha = c.force;
        ASSERT_EQ(s.Load(folder.System(c.file)), 0);
        EXPECT_EQ(s.GetSurfaceType(), c.expected);
        // Among these cases only the palette screen loads its picture as 555.
        EXPECT_EQ(s.IsLoadedInRgb555(), c.screen == Pal8);
    }
}

TEST(DIBSurface, NotDefinedLoadsNothingAndFailedLoadsKeepTheName) {
    FakeScreen screen(Xrgb8888);
    CDIBSurface s(&screen);
    ASSERT_EQ(s.CreateSurface(4, 4, false), 0);
    // The name counts as a successful load of nothing: the result is 0, the 4 x 4 memory is
    // released and the name is kept.
    EXPECT_EQ(s.Load("#notdefined#"), 0);
    EXPECT_FALSE(s.GetSurfaceInfo()->hasMemory);
    EXPECT_EQ(s.GetFileName(), "#notdefined#");

    TempFolder folder;
    // A missing file returns -1, but the name is already the new one, so after a failure
    // GetFileName tells which file was asked for.
    EXPECT_EQ(s.Load(folder.System("missing.bmp")), -1);
    EXPECT_EQ(s.GetFileName(), folder.System("missing.bmp"));
    EXPECT_FALSE(s.GetSurfaceInfo()->hasMemory);
}

TEST(DIBSurface, ResizeKeepsPixelsAtTheSameSize) {
    FakeScreen screen(Xrgb8888);
    CDIBSurface s(&screen);
    ASSERT_EQ(s.CreateSurface(4, 4, false), 0);
    // A mark in the first byte. It would be lost if resizing to the same size made a new, cleared
    // block.
    s.GetSurfaceInfo()->bits[0] = 0x42;
    EXPECT_EQ(s.Resize(4, 4), 0);
    EXPECT_EQ(s.GetSurfaceInfo()->bits[0], 0x42);
    EXPECT_EQ(s.Resize(5, 4), 0);
    int w = 0, h = 0;
    s.GetSize(&w, &h);
    EXPECT_EQ(w, 5);
}

TEST(DIBSurface, ListedWithItsScreenWhileItLives) {
    FakeScreen screen(Xrgb8888);
    const std::size_t before = screen.surfaces.size();  // the primary
    {
        CDIBSurface s(&screen);
        EXPECT_EQ(screen.surfaces.size(), before + 1);
        smart_ptr<CSurface> made;
        // The new surface belongs to the same screen and is listed there too. Both go at the end
        // of the block, which must bring the list back to its first length.
        s.CreateNew(made);
        ASSERT_TRUE(made);
        EXPECT_EQ(static_cast<CDIBSurface*>(made.get())->GetOwner(), &screen);
        EXPECT_EQ(screen.surfaces.size(), before + 2);
    }
    EXPECT_EQ(screen.surfaces.size(), before);
}

TEST(DIBSurface, DrawingContextOfScreenMemoryHasOneHolder) {
    FakeScreen screen(Xrgb8888);
    CDIBSurface s(&screen);
    // No memory yet, so there is no context to hand out.
    EXPECT_EQ(s.GetDC(), nullptr);
    ASSERT_EQ(s.CreateSurface(8, 2, false), 0);
    DrawContext* dc = s.GetDC();
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(dc->bits, s.GetSurfaceInfo()->bits);
    EXPECT_EQ(dc->width, 8);
    // The context is still out, so a second request gets null until ReleaseDC gives it back.
    EXPECT_EQ(s.GetDC(), nullptr);
    s.ReleaseDC(dc);
    EXPECT_NE(s.GetDC(), nullptr);

    CDIBSurface section(&screen);
    // With this flag a 555 surface is made as a DIB: its rows are padded to four bytes, 3 * 2 = 6
    // becoming 8, and its context can be taken twice without a release in between.
    section.rgb555AsDib = true;
    ASSERT_EQ(section.CreateDIB(3, 2, Rgb555, true), 0);
    EXPECT_EQ(section.GetSurfaceInfo()->pitch, 8);  // DIB rows
    EXPECT_NE(section.GetDC(), nullptr);
    EXPECT_NE(section.GetDC(), nullptr);
}

// A new block reads as zeros without having been written: a 64 MB surface
// (beyond any allocator's reuse of freed memory) adds almost nothing to the
// memory in use until it is drawn on.
TEST(DIBSurface, ANewBlockReadsZeroWithoutBeingWritten) {
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer's calloc writes the zeros of a new block itself (all 64 MB resident at once)";
#endif
    // The second number in statm is the resident size in pages; multiplying by the page size gives
    // bytes.
    auto residentBytes = [] {
        std::ifstream statm("/proc/self/statm");
        long size = 0, resident = 0;
        statm >> size >> resident;
        return resident * sysconf(_SC_PAGESIZE);
    };
    FakeScreen screen(Xrgb8888);
    CDIBSurface s(&screen);
    const long before = residentBytes();
    // 4096 * 4096 pixels of 4 bytes are 64 MB.
    ASSERT_EQ(s.CreateSurface(4096, 4096, Xrgb8888), 0);
    // Measured before the pixels are read, so it covers the creation alone.
    const long grown = residentBytes() - before;
    const CSurfaceInfo* info = s.GetSurfaceInfo();
    for (int y : {0, 1, 2047, 4095})
        for (int x : {0, 1, 3000, 4095}) {
            // Starts at 1, so that a zero can only have come from the surface.
            std::uint32_t pixel = 1;
            std::memcpy(&pixel, info->bits + std::ptrdiff_t(y) * info->pitch + 4 * x, 4);
            ASSERT_EQ(pixel, 0u) << x << "," << y;
        }
    // The limit is 16 MB, a quarter of the block, which leaves room for whatever else the process
    // touches meanwhile.
    EXPECT_LT(grown, 16l << 20) << "the 64 MB block was written when it was made";
}

}  // namespace
