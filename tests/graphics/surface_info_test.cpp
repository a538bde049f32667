/*
 * Pins down the pixel format helpers and the surface descriptor that blits work on: bytes per
 * pixel, key packing, locking, pixel reads, clipping and the checks GeneralBlt makes before it
 * draws. Descriptor tests take a TestImage, whose constructor fills in the size, pitch and bits by
 * hand. Locking is the shared thread: GeneralBlt has to lock two descriptors and release them
 * whatever happens, so the tests look at the locked flag, or lock again, after a refusal, a failed
 * lock or an exception.
 */
#include "graphics/surface_info.h"

#include <gtest/gtest.h>

#include "frame/exceptions.h"
#include "graphics/surface.h"
#include "test_surface.h"

namespace {

TEST(SurfaceType, BytesPerPixelAndAlphaTypes) {
    // The index is the numeric value of the enum, so inserting or reordering a SurfaceType shifts
    // every expectation after it.
    const int bytes[] = {0, 0, 1, 2, 2, 3, 3, 4, 4, 0, 4, 4, 4, 4};
    for (int t = 0; t < 14; ++t) EXPECT_EQ(GetBytesPerPixel(static_cast<SurfaceType>(t)), bytes[t]) << t;
    EXPECT_EQ(GetBytesPerPixel(NoSurface), 0);
    EXPECT_EQ(AlphaTypeFor(Pal8), Argb555);
    EXPECT_EQ(AlphaTypeFor(Rgb555), Argb555);
    EXPECT_EQ(AlphaTypeFor(Rgb565), Argb565);
    EXPECT_EQ(AlphaTypeFor(Rgb888), Argb8888);
    EXPECT_EQ(AlphaTypeFor(Xrgb8888), Argb8888);
    EXPECT_EQ(AlphaTypeFor(Bgr888), Abgr8888);
    EXPECT_EQ(AlphaTypeFor(Xbgr8888), Abgr8888);
    EXPECT_EQ(AlphaTypeFor(Argb8888), Argb8888);
    // A type with no alpha counterpart comes back unchanged.
    EXPECT_EQ(AlphaTypeFor(ReservedType9), ReservedType9);
}

TEST(PackRGB, DropsLowBits) {
    // 255 >> 3 is 31, so red gives 31 << 11 = 0xF800 and blue adds 0x1F. In the 555 layout red
    // sits one bit lower, at 31 << 10 = 0x7C00.
    EXPECT_EQ(PackRGB565(255, 0, 255), 0xF81F);
    EXPECT_EQ(PackRGB555(255, 0, 255), 0x7C1F);
    // 248 keeps all five of its top bits and green 3 >> 2 is 0, so this is the same word as for
    // 255, 0, 255.
    EXPECT_EQ(PackRGB565(248, 3, 248), 0xF81F);
    EXPECT_EQ(PackRGB555(255, 255, 255), 0x7FFF);
}

TEST(CSurfaceInfo, FreshDescriptor) {
    CSurfaceInfo info;
    EXPECT_FALSE(info.hasMemory);
    EXPECT_EQ(info.bits, nullptr);
    EXPECT_EQ(info.type, FormatQueryFailed);
    EXPECT_EQ(info.colorKey, 0u);
    EXPECT_EQ(info.fillColor, 0u);
    EXPECT_FALSE(info.lock.IsNull());
    // The lock object is already there, but a descriptor without memory answers -1 instead of
    // throwing, even for an Unlock with no Lock before it.
    EXPECT_EQ(info.Lock(), -1);
    EXPECT_EQ(info.Unlock(), -1);
}

TEST(CSurfaceInfo, DoubleLockAndUnlockThrowWithTheirMessages) {
    TestImage img(Rgb565, 2, 2);
    EXPECT_EQ(img.info.Lock(), 0);
    try {
        img.info.Lock();
        FAIL() << "no exception";
    } catch (const CRuntimeException& e) {
        // The whole string is compared, full-width digit included, so this source has to keep the
        // encoding the library's literal uses.
        EXPECT_EQ(e.getMessage(), "２重Lock(CSurfaceInfo::Lock)");
    }
    EXPECT_TRUE(img.info.locked);
    // The refused second Lock must not clear the flag, or this balancing Unlock would throw.
    EXPECT_EQ(img.info.Unlock(), 0);
    try {
        img.info.Unlock();
        FAIL() << "no exception";
    } catch (const CRuntimeException& e) {
        EXPECT_EQ(e.getMessage(), "２重UnlockCSurfaceInfo::Unlock");
    }
    EXPECT_FALSE(img.info.locked);
}

// The result is laid out as 0xAARRGGBB, and narrow channels are shifted up with zeros below: five
// bits 31 << 3 = 0xF8, six bits 63 << 2 = 0xFC, four alpha bits 15 << 4 = 0xF0. Formats without
// alpha read with a zero top byte, and Pal8 succeeds with 0 whatever its index.
TEST(CSurfaceInfo, ReadPixelWidensByShifting) {
    struct Case {
        SurfaceType type;
        std::vector<std::uint8_t> bytes;
        std::uint32_t expected;
    } cases[] = {
        {Argb565, {0xFF, 0xFF, 15, 0}, 0xF0F8FCF8},
        {Rgb565, {0xFF, 0xFF}, 0x00F8FCF8},
        {Rgb555, {0xFF, 0xFF}, 0x00F8F8F8},
        {Argb555, {0x1F, 0x00, 1, 0}, 0x100000F8},
        {Rgb888, {1, 2, 3}, 0x00030201},
        {Bgr888, {1, 2, 3}, 0x00010203},
        {Xrgb8888, {1, 2, 3, 4}, 0x00030201},
        {Xbgr8888, {1, 2, 3, 4}, 0x00010203},
        {Argb8888, {1, 2, 3, 4}, 0x04030201},
        {Abgr8888, {1, 2, 3, 4}, 0x04010203},
        {Pal8, {7}, 0},
    };
    for (const Case& c : cases) {
        TestImage img(c.type, 3, 2);
        // Pixel (1, 1) lies past both the first column and the first row, so a wrong pixel size or
        // pitch reads other bytes.
        std::copy(c.bytes.begin(), c.bytes.end(), img.At(1, 1));
        // A nonzero start value shows that out is really written, which matters for Pal8, where 0
        // is expected.
        std::uint32_t out = 0xDEADBEEF;
        EXPECT_EQ(img.info.ReadPixel(1, 1, &out), 0);
        EXPECT_EQ(out, c.expected) << c.type;
        EXPECT_FALSE(img.info.locked);
    }
}

TEST(CSurfaceInfo, ReadPixelFailures) {
    TestImage img(Rgb565, 3, 2);
    std::uint32_t out = 5;
    // Coordinates outside the surface give -1 and leave out alone.
    EXPECT_EQ(img.info.ReadPixel(3, 0, &out), -1);
    EXPECT_EQ(img.info.ReadPixel(0, -1, &out), -1);
    EXPECT_EQ(out, 5u);
    TestImage reserved(ReservedType9, 2, 2);
    // A format that cannot be read gives -2 and, unlike the bounds failure, sets out to 0.
    EXPECT_EQ(reserved.info.ReadPixel(0, 0, &out), -2);
    EXPECT_EQ(out, 0u);
    CSurfaceInfo empty;
    out = 9;
    // Without memory the call reports 0 yet writes nothing, so a 0 result alone does not prove
    // that out holds a pixel.
    EXPECT_EQ(empty.ReadPixel(0, 0, &out), 0);
    EXPECT_EQ(out, 9u);
}

TEST(CSurfaceInfo, ClipRect) {
    TestImage img(Rgb565, 4, 4);
    Rect r;
    const Rect big{-5, -5, 10, 10};
    img.info.ClipRect(&r, &big);
    EXPECT_EQ(r, (Rect{0, 0, 4, 4}));
    // A null rectangle stands for the whole surface.
    img.info.ClipRect(&r, nullptr);
    EXPECT_EQ(r, (Rect{0, 0, 4, 4}));
    const Rect outside{6, 1, 8, 2};
    img.info.ClipRect(&r, &outside);
    EXPECT_TRUE(r.IsEmpty());
}

TEST(GeneralBlt, RefusesBadOpsAndMissingRecordsWithoutLocking) {
    TestImage dst(Rgb565, 2, 2), src(Rgb565, 2, 2);
    BltParam p;
    const std::uint32_t level = 128;
    // A level is passed here, so the refusal has to come from the op number itself.
    for (unsigned op : {11u, 12u, 18u, 0xFFFFFFFFu}) EXPECT_EQ(dst.info.GeneralBlt(op, &src.info, &p, &level), 1u);
    EXPECT_EQ(dst.info.GeneralBlt(0, nullptr, &p, nullptr), 1u);
    EXPECT_EQ(dst.info.GeneralBlt(0, &src.info, nullptr, nullptr), 1u);
    // These ops read the level, so a null one is refused; the record and the source are both
    // present.
    for (unsigned op : {6u, 7u, 8u, 9u, 13u, 14u, 15u, 16u, 17u})
        EXPECT_EQ(dst.info.GeneralBlt(op, &src.info, &p, nullptr), 1u) << op;
    // Had any of these locked, the next lock would throw.
    EXPECT_EQ(dst.info.Lock(), 0);
    EXPECT_EQ(src.info.Lock(), 0);
}

TEST(GeneralBlt, LockFailuresGiveOneAndLeaveNothingLocked) {
    TestImage dst(Rgb565, 2, 2), src(Rgb565, 2, 2);
    CSurfaceInfo noMemory;
    // Giving it the same type as the other side leaves the missing memory as the reason to fail.
    noMemory.type = Rgb565;
    BltParam p;
    EXPECT_EQ(noMemory.GeneralBlt(0, &src.info, &p, nullptr), 1u);
    // The destination has memory and could be locked before the source fails, so its flag must be
    // down again afterwards.
    EXPECT_EQ(dst.info.GeneralBlt(0, &noMemory, &p, nullptr), 1u);
    EXPECT_FALSE(dst.info.locked);
    EXPECT_FALSE(src.info.locked);
}

// A lock strategy that fails once (a lost display surface, say).
class FailingOnceLock : public ISurfaceLock {
public:
    // The comma expression sets failed_ and then yields -5, so the first call fails and later ones
    // return 0.
    int Lock() override { return failed_ ? 0 : (failed_ = true, -5); }
    int Unlock() override { return 0; }

private:
    bool failed_ = false;
};

TEST(GeneralBlt, AFailedLockStrategyLeavesTheSurfaceUnlockedForTheNextBlit) {
    TestImage dst(Rgb565, 2, 2), src(Rgb565, 2, 2);
    dst.info.lock = MakeSmart<FailingOnceLock>();
    std::fill(src.memory.begin(), src.memory.end(), 0x5A);
    BltParam p;
    EXPECT_EQ(dst.info.GeneralBlt(0, &src.info, &p, nullptr), 1u);
    EXPECT_FALSE(dst.info.locked);
    // If the failed attempt had left the locked flag set, this call would throw the double lock
    // exception. The eight bytes compared next are all 2 x 2 pixels of two bytes.
    EXPECT_EQ(dst.info.GeneralBlt(0, &src.info, &p, nullptr), 0u);
    EXPECT_EQ(std::vector<std::uint8_t>(dst.info.bits, dst.info.bits + 8), std::vector<std::uint8_t>(8, 0x5A));
    EXPECT_FALSE(dst.info.locked);
}

// Source and destination are one descriptor with one locked flag, so the second lock throws. The
// exception reaches the caller, and the first lock must be undone on the way out.
TEST(GeneralBlt, SelfBlitThrowsTheDoubleLockAndUnlocksTheDestination) {
    TestImage img(Rgb565, 2, 2);
    BltParam p;
    try {
        img.info.GeneralBlt(0, &img.info, &p, nullptr);
        FAIL() << "no exception";
    } catch (const CRuntimeException& e) {
        EXPECT_EQ(e.getMessage(), "２重Lock(CSurfaceInfo::Lock)");
    }
    EXPECT_FALSE(img.info.locked);
}

// The source type decides the layout of the packed key: B and R swap for the Bgr types, and
// Argb565 puts A >> 4 = 8 in bits 16 to 19. For 32-bit alpha sources the destination type and the
// op also decide whether the key keeps its alpha 0x80 or gets 0xFF, as the Argb8888 lines show for
// ops 1 and 4.
TEST(PackBltKey, PerSourceFormat) {
    const std::uint32_t key = 0x80FF10F0;  // A 80, R FF, G 10, B F0
    EXPECT_EQ(PackBltKey(key, Rgb565, Rgb565, 1), PackRGB565(0xFF, 0x10, 0xF0));
    EXPECT_EQ(PackBltKey(key, Rgb555, Rgb555, 1), PackRGB555(0xFF, 0x10, 0xF0));
    EXPECT_EQ(PackBltKey(key, Argb565, Argb565, 1), PackRGB565(0xFF, 0x10, 0xF0) | 8u << 16);
    EXPECT_EQ(PackBltKey(key, Rgb888, Rgb888, 1), 0x00FF10F0u);
    EXPECT_EQ(PackBltKey(key, Bgr888, Bgr888, 1), 0x00F010FFu);
    EXPECT_EQ(PackBltKey(key, Xrgb8888, Xrgb8888, 1), 0x00FF10F0u);
    EXPECT_EQ(PackBltKey(key, Xbgr8888, Xbgr8888, 1), 0x00F010FFu);
    EXPECT_EQ(PackBltKey(key, Argb8888, Argb8888, 1), 0xFFFF10F0u);
    EXPECT_EQ(PackBltKey(key, Argb8888, Rgb888, 1), 0x80FF10F0u);
    EXPECT_EQ(PackBltKey(key, Argb8888, Rgb888, 4), 0xFFFF10F0u);
    EXPECT_EQ(PackBltKey(key, Abgr8888, Abgr8888, 1), 0xFFF010FFu);
    EXPECT_EQ(PackBltKey(key, Abgr8888, Bgr888, 14), 0x80F010FFu);
}

}  // namespace
