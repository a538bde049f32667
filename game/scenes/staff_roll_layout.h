#pragma once
// How the staff roll lays out its credit pictures: where each one sits in
// the roll, how long the roll runs, and which screen rows of a picture are
// drawn plainly or faded inside the window between the black bars.
//
// The window is screen rows 0..367. Its top 32 rows fade in (row r at level
// 8 r) and its bottom 32 rows fade out (row r at level 8 (367 - r)), so a
// picture scrolling up appears and disappears softly.

#include <cstdint>
#include <vector>

struct RollPicture {
    int y;             // top edge within the roll, in pixels
    const char* file;  // picture file
};

constexpr int kRollPictureCount = 17;
extern const RollPicture RollPictureTable[kRollPictureCount];

constexpr int kRollScrollEnd = 1696;      // the roll's last scroll position
constexpr int kRollWindowRows = 368;      // screen rows 0..367
constexpr int kRollBandRows = 32;         // rows of each fade band
constexpr int kRollPlainDuration = 7110;  // frames of a roll without a skit
constexpr int kRollTailFrames = 30;       // added to every roll
// A skit's last cue decides the roll's length. A damaged cue file may give
// any time up to the int32 range; no roll runs longer than half an hour.
constexpr int kRollMaxDuration = 54000;

// The number of scroll steps of a roll whose music or skit lasts duration
// frames: the duration held to 0..kRollMaxDuration, plus the tail.
int RollSteps(std::int64_t duration);

// One piece of a picture as it is drawn: screen rows first..first+rows-1,
// a plain copy (level < 0) or one row blended at level.
struct RollSlice {
    int first;
    int rows;
    int level;
    bool operator==(const RollSlice&) const = default;
};

enum class RollPlace {
    kAbove,   // wholly above the window: nothing to draw
    kInside,  // at least partly inside: the slices say what
    kBelow,   // wholly below: nothing to draw, nor of any later picture
};

// Lays out a picture whose top edge is on screen row top and that is height
// rows tall: plain rows are merged into one copy, band rows are one slice
// each.
RollPlace PlanRollPicture(int top, int height, std::vector<RollSlice>& slices);

// The screen row of the top edge of roll picture i at scroll position s.
inline int RollPictureTop(int i, int scroll) { return kRollWindowRows + RollPictureTable[i].y - scroll; }
