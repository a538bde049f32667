// Where the staff roll's pictures sit, how long it runs, and which rows of a
// picture are faded in the window's bands or copied plainly.

#include "game/scenes/staff_roll_layout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace {

TEST(StaffRollLayout, TableRunsDownTheRollInDrawingOrder) {
    EXPECT_EQ(RollPictureTable[0].y, 0);
    EXPECT_EQ(RollPictureTable[16].y, 1280);
    for (int i = 1; i < kRollPictureCount; ++i) EXPECT_LT(RollPictureTable[i - 1].y, RollPictureTable[i].y) << i;
    EXPECT_STREQ(RollPictureTable[10].file, "interface/stuffrol/s_roll010_kari.bmp");
    EXPECT_STREQ(RollPictureTable[12].file, "interface/stuffrol/s_roll012_kari.bmp");
    EXPECT_EQ(RollPictureTop(0, 0), 368);
    EXPECT_EQ(RollPictureTop(16, kRollScrollEnd), 368 + 1280 - 1696);
}

TEST(StaffRollLayout, StepsAddTheTailAndHoldADamagedDurationToItsBound) {
    const struct {
        std::int64_t duration;
        int steps;
    } cases[] = {
        {kRollPlainDuration, 7140},  // the roll without a skit
        {0, 30},                     // a missing cue file
        {90, 120},
        {-5, 30},
        {kRollMaxDuration, kRollMaxDuration + 30},
        {std::numeric_limits<std::int32_t>::max(), kRollMaxDuration + 30},
    };
    for (const auto& c : cases) EXPECT_EQ(RollSteps(c.duration), c.steps) << c.duration;
}

// The level of each screen row as the plan draws it (-1 plain, -2 not drawn).
std::vector<int> RowLevels(const std::vector<RollSlice>& slices) {
    std::vector<int> rows(kRollWindowRows, -2);
    for (const RollSlice& s : slices) {
        if (s.level >= 0) {
            EXPECT_EQ(s.rows, 1) << "a band row is blended alone";
        }
        for (int r = s.first; r < s.first + s.rows; ++r) {
            EXPECT_EQ(rows[r], -2) << "row " << r << " drawn twice";
            rows[r] = s.level;
        }
    }
    return rows;
}

TEST(StaffRollLayout, BandEdgesFadeAndTheMiddleIsOnePlainCopy) {
    std::vector<RollSlice> slices;
    // A picture taller than the window crosses both bands.
    ASSERT_EQ(PlanRollPicture(-10, 500, slices), RollPlace::kInside);
    const std::vector<int> rows = RowLevels(slices);
    EXPECT_EQ(rows[0], 0);
    EXPECT_EQ(rows[1], 8);
    EXPECT_EQ(rows[31], 248);
    EXPECT_EQ(rows[32], -1);
    EXPECT_EQ(rows[335], -1);
    EXPECT_EQ(rows[336], 248);
    EXPECT_EQ(rows[367], 0);
    // Rows 32..335 are one copy.
    int plain = 0;
    for (const RollSlice& s : slices) {
        if (s.level >= 0) continue;
        ++plain;
        EXPECT_EQ(s, (RollSlice{32, 304, -1}));
    }
    EXPECT_EQ(plain, 1);
    EXPECT_EQ(slices.size(), 32u + 1u + 32u);
}

TEST(StaffRollLayout, PicturesInOneRegionOnly) {
    std::vector<RollSlice> slices;
    // Wholly in the middle.
    ASSERT_EQ(PlanRollPicture(100, 40, slices), RollPlace::kInside);
    EXPECT_EQ(slices, (std::vector<RollSlice>{{100, 40, -1}}));
    // Inside the top band.
    ASSERT_EQ(PlanRollPicture(5, 3, slices), RollPlace::kInside);
    EXPECT_EQ(slices, (std::vector<RollSlice>{{5, 1, 40}, {6, 1, 48}, {7, 1, 56}}));
    // Inside the bottom band, cut at the window's end.
    ASSERT_EQ(PlanRollPicture(365, 10, slices), RollPlace::kInside);
    EXPECT_EQ(slices, (std::vector<RollSlice>{{365, 1, 16}, {366, 1, 8}, {367, 1, 0}}));
    // Ending exactly at the lower band: plain to 335, no band rows.
    ASSERT_EQ(PlanRollPicture(300, 36, slices), RollPlace::kInside);
    EXPECT_EQ(slices, (std::vector<RollSlice>{{300, 36, -1}}));
    // From the top band into the middle.
    ASSERT_EQ(PlanRollPicture(30, 5, slices), RollPlace::kInside);
    EXPECT_EQ(slices, (std::vector<RollSlice>{{30, 1, 240}, {31, 1, 248}, {32, 3, -1}}));
}

TEST(StaffRollLayout, AboveAndBelowTheWindow) {
    std::vector<RollSlice> slices{{1, 1, 1}};
    EXPECT_EQ(PlanRollPicture(-50, 50, slices), RollPlace::kAbove);
    EXPECT_TRUE(slices.empty());
    EXPECT_EQ(PlanRollPicture(368, 20, slices), RollPlace::kBelow);
    EXPECT_EQ(PlanRollPicture(5000, 20, slices), RollPlace::kBelow);
    EXPECT_TRUE(slices.empty());
    // A picture that failed to load has no rows, but its place still stops
    // the pictures below it.
    EXPECT_EQ(PlanRollPicture(200, 0, slices), RollPlace::kInside);
    EXPECT_TRUE(slices.empty());
}

}  // namespace
