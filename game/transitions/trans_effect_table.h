#pragma once
// The table of built-in effects behind CTransBlt::Blt, and the dispatch over
// a given table (so that the folding of the second half can be watched with a
// table of recording functions).

#include <array>

#include "game/transitions/trans_blt.h"

using TransEffectTable = std::array<TransEffectFunction, CTransBlt::kEffectCount>;

// Entry n draws effect n; an entry no family fills stays null. Built on the
// first call from the families' lists.
const TransEffectTable& BuiltInTransEffects();

namespace trans {

// CTransBlt::Blt over the given table: negative numbers go to the registry,
// others have their phase folded and, under a partner rule, their number
// replaced. 1 for a number without an entry or object, and for a built-in
// effect without both surfaces.
int Dispatch(const TransEffectTable& table, int effect, CSurface* dst, CSurface* src, int x, int y, int phase, int mode,
             int alpha, const Rect* clip);

}  // namespace trans
