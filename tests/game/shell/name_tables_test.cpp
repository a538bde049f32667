/*
 * Samples the picture, scene and scenario name tables and checks the lookups built on them at
 * their edges: an index past the end, or below zero, answers an empty name instead of reading
 * outside the table.
 */
#include "game/shell/name_tables.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(NameTables, PictureNamesAndGroups) {
    EXPECT_STREQ(CgNameTable[0], "cg_n001");
    EXPECT_STREQ(CgNameTable[84], "cg_yk001");
    EXPECT_STREQ(CgNameTable[133], "cg_n017");
    EXPECT_STREQ(CgNameTable[134], "cg_n017b");
    EXPECT_STREQ(CgNameTable[270], "cg_e009");
    std::set<std::string> unique(std::begin(CgNameTable), std::end(CgNameTable));
    EXPECT_EQ(unique.size(), 271u);

    EXPECT_EQ(GetCgGroupStart(0), 0);
    EXPECT_EQ(GetCgGroupStart(80), 271);
    // Strictly rising starts mean no group is empty. The last pass asks for the start of group
    // kCgGroupCount, so that index must answer too.
    for (int g = 0; g < kCgGroupCount; ++g) EXPECT_LT(GetCgGroupStart(g), GetCgGroupStart(g + 1)) << g;
    EXPECT_EQ(GetCgNameInGroup(1, 1), "cg_n004");
    EXPECT_EQ(GetCgNameAt(271), "");
}

TEST(NameTables, SectionsAndRecollections) {
    const int cases[][2] = {{0, 0}, {26, 0}, {27, 1}, {42, 1}, {43, 2}, {67, 2}, {68, 3}, {79, 3}, {80, 0}};
    for (const auto& c : cases) EXPECT_EQ(GetCgSection(c[0]), c[1]) << c[0];
    EXPECT_EQ(GetHSceneName(0), "H07-1-01");
    EXPECT_EQ(GetHSceneName(40), "HJ1-4-01");
    EXPECT_EQ(GetHSceneName(41), "");
    EXPECT_EQ(GetHSceneName(-1), "");
    EXPECT_STREQ(StoryScenarioNameTable[0], StoryScenarioNameTable[9]);
    EXPECT_STREQ(StoryScenarioNameTable[37], "D14");
}

TEST(NameTables, VolumeToCentibel) {
    // The curve is 2000 * log10(volume / 100) cut toward zero: 75 gives -249.88, so -249. Zero has
    // no logarithm and gets the floor of -10000.
    const int cases[][2] = {{0, -10000}, {100, 0},     {75, -249}, {50, -602},
                            {1, -4000},  {-5, -10000}, {250, 0}};  // stored settings out of range are clamped
    for (const auto& c : cases) EXPECT_EQ(VolumeToCentibel(c[0]), c[1]) << c[0];
}

}  // namespace
