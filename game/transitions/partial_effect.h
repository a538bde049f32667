#pragma once
// The common start of the geometric effects: the contract's nothing / whole
// steps, then the source size for the partial drawing.

#include "game/transitions/trans_blt.h"
#include "graphics/surface.h"

namespace trans {

// True when the effect has nothing more to do (*result holds its result):
// phase below 1, phase 256 or more drawn whole, a mode outside 0..3 (whose
// partial drawing draws nothing), a missing surface, or an empty source.
// Else false with the source size in *w and *h.
inline bool PartialSetup(CSurface* dst, CSurface* src, int x, int y, int phase, int mode, int alpha,
                         const Rect* clip, int* result, int* w, int* h) {
    *result = 0;
    if (!dst || !src) return true;
    if (WholeOrNothing(dst, src, x, y, phase, mode, alpha, clip, result)) return true;
    *result = 0;
    if (mode < 0 || mode > 3) return true;
    *w = 0;
    *h = 0;
    src->GetSize(w, h);
    return *w <= 0 || *h <= 0;
}

}  // namespace trans
