// The CG view driven frame by frame: the seen CGs a click steps through, the
// cross-fade, the group buttons, the hidden interface, and the searches
// that end when nothing is seen or the group flag is out of range.

#include "game/scenes/cg_view_scene.h"

#include <gtest/gtest.h>

#include "game/shell/game_vars.h"
#include "game/shell/name_tables.h"
#include "graphics/dib_surface.h"
#include "tests/game/scenes/extras_rig.h"

namespace {

using Answer = std::vector<std::int32_t>;

std::string FileOf(const CPlane& plane) {
    auto* dib = dynamic_cast<CDIBSurface*>(plane.get());
    return dib ? dib->GetFileName() : std::string("<none>");
}

// A left push in the middle of the screen, away from the row.
void ClickPicture(ExtrasRig& rig) {
    // Settling after the push matters: a second push that follows at once falls into the mouse
    // guard and would not step the picture.
    rig.ClickPlace(200, 200);
    rig.Settle();
}

TEST(CgViewScene, ClicksStepThroughTheSeenCgsOfTheGroupAndWrap) {
    RunOnAppThread([](BodyFrame& frame) {
        ExtrasRig rig(frame);
        rig.Vars().SetFlag(132, 6);  // CGs 12..23
        // Only CGs 14 and 20 of the group are seen. The view therefore opens on 14, skipping 12
        // and 13, steps to 20, and finds nothing more up to 23, so it wraps to 14.
        rig.Vars().SetFlag(1100 + 14, 1);
        rig.Vars().SetFlag(1100 + 20, 1);
        CCGViewScene* scene = rig.Start<CCGViewScene>();
        EXPECT_EQ(scene->GetCg(), 14);
        EXPECT_EQ(FileOf(scene->GetShownPlane()), CCGViewScene::CgFile(14));
        EXPECT_EQ(CCGViewScene::CgFile(14), "./res/bg/" + GetCgNameAt(14) + ".bmp");
        EXPECT_EQ(scene->GetFadeLevel(), 255) << "the first picture shows without a fade";
        ClickPicture(rig);
        EXPECT_EQ(scene->GetCg(), 20);
        ClickPicture(rig);
        EXPECT_EQ(scene->GetCg(), 14);
        EXPECT_EQ(FileOf(scene->GetShownPlane()), CCGViewScene::CgFile(14));
        // The picture just left stays in the previous plane, because the cross-fade needs both at
        // once.
        EXPECT_EQ(FileOf(scene->GetPreviousPlane()), CCGViewScene::CgFile(20));
        EXPECT_FALSE(rig.Returned());
    });
}

TEST(CgViewScene, CrossFadeRunsTwentyNineLevelsThenShowsTheNewPictureAlone) {
    RunOnAppThread([](BodyFrame& frame) {
        ExtrasRig rig(frame);
        rig.Vars().SetFlag(132, 0);
        rig.Vars().SetFlag(1100, 1);
        CCGViewScene* scene = rig.Start<CCGViewScene>();
        rig.ClickPlace(200, 200);  // one seen CG: the same picture fades into itself
        std::vector<int> levels{scene->GetFadeLevel()};
        // One level is read right after the click and one after each of thirty frames, which gives
        // indexes 0 to 30.
        for (int i = 0; i < 30; ++i) {
            rig.harness.Frame();
            levels.push_back(scene->GetFadeLevel());
        }
        // The level grows by 9 a frame from 0 to 9 * 28 = 252. The next multiple, 261, would pass
        // 255, so the fade ends there and the level stays at 255.
        for (int i = 0; i < 29; ++i) EXPECT_EQ(levels[std::size_t(i)], 9 * i) << i;
        EXPECT_EQ(levels[29], 255);
        EXPECT_EQ(levels[30], 255);
        EXPECT_EQ(scene->GetCg(), 0);
    });
}

TEST(CgViewScene, GroupButtonsSkipUnseenGroupsAndWrapBothWays) {
    RunOnAppThread([](BodyFrame& frame) {
        ExtrasRig rig(frame);
        rig.Vars().SetFlag(132, 6);
        // Groups 2, 6 and 79 each have one seen CG. Button 1 searches upwards, 6 to 79, then round
        // to 2 and 6; button 2 takes the same ring the other way.
        rig.Vars().SetFlag(1100 + 20, 1);
        rig.Vars().SetFlag(1100 + GetCgGroupStart(79), 1);
        rig.Vars().SetFlag(1100 + GetCgGroupStart(2), 1);
        CCGViewScene* scene = rig.Start<CCGViewScene>();
        const struct { int button, group; } steps[] = {{1, 79}, {1, 2}, {1, 6}, {2, 2}, {2, 79}, {2, 6}};
        for (const auto& s : steps) {
            rig.ClickRow(s.button);
            rig.Settle();
            EXPECT_EQ(rig.Vars().GetFlag(132), s.group);
            // A new group opens on its first seen CG, which is not always its first CG: in group 6
            // that is 20, though the group begins at 12.
            EXPECT_EQ(scene->GetCg(), s.group == 6 ? 20 : GetCgGroupStart(s.group));
        }
        EXPECT_FALSE(rig.Returned());
    });
}

TEST(CgViewScene, SearchesEndWhenNothingIsSeen) {
    // Group 6 is in range but has nothing seen. 80 is the first number past the last group, and it
    // falls back to group 0 like the negative and the huge value.
    const struct {
        int flag;
        int group;
    } cases[] = {{6, 6}, {80, 0}, {-3, 0}, {1 << 30, 0}};
    for (const auto& c : cases) {
        RunOnAppThread([&](BodyFrame& frame) {
            ExtrasRig rig(frame);
            rig.Vars().SetFlag(132, c.flag);
            CCGViewScene* scene = rig.Start<CCGViewScene>();
            // With nothing seen, the view still shows the first CG of the group. Every search
            // below has to give up after one round; one that waited for a seen CG would hang the
            // test.
            EXPECT_EQ(scene->GetCg(), GetCgGroupStart(c.group)) << c.flag;
            ClickPicture(rig);
            EXPECT_EQ(scene->GetCg(), GetCgGroupStart(c.group));
            rig.ClickRow(1);
            rig.Settle();
            EXPECT_EQ(scene->GetCg(), GetCgGroupStart(c.group)) << "no seen group: the group stays";
            rig.ClickRow(2);
            EXPECT_EQ(scene->GetCg(), GetCgGroupStart(c.group));
            EXPECT_FALSE(rig.Returned());
        });
    }
}

TEST(CgViewScene, HiddenInterfaceComesBackOnTheFirstPushOnly) {
    RunOnAppThread([](BodyFrame& frame) {
        ExtrasRig rig(frame);
        rig.Vars().SetFlag(132, 6);
        rig.Vars().SetFlag(1100 + 14, 1);
        rig.Vars().SetFlag(1100 + 20, 1);
        CCGViewScene* scene = rig.Start<CCGViewScene>();
        EXPECT_EQ(rig.help->GetPage(), 131);
        rig.HoverRow(4);
        EXPECT_EQ(rig.help->GetPage(), 130);
        rig.Away();
        EXPECT_EQ(rig.help->GetPage(), 0) << "once a button was hovered, no button shows help 0";
        rig.ClickRow(0);
        ASSERT_TRUE(scene->IsHidden());
        const int cg = scene->GetCg();
        rig.Settle();
        rig.ForgetSounds();
        // With the interface showing, a cancel would answer with scene 14. While it is hidden, the
        // same push is used up by bringing it back.
        rig.Escape();
        EXPECT_FALSE(scene->IsHidden());
        EXPECT_FALSE(rig.Returned()) << "the push only showed the interface";
        EXPECT_TRUE(rig.Armed(15));
        rig.ClickRow(0);
        rig.Settle();
        rig.ClickPlace(200, 200);
        EXPECT_FALSE(scene->IsHidden());
        EXPECT_EQ(scene->GetCg(), cg) << "no step in the push that shows the interface";
        // There is no settling before this push, so it comes while the guard still stands and must
        // not step to the other seen CG.
        rig.ClickPlace(200, 200);
        EXPECT_EQ(scene->GetCg(), cg) << "the guard hides the next push";
    });
}

TEST(CgViewScene, AnswersOfTheButtonsAndTheCancel) {
    // Button 3 and the right click both lead back to the gallery, scene 14, while button 4 goes to
    // scene 5.
    const struct {
        int button;  // -1 right click
        int target;
    } cases[] = {{3, 14}, {4, 5}, {-1, 14}};
    for (const auto& c : cases) {
        RunOnAppThread([&](BodyFrame& frame) {
            ExtrasRig rig(frame);
            rig.Start<CCGViewScene>();
            EXPECT_EQ(rig.RowState(5), ButtonState::kDisabled);
            if (c.button < 0)
                rig.RightClick();
            else
                rig.ClickRow(c.button);
            ASSERT_TRUE(rig.Returned());
            EXPECT_EQ(rig.Answer(), (Answer{19, c.target}));
            EXPECT_EQ(rig.harness.Routed(), c.target);
        });
    }
}

}  // namespace
