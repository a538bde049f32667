// The music room's tables, its track steps over the heard-music flags and
// the slide-show picture choice over the seen-CG flags.

#include "game/scenes/music_room_tables.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/shell/game_vars.h"
#include "game/shell/name_tables.h"
#include "tests/game/shell/game_data_fixture.h"

namespace {

TEST(MusicRoomTables, GroupSizesAndNames) {
    int sum = 0;
    for (int t = 0; t < kMusicTrackCount; ++t) {
        EXPECT_EQ(static_cast<int>(MusicPictureGroup(t).size()), MusicPictureGroupSizes[t]) << t;
        EXPECT_LE(MusicPictureGroupSizes[t], 85);
        sum += MusicPictureGroupSizes[t];
    }
    EXPECT_EQ(sum, 294);
    EXPECT_TRUE(MusicPictureGroup(-1).empty());
    EXPECT_TRUE(MusicPictureGroup(15).empty());
    // Track 0 shows no CG; every other name is a CG name or its variant.
    for (const std::string& name : MusicPictureGroup(0))
        for (const char* cg : CgNameTable) EXPECT_EQ(name.find(cg), std::string::npos) << name;
    for (int t = 1; t < kMusicTrackCount; ++t)
        for (const std::string& name : MusicPictureGroup(t)) {
            std::string base = name.back() == 's' ? name.substr(0, name.size() - 1) : name;
            bool known = false;
            for (const char* cg : CgNameTable) known = known || base == cg;
            EXPECT_TRUE(known) << name;
        }
    EXPECT_EQ(std::string(MusicTitleTable[15]), "");
    EXPECT_EQ(MusicHelpMarkup(0, 9), std::string(MusicTitleTable[0]) + "<BR><HR>");
    EXPECT_EQ(MusicHelpMarkup(99, -1), "<BR><HR>");
}

class MusicTrackTest : public GameDataFixture {
protected:
    CGameVars& Vars() { return *data.GetGameVars(); }
    void Heard(std::initializer_list<int> tracks) {
        for (int t = 0; t < kMusicTrackCount; ++t) Vars().SetFlag(1000 + t, 0);
        for (int t : tracks) Vars().SetFlag(1000 + t, 1);
    }
};

TEST_F(MusicTrackTest, StepsSkipUnheardTracksAndWrap) {
    Heard({2, 7, 14});
    const struct {
        int from;
        bool forward;
        int to;
    } cases[] = {{-1, true, 2},  {2, true, 7},   {7, true, 14},  {14, true, 2},
                 {2, false, 14}, {14, false, 7}, {0, false, 14}, {8, true, 14}};
    for (const auto& c : cases) {
        int track = c.from;
        EXPECT_TRUE(StepMusicTrack(Vars(), track, c.forward)) << c.from;
        EXPECT_EQ(track, c.to) << c.from << (c.forward ? " forward" : " back");
    }
    // One heard track: every step comes back to it.
    Heard({5});
    int track = 5;
    EXPECT_TRUE(StepMusicTrack(Vars(), track, true));
    EXPECT_EQ(track, 5);
}

TEST_F(MusicTrackTest, NoHeardTrackEndsTheSearchAndKeepsTheTrack) {
    Heard({});
    for (int start : {-1, 0, 9}) {
        int track = start;
        EXPECT_FALSE(StepMusicTrack(Vars(), track, true));
        EXPECT_EQ(track, start);
        EXPECT_FALSE(StepMusicTrack(Vars(), track, false));
        EXPECT_EQ(track, start);
    }
}

class MusicPictureTest : public MusicTrackTest {
protected:
    // Marks the CG whose name is the group's k-th name (without a variant "s").
    void See(int t, int k) { Vars().CheckCgSeen(MusicPictureGroup(t)[static_cast<std::size_t>(k)], true); }
    std::string Path(int t, int k) { return "./res/bg/" + MusicPictureGroup(t)[static_cast<std::size_t>(k)] + ".bmp"; }
};

TEST_F(MusicPictureTest, NothingSeenGivesTheRoomPictureAndKeepsTheCursor) {
    int cursor = -1;
    EXPECT_EQ(PickMusicPicture(Vars(), 3, cursor, 0), kMusicRoomPicture);
    EXPECT_EQ(cursor, -1);
    // Track 0's backgrounds are never seen CGs, whatever is marked.
    for (int i = 0; i < 300; ++i) Vars().SetFlag(1100 + i, 1);
    EXPECT_EQ(PickMusicPicture(Vars(), 0, cursor, 5), kMusicRoomPicture);
    EXPECT_EQ(PickMusicPicture(Vars(), 99, cursor, 5), kMusicRoomPicture);
}

TEST_F(MusicPictureTest, TheDrawCountsSeenNamesAndWraps) {
    // Track 1 holds 9 names; see names 1, 4 and 6.
    See(1, 1), See(1, 4), See(1, 6);
    const struct {
        int cursor, draw;
        int expected;
    } cases[] = {
        {-1, 0, 1},             // one step from before the start: the first seen name
        {-1, 1, 4},             // two steps
        {-1, 2, 6},             // three
        {-1, 3, 1},             // four: past the end, wrapped
        {1, 0, 4},  {6, 0, 1},  // wraps from the last seen name
        {1, 2, 4},              // three steps land on 1 again: one more
        {4, 86, 6},             // the draw counts modulo 86
    };
    for (const auto& c : cases) {
        int cursor = c.cursor;
        EXPECT_EQ(PickMusicPicture(Vars(), 1, cursor, c.draw), Path(1, c.expected)) << c.cursor << " " << c.draw;
        EXPECT_EQ(cursor, c.expected);
    }
}

TEST_F(MusicPictureTest, OneSeenNameRepeatsAndAVariantCountsAsItsCg) {
    // Name 3 of track 1 is a variant ("s"); seeing its CG makes it seen.
    const std::string& variant = MusicPictureGroup(1)[3];
    ASSERT_EQ(variant.back(), 's');
    Vars().CheckCgSeen(variant.substr(0, variant.size() - 1), true);
    for (int draw : {0, 1, 41, 85}) {
        int cursor = 3;
        EXPECT_EQ(PickMusicPicture(Vars(), 1, cursor, draw), Path(1, 3)) << draw;
        EXPECT_EQ(cursor, 3);
    }
}

}  // namespace
