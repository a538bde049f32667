/*
 * Builds the cue file path from a heroine index, checking the range before the key table is read.
 */
#include "game/scenes/skit_cue_files.h"

#include "game/scenes/heroine_keys.h"

std::string SkitCueFile(int heroine) {
    if (heroine < 0 || heroine >= kHeroineCount) return {};
    return std::string("./cfg/") + HeroineLabelKeys[heroine] + "_man.txt";
}
