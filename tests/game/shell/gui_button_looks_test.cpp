// A button's pictures are its own once it has them: it takes each from the
// list once, and keeps it until it gets another list or base. Its hit tests never make the list load a
// picture again, whatever the list lets go of meanwhile.
#include <gtest/gtest.h>

#include "frame/trace.h"
#include "game/shell/gui_button.h"
#include "game/shell/plane_loader.h"
#include "tests/game/shell/gui_test_support.h"

namespace {

class ButtonLooks : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(list.Set(WritePictureList(folder, {10, 11, 12, 13, 14, 15})), 0); }
    // Picture n on disk replaced by one of another size: a load of it from
    // now on shows that size.
    void Replace(int n, int size) {
        folder.Write("p" + std::to_string(n) + ".bmp",
                     MakeBmp(size, size, std::vector<std::uint32_t>(std::size_t(size * size), 0x123456)));
    }
    void PassFrames() {
        for (std::uint32_t i = 0; i <= CLoadCache::kRecentFrames; ++i) AdvanceTraceFrame();
    }
    int Shown(CGUIButton& button) { return WidthOf(button.GetStatePlane(false).get()); }

    BoundScreen bound;
    TempFolder folder;
    CPlaneLoaderEx list;
};

TEST_F(ButtonLooks, AKeptLookIsNeverLoadedAgainByAHitTest) {
    CGUIButton button;
    button.SetPlanes(&list, 0);
    button.SetFlags(0x01);
    EXPECT_TRUE(button.HitTest(9, 9));
    EXPECT_FALSE(button.HitTest(10, 9));
    // The list keeps almost nothing: every picture nobody holds goes.
    list.SetByteLimit(1, 1);
    Replace(0, 20);
    list.GetPlane(4);
    PassFrames();
    list.GetPlane(5);
    EXPECT_TRUE(list.IsLoaded(0)) << "the button holds its picture";
    EXPECT_FALSE(list.IsLoaded(4)) << "a picture nobody holds goes";
    EXPECT_TRUE(button.HitTest(9, 9));
    EXPECT_FALSE(button.HitTest(15, 15)) << "the picture was not loaded again";
    EXPECT_EQ(Shown(button), 10);

    // Another base: the button lets go of its old looks and takes the new.
    button.SetPlanes(nullptr, 1);
    EXPECT_EQ(Shown(button), 11);
    PassFrames();
    list.GetPlane(4);
    EXPECT_FALSE(list.IsLoaded(0)) << "the old look is no longer held";
    button.SetPlanes(nullptr, 0);
    EXPECT_EQ(Shown(button), 20) << "taken anew from the list, from the changed file";
}

// Pictures the list let go of or read anew are taken from it again.
TEST_F(ButtonLooks, AListThatDroppedOrChangedItsPicturesIsAskedAgain) {
    CGUIButton button;
    button.SetPlanes(&list, 2);
    EXPECT_EQ(Shown(button), 12);
    Replace(2, 16);
    ASSERT_EQ(list.Release(2), 0);
    EXPECT_EQ(Shown(button), 16) << "the released picture's memory is gone; it is loaded again";
    ASSERT_EQ(list.Set(WritePictureList(folder, {5, 6, 7}, "other.txt")), 0);
    EXPECT_EQ(Shown(button), 7) << "the list was read anew";
}

}  // namespace
