#pragma once
// The constant name tables of the game. Each index is tied to a block of
// system flags: picture i to flag 1100 + i, recollection i to 1600 + i, story
// scenario i to 1700 + i.

#include <string>

constexpr int kCgNameCount = 271;
constexpr int kCgGroupCount = 80;
constexpr int kRecollectionNameCount = 41;
constexpr int kStoryScenarioNameCount = 38;

extern const char* const CgNameTable[kCgNameCount];
extern const int CgGroupStartTable[kCgGroupCount + 1];
extern const char* const RecollectionNameTable[kRecollectionNameCount];
extern const char* const StoryScenarioNameTable[kStoryScenarioNameCount];
// Offsets from flag 1500 of the four ending slots.
extern const int EndingFlagOffsets[4];

// Recollection name i, or an empty string outside 0..40.
std::string GetHSceneName(int i);
// Picture name i (0..270); an empty string outside.
std::string GetCgNameAt(int i);
// Picture j of group g.
std::string GetCgNameInGroup(int g, int j);
// The first picture index of group g (0..80); 0 outside.
int GetCgGroupStart(int g);
// The section (0..3) of group g: the first bound of {27, 43, 68, 80} above g; 0 when none.
int GetCgSection(int g);
// A volume in percent as hundredths of a decibel: 0 (or less) is silence.
int VolumeToCentibel(int percent);
