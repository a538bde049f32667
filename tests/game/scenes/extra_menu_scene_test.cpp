// The extras menu driven frame by frame: which extras the system flags
// unlock, the help and sounds of its row, the answers and where the routing
// takes them, and the pages it resets.

#include "game/scenes/extra_menu_scene.h"

#include <gtest/gtest.h>

#include "game/shell/game_vars.h"
#include "tests/game/scenes/extras_rig.h"
#include "tests/game/shell/game_data_fixture.h"

namespace {

using Answer = std::vector<std::int32_t>;

// CountUnlocked needs nothing but the variables, so the plain data fixture does and no scene or
// frame is started.
class CountUnlockedTest : public GameDataFixture {};

TEST_F(CountUnlockedTest, CountsTheThirtyEightAlbumFlagsOnly) {
    CGameVars& vars = *data.GetGameVars();
    EXPECT_EQ(CountUnlocked(vars), 0);
    vars.SetFlag(1838, 1);  // past heroine 4's eighth entry
    // The counted flags run from 1800 to 1837, which makes 38. Flags 1799 and 1838 sit right
    // outside both ends and must not count.
    vars.SetFlag(1799, 1);
    EXPECT_EQ(CountUnlocked(vars), 0);
    vars.SetFlag(1800, 1);
    // A flag counts once whatever it holds: 1, 5 and 1 give 3, not 7.
    vars.SetFlag(1819, 5);
    vars.SetFlag(1837, 1);
    EXPECT_EQ(CountUnlocked(vars), 3);
}

TEST(ExtraMenuScene, NothingUnlockedLeavesOnlyMusicAndTitle) {
    RunOnAppThread([](BodyFrame& frame) {
        ExtrasRig rig(frame);
        rig.Vars().SetFlag(1000, 1);  // the start-up default
        // Leftover values in the three page flags, which opening the menu must set back to 0.
        rig.Vars().SetFlag(133, 4), rig.Vars().SetFlag(134, 12), rig.Vars().SetFlag(138, 7);
        CExtraMenuScene* scene = rig.Start<CExtraMenuScene>();
        ASSERT_NE(scene, nullptr);
        // Buttons 2 and 5 work without an unlock, and the default flag 1000 set above must not
        // open one of the other four.
        const ButtonState expected[CButtonGroup::kCount] = {ButtonState::kDisabled,  ButtonState::kDisabled,
                                                            ButtonState::kMomentary, ButtonState::kDisabled,
                                                            ButtonState::kDisabled,  ButtonState::kMomentary};
        for (int i = 0; i < CButtonGroup::kCount; ++i) EXPECT_EQ(rig.RowState(i), expected[i]) << i;
        EXPECT_EQ(rig.row->GetParamAt(0), 312);
        EXPECT_EQ(rig.row->GetParamAt(5), 4);
        EXPECT_EQ(rig.help->GetPage(), 118);
        EXPECT_EQ(rig.Vars().GetFlag(133), 0);
        EXPECT_EQ(rig.Vars().GetFlag(134), 0);
        EXPECT_EQ(rig.Vars().GetFlag(138), 0);

        // A locked button: no help, no sound, no choice.
        rig.HoverRow(0);
        EXPECT_EQ(scene->GetHelpText(), 118);
        EXPECT_TRUE(rig.ArmedList().empty());
        rig.ClickRow(0);
        EXPECT_FALSE(rig.Returned());
        EXPECT_TRUE(rig.ArmedList().empty());

        // A working button for contrast: the same hover that did nothing on button 0 now changes
        // the help and arms sound 3.
        rig.HoverRow(2);
        EXPECT_EQ(rig.help->GetPage(), 114);
        EXPECT_EQ(rig.ArmedList(), std::vector<int>{3});
        rig.Away();
        EXPECT_EQ(rig.help->GetPage(), 114) << "the help keeps the last hovered button";
    });
}

TEST(ExtraMenuScene, EachUnlockLeadsToItsExtra) {
    // One flag from each extra's range is enough to open its button; 1800 + 21, for example, is
    // 1821 and lies within the album's 1800 to 1837. Flag 0 means that none is set, as the title
    // button needs no unlock.
    const struct {
        int flag;
        int button;
        int target;
    } cases[] = {{1100 + 40, 0, 14}, {1600 + 3, 1, 15}, {1005, 2, 22}, {1800 + 21, 3, 16}, {1509, 4, 17}, {0, 5, 5}};
    for (const auto& c : cases) {
        RunOnAppThread([&](BodyFrame& frame) {
            ExtrasRig rig(frame);
            if (c.flag) rig.Vars().SetFlag(c.flag, 1);
            rig.Start<CExtraMenuScene>();
            EXPECT_EQ(rig.RowState(c.button), ButtonState::kMomentary) << c.button;
            // ClickRow first moves onto the button and may arm the hover sound too, so the check
            // below looks for sound 4 instead of comparing the whole list.
            rig.ForgetSounds();
            rig.ClickRow(c.button);
            ASSERT_TRUE(rig.Returned()) << c.button;
            EXPECT_EQ(rig.Answer(), (Answer{8, c.target}));
            EXPECT_EQ(rig.harness.Routed(), c.target);
            EXPECT_TRUE(rig.Armed(4));
        });
    }
}

TEST(ExtraMenuScene, CancelGoesToTheTitleAndEscRewritesAChoiceOfTheSameFrame) {
    RunOnAppThread([](BodyFrame& frame) {
        ExtrasRig rig(frame);
        rig.Start<CExtraMenuScene>();
        rig.RightClick();
        ASSERT_TRUE(rig.Returned());
        // Cancel leaves the same answer as a click on the title button, so the routing needs no
        // case of its own for it.
        EXPECT_EQ(rig.Answer(), (Answer{8, 5}));
        EXPECT_EQ(rig.harness.Routed(), 5);
    });
    RunOnAppThread([](BodyFrame& frame) {
        ExtrasRig rig(frame);
        rig.Vars().SetFlag(1100, 1);
        rig.Start<CExtraMenuScene>();
        // The pointer has to be on the button a frame earlier, so that the frame below holds
        // nothing but the press and the key.
        rig.HoverRow(0);
        rig.ForgetSounds();
        // The press chooses the gallery; Esc in the same frame still cancels.
        platform::script::PressKey(0x01, true);
        platform::script::PressMouseButton(platform::script::MouseButton::Left, true);
        // Both inputs go down before this single frame, so the scene meets them together.
        rig.harness.Frame();
        ASSERT_TRUE(rig.Returned());
        EXPECT_TRUE(rig.Armed(4)) << "the choice was made";
        // The gallery alone would have answered {8, 14}. The 5 shows that cancel is handled after
        // the choice and overwrites it.
        EXPECT_EQ(rig.Answer(), (Answer{8, 5}));
    });
}

}  // namespace
