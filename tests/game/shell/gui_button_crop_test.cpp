// A button keeps only the shown box of a look that is mostly key pixels; it
// must draw and hit exactly as the full picture would, and let the list's
// full picture go.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/shell/gui_button.h"
#include "game/shell/plane_loader.h"
#include "tests/game/shell/gui_test_support.h"

namespace {

constexpr std::uint32_t kKey = 0x00FF00;
constexpr int kWidth = 40, kHeight = 30;

// A keyed canvas with a small shown part at (10, 8)..(18, 14) holding one
// key pixel (a hole) and a stray shown pixel at (21, 9); the box is
// (10, 8)..(22, 14). `wide` fills most of the canvas instead.
Bytes Canvas(bool wide) {
    std::vector<std::uint32_t> pixels(std::size_t(kWidth * kHeight), kKey);
    const int left = wide ? 2 : 10, top = wide ? 2 : 8, right = wide ? 38 : 18, bottom = wide ? 28 : 14;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) pixels[std::size_t(y * kWidth + x)] = 0x336699 + std::uint32_t(x * 7 + y);
    pixels[std::size_t(10 * kWidth + 12)] = kKey;
    pixels[std::size_t(9 * kWidth + 21)] = 0x804020;
    return MakeBmp(kWidth, kHeight, pixels);
}

class CroppedLook : public ::testing::Test {
protected:
    void SetUp() override {
        std::string names;
        const char* files[] = {"small.bmp", "small.bmp", "wide.bmp", "wide.bmp"};
        folder.Write("small.bmp", Canvas(false));
        folder.Write("wide.bmp", Canvas(true));
        for (const char* file : files) names += folder.System(file) + "\r\n";
        folder.Write("list.txt", Bytes(names.begin(), names.end()));
        list.SetColorKeyRGB(0, 255, 0);
        ASSERT_EQ(list.Set(folder.System("list.txt")), 0);
    }
    // The pixels of a 64 x 48 plane in a fill colour after `draw`.
    template <typename Draw>
    std::vector<std::uint8_t> Frame(Draw draw, SurfaceType type = Xrgb8888) {
        CPlane target;
        EXPECT_EQ(target->CreateSurface(64, 48, type), 0);
        const std::uint32_t fill = 0x102030;
        target->SetFillColor(fill);
        target->Clear(nullptr);
        draw(target);
        CSurfaceInfo* info = target->GetSurfaceInfo();
        std::vector<std::uint8_t> bytes;
        for (int y = 0; y < info->height; ++y) {
            const std::uint8_t* row = info->PixelAddress(0, y);
            bytes.insert(bytes.end(), row, row + info->width * info->GetBytesPerPixel());
        }
        return bytes;
    }

    BoundScreen bound;
    TempFolder folder;
    CPlaneLoaderEx list;
};

TEST_F(CroppedLook, DrawsTheSameFrameAsTheFullPicture) {
    for (int base : {0, 2}) {
        CGUIButton button;
        button.SetPlanes(&list, base);
        button.SetFlags(0x01);
        CPlane full = list.GetPlane(base);
        // Inside the target, and hanging off its top-left and bottom-right.
        for (auto [x, y] : {std::pair{5, 7}, std::pair{-14, -9}, std::pair{40, 30}}) {
            const auto expected = Frame([&](CPlane& t) { t->BltAuto(full.get(), x, y); });
            const auto drawn = Frame([&](CPlane& t) { button.Draw(&t, x, y, false, false); });
            EXPECT_TRUE(expected == drawn) << "base " << base << " at " << x << "," << y;
        }
    }
}

// The kept box lives in no file: on a display change to 16 bits its pixels
// are converted where the list's full picture is loaded again.
TEST_F(CroppedLook, DrawsTheSameFrameAfterADisplayChange) {
    CGUIButton button;
    button.SetPlanes(&list, 0);
    button.SetFlags(0x05);
    ASSERT_TRUE(button.HitTest(21, 9));
    bound.screen.Switch(Rgb565);
    CPlane full = list.GetPlane(0);
    ASSERT_EQ(full->GetSurfaceType(), Rgb565);
    const auto expected = Frame([&](CPlane& t) { t->BltAuto(full.get(), 5, 7); }, Rgb565);
    const auto drawn = Frame([&](CPlane& t) { button.Draw(&t, 5, 7, false, false); }, Rgb565);
    EXPECT_TRUE(expected == drawn);
    EXPECT_FALSE(button.HitTest(12, 10));
    EXPECT_TRUE(button.HitTest(21, 9));
}

TEST_F(CroppedLook, HitsWhereTheFullPictureHits) {
    CPlane full = list.GetPlane(0);
    for (std::uint32_t flags : {0x01u, 0x05u}) {
        CGUIButton button;
        button.SetPlanes(&list, 0);
        button.SetFlags(flags);
        int hits = 0;
        for (int y = -2; y < kHeight + 2; ++y)
            for (int x = -2; x < kWidth + 2; ++x) {
                const bool inside = x >= 0 && x < kWidth && y >= 0 && y < kHeight;
                const bool expected = (flags & 0x04) ? full->HitPixel(x, y) == 1 : inside;
                EXPECT_EQ(button.HitTest(x, y), expected) << std::hex << flags << std::dec << " " << x << "," << y;
                hits += expected;
            }
        // Outside the box but on the canvas: only the rectangle test hits.
        EXPECT_EQ(button.HitTest(30, 25), flags == 0x01);
        EXPECT_EQ(button.HitTest(12, 10), flags == 0x01) << "the hole in the shown part";
        EXPECT_TRUE(button.HitTest(21, 9));
        EXPECT_EQ(hits, flags == 0x01 ? kWidth * kHeight : 8 * 6);  // the hole out, the stray pixel in
    }
}

TEST_F(CroppedLook, LetsTheListGoOfACroppedPictureOnly) {
    CGUIButton small, wide;
    small.SetPlanes(&list, 0);
    wide.SetPlanes(&list, 2);
    for (CGUIButton* button : {&small, &wide}) {
        button->SetFlags(0x05);
        button->HitTest(0, 0);
        button->HitTest(0, 0);
    }
    EXPECT_FALSE(list.IsEntryHeld(0)) << "the mostly keyed look is kept as its shown box";
    EXPECT_FALSE(list.IsLoaded(0)) << "and the list let the full picture go";
    EXPECT_TRUE(list.IsLoaded(2));
    EXPECT_TRUE(list.IsEntryHeld(2)) << "a look mostly shown is kept whole";
    // Asked for its picture, the button still answers with the full one.
    EXPECT_EQ(WidthOf(small.GetStatePlane(false).get()), kWidth);
}

}  // namespace
