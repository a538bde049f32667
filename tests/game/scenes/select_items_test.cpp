// The recollection and album items of the selection grids: which flags unlock
// them, which pictures they ask for, what they draw where, and indexes that
// name no entry.

#include "game/scenes/select_items.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "game/scenes/grid_item_frame.h"
#include "game/shell/heroine_keys.h"
#include "game/shell/name_tables.h"
#include "tests/game/scenes/grid_item_fixture.h"

namespace {

TEST(SelectGrid, FourColumnsTwoRows) {
    for (int k = 0; k < 8; ++k) {
        // Four columns of 160 fill the 640 wide screen, and the rows lie 144 apart. Position 6,
        // for example, is column 2 of the second row: x = 320, y = 200.
        EXPECT_EQ(SelectGridPositions[k].x, 160 * (k % 4)) << k;
        EXPECT_EQ(SelectGridPositions[k].y, k < 4 ? 56 : 200) << k;
    }
}

TEST(RecollectionTable, HeroinesAndCgGroups) {
    // The items are picked at the borders between heroines, which own 0 to 13, 14 to 20, 21 to 34
    // and 35 to 40: 14 + 7 + 14 + 6 = 41 items.
    const struct {
        int item, heroine, group;
    } cases[] = {{0, 0, 5},   {13, 0, 22}, {14, 1, 30}, {19, 1, 24}, {20, 1, 38},
                 {21, 2, 45}, {34, 2, 62}, {35, 3, 69}, {40, 3, 76}};
    for (const auto& c : cases) {
        EXPECT_EQ(CRecollectionItem::HeroineOf(c.item), c.heroine) << c.item;
        EXPECT_EQ(CRecollectionItem::CgGroupOf(c.item), c.group) << c.item;
    }
    // Every thumbnail group is one of the item's heroine's, but for item 19.
    for (int i = 0; i < CRecollectionItem::kCount; ++i) {
        const int group = CRecollectionItem::CgGroupOf(i);
        ASSERT_GE(group, 0);
        ASSERT_LT(group, kCgGroupCount);
        // Item 19 belongs to heroine 1 but shows group 24, so the rule is not asked of it.
        if (i != 19) {
            EXPECT_EQ(GetCgSection(group), CRecollectionItem::HeroineOf(i)) << i;
        }
    }
    // An index outside 0 to 40 gives -1, which callers must not use as a group.
    EXPECT_EQ(CRecollectionItem::CgGroupOf(-1), -1);
    EXPECT_EQ(CRecollectionItem::CgGroupOf(41), -1);
}

TEST(RecollectionTable, CaptionsNameEachOfTheFortyOneOnce) {
    // The number in a caption's name does not follow the item's index: item 0 has caption 05, item
    // 14 has 01, item 40 has 41. The last two digits are the look plus one.
    EXPECT_EQ(CRecollectionItem::CaptionFile(0, 0), "./interface/ceen_kaisou/kaitai_05_01.bmp");
    EXPECT_EQ(CRecollectionItem::CaptionFile(14, 1), "./interface/ceen_kaisou/kaitai_01_02.bmp");
    EXPECT_EQ(CRecollectionItem::CaptionFile(40, 2), "./interface/ceen_kaisou/kaitai_41_03.bmp");
    // A set drops duplicates, so 41 names in it mean that no two items share a caption. The loop
    // below then finds each number from 1 to 41, so the table is a pure reordering.
    std::set<std::string> names;
    for (int i = 0; i < CRecollectionItem::kCount; ++i) names.insert(CRecollectionItem::CaptionFile(i, 0));
    EXPECT_EQ(names.size(), 41u);
    for (int n = 1; n <= 41; ++n) {
        char name[64];
        std::snprintf(name, sizeof name, "./interface/ceen_kaisou/kaitai_%02d_01.bmp", n);
        EXPECT_EQ(names.count(name), 1u) << n;
    }
    // Both a bad item and a bad look, of which there are three, give an empty name.
    EXPECT_EQ(CRecollectionItem::CaptionFile(41, 0), "");
    EXPECT_EQ(CRecollectionItem::CaptionFile(0, 3), "");
}

TEST(AlbumTable, CaptionNamesWithTheCommaException) {
    const std::string dir = "./interface/arubam_sentaku/";
    const std::string h3 = HeroineShortKeys[2];
    // The name is built from the index and the look: 37 with look 2 takes the key of heroine 37 /
    // 10 = 3, episode 37 % 10 + 1 = 8 and look 2 + 1 = 3, giving "_08_03". The single exception is
    // index 23 with look 1, which has a comma after "al_"; its other two looks are listed to show
    // that they do not.
    const struct {
        int index, look;
        std::string name;
    } cases[] = {
        {0, 0, "al_" + std::string(HeroineShortKeys[0]) + "_01_01.bmp"},
        {9, 2, "al_" + std::string(HeroineShortKeys[0]) + "_10_03.bmp"},
        {23, 0, "al_" + h3 + "_04_01.bmp"},
        {23, 1, "al_," + h3 + "_04_02.bmp"},
        {23, 2, "al_" + h3 + "_04_03.bmp"},
        {13, 1, "al_" + std::string(HeroineShortKeys[1]) + "_04_02.bmp"},
        {37, 2, "al_" + std::string(HeroineShortKeys[3]) + "_08_03.bmp"},
    };
    for (const auto& c : cases) EXPECT_EQ(CAlbumItem::CaptionFile(c.index, c.look), dir + c.name) << c.index;
}

TEST(AlbumTable, ThumbnailNames) {
    const std::string dir = "./interface/arubam_sentaku/";
    // An unlocked thumbnail ends in "p.bmp" and a locked one in "p2.bmp". The first index of each
    // ten takes the heroine's key instead of a CG name, so 30 when locked is the fourth key
    // followed by "_p_p2.bmp".
    const struct {
        int index;
        bool unlocked;
        std::string name;
    } cases[] = {
        {0, true, std::string(HeroineShortKeys[0]) + "_p_p.bmp"},
        {30, false, std::string(HeroineShortKeys[3]) + "_p_p2.bmp"},
        {1, true, "cg_n001p.bmp"},
        {3, true, "cg_sz009p.bmp"},
        {3, false, "cg_sz009p2.bmp"},
        {18, true, "cg_al031p.bmp"},
        {26, true, "cg_ms044p.bmp"},
        {36, true, "cg_my036p.bmp"},
        {37, false, "cg_e008p2.bmp"},
    };
    for (const auto& c : cases) EXPECT_EQ(CAlbumItem::ThumbnailFile(c.index, c.unlocked), dir + c.name) << c.index;
    // Every thumbnail but the heroines' own is that of a CG of the table.
    const std::set<std::string> cgs(CgNameTable, CgNameTable + kCgNameCount);
    for (int i = 0; i < CAlbumItem::kCount; ++i) {
        // Indexes 0, 10, 20 and 30 carry the heroines' own pictures, which are not looked up in
        // the CG table.
        if (i % 10 == 0) continue;
        const std::string file = CAlbumItem::ThumbnailFile(i, true);
        // Cuts the folder in front and "p.bmp" behind, so that "cg_n001p.bmp" is looked up as
        // "cg_n001". For an index without an entry the name would be empty and substr would throw,
        // so kCount must not reach past the last entry.
        const std::string cg = file.substr(dir.size(), file.size() - dir.size() - std::string("p.bmp").size());
        EXPECT_EQ(cgs.count(cg), 1u) << i << " " << file;
    }
}

TEST(AlbumTable, EntriesPerHeroine) {
    int entries = 0;
    // Each true adds 1. Three heroines have ten episodes and the fourth has eight, which makes 38;
    // the loop starts at -1 and ends at 40 to take in both outer edges.
    for (int i = -1; i <= 40; ++i) entries += CAlbumItem::IsEntry(i);
    EXPECT_EQ(entries, 38);
    EXPECT_TRUE(CAlbumItem::IsEntry(29));
    EXPECT_TRUE(CAlbumItem::IsEntry(37));
    EXPECT_FALSE(CAlbumItem::IsEntry(38));
    EXPECT_FALSE(CAlbumItem::IsEntry(39));
    EXPECT_EQ(CAlbumItem::ThumbnailFile(38, true), "");
    EXPECT_EQ(CAlbumItem::CaptionFile(39, 0), "");
}

class SelectItemTest : public GridItemTest {
protected:
    // The same place as position 6 of the grid. It is away from the origin, so a position that was
    // not added to an offset would show.
    static constexpr int kX = 320, kY = 200;

    CRecollectionItem Recollection(int index) { return CRecollectionItem(&parts, Vars(), &mouse, index, kX, kY); }
    CAlbumItem Album(int index) { return CAlbumItem(&parts, Vars(), &mouse, index, kX, kY); }
    // Supplies both thumbnails and all three captions, so a locked and an unlocked item can each
    // draw fully. Tests that skip this get items whose pictures are missing.
    void ProvideRecollection(int index) {
        Provide(CRecollectionItem::ThumbnailFile(index, true));
        Provide(CRecollectionItem::ThumbnailFile(index, false));
        for (int s = 0; s < 3; ++s) Provide(CRecollectionItem::CaptionFile(index, s));
    }
    // What an item draws in look s.
    static std::vector<Blit> Expected(const CSelectItem& item, int s) {
        // The thumbnail is drawn first, 8 pixels in from the corner, and the caption second, 6
        // across and 120 down. For an item at (320, 200) that is (328, 208) and (326, 320).
        return {{0, kX + 8, kY + 8, item.GetThumbnail()->GetSurfaceInfo()},
                {1, kX + 6, kY + 120, item.GetCaption(s)->GetSurfaceInfo()}};
    }
};

TEST_F(SelectItemTest, RecollectionLockFollowsItsFlag) {
    CRecollectionItem locked = Recollection(19);
    EXPECT_FALSE(locked.IsUnlocked());
    EXPECT_EQ(locked.GetButton().GetState(), ButtonState::kDisabled);
    EXPECT_EQ(FileOf(locked.GetThumbnail()), "./interface/cg_kansyou/cg_al031p2.bmp");
    // Recollection i is unlocked by flag 1600 + i. A new item is made after the flag is set, and
    // the neighbouring flag is cleared to show that item 19's flag does not open item 20.
    Vars().SetFlag(1600 + 19, 1);
    Vars().SetFlag(1600 + 20, 0);
    CRecollectionItem unlocked = Recollection(19);
    EXPECT_TRUE(unlocked.IsUnlocked());
    EXPECT_EQ(unlocked.GetButton().GetState(), ButtonState::kMomentary);
    EXPECT_EQ(FileOf(unlocked.GetThumbnail()), "./interface/cg_kansyou/cg_al031p.bmp");
    EXPECT_FALSE(Recollection(20).IsUnlocked());
    for (int s = 0; s < 3; ++s) EXPECT_EQ(FileOf(unlocked.GetCaption(s)), CRecollectionItem::CaptionFile(19, s));
}

TEST_F(SelectItemTest, UnlockedItemDrawsInPlaceWithItsThreeLooks) {
    ProvideRecollection(7);
    Vars().SetFlag(1600 + 7, 1);
    CRecollectionItem item = Recollection(7);
    for (int s = 0; s < 3; ++s) ASSERT_TRUE(HasPicture(item.GetCaption(s))) << s;
    // The mouse at the origin is outside the item, which gives look 0. The moves below put it
    // inside for look 1, then press the left button there for look 2.
    Move(item, 0, 0);
    EXPECT_EQ(Blits(DrawnContent(item)), Expected(item, 0));
    EXPECT_TRUE(FrameDrawn());
    Move(item, kX + 10, kY + 10);
    EXPECT_EQ(Blits(DrawnContent(item)), Expected(item, 1));
    Move(item, kX + 10, kY + 10, kLeft);
    // The item has its button at index 0 of its group, so 0 means pressed here and not "none".
    EXPECT_EQ(item.GetButton().FindPressed(), 0);
    EXPECT_EQ(Blits(DrawnContent(item)), Expected(item, 2));
}

TEST_F(SelectItemTest, LockedItemNeverLooksHoveredNorTakesAClick) {
    ProvideRecollection(7);
    CRecollectionItem item = Recollection(7);
    ASSERT_TRUE(HasPicture(item.GetThumbnail()));
    EXPECT_EQ(FileOf(item.GetThumbnail()), CRecollectionItem::ThumbnailFile(7, false));
    // The same hover and press as for an unlocked item, but the disabled button keeps look 0 both
    // times and records no click.
    Move(item, kX + 10, kY + 10);
    EXPECT_EQ(Blits(DrawnContent(item)), Expected(item, 0));
    Move(item, kX + 10, kY + 10, kLeft);
    EXPECT_FALSE(item.GetButton().IsFlag());
    EXPECT_EQ(Blits(DrawnContent(item)), Expected(item, 0));
}

TEST_F(SelectItemTest, AlbumNeedsItsOwnFlagAndItsHeroinesEnding) {
    // One ending flag for each heroine. The gaps between them are uneven, so they cannot be worked
    // out from the heroine's number by a fixed step.
    const int endingFlags[4] = {1500, 1505, 1509, 1513};
    for (int index : {0, 14, 23, 37}) {
        const int h = index / 10;
        // Neither condition is enough alone, and another heroine's ending does not count: the
        // first case has the item's own flag with the wrong ending, the second the right ending
        // without the own flag, and only the third has both.
        const struct {
            bool own, ending, otherEnding, unlocked;
        } cases[] = {{true, false, true, false}, {false, true, false, false}, {true, true, false, true}};
        for (const auto& c : cases) {
            Vars().SetFlag(1800 + index, c.own);
            Vars().SetFlag(endingFlags[h], c.ending);
            // The next heroine serves as the wrong one, wrapping from the last to the first: for
            // index 37, h is 3 and (3 + 1) % 4 = 0, flag 1500.
            Vars().SetFlag(endingFlags[(h + 1) % 4], c.otherEnding);
            CAlbumItem item = Album(index);
            EXPECT_EQ(item.IsUnlocked(), c.unlocked) << index << " " << c.own << c.ending;
            EXPECT_EQ(item.GetButton().GetState(), c.unlocked ? ButtonState::kMomentary : ButtonState::kDisabled)
                << index;
            EXPECT_EQ(FileOf(item.GetThumbnail()), CAlbumItem::ThumbnailFile(index, c.unlocked)) << index;
        }
        // The last case leaves the item's own flag and its ending set. Clearing them keeps an
        // ending from one round from standing in the next, where it could hide an item that
        // listens to the wrong flag.
        Vars().SetFlag(1800 + index, 0);
        Vars().SetFlag(endingFlags[h], 0);
        Vars().SetFlag(endingFlags[(h + 1) % 4], 0);
    }
}

// Checks the exception on a real item and not just on the name function: only the hovered caption
// of index 23 is asked for with the comma.
TEST_F(SelectItemTest, AlbumItemAsksForTheCommaCaption) {
    CAlbumItem item = Album(23);
    const std::string key = HeroineShortKeys[2];
    EXPECT_EQ(FileOf(item.GetCaption(0)), "./interface/arubam_sentaku/al_" + key + "_04_01.bmp");
    EXPECT_EQ(FileOf(item.GetCaption(1)), "./interface/arubam_sentaku/al_," + key + "_04_02.bmp");
    EXPECT_EQ(FileOf(item.GetCaption(2)), "./interface/arubam_sentaku/al_" + key + "_04_03.bmp");
}

TEST_F(SelectItemTest, MissingPicturesAndHiddenItemsDrawNothingOfTheirOwn) {
    Vars().SetFlag(1600 + 3, 1);
    CRecollectionItem item = Recollection(3);
    EXPECT_FALSE(HasPicture(item.GetThumbnail()));
    // The item is unlocked and hovered but has no pictures, so its content stays empty while the
    // frame around it is still drawn.
    Move(item, kX + 10, kY + 10);
    EXPECT_TRUE(DrawnContent(item).empty());
    EXPECT_TRUE(FrameDrawn());
    item.SetVisible(false);
    EXPECT_FALSE(item.IsVisible());
    // Forgets the calls of the earlier drawing, so that the check below covers the hidden item
    // alone, which must not draw even its frame.
    surface->calls.clear();
    item.Draw(&target);
    EXPECT_TRUE(surface->calls.empty());
}

TEST_F(SelectItemTest, IndexesWithoutAnEntryGiveLockedEmptyItems) {
    // Sets the flags that a lookup without a range check would read: 1599, 1641 and 2600.
    for (int index : {-1, 41, 1000}) Vars().SetFlag(1600 + index, 1);
    // Index 38 would pass both album conditions, its own flag 1800 + 38 and the ending of heroine
    // 38 / 10 = 3, so only the check that the entry exists can keep it locked.
    Vars().SetFlag(1838, 1);
    Vars().SetFlag(1513, 1);
    for (int index : {-1, 41, 1000}) {
        CRecollectionItem item = Recollection(index);
        EXPECT_FALSE(item.IsUnlocked()) << index;
        EXPECT_EQ(item.GetButton().GetState(), ButtonState::kDisabled);
        EXPECT_TRUE(DrawnContent(item).empty());
    }
    // 38 and 39 fall inside the fourth heroine's ten but past her eight episodes, while -1 and 40
    // lie outside all four heroines.
    for (int index : {-1, 38, 39, 40}) {
        CAlbumItem item = Album(index);
        EXPECT_FALSE(item.IsUnlocked()) << index;
        EXPECT_FALSE(HasPicture(item.GetThumbnail()));
        EXPECT_TRUE(DrawnContent(item).empty());
    }
}

}  // namespace
