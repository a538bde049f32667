// The recollection and album selects driven frame by frame: the page they
// open on from their flag, the items the flags unlock, what choosing one
// writes and answers, their side buttons, and flags that hold no entry.

#include <gtest/gtest.h>

#include "frame/mouse.h"
#include "game/scenes/album_select_scene.h"
#include "game/scenes/recollection_select_scene.h"
#include "game/shell/game_vars.h"
#include "tests/game/scenes/extras_rig.h"

namespace {

using Answer = std::vector<std::int32_t>;

// The number k is a place on the shown page, not an entry number: with page 1 open, place 4 is
// entry 8 + 4 = 12. The click lands ten pixels in from the place's position, not on its very
// corner.
void ClickItem(ExtrasRig& rig, int k) { rig.ClickPlace(SelectGridPositions[k].x + 10, SelectGridPositions[k].y + 10); }

// A template because the two select scenes share no base here, only a GetItem of the same shape. A
// place with a null item counts as hidden, since the && stops before IsVisible.
template <class Scene>
int VisibleItems(Scene& scene) {
    int n = 0;
    for (int k = 0; k < 8; ++k) n += scene.GetItem(k) && scene.GetItem(k)->IsVisible();
    return n;
}

// --- recollection select -----------------------------------------------------

TEST(RecollectionSelectScene, LastRecollectionOpensTheSixthPageWithOneItem) {
    RunOnAppThread([](BodyFrame& frame) {
        ExtrasRig rig(frame);
        // Entry 40 is on page 40 / 8 = 5 at place 0, and as it is the last one, places 1 to 7 of
        // that page have nothing to show.
        rig.Vars().SetFlag(133, 40);
        CRecollectionSelectScene* scene = rig.Start<CRecollectionSelectScene>();
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->GetPage(), 5);
        EXPECT_EQ(VisibleItems(*scene), 1);
        EXPECT_EQ(scene->GetItem(0)->GetIndex(), 40);
        EXPECT_EQ(rig.help->GetPage(), 138);
        rig.ClickRow(0);
        EXPECT_EQ(scene->GetPage(), 5) << "no page after the sixth";
        rig.Settle();
        // Button 1 turns back where button 0 turns forward. The full page 4 ends with entry 4 * 8
        // + 7 = 39.
        rig.ClickRow(1);
        EXPECT_EQ(scene->GetPage(), 4);
        EXPECT_EQ(VisibleItems(*scene), 8);
        EXPECT_EQ(scene->GetItem(7)->GetIndex(), 39);
        rig.Settle();
        // Going forward again matters because page 4 has just made all eight items visible, so the
        // seven unused ones must be hidden anew.
        rig.ClickRow(0);
        EXPECT_EQ(VisibleItems(*scene), 1) << "the old items past the last stay hidden";
    });
}

TEST(RecollectionSelectScene, ChoosingAnUnlockedItemResetsTheGameAndOpensTheReplay) {
    RunOnAppThread([](BodyFrame& frame) {
        ExtrasRig rig(frame);
        // Choice 13 opens page 13 / 8 = 1, and 1600 + 13 is that recollection's own unlock flag.
        // Its neighbour 12 gets none.
        rig.Vars().SetFlag(133, 13);
        rig.Vars().SetFlag(1600 + 13, 1);
        // A value other than zero, so that the reset can be told from a variable nobody touched:
        // it must survive the locked click and be gone after the unlocked one.
        rig.Vars().SetVar(5, 77);
        CRecollectionSelectScene* scene = rig.Start<CRecollectionSelectScene>();
        EXPECT_EQ(scene->GetPage(), 1);
        ClickItem(rig, 4);  // recollection 12: locked
        EXPECT_FALSE(rig.Returned());
        EXPECT_EQ(rig.Vars().GetVar(5), 77);
        rig.ForgetSounds();
        ClickItem(rig, 5);
        ASSERT_TRUE(rig.Returned());
        // Flags outlive the reset that clears the variables, so the select can later open on the
        // same entry, 8 + 5 = 13.
        EXPECT_EQ(rig.Vars().GetFlag(133), 13);
        EXPECT_EQ(rig.Vars().GetVar(5), 0) << "the game variables are reset for the replay";
        // The first number is 15 in all of this scene's answers; the second is the scene the
        // routing goes to.
        EXPECT_EQ(rig.Answer(), (Answer{15, 20}));
        EXPECT_EQ(rig.harness.Routed(), 20);
        EXPECT_TRUE(rig.ArmedList().empty());
        // The guard is still set twenty frames on, longer than the ten frames a side button's
        // choice hides pushes.
        rig.Frames(20);
        EXPECT_TRUE(rig.Mouse()->IsGuard());
    });
}

TEST(RecollectionSelectScene, SideButtonsFollowTheirUnlocksAndAnswer) {
    RunOnAppThread([](BodyFrame& frame) {
        ExtrasRig rig(frame);
        rig.Start<CRecollectionSelectScene>();
        // With no unlock flag set, buttons 2 to 4 are disabled; the two page buttons and the way
        // back need no flag.
        const ButtonState states[CButtonGroup::kCount] = {ButtonState::kMomentary, ButtonState::kMomentary,
                                                          ButtonState::kDisabled,  ButtonState::kDisabled,
                                                          ButtonState::kDisabled,  ButtonState::kMomentary};
        for (int i = 0; i < CButtonGroup::kCount; ++i) EXPECT_EQ(rig.RowState(i), states[i]) << i;
        // Button 3 is disabled here, so hovering it must leave the scene's opening help page in
        // place.
        rig.HoverRow(3);
        EXPECT_EQ(rig.help->GetPage(), 138);
        rig.Escape();
        ASSERT_TRUE(rig.Returned());
        EXPECT_EQ(rig.Answer(), (Answer{15, 5}));
    });
    // Each case sets just the one flag its button waits for. Flag 0 stands for none, as button 5
    // is open from the start and gives the same answer as Esc.
    const struct { int flag, button, target; } cases[] = {{1399, 2, 14}, {1000, 3, 22}, {1513, 4, 17}, {0, 5, 5}};
    for (const auto& c : cases) {
        RunOnAppThread([&](BodyFrame& frame) {
            ExtrasRig rig(frame);
            if (c.flag) rig.Vars().SetFlag(c.flag, 1);
            rig.Start<CRecollectionSelectScene>();
            rig.ClickRow(c.button);
            ASSERT_TRUE(rig.Returned()) << c.button;
            EXPECT_EQ(rig.Answer(), (Answer{15, c.target}));
            EXPECT_EQ(rig.harness.Routed(), c.target);
        });
    }
}

TEST(RecollectionSelectScene, AChoiceFlagWithoutARecollectionOpensTheFirstPage) {
    // 41 is the first number past the last recollection. It would still divide to the existing
    // page 5, so the entry itself has to be checked, not just its page; 48 and -8 would give pages
    // 6 and -1.
    for (int flag : {41, 48, -8}) {
        RunOnAppThread([&](BodyFrame& frame) {
            ExtrasRig rig(frame);
            rig.Vars().SetFlag(133, flag);
            CRecollectionSelectScene* scene = rig.Start<CRecollectionSelectScene>();
            EXPECT_EQ(scene->GetPage(), 0) << flag;
            EXPECT_EQ(VisibleItems(*scene), 8);
        });
    }
}

// --- album select ---------------------------------------------------------------

TEST(AlbumSelectScene, FlagNineteenOpensHeroineTwosSecondPage) {
    RunOnAppThread([](BodyFrame& frame) {
        ExtrasRig rig(frame);
        // Heroines count from zero and their episodes start ten apart, so 19 is heroine 1 with 9
        // left over: page 1, place 1. That page holds only 18 and 19.
        rig.Vars().SetFlag(134, 19);
        CAlbumSelectScene* scene = rig.Start<CAlbumSelectScene>();
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->GetHeroine(), 1);
        EXPECT_EQ(scene->GetPage(), 1);
        EXPECT_EQ(VisibleItems(*scene), 2);
        EXPECT_EQ(scene->GetItem(0)->GetIndex(), 18);
        EXPECT_EQ(scene->GetItem(1)->GetIndex(), 19);
        for (int i = 0; i < CButtonGroup::kCount; ++i)
            EXPECT_EQ(rig.RowState(i), ButtonState::kMomentary) << "every button stays enabled";
        EXPECT_EQ(rig.help->GetPage(), 145);
        // Button 4 turns heroine 2's page back and forth.
        rig.ClickRow(4);
        EXPECT_EQ(scene->GetPage(), 0);
        EXPECT_EQ(VisibleItems(*scene), 8);
        rig.Settle();
        rig.ClickRow(4);
        EXPECT_EQ(scene->GetPage(), 1);
        rig.Settle();
        // Heroine 4 has one page only.
        rig.ClickRow(3);
        EXPECT_EQ(scene->GetHeroine(), 3);
        EXPECT_EQ(scene->GetPage(), 0);
        rig.Settle();
        // Earlier clicks armed sounds too. Cleared here, sound 4 can only come from this click,
        // which is heard even though there is no page to turn to.
        rig.ForgetSounds();
        rig.ClickRow(4);
        EXPECT_EQ(scene->GetPage(), 0);
        EXPECT_TRUE(rig.Armed(4));
        EXPECT_FALSE(rig.Returned());
    });
}

TEST(AlbumSelectScene, AnEpisodeNeedsItsFlagAndTheHeroinesEnding) {
    RunOnAppThread([](BodyFrame& frame) {
        ExtrasRig rig(frame);
        rig.Vars().SetFlag(134, 28);  // heroine 3, page 1
        // Place 1 of this page is episode 20 + 8 + 1 = 29, so its own flag is 1829. Alone it is
        // not enough.
        rig.Vars().SetFlag(1800 + 29, 1);
        CAlbumSelectScene* scene = rig.Start<CAlbumSelectScene>();
        EXPECT_EQ(scene->GetHeroine(), 2);
        ClickItem(rig, 1);
        EXPECT_FALSE(rig.Returned()) << "locked until heroine 3's ending";
    });
    // The same start with flag 1509 added, so the ending is the only difference between the
    // refused click and the accepted one.
    RunOnAppThread([](BodyFrame& frame) {
        ExtrasRig rig(frame);
        rig.Vars().SetFlag(134, 28);
        rig.Vars().SetFlag(1800 + 29, 1);
        rig.Vars().SetFlag(1509, 1);
        rig.Start<CAlbumSelectScene>();
        ClickItem(rig, 1);
        ASSERT_TRUE(rig.Returned());
        // The flag began at 28, so 29 shows that the choice wrote it.
        EXPECT_EQ(rig.Vars().GetFlag(134), 20 + 8 + 1);
        EXPECT_EQ(rig.Answer(), (Answer{16, 21}));
        EXPECT_EQ(rig.harness.Routed(), 21);
        EXPECT_FALSE(rig.Mouse()->IsGuard()) << "choosing an episode sets no guard";
    });
}

TEST(AlbumSelectScene, AFlagThatIsNoEpisodeOpensHeroineOne) {
    // 38 and 39 follow the last heroine's single page of eight, though they still fall within her
    // ten numbers; 118 and -1 lie outside every heroine's range.
    for (int flag : {38, 39, 18 + 100, -1}) {
        RunOnAppThread([&](BodyFrame& frame) {
            ExtrasRig rig(frame);
            rig.Vars().SetFlag(134, flag);
            CAlbumSelectScene* scene = rig.Start<CAlbumSelectScene>();
            EXPECT_EQ(scene->GetHeroine(), 0) << flag;
            EXPECT_EQ(scene->GetPage(), 0) << flag;
        });
    }
}

TEST(AlbumSelectScene, BackAndCancelLeadToTheExtrasMenu) {
    // Both ways out must give one answer, and each needs a new rig because the scene has returned
    // after the first.
    for (bool cancel : {false, true}) {
        RunOnAppThread([&](BodyFrame& frame) {
            ExtrasRig rig(frame);
            rig.Start<CAlbumSelectScene>();
            if (cancel)
                rig.RightClick();
            else
                rig.ClickRow(5);
            ASSERT_TRUE(rig.Returned());
            EXPECT_EQ(rig.Answer(), (Answer{16, 8}));
            EXPECT_EQ(rig.harness.Routed(), 8);
        });
    }
}

}  // namespace
