/*
 * Checks the rules that tie the persistent flags to the variables of a running game. Setting a
 * flag to a new value raises the changed mark, a new game copies some flags into variables, and a
 * merge brings variables back into flags. The remaining tests cover index limits, default settings
 * and the marks for scenarios, pictures, menus, endings and album entries.
 */
#include "game/shell/game_vars.h"

#include <gtest/gtest.h>

#include "game/shell/game_data.h"
#include "tests/game/shell/game_data_fixture.h"

namespace {

class GameVarsTest : public GameDataFixture {
protected:
    CGameVars& gv() { return *data.GetGameVars(); }
};

TEST_F(GameVarsTest, ChangedMarkFollowsTheValue) {
    gv().SetFlag(10, 0);
    EXPECT_FALSE(gv().IsChanged());
    gv().SetFlag(10, 3);
    EXPECT_TRUE(gv().IsChanged());
    gv().ClearChanged();
    gv().SetFlag(10, 3);
    EXPECT_FALSE(gv().IsChanged());
    // These setters store their values without raising the changed mark, which was cleared above.
    // Flags 1 and 128 below show that values were written.
    gv().SetMessageSpeed(9);
    gv().SetBaseMode(mode::kReplayReading);
    gv().SetScreenModeFlag(9);
    gv().SetRunningScene(9);
    gv().MarkSystemDataWritten();
    EXPECT_FALSE(gv().IsChanged());
    EXPECT_EQ(gv().GetFlag(1), 9);
    EXPECT_EQ(gv().GetFlag(128), 1);
}

TEST_F(GameVarsTest, BadIndicesAreIgnoredOrReadAsDefaults) {
    gv().SetFlag(4096, 7);
    gv().SetFlag(-1, 7);
    EXPECT_FALSE(gv().IsChanged());
    EXPECT_EQ(gv().GetFlag(4096), 0);
    EXPECT_EQ(gv().GetFlag(-1), 0);
    EXPECT_EQ(gv().GetVar(4096), -1);
    EXPECT_EQ(gv().GetVar(-1), -1);
    gv().SetVar(4096, 5);
    gv().AddVar(-3, 5);
    // Index 4095 is the last valid one, and a write to 4096 must not land there.
    EXPECT_EQ(gv().GetVar(4095), 0);
    // A script marking past the end of the 1800 block stays harmless.
    gv().MarkAlbumEntrySeen(300, 9);
    // Entry (2, 3) is flag 1823, that is 1800 + 10 * 2 + 3. By the same sum (300, 9) would be
    // 4809, beyond the last flag 4095.
    EXPECT_FALSE(gv().IsAlbumEntrySeen(300, 9));
}

TEST_F(GameVarsTest, DefaultsAndLoadedSettings) {
    gv().SetDefaultSettings();
    const int expected[][2] = {{102, 50}, {103, 75}, {104, 100}, {105, 100}, {106, 1}, {107, 1}, {108, 1},
                               {109, 1},  {113, 1},  {115, 0},   {116, 0},   {1, 0},   {1000, 1}};
    for (const auto& e : expected) EXPECT_EQ(gv().GetFlag(e[0]), e[1]) << e[0];
    gv().SetFlag(127, 4);
    gv().SetFlag(133, 4);
    gv().SetBaseMode(mode::kWindowHidden);
    gv().ApplyLoadedSettings();
    EXPECT_EQ(gv().GetFlag(127), 0);
    EXPECT_EQ(gv().GetFlag(133), 0);
    EXPECT_EQ(gv().GetFlag(130), 1);
    EXPECT_EQ(gv().GetBaseMode(), mode::kReading);
    EXPECT_EQ(gv().GetRunningScene(), scene::kLogo);
}

TEST_F(GameVarsTest, NewGameCopiesPersistentFlags) {
    gv().SetFlag(200, 1);
    gv().SetFlag(336, 6);
    gv().SetFlag(13, 4);
    gv().SetFlag(47, 2);
    gv().SetVar(5, 9);
    gv().InitGameVars();
    // Flags 200 and 336 arrive 116 places lower, in variables 84 and 220, while 13 and 47 keep
    // their index. Variable 5 has no such source and falls back to 0.
    EXPECT_EQ(gv().GetVar(84), 1);
    EXPECT_EQ(gv().GetVar(220), 6);
    EXPECT_EQ(gv().GetVar(13), 4);
    EXPECT_EQ(gv().GetVar(47), 2);
    EXPECT_EQ(gv().GetVar(5), 0);
}

TEST_F(GameVarsTest, MergeIntoSystemFlags) {
    gv().SetVar(26, 4);
    gv().SetFlag(13, 1);
    gv().SetVar(84, 7);
    gv().SetVar(48, 2);
    gv().SetFlag(201, 1);
    gv().MergeIntoSystemFlags();
    // Flag 13 held 1 and variable 26 held 4, which together give 5.
    EXPECT_EQ(gv().GetFlag(13), 5);
    // The 7 in variable 84 is stored as a plain 1.
    EXPECT_EQ(gv().GetFlag(200), 1);
    // A flag already set stays set although its variable, 85, is 0.
    EXPECT_EQ(gv().GetFlag(201), 1);
    EXPECT_EQ(gv().GetFlag(202), 0);
    // The merge takes flag 47 from variable 48, whereas a new game copies that flag into variable
    // 47.
    EXPECT_EQ(gv().GetFlag(47), 2);
}

TEST_F(GameVarsTest, ScenarioAndPictureMarks) {
    gv().MarkScenarioSeen("scenario/D02.html");
    EXPECT_EQ(gv().GetFlag(1700), 1);
    EXPECT_EQ(gv().GetFlag(1709), 1);
    gv().MarkScenarioSeen("scenario/H07-3-03-01.html");  // recollection 23 and story 23
    EXPECT_EQ(gv().GetFlag(1600 + 23), 1);
    EXPECT_EQ(gv().GetFlag(1723), 1);

    // Returns the state from before the call, so the first sighting gives false even though flag
    // 1234 is set by it.
    EXPECT_FALSE(gv().CheckCgSeen("bg/cg_n017b.bmp", true));
    EXPECT_EQ(gv().GetFlag(1234), 1);
    EXPECT_EQ(gv().GetFlag(1233), 0);
    // The bare name finds the same picture as the path with folder and extension.
    EXPECT_TRUE(gv().CheckCgSeen("cg_n017b", false));
    EXPECT_FALSE(gv().CheckCgSeen("cg_n017", false));
    EXPECT_FALSE(gv().CheckCgSeen("nothing", true));
}

TEST_F(GameVarsTest, CountsAndBlocks) {
    gv().SetVar(26, 1);
    gv().SetVar(38, 1);
    gv().SetVar(39, 1);
    gv().SetVar(48, 1);
    // Four variables are set but three count. Mark 13 would fall on variable 39 by the sum 26 +
    // 13, but it is read from 48.
    EXPECT_EQ(gv().CountMenuMarks(), 3);
    EXPECT_TRUE(gv().IsMenuMarkSet(13));  // reads variable 48, not 39
    gv().SetVar(48, 0);
    EXPECT_FALSE(gv().IsMenuMarkSet(13));

    gv().SetFlag(1505, 1);
    gv().SetFlag(1513, 1);
    gv().SetFlag(1501, 1);
    // Three flags are set and only two of them count as heroine endings.
    EXPECT_EQ(gv().CountHeroineEndingsSeen(), 2);
    EXPECT_TRUE(gv().IsHeroineEndingSeen(1));
    EXPECT_FALSE(gv().IsHeroineEndingSeen(4));
    gv().MarkAlbumEntrySeen(2, 3);
    EXPECT_EQ(gv().GetFlag(1823), 1);
    EXPECT_TRUE(gv().IsAlbumEntrySeen(2, 3));
}

}  // namespace
