/*
 * Flattens the families' effect lists into one array indexed by effect number. The array is built
 * once, on the first request, and only read afterwards.
 */
#include "game/transitions/trans_effect_table.h"

#include <vector>

namespace {

using FamilyList = const std::vector<TransEffectEntry>& (*)();

TransEffectTable Gather() {
    // One line per family of effects.
    static const std::vector<FamilyList> families = {
        StripEffects, WaveEffects, SweepEffects, DissolveEffects, PatternEffects,
    };
    TransEffectTable table{};
    for (FamilyList family : families) {
        // If two entries share a number, the one gathered later wins.
        for (const TransEffectEntry& entry : family()) {
            if (entry.number >= 0 && entry.number < CTransBlt::kEffectCount) table[entry.number] = entry.function;
        }
    }
    return table;
}

}  // namespace

const TransEffectTable& BuiltInTransEffects() {
    static const TransEffectTable table = Gather();
    return table;
}
