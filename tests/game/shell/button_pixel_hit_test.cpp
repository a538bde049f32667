// Buttons hit by the pixels of keyed pictures: six buttons of a group all at
// one frame place, each picture coloured only where its button lies.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/shell/button_list.h"
#include "tests/game/shell/gui_test_support.h"

namespace {

constexpr std::uint32_t kGreen = 0x00FF00;

// A picture of width x height in the key colour with one coloured rectangle.
Bytes KeyedPicture(int width, int height, int left, int top, int right, int bottom) {
    std::vector<std::uint32_t> pixels(std::size_t(width * height), kGreen);
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) pixels[std::size_t(y * width + x)] = 0x336699;
    return MakeBmp(width, height, pixels);
}

// A picture with alpha, 20 x 20, opaque only in its top-left quarter.
Bytes AlphaPicture() {
    Bytes b(24, 0);
    Put32(b, 0, 0x00616779);
    Put32(b, 4, 20);
    Put32(b, 8, 20);
    Put32(b, 16, 20 * 20 * 4);
    Put32(b, 20, 20 * 20 * 4);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const bool opaque = x < 10 && y < 10;
            for (std::uint8_t v :
                 {std::uint8_t(0x99), std::uint8_t(0x66), std::uint8_t(0x33), std::uint8_t(opaque ? 255 : 0)})
                b.push_back(v);
        }
    return b;
}

// Writes the pictures and a list naming them; the list is keyed with green.
smart_ptr<CPlaneLoaderEx> KeyedList(const TempFolder& folder, const std::vector<std::pair<std::string, Bytes>>& files) {
    std::string list;
    for (const auto& [name, bytes] : files) {
        folder.Write(name, bytes);
        list += folder.System(name) + "\r\n";
    }
    folder.Write("list.txt", Bytes(list.begin(), list.end()));
    auto pictures = MakeSmart<CPlaneLoaderEx>();
    pictures->SetColorKeyRGB(0, 255, 0);
    EXPECT_EQ(pictures->Set(folder.System("list.txt")), 0);
    return pictures;
}

TEST(ButtonPixelHit, SurfaceAnswersByTheKey) {
    BoundScreen bound;
    TempFolder folder;
    smart_ptr<CPlaneLoaderEx> pictures =
        KeyedList(folder, {{"k.bmp", KeyedPicture(8, 6, 2, 1, 5, 4)}, {"a.voz", AlphaPicture()}});
    CPlane keyed = pictures->GetPlane(0);
    struct Case {
        int x, y, expected;
    } cases[] = {{2, 1, 1}, {4, 3, 1}, {1, 1, 0}, {5, 3, 0}, {7, 5, 0}, {-1, 2, 0}, {8, 2, 0}, {3, 6, 0}};
    for (const Case& c : cases) EXPECT_EQ(keyed->HitPixel(c.x, c.y), c.expected) << c.x << "," << c.y;
    // Drawn by its alpha, the second picture offers no pixel test.
    EXPECT_EQ(pictures->GetPlane(1)->HitPixel(2, 2), -1);
}

// On a 16-bit screen the picture holds its colours with fewer bits; a pixel
// the key copy would leave out (it packs to the key) is no hit either.
TEST(ButtonPixelHit, SixteenBitPicturesCompareInTheirOwnLayout) {
    FakeScreen screen{Rgb565};
    CPlaneFactory::BindToThread(&screen);
    {
        TempFolder folder;
        std::vector<std::uint32_t> pixels = {kGreen, 0x04FF04, 0x08FF00, 0x336699};
        smart_ptr<CPlaneLoaderEx> pictures = KeyedList(folder, {{"k.bmp", MakeBmp(4, 1, pixels)}});
        CPlane picture = pictures->GetPlane(0);
        ASSERT_EQ(picture->GetSurfaceType(), Rgb565);
        std::vector<int> hits;
        for (int x = 0; x < 4; ++x) hits.push_back(picture->HitPixel(x, 0));
        EXPECT_EQ(hits, (std::vector<int>{0, 0, 1, 1}));
    }
    CThreadLocalPlaneFactory.ReleaseThread();
}

TEST(ButtonPixelHit, GuiButtonWithPixelFlag) {
    BoundScreen bound;
    TempFolder folder;
    smart_ptr<CPlaneLoaderEx> pictures =
        KeyedList(folder, {{"k.bmp", KeyedPicture(8, 6, 2, 1, 5, 4)}, {"a.voz", AlphaPicture()}});
    CGUIButton gui;
    gui.SetPlanes(pictures.get(), 0);
    struct Case {
        std::uint32_t flags;
        int base, x, y;
        bool hit;
    } cases[] = {
        {0x0D, 0, 3, 2, true},                             // coloured pixel
        {0x0D, 0, 1, 2, false},                            // key pixel inside the rectangle
        {0x0D, 0, 9, 2, false},                            // outside the picture
        {0x09, 0, 1, 2, true},                             // without 0x04 the rectangle holds
        {0x24, 0, 0, 0, false},                            // the fixed look tests by its pixels too
        {0x24, 0, 4, 3, true},   {0x0D, 1, 15, 15, true},  // no pixel test on an alpha picture: the rectangle
        {0x0D, 1, 20, 5, false},
    };
    for (const Case& c : cases) {
        gui.SetPlanes(nullptr, c.base);
        gui.SetFlags(c.flags);
        EXPECT_EQ(gui.HitTest(c.x, c.y), c.hit)
            << std::hex << c.flags << std::dec << " " << c.base << " " << c.x << "," << c.y;
    }
}

// Six buttons in a column at the left edge, 40 x 20 each, button 0 at the
// bottom; every frame at (0, 0), every picture (four looks each) drawn from
// (0, 0) to its button's lower-right corner, so button 0's picture spans the
// whole column and by its rectangle would cover all others.
class GroupPixelHit : public ::testing::Test {
protected:
    static int Bottom(int i) { return 20 * (CButtonGroup::kCount - i); }

    void SetUp() override {
        std::vector<std::pair<std::string, Bytes>> files;
        for (int i = 0; i < CButtonGroup::kCount; ++i)
            for (int look = 0; look < 4; ++look)
                files.push_back({"b" + std::to_string(i) + std::to_string(look) + ".bmp",
                                 KeyedPicture(40, Bottom(i), 0, Bottom(i) - 20, 40, Bottom(i))});
        pictures = KeyedList(folder, files);
        group.AddAll(pictures);
        for (int i = 0; i < CButtonGroup::kCount; ++i) group.SetParamAt(i, 4 * i);
        group.SetPartParamsAll(&mouse);
        group.SetStateAll(ButtonState::kMomentary);
        group.SetVisible(true);
        target = RecordingPlane(surface);
    }
    // A press and release at (x, y); the button each frame reported.
    std::vector<int> Click(int x, int y) {
        std::vector<int> found;
        for (int buttons : {0, kLeft, 0}) {
            mouse.x = x, mouse.y = y, mouse.buttons = buttons;
            group.Update(&target);
            found.push_back(group.FindPressed());
        }
        return found;
    }

    BoundScreen bound;
    TempFolder folder;
    smart_ptr<CPlaneLoaderEx> pictures;
    CButtonGroup group;
    ScriptedMouse mouse;
    RecordingSurface* surface = nullptr;
    CPlane target{smart_ptr<CSurface>()};
};

TEST_F(GroupPixelHit, EachButtonIsReachedAtItsOwnPlaceOnly) {
    for (int i = 0; i < CButtonGroup::kCount; ++i) {
        EXPECT_EQ(Click(20, Bottom(i) - 10), (std::vector<int>{-1, i, -1})) << i;
        // The button flashes (state 1); let it settle before the next click.
        for (int frame = 0; frame < 25; ++frame) Click(300, 300);
    }
    EXPECT_EQ(Click(45, 10), (std::vector<int>{-1, -1, -1}));   // beside the column
    EXPECT_EQ(Click(20, 125), (std::vector<int>{-1, -1, -1}));  // below it
}

TEST_F(GroupPixelHit, OnlyTheButtonUnderThePointerLooksHovered) {
    mouse.x = 20, mouse.y = Bottom(2) - 10;
    group.Update(&target);
    for (int i = 0; i < CButtonGroup::kCount; ++i) EXPECT_EQ(group.GetButton(i).GetFrame().IsInside(), i == 2) << i;
}

TEST_F(GroupPixelHit, AFlashingButtonDoesNotCoverTheOthers) {
    ASSERT_EQ(Click(20, Bottom(0) - 10), (std::vector<int>{-1, 0, -1}));
    ASSERT_TRUE(group.IsFlagAt(0));
    // While button 0 shows its fixed flash look, a click on button 3 still
    // reaches button 3.
    EXPECT_EQ(Click(20, Bottom(3) - 10), (std::vector<int>{-1, 3, -1}));
}

}  // namespace
