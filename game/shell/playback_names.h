#pragma once
// The scenario files the recollection and album scenes replay. A
// recollection is named after the story scene it comes from; the replay has
// a scenario of its own, "kai_<heroine's key>_NN", numbered per heroine.
// Album entry 10 h + j plays "al_<heroine's three-letter key>_<j + 1>".

#include <string>

struct RecollectionScene {
    const char* storyName;   // as GetHSceneName gives it
    const char* replayName;  // the replay scenario, without folder and suffix
};

constexpr int kRecollectionSceneCount = 41;
extern const RecollectionScene RecollectionSceneTable[kRecollectionSceneCount];

// The replay scenario of the row whose story name is exactly name, or "0"
// when no row has it.
std::string LookupScenarioName(const std::string& name);

// The replay scenario of recollection i (0..40); empty for any other number.
std::string RecollectionReplayName(int i);
// Album index v is entry v % 10 of heroine v / 10: heroines 1 to 3 have ten
// entries, heroine 4 eight. Whether v names an entry.
bool IsAlbumEntry(int v);
// The scenario of album index v; empty for an index without an entry.
std::string AlbumScenarioName(int v);

// "./scenario/" + name + ".html".
std::string ReplayScenarioPath(const std::string& name);
