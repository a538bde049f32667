// The CG groups, the gallery's shared pictures and its cells: counts from the
// flags, the pictures each state asks for, what a cell draws where, and
// missing or out-of-range pictures.

#include "game/scenes/cg_gallery_items.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/scenes/grid_item_frame.h"
#include "game/shell/heroine_keys.h"
#include "game/shell/name_tables.h"
#include "tests/game/scenes/grid_item_fixture.h"

namespace {

// The corner at which the test cells are placed. Expected places are written as offsets from it,
// so the thumbnail at +8, +8 lands on 168, 64.
constexpr int kX = 160, kY = 56;

TEST(CgGroups, TableCoversAllCgsInGroupsOfOneToSixteen) {
    EXPECT_EQ(CgGroupStartTable[0], 0);
    // The table has one entry more than there are groups. This closing entry lets the size of the
    // last group be taken as the next start minus its own, like that of the others.
    EXPECT_EQ(CgGroupStartTable[kCgGroupCount], kCgNameCount);
    int sum = 0, largest = -1, largestSize = 0;
    for (int g = 0; g < kCgGroupCount; ++g) {
        const int size = CgGroupStartTable[g + 1] - CgGroupStartTable[g];
        EXPECT_GE(size, 1) << g;
        EXPECT_LE(size, 16) << g;
        // The strict comparison keeps the first of several equally large groups, so 56 below is
        // the lowest group that has 16 CGs.
        if (size > largestSize) largestSize = size, largest = g;
        sum += size;
    }
    // The sizes are differences of neighbouring starts, so their sum is the last entry minus the
    // first. With the two checks at the top, this also fixes kCgNameCount at 271.
    EXPECT_EQ(sum, 271);
    EXPECT_EQ(largest, 56);
    EXPECT_EQ(largestSize, 16);
    // Given examples: group 6 holds CGs 12..23, group 24 starts at CG 72.
    EXPECT_EQ(GetCgNameInGroup(0, 0), "cg_n001");
    EXPECT_EQ(CgGroupStartTable[6], 12);
    EXPECT_EQ(CgGroupStartTable[7], 24);
    EXPECT_EQ(CgGroupStartTable[24], 72);
}

TEST(CgGroups, HeroineBounds) {
    // The cases sit on both sides of each border between heroines (26 and 27, 42 and 43, 67 and
    // 68), with the first and last group at the ends.
    const struct {
        int group, heroine;
    } cases[] = {{0, 0}, {26, 0}, {27, 1}, {42, 1}, {43, 2}, {67, 2}, {68, 3}, {79, 3}};
    for (const auto& c : cases) EXPECT_EQ(HeroineOfCgGroup(c.group), c.heroine) << c.group;
}

TEST(CgGroups, TwoLetterKeysMatchTheHeroinesOwnCgs) {
    // Every CG named with a heroine key lies in that heroine's groups.
    for (int g = 0; g < kCgGroupCount; ++g)
        for (int i = CgGroupStartTable[g]; i < CgGroupStartTable[g + 1]; ++i)
            for (int h = 0; h < kHeroineCount; ++h) {
                // Searching backwards from position 0 can only match at the start, so this is a
                // prefix test. Names that begin with no heroine's key are passed over.
                if (std::string(CgNameTable[i]).rfind(std::string("cg_") + HeroineCgKeys[h], 0) == 0) {
                    EXPECT_EQ(HeroineOfCgGroup(g), h) << CgNameTable[i];
                }
            }
}

class CgCountTest : public GridItemTest {};

TEST_F(CgCountTest, SeenAndTotalFollowTheFlagsOfTheGroupOnly) {
    // The flag of CG i is 1100 + i. Group 6 covers CGs 12 to 23, so flags 1112 and 1123 are its
    // two ends, while 1111 and 1124 belong to its neighbours and must not be counted for it.
    Vars().SetFlag(1100 + 12, 1);  // first CG of group 6
    Vars().SetFlag(1100 + 23, 7);  // its last; any non-zero value counts
    Vars().SetFlag(1100 + 24, 1);  // first of group 7
    Vars().SetFlag(1100 + 11, 0);
    const struct {
        // Groups -1 and 80 lie just outside the table and must give 0 of 0.
        int group, seen, total;
    } cases[] = {{0, 0, 2}, {5, 0, 3}, {6, 2, 12}, {7, 1, 3}, {56, 0, 16}, {79, 0, 1}, {-1, 0, 0}, {80, 0, 0}};
    for (const auto& c : cases) {
        const CgGroupCount n = CountSeenInGroup(Vars(), c.group);
        EXPECT_EQ(n.seen, c.seen) << c.group;
        EXPECT_EQ(n.total, c.total) << c.group;
    }
}

class CgPicturesTest : public GridItemTest {
protected:
    CCGGalleryPictures pictures;
};

TEST_F(CgPicturesTest, FileNamesPerPicture) {
    // Indexes and looks count from 0 but the file names count from 1, so index 15 in look 2 is
    // a16_03. Seen numbers come from the "a" files, and totals normally from the "b" files.
    EXPECT_EQ(FileOf(pictures.GetSeenNumber(0, 0)), "./interface/cg_kansyou/ceen_a01_01.bmp");
    EXPECT_EQ(FileOf(pictures.GetSeenNumber(15, 2)), "./interface/cg_kansyou/ceen_a16_03.bmp");
    EXPECT_EQ(FileOf(pictures.GetTotalNumber(11, 1)), "./interface/cg_kansyou/ceen_b12_02.bmp");
    EXPECT_EQ(FileOf(pictures.GetTotalNumber(23, 0)), "./interface/cg_kansyou/ceen_b24_01.bmp");
    // Look 2 shows the total in the seen digits.
    EXPECT_EQ(FileOf(pictures.GetTotalNumber(11, 2)), "./interface/cg_kansyou/ceen_a12_03.bmp");
    EXPECT_EQ(FileOf(pictures.GetBar(2)), "./interface/cg_kansyou/ceen_bar03.bmp");
    EXPECT_EQ(FileOf(pictures.GetHeroineLabel(0, 0)),
              std::string("./interface/cg_kansyou/c_") + HeroineLabelKeys[0] + "01.bmp");
    EXPECT_EQ(FileOf(pictures.GetHeroineLabel(3, 1)),
              std::string("./interface/cg_kansyou/c_") + HeroineLabelKeys[3] + "02.bmp");
}

TEST_F(CgPicturesTest, EachFileIsReadOnceEvenWhenMissing) {
    // The picture is asked for before its file exists, so that the failed read is what gets
    // remembered.
    const CPlane first = pictures.GetBar(0);
    EXPECT_FALSE(HasPicture(first));
    Provide(CCGGalleryPictures::BarFile(0));
    Provide(CCGGalleryPictures::BarFile(1));
    // The bar missing at first stays empty for the visit; another is read now.
    const CPlane again = pictures.GetBar(0);
    // Comparing the surface pointers shows that the same plane was handed out again, not a second
    // one that is also empty.
    EXPECT_EQ(again.get(), first.get());
    EXPECT_FALSE(HasPicture(again));
    const CPlane other = pictures.GetBar(1);
    EXPECT_TRUE(HasPicture(other));
    EXPECT_EQ(pictures.GetBar(1).get(), other.get());
}

TEST_F(CgPicturesTest, IndexesOutsideTheSetGiveEmptyPlanes) {
    EXPECT_TRUE(pictures.GetSeenNumber(-1, 0).IsNull());
    EXPECT_TRUE(pictures.GetSeenNumber(24, 0).IsNull());
    EXPECT_TRUE(pictures.GetSeenNumber(0, 3).IsNull());
    EXPECT_TRUE(pictures.GetTotalNumber(-1, 1).IsNull());
    // Look 2 takes totals from the seen digits, so the bad index is tried there as well as in a
    // look that uses the total digits.
    EXPECT_TRUE(pictures.GetTotalNumber(-1, 2).IsNull());
    EXPECT_TRUE(pictures.GetBar(-1).IsNull());
    EXPECT_TRUE(pictures.GetHeroineLabel(4, 0).IsNull());
    EXPECT_TRUE(pictures.GetHeroineLabel(0, -1).IsNull());
}

class CgCellTest : public GridItemTest {
protected:
    void SetUp() override {
        GridItemTest::SetUp();
        // Each test gets a fresh set, because a set remembers failed reads. For the same reason
        // ProvideAll has to run before the set is first asked for a picture.
        pictures = MakeSmart<CCGGalleryPictures>();
    }
    // Every label, bar and digit picture, and both thumbnails of a group.
    void ProvideAll(int group) {
        for (int look = 0; look < 3; ++look) {
            for (int n = 0; n < 24; ++n) {
                Provide(CCGGalleryPictures::SeenNumberFile(n, look));
                Provide(CCGGalleryPictures::TotalNumberFile(n, look));
            }
            Provide(CCGGalleryPictures::BarFile(look));
            for (int h = 0; h < 4; ++h) Provide(CCGGalleryPictures::HeroineLabelFile(h, look));
        }
        Provide(CCGThumbItem::ThumbnailFile(group, true));
        Provide(CCGThumbItem::ThumbnailFile(group, false));
    }
    // Marks the first `count` CGs of the group as seen. A count above the group's size would run
    // on into the flags of the next group.
    void SeeCgs(int group, int count) {
        for (int k = 0; k < count; ++k) Vars().SetFlag(1100 + CgGroupStartTable[group] + k, 1);
    }
    CCGThumbItem Cell(int group) { return CCGThumbItem(&parts, Vars(), &mouse, pictures, group, kX, kY); }
    // The surface info pointer serves as the identity of a picture: two blits count as equal only
    // if they come from the same plane, not from one that looks alike.
    const CSurfaceInfo* Info(const CPlane& plane) { return plane->GetSurfaceInfo(); }
    // What a cell of `group` with `seen` and `total` draws in look s.
    std::vector<Blit> Expected(const CCGThumbItem& cell, int seen, int total, int s) {
        std::vector<Blit> out = {
            {0, kX + 8, kY + 8, Info(cell.GetThumbnail())},
            {1, kX + 8, kY + 120, Info(pictures->GetHeroineLabel(HeroineOfCgGroup(cell.GetGroup()), s))},
        };
        // With nothing seen there is no picture for zero; the seen number is left out and the list
        // has four blits, not five.
        if (seen > 0) out.push_back({1, kX + 104, kY + 120, Info(pictures->GetSeenNumber(seen - 1, s))});
        out.push_back({1, kX + 123, kY + 120, Info(pictures->GetBar(s))});
        out.push_back({1, kX + 136, kY + 120, Info(pictures->GetTotalNumber(total - 1, s))});
        return out;
    }

    smart_ptr<CCGGalleryPictures> pictures;
};

TEST_F(CgCellTest, ThumbnailNameFollowsTheFirstCgAndTheLock) {
    EXPECT_EQ(FileOf(Cell(0).GetThumbnail()), "./interface/cg_kansyou/cg_n001p2.bmp");
    // Each check builds a new cell after the flags are set. With no CG seen the name ends in "p2",
    // and with one seen it ends in "p".
    SeeCgs(0, 1);
    EXPECT_EQ(FileOf(Cell(0).GetThumbnail()), "./interface/cg_kansyou/cg_n001p.bmp");
    // Any seen CG of the group unlocks it, not only the first.
    Vars().SetFlag(1100 + CgGroupStartTable[24] + 4, 1);
    // The flag set is that of CG 76, the fifth of the group, yet the thumbnail is still named
    // after the group's first CG, 72.
    EXPECT_EQ(FileOf(Cell(24).GetThumbnail()), "./interface/cg_kansyou/cg_al031p.bmp");
}

TEST_F(CgCellTest, PartlySeenCellDrawsRowInPlaceAndLooksFollowTheButton) {
    ProvideAll(6);
    SeeCgs(6, 5);
    CCGThumbItem cell = Cell(6);
    ASSERT_EQ(cell.GetSeen(), 5);
    ASSERT_EQ(cell.GetTotal(), 12);
    EXPECT_EQ(cell.GetButton().GetState(), ButtonState::kMomentary);
    ASSERT_TRUE(HasPicture(cell.GetThumbnail()));

    // The cursor is first off the cell (look 0), then 5 pixels inside it (look 1), then pressed
    // there (look 2).
    Move(cell, 0, 0);
    EXPECT_EQ(Blits(DrawnContent(cell)), Expected(cell, 5, 12, 0));
    EXPECT_TRUE(FrameDrawn());
    Move(cell, kX + 5, kY + 5);
    EXPECT_EQ(Blits(DrawnContent(cell)), Expected(cell, 5, 12, 1));
    Move(cell, kX + 5, kY + 5, kLeft);
    ASSERT_EQ(cell.GetButton().FindPressed(), 0);
    // Flagged: the total is drawn with the seen digits.
    const auto flagged = Blits(DrawnContent(cell));
    EXPECT_EQ(flagged, Expected(cell, 5, 12, 2));
    EXPECT_EQ(flagged.back().source, Info(pictures->GetSeenNumber(11, 2)));
}

TEST_F(CgCellTest, LockedCellShowsNoSeenNumberAndNeverLooksHovered) {
    ProvideAll(56);
    CCGThumbItem cell = Cell(56);
    EXPECT_EQ(cell.GetSeen(), 0);
    EXPECT_EQ(cell.GetButton().GetState(), ButtonState::kDisabled);
    Move(cell, kX + 5, kY + 5);
    EXPECT_EQ(Blits(DrawnContent(cell)), Expected(cell, 0, 16, 0));
    Move(cell, kX + 5, kY + 5, kLeft);
    // The click on a disabled button must leave no flag behind, or the cell would next be drawn in
    // look 2.
    EXPECT_FALSE(cell.GetButton().IsFlag());
    EXPECT_EQ(Blits(DrawnContent(cell)), Expected(cell, 0, 16, 0));
}

TEST_F(CgCellTest, AllSeenShowsTheSameNumberFromBothDigitSets) {
    ProvideAll(6);
    SeeCgs(6, 12);
    CCGThumbItem cell = Cell(6);
    const auto drawn = Blits(DrawnContent(cell));
    // The indexes below rely on all five blits being there: 2 is the seen number and 4 the total.
    // Without a seen number, index 2 would be the bar.
    ASSERT_EQ(drawn.size(), 5u);
    EXPECT_EQ(FileOf(pictures->GetSeenNumber(11, 0)), "./interface/cg_kansyou/ceen_a12_01.bmp");
    EXPECT_EQ(drawn[2].source, Info(pictures->GetSeenNumber(11, 0)));
    EXPECT_EQ(drawn[4].source, Info(pictures->GetTotalNumber(11, 0)));
    // Both show 12, but one comes from ceen_a12_01 and the other from ceen_b12_01, so the sources
    // must differ.
    EXPECT_NE(drawn[2].source, drawn[4].source);
}

TEST_F(CgCellTest, LabelDependsOnTheGroupsHeroine) {
    // Groups 26 and 27 lie on either side of the border between heroines 0 and 1. The label is the
    // second blit, index 1.
    ProvideAll(26);
    ProvideAll(27);
    CCGThumbItem last = Cell(26);
    CCGThumbItem next = Cell(27);
    EXPECT_EQ(Blits(DrawnContent(last))[1].source, Info(pictures->GetHeroineLabel(0, 0)));
    EXPECT_EQ(Blits(DrawnContent(next))[1].source, Info(pictures->GetHeroineLabel(1, 0)));
}

TEST_F(CgCellTest, MissingPicturesDrawNothingButTheFrame) {
    // One CG is seen and the cursor is over the cell, so the empty result is due to the files,
    // none of which were provided, and not to the lock.
    SeeCgs(3, 1);
    CCGThumbItem cell = Cell(3);
    EXPECT_FALSE(HasPicture(cell.GetThumbnail()));
    Move(cell, kX + 5, kY + 5);
    EXPECT_TRUE(DrawnContent(cell).empty());
    EXPECT_TRUE(FrameDrawn());
}

TEST_F(CgCellTest, HiddenCellDrawsNothing) {
    ProvideAll(6);
    SeeCgs(6, 1);
    CCGThumbItem cell = Cell(6);
    cell.SetVisible(false);
    EXPECT_FALSE(cell.IsVisible());
    // Emptied right before the call, so that whatever is recorded afterwards can only come from
    // this Draw.
    surface->calls.clear();
    cell.Draw(&target);
    EXPECT_TRUE(surface->calls.empty());
}

TEST_F(CgCellTest, GroupOutsideTheTableIsAnEmptyLockedCell) {
    // The pictures are provided so that a missing label or total is the result of the bad group
    // and not of an absent file.
    ProvideAll(0);
    for (int group : {-1, 80, 1000}) {
        CCGThumbItem cell = Cell(group);
        EXPECT_EQ(cell.GetSeen(), 0);
        EXPECT_EQ(cell.GetTotal(), 0);
        EXPECT_EQ(cell.GetButton().GetState(), ButtonState::kDisabled);
        EXPECT_FALSE(HasPicture(cell.GetThumbnail()));
        // Only the bar has a meaning without a group.
        EXPECT_EQ(Blits(DrawnContent(cell)), (std::vector<Blit>{{1, kX + 123, kY + 120, Info(pictures->GetBar(0))}}));
    }
}

TEST_F(CgCellTest, CellWithoutPictureSetDrawsFrameAndThumbnail) {
    ProvideAll(6);
    SeeCgs(6, 1);
    // The cell is given a null picture set although the files exist. The label, numbers and bar
    // come from the set and drop out, while the cell has its thumbnail without it.
    CCGThumbItem cell(&parts, Vars(), &mouse, smart_ptr<CCGGalleryPictures>(), 6, kX, kY);
    EXPECT_EQ(Blits(DrawnContent(cell)), (std::vector<Blit>{{0, kX + 8, kY + 8, Info(cell.GetThumbnail())}}));
}

}  // namespace
