/*
 * Turns a recollection number or an album index into the name of the scenario to replay. A
 * recollection goes through its story scene's name, looked up in a fixed table; an album name is
 * built from the index itself. Both give an empty string for a number without a scene, which
 * ReplayScenarioPath would wrap like any other name.
 */
#include "game/shell/playback_names.h"

#include <cstdio>

#include "game/shell/heroine_keys.h"
#include "game/shell/name_tables.h"

namespace {

// Indexed by v / 10; the last digit of v is the entry, so no count may exceed 10.
constexpr int kAlbumEntries[kHeroineCount] = {10, 10, 10, 8};

}  // namespace

const RecollectionScene RecollectionSceneTable[kRecollectionSceneCount] = {
    {"H07-1-01", "kai_suzuka_01"}, {"H08-1-03", "kai_suzuka_02"}, {"H08-0-04", "kai_suzuka_03"},
    {"H09-1-02", "kai_suzuka_04"}, {"H10-1-01", "kai_suzuka_05"}, {"H10-1-02", "kai_suzuka_06"},
    {"H10-0-06", "kai_suzuka_07"}, {"HA1-1-01", "kai_suzuka_08"}, {"HA1-1-02", "kai_suzuka_09"},
    {"HA3-0-02", "kai_suzuka_10"}, {"HA3-0-03", "kai_suzuka_11"}, {"HA4-1-01", "kai_suzuka_12"},
    {"HB1-1-01", "kai_suzuka_13"}, {"HB2-1-01", "kai_suzuka_14"}, {"H03-2-01", "kai_yuki_01"},
    {"H06-2-01", "kai_yuki_02"},   {"H09-2-04", "kai_yuki_03"},   {"H10-2-05", "kai_yuki_04"},
    {"HC1-2-01", "kai_yuki_05"},   {"HC2-2-02", "kai_yuki_06"},   {"HD2-2-01", "kai_yuki_07"},
    {"H05-3-01", "kai_misaki_01"}, {"H07-3-02", "kai_misaki_02"}, {"H07-3-03", "kai_misaki_03"},
    {"H08-3-02", "kai_misaki_04"}, {"H09-3-03", "kai_misaki_05"}, {"H10-3-03", "kai_misaki_06"},
    {"HA2-3-01", "kai_misaki_07"}, {"HE1-3-01", "kai_misaki_08"}, {"HE2-3-01", "kai_misaki_09"},
    {"HF1-3-01", "kai_misaki_10"}, {"HF2-3-01", "kai_misaki_11"}, {"HF3-3-01", "kai_misaki_12"},
    {"HG2-5-01", "kai_misaki_13"}, {"HG3-5-01", "kai_misaki_14"}, {"H04-4-01", "kai_miyu_01"},
    {"H08-4-01", "kai_miyu_02"},   {"H09-4-01", "kai_miyu_03"},   {"H10-4-04", "kai_miyu_04"},
    {"HA3-4-01", "kai_miyu_05"},   {"HJ1-4-01", "kai_miyu_06"},
};

std::string LookupScenarioName(const std::string& name) {
    for (const RecollectionScene& row : RecollectionSceneTable)
        if (name == row.storyName) return row.replayName;
    return "0";
}

std::string RecollectionReplayName(int i) {
    if (i < 0 || i >= kRecollectionSceneCount) return {};
    // The lookup's "0" becomes an empty name here, so callers have one test for both kinds.
    const std::string name = LookupScenarioName(GetHSceneName(i));
    return name == "0" ? std::string() : name;
}

// The range test comes first because v / 10 indexes the array. 37 gives row 3, entry 7, below 8
// and valid; 38 is not.
bool IsAlbumEntry(int v) { return v >= 0 && v < 10 * kHeroineCount && v % 10 < kAlbumEntries[v / 10]; }

std::string AlbumScenarioName(int v) {
    if (!IsAlbumEntry(v)) return {};
    char name[32];
    // Names count from 1: v = 12 takes key 1 and ends in _03.
    std::snprintf(name, sizeof name, "al_%s_%02d", HeroineShortKeys[v / 10], v % 10 + 1);
    return name;
}

std::string ReplayScenarioPath(const std::string& name) { return "./scenario/" + name + ".html"; }
