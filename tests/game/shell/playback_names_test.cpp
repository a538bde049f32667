// The replay scenarios of recollections and album entries.

#include "game/shell/playback_names.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/shell/name_tables.h"

namespace {

// Every row must carry the story name of the same index, because a recollection is found by its
// position in both tables.
TEST(PlaybackNames, RowsFollowTheStoryNamesAndNumberEachHeroinesRows) {
    std::set<std::string> replays;
    for (int i = 0; i < kRecollectionSceneCount; ++i) {
        EXPECT_EQ(std::string(RecollectionSceneTable[i].storyName), GetHSceneName(i)) << i;
        replays.insert(RecollectionSceneTable[i].replayName);
    }
    // The set drops duplicates, so 41 entries mean that 41 different replay names exist.
    EXPECT_EQ(replays.size(), 41u);
    // The first and last row of each run: 0-13, 14-20, 21-34 and 35-40, which is 14 + 7 + 14 + 6 =
    // 41 rows, with the number starting again at 01 in each run.
    const struct {
        int i;
        const char* name;
    } cases[] = {{0, "kai_suzuka_01"},  {13, "kai_suzuka_14"}, {14, "kai_yuki_01"}, {20, "kai_yuki_07"},
                 {21, "kai_misaki_01"}, {34, "kai_misaki_14"}, {35, "kai_miyu_01"}, {40, "kai_miyu_06"}};
    for (const auto& c : cases) EXPECT_EQ(RecollectionReplayName(c.i), c.name) << c.i;
}

TEST(PlaybackNames, LookupMatchesWholeNamesOnly) {
    EXPECT_EQ(LookupScenarioName("HB2-1-01"), "kai_suzuka_14");
    // One character too few or too many gives "0", not the empty string that a bad row number
    // gives below.
    EXPECT_EQ(LookupScenarioName("HB2-1-0"), "0");
    EXPECT_EQ(LookupScenarioName("HB2-1-011"), "0");
    EXPECT_EQ(LookupScenarioName(""), "0");
    // A number that names no recollection names no replay.
    EXPECT_EQ(RecollectionReplayName(-1), "");
    EXPECT_EQ(RecollectionReplayName(41), "");
}

TEST(PlaybackNames, AlbumIndexesAndTheirScenarios) {
    // Index 37 is the last with a scenario; 38 and 39 give an empty name just as negative and far
    // larger indexes do.
    const struct {
        int v;
        const char* name;
    } cases[] = {{0, "al_suz_01"}, {9, "al_suz_10"}, {19, "al_yuk_10"}, {37, "al_miy_08"}, {38, ""},
                 {39, ""},         {-1, ""},         {40, ""},          {1000, ""}};
    for (const auto& c : cases) EXPECT_EQ(AlbumScenarioName(c.v), c.name) << c.v;
    EXPECT_EQ(ReplayScenarioPath("al_miy_08"), "./scenario/al_miy_08.html");
}

}  // namespace
