// New memory whose every pixel is drawn next (a copy of the screen, the back
// buffer) is neither zeroed nor cleared when it is made: its clear is owed,
// and the first use does it, only around a copy over it. Whatever that first
// use is, the surface then holds what a plane cleared at once would hold,
// its colour key included; the copy over all of it is the only pass over
// its pixels.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "graphics/dib_surface.h"
#include "graphics/general_effect.h"
#include "image_test_support.h"
#include "test_surface.h"

namespace {

// Counts the locks of a surface's pixels: every read and every write of them
// goes through one.
class CountingLock : public ISurfaceLock {
public:
    int Lock() override {
        ++locks;
        return 0;
    }
    int Unlock() override { return 0; }
    int locks = 0;
};

// A picture of random-looking bytes of the screen's type.
void Scribble(CDIBSurface& s, std::uint8_t seed) {
    CSurfaceInfo* info = s.GetSurfaceInfo();
    ASSERT_EQ(info->Lock(), 0);
    for (int y = 0; y < info->height; ++y)
        for (int x = 0; x < info->width * info->GetBytesPerPixel(); ++x)
            info->bits[std::ptrdiff_t(y) * info->pitch + x] = static_cast<std::uint8_t>(seed + 31 * x + 7 * y);
    info->Unlock();
}

std::vector<std::uint8_t> Pixels(CDIBSurface& s) {
    CSurfaceInfo* info = s.GetSurfaceInfo();
    EXPECT_EQ(info->Lock(), 0);
    std::vector<std::uint8_t> bytes;
    for (int y = 0; y < info->height; ++y) {
        const std::uint8_t* row = info->bits + std::ptrdiff_t(y) * info->pitch;
        bytes.insert(bytes.end(), row, row + info->width * info->GetBytesPerPixel());
    }
    info->Unlock();
    return bytes;
}

struct FirstUse {
    std::string name;
    std::function<void(CDIBSurface& target, CDIBSurface& source)> run;
};

void CopyAt(CDIBSurface& target, CDIBSurface& source, int x, int y, std::uint32_t op = BltOp_Copy) {
    const Point at{x, y};
    BltParam param;
    param.dstPoint = &at;
    target.Blt(op, source.GetSurfaceInfo(), &param, nullptr);
}

// Every byte and the key of a plane made with its clear owed are those of
// the same plane made cleared, for each first use and for a zero and a
// non-zero fill colour, on screens of 16, 24 and 32 bits.
TEST(OwedClearMemory, FirstUseLeavesWhatAClearedPlaneLeaves) {
    const std::vector<FirstUse> uses = {
        {"a copy over all of it", [](CDIBSurface& t, CDIBSurface& s) { CopyAt(t, s, 0, 0); }},
        {"a copy over part of it", [](CDIBSurface& t, CDIBSurface& s) { CopyAt(t, s, 7, 5); }},
        {"a keyed copy", [](CDIBSurface& t, CDIBSurface& s) { CopyAt(t, s, 3, 2, BltOp_KeyCopy); }},
        {"a fade", [](CDIBSurface& t, CDIBSurface&) { t.FadeEffect(100, nullptr); }},
        {"nothing but a read", [](CDIBSurface&, CDIBSurface&) {}},
    };
    for (SurfaceType screenType : {Rgb565, Rgb888, Xrgb8888}) {
        FakeScreen screen(screenType, 40, 30);
        CDIBSurface source(&screen);
        ASSERT_EQ(source.CreateSurface(40, 30, false), 0);
        Scribble(source, 3);
        for (std::uint32_t fill : {0x00000000u, 0x00408020u}) {
            for (const FirstUse& use : uses) {
                const std::string what =
                    use.name + ", type " + std::to_string(screenType) + ", fill " + std::to_string(fill);
                CDIBSurface cleared(&screen), owed(&screen);
                cleared.SetFillColor(fill);
                owed.SetFillColor(fill);
                ASSERT_EQ(cleared.Resize(33, 21), 0);
                ASSERT_EQ(owed.ResizeForDrawing(33, 21), 0);
                EXPECT_EQ(owed.GetColorKey(), cleared.GetColorKey()) << what;
                EXPECT_EQ(owed.GetSurfaceInfo()->colorKey, cleared.GetSurfaceInfo()->colorKey) << what;
                use.run(cleared, source);
                use.run(owed, source);
                EXPECT_EQ(Pixels(owed), Pixels(cleared)) << what;
            }
        }
    }
}

// New memory whose clear is owed, a plane made for a copy of the screen or
// the back buffer: nothing clears or reads its pixels before the copy over
// all of it, which is their one pass; the clear is then done.
TEST(OwedClearMemory, ACopyOverAllOfNewMemoryIsItsOnlyPass) {
    struct Case {
        const char* name;
        SurfaceType screenType;
        std::function<int(CDIBSurface& made, FakeScreen& screen)> make;
    };
    const std::vector<Case> cases = {
        {"a plane for a copy", Xrgb8888, [](CDIBSurface& s, FakeScreen&) { return s.ResizeForDrawing(64, 48); }},
        {"the back buffer", Rgb565,
         [](CDIBSurface& s, FakeScreen& screen) { return s.CreateBackBuffer(screen.GetPrimarySurface()); }},
    };
    for (const Case& c : cases) {
        FakeScreen screen(c.screenType, 64, 48);
        CDIBSurface picture(&screen);
        ASSERT_EQ(picture.CreateSurface(64, 48, false), 0);
        Scribble(picture, 9);
        CDIBSurface made(&screen);
        const auto counter = MakeSmart<CountingLock>();
        made.GetSurfaceInfo()->lock = counter;
        made.SetFillColor(0x00FFFFFF);
        ASSERT_EQ(c.make(made, screen), 0) << c.name;
        EXPECT_TRUE(made.GetSurfaceInfo()->IsClearPending()) << c.name;
        EXPECT_EQ(counter->locks, 0) << c.name << ": the new memory was cleared or read before the copy";
        EXPECT_EQ(made.GetColorKey(), c.screenType == Rgb565 ? 0xF8FCF8u : 0xFFFFFFu) << c.name;
        CopyAt(made, picture, 0, 0);
        EXPECT_EQ(counter->locks, 1) << c.name;
        EXPECT_FALSE(made.GetSurfaceInfo()->IsClearPending()) << c.name;
        EXPECT_EQ(Pixels(made), Pixels(picture)) << c.name;
    }
}

// A read of the back buffer before anything is drawn finds the fill colour.
TEST(OwedClearMemory, AnUndrawnBackBufferReadsTheFillColour) {
    FakeScreen screen(Rgb565, 32, 24);
    CDIBSurface unused(&screen);
    unused.SetFillColor(0x00FF8040);
    ASSERT_EQ(unused.CreateBackBuffer(screen.GetPrimarySurface()), 0);
    std::uint32_t pixel = 0;
    ASSERT_EQ(unused.GetSurfaceInfo()->ReadPixel(31, 23, &pixel), 0);
    EXPECT_EQ(pixel, 0x00F88040u) << "the fill colour as 16 bits keep it";
}

// A key read from a pixel while the clear is owed is the pixel the clear
// will leave, and the clear stays owed; the same read outside the surface
// and on a type without a reading rule answers as a read of the pixels does.
TEST(OwedClearMemory, AKeyPixelReadKeepsTheClearOwed) {
    for (SurfaceType type : {Rgb565, Rgb555, Rgb888, Xrgb8888, Argb8888, Argb565}) {
        TestImage image(type, 6, 4);
        image.info.fillColor = 0x80C06030;
        TestImage cleared(type, 6, 4);
        cleared.info.fillColor = image.info.fillColor;
        ASSERT_EQ(cleared.info.GeneralEffect(EffectOp_Fill, nullptr, nullptr), 0);
        std::uint32_t expected = 0, read = 1;
        ASSERT_EQ(cleared.info.ReadPixel(2, 1, &expected), 0);
        image.info.ClearBeforeNextUse();
        EXPECT_EQ(image.info.ReadPixelKeepingClear(2, 1, &read), 0) << type;
        EXPECT_EQ(read, expected) << type;
        EXPECT_EQ(image.info.ReadPixelKeepingClear(6, 1, &read), -1) << type;
        EXPECT_TRUE(image.info.IsClearPending()) << type;
    }
}

}  // namespace
