/*
 * Counts non-zero system flags. Consecutive flags go through one helper that takes the first
 * number and a count, while the heroine endings are scattered and are walked from a list.
 */
#include "game/scenes/completion_counters.h"

#include "game/shell/game_vars.h"

namespace {

int CountSetFlags(const CGameVars& vars, int first, int count) {
    int seen = 0;
    // The end is exclusive: first 1000 with count 15 covers 1000..1014. Each comparison adds 0 or
    // 1, so large flag values weigh no more.
    for (int i = first; i < first + count; ++i) seen += vars.GetFlag(i) != 0;
    return seen;
}

constexpr int kHeroineEndingFlags[] = {1500, 1505, 1509, 1513};

}  // namespace

int CountMarksSet(const CGameVars& vars) { return CountSetFlags(vars, 1000, 15); }
int CountCGsSeen(const CGameVars& vars) { return CountSetFlags(vars, 1100, 300); }
int CountEndingsSeen(const CGameVars& vars) { return CountSetFlags(vars, 1500, 15); }
int CountRecollectionsSeen(const CGameVars& vars) { return CountSetFlags(vars, 1600, 41); }

int CountHeroineEndingsSeen(const CGameVars& vars) {
    int seen = 0;
    for (int flag : kHeroineEndingFlags) seen += vars.GetFlag(flag) != 0;
    return seen;
}
