// The CG gallery driven frame by frame: the page it opens on, the cells the
// seen-CG flags unlock, the group a cell writes, the page buttons at the
// ends, the side buttons' unlocks and answers.

#include "game/scenes/cg_gallery_scene.h"

#include <gtest/gtest.h>

#include "frame/mouse.h"
#include "game/shell/game_vars.h"
#include "game/shell/name_tables.h"
#include "tests/game/scenes/extras_rig.h"

namespace {

using Answer = std::vector<std::int32_t>;

// The point lies ten pixels inside the cell's corner, and the click goes through the rig like any
// other, so whatever lies over the cell can take it first.
void ClickCell(ExtrasRig& rig, int k) {
    rig.ClickPlace(CCGGalleryScene::CellX(k) + 10, CCGGalleryScene::CellY(k) + 10);
}

TEST(CgGalleryScene, PageThreeCellSixOpensTheViewOnGroupThirty) {
    RunOnAppThread([](BodyFrame& frame) {
        ExtrasRig rig(frame);
        // Flag 138 holds the page and a page has eight cells, so page 3 shows groups 3 * 8 = 24 to
        // 31 and cell 6 stands for group 30.
        rig.Vars().SetFlag(138, 3);
        // The seen flag of CG n is 1100 + n. The second CG of the group is marked here, not the
        // first, so one seen CG anywhere else in the group has to open the cell.
        rig.Vars().SetFlag(1100 + GetCgGroupStart(30) + 1, 1);  // a CG of group 30 seen
        CCGGalleryScene* scene = rig.Start<CCGGalleryScene>();
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->GetPage(), 3);
        for (int k = 0; k < 8; ++k) EXPECT_EQ(scene->GetCell(k)->GetGroup(), 24 + k);
        EXPECT_EQ(scene->GetCell(6)->GetSeen(), 1);
        EXPECT_EQ(rig.help->GetPage(), 125);

        // Cell 5 is locked: its click does nothing.
        ClickCell(rig, 5);
        EXPECT_FALSE(rig.Returned());
        // Sounds are dropped after the locked click, so the empty list checked below speaks of the
        // open cell alone.
        rig.ForgetSounds();
        ClickCell(rig, 6);
        ASSERT_TRUE(rig.Returned());
        // The answer carries only scene numbers, 14 for the gallery and 19 for the view. The
        // chosen group travels in flag 132, which the view reads when it opens.
        EXPECT_EQ(rig.Vars().GetFlag(132), 30);
        EXPECT_EQ(rig.Answer(), (Answer{14, 19}));
        EXPECT_EQ(rig.harness.Routed(), 19);
        EXPECT_TRUE(rig.ArmedList().empty()) << "a cell plays no sound";
        EXPECT_TRUE(rig.Mouse()->IsGuard());
        // Twenty frames fall short of the thirty the cell sets, so a shorter guard would show
        // here.
        rig.Frames(20);
        EXPECT_TRUE(rig.Mouse()->IsGuard()) << "a cell sets thirty frames of guard";
    });
}

TEST(CgGalleryScene, PageButtonsStopAtTheEndsAndKeepThePageInTheFlag) {
    RunOnAppThread([](BodyFrame& frame) {
        ExtrasRig rig(frame);
        // Eighty groups at eight a page give pages 0 to 9, so page 8 leaves exactly one step
        // forward. The last cell of page 9 is then group 9 * 8 + 7 = 79.
        rig.Vars().SetFlag(138, 8);
        CCGGalleryScene* scene = rig.Start<CCGGalleryScene>();
        rig.ClickRow(0);
        EXPECT_EQ(scene->GetPage(), 9);
        EXPECT_EQ(rig.Vars().GetFlag(138), 9);
        EXPECT_EQ(scene->GetCell(7)->GetGroup(), 79);
        rig.Settle();
        rig.ForgetSounds();
        rig.ClickRow(0);
        EXPECT_EQ(scene->GetPage(), 9) << "no page after the last";
        EXPECT_TRUE(rig.Armed(4)) << "but the button still sounds";
        rig.Settle();
        // Nine clicks back from page 9 land on page 0. The tenth, after the loop, must neither
        // wrap to page 9 nor go below zero.
        for (int i = 0; i < 9; ++i) {
            rig.ClickRow(1);
            rig.Settle();
        }
        EXPECT_EQ(scene->GetPage(), 0);
        rig.ClickRow(1);
        EXPECT_EQ(scene->GetPage(), 0);
        EXPECT_EQ(rig.Vars().GetFlag(138), 0);
        EXPECT_FALSE(rig.Returned());
    });
}

TEST(CgGalleryScene, APageFlagOutsideTheGalleryOpensTheFirstPage) {
    // 10 is the first value past the last page, -1 the first below the range, and 1 << 20 lies far
    // outside. The flag itself must be put back to 0 too, not just the page on show.
    for (int flag : {10, -1, 1 << 20}) {
        RunOnAppThread([&](BodyFrame& frame) {
            ExtrasRig rig(frame);
            rig.Vars().SetFlag(138, flag);
            CCGGalleryScene* scene = rig.Start<CCGGalleryScene>();
            EXPECT_EQ(scene->GetPage(), 0) << flag;
            EXPECT_EQ(scene->GetCell(0)->GetGroup(), 0);
            EXPECT_EQ(rig.Vars().GetFlag(138), 0);
        });
    }
}

TEST(CgGalleryScene, SideButtonsFollowTheirUnlocksAndAnswer) {
    RunOnAppThread([](BodyFrame& frame) {
        ExtrasRig rig(frame);
        rig.Start<CCGGalleryScene>();
        // With no unlock flag set, the two page buttons and button 5 work from the start, while
        // buttons 2 to 4 wait for their flags.
        const ButtonState locked[CButtonGroup::kCount] = {ButtonState::kMomentary, ButtonState::kMomentary,
                                                          ButtonState::kDisabled,  ButtonState::kDisabled,
                                                          ButtonState::kDisabled,  ButtonState::kMomentary};
        for (int i = 0; i < CButtonGroup::kCount; ++i) EXPECT_EQ(rig.RowState(i), locked[i]) << i;
        // The disabled button must leave the scene running. The right click then answers from the
        // same scene, with the same target as button 5.
        rig.ClickRow(2);
        EXPECT_FALSE(rig.Returned());
        rig.RightClick();
        ASSERT_TRUE(rig.Returned());
        EXPECT_EQ(rig.Answer(), (Answer{14, 5}));
    });
    // Each case sets one unlock flag at most, which ties that flag to its button. A flag of 0
    // marks button 5, which needs no unlock.
    const struct { int flag, button, target; } cases[] = {{1640, 2, 15}, {1014, 3, 22}, {1837, 4, 16}, {0, 5, 5}};
    for (const auto& c : cases) {
        RunOnAppThread([&](BodyFrame& frame) {
            ExtrasRig rig(frame);
            if (c.flag) rig.Vars().SetFlag(c.flag, 1);
            rig.Start<CCGGalleryScene>();
            EXPECT_EQ(rig.RowState(c.button), ButtonState::kMomentary);
            rig.ClickRow(c.button);
            ASSERT_TRUE(rig.Returned()) << c.button;
            EXPECT_EQ(rig.Answer(), (Answer{14, c.target}));
            EXPECT_EQ(rig.harness.Routed(), c.target);
        });
    }
}

TEST(CgGalleryScene, AClickOnARowButtonOverASeenCellIsTheRowsAlone) {
    RunOnAppThread([](BodyFrame& frame) {
        ExtrasRig rig(frame);
        rig.Vars().SetFlag(1640, 1);                           // a recollection seen: row button 2 on
        rig.Vars().SetFlag(1100 + GetCgGroupStart(3) + 1, 1);  // cell 3 seen
        CCGGalleryScene* scene = rig.Start<CCGGalleryScene>();
        ASSERT_EQ(scene->GetCell(3)->GetSeen(), 1);
        // Row button 2 laid over the place where cell 3 takes clicks: the
        // row, updated first, takes the press for itself.
        rig.row->GetButton(2).GetFrame().SetPos(CCGGalleryScene::CellX(3), CCGGalleryScene::CellY(3));
        ClickCell(rig, 3);
        ASSERT_TRUE(rig.Returned());
        EXPECT_EQ(rig.Answer(), (Answer{14, 15}));
        EXPECT_EQ(rig.Vars().GetFlag(132), 0) << "the cell beneath took no click";
    });
    // Beside the row the same cell still opens the view.
    RunOnAppThread([](BodyFrame& frame) {
        // The same flags with the button left in its own place. Without this half, the check above
        // would also pass if cell 3 took no clicks at all.
        ExtrasRig rig(frame);
        rig.Vars().SetFlag(1640, 1);
        rig.Vars().SetFlag(1100 + GetCgGroupStart(3) + 1, 1);
        rig.Start<CCGGalleryScene>();
        ClickCell(rig, 3);
        ASSERT_TRUE(rig.Returned());
        EXPECT_EQ(rig.Answer(), (Answer{14, 19}));
        EXPECT_EQ(rig.Vars().GetFlag(132), 3);
    });
}

}  // namespace
