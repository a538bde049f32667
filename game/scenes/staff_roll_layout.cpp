/*
 * Works out, without drawing, how long the roll runs and how a picture is cut into slices for the
 * window. The scene turns a scroll position into a top row, passes it here and draws the slices
 * that come back.
 */
#include "game/scenes/staff_roll_layout.h"

#include <algorithm>

// Tops must keep rising, because drawing stops at the first picture below the window.
const RollPicture RollPictureTable[kRollPictureCount] = {
    {0, "interface/stuffrol/s_roll000.bmp"},        {48, "interface/stuffrol/s_roll001.bmp"},
    {112, "interface/stuffrol/s_roll002.bmp"},      {176, "interface/stuffrol/s_roll003.bmp"},
    {240, "interface/stuffrol/s_roll004.bmp"},      {302, "interface/stuffrol/s_roll005.bmp"},
    {368, "interface/stuffrol/s_roll006.bmp"},      {432, "interface/stuffrol/s_roll007.bmp"},
    {498, "interface/stuffrol/s_roll008.bmp"},      {562, "interface/stuffrol/s_roll009.bmp"},
    {624, "interface/stuffrol/s_roll010_kari.bmp"}, {686, "interface/stuffrol/s_roll011.bmp"},
    {748, "interface/stuffrol/s_roll012_kari.bmp"}, {972, "interface/stuffrol/s_roll013.bmp"},
    {1036, "interface/stuffrol/s_roll014.bmp"},     {1100, "interface/stuffrol/s_roll015.bmp"},
    {1280, "interface/stuffrol/s_roll016.bmp"},
};

int RollSteps(std::int64_t duration) {
    // Clamping in 64 bits comes before the narrowing cast: 7110 gives 7140 steps, 60000 gives
    // 54030.
    const std::int64_t held = std::clamp<std::int64_t>(duration, 0, kRollMaxDuration);
    return static_cast<int>(held + kRollTailFrames);
}

RollPlace PlanRollPicture(int top, int height, std::vector<RollSlice>& slices) {
    slices.clear();
    // Summed in 64 bits so a top near the int limit cannot overflow.
    const std::int64_t bottom64 = std::int64_t{top} + std::max(height, 0);
    const int t = static_cast<int>(std::clamp<std::int64_t>(top, 0, kRollWindowRows));
    const int b = static_cast<int>(std::clamp<std::int64_t>(bottom64, 0, kRollWindowRows));
    if (t == kRollWindowRows) return RollPlace::kBelow;
    if (t == 0 && b == 0) return RollPlace::kAbove;
    constexpr int kLowerBand = kRollWindowRows - kRollBandRows;  // 336
    // Top 20 with height 100 gives rows 20 to 31 singly at levels 160 to 248, then one plain slice
    // of 88 rows from row 32.
    for (int r = t; r < b;) {
        if (r < kRollBandRows) {
            slices.push_back({r, 1, 8 * r});
            ++r;
        } else if (r >= kLowerBand) {
            slices.push_back({r, 1, 8 * (kRollWindowRows - 1 - r)});
            ++r;
        } else {
            const int end = std::min(b, kLowerBand);
            slices.push_back({r, end - r, -1});
            r = end;
        }
    }
    return RollPlace::kInside;
}
