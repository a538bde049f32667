#pragma once
// The common start of the geometric effects: the contract's nothing / whole
// steps, then the source size for the partial drawing.

#include <algorithm>

#include "game/transitions/trans_blt.h"
#include "graphics/surface.h"

namespace trans {

// True when the effect has nothing more to do (*result holds its result):
// phase below 1, phase 256 or more drawn whole, a mode outside 0..3 (whose
// partial drawing draws nothing), a missing surface, or an empty source.
// Else false with the source size in *w and *h.
inline bool PartialSetup(CSurface* dst, CSurface* src, int x, int y, int phase, int mode, int alpha, const Rect* clip,
                         int* result, int* w, int* h) {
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

// The contract's first steps alone, for effects that read the size later:
// true when nothing more is to be drawn (*result holds the result).
inline bool Finished(CSurface* dst, CSurface* src, int x, int y, int phase, int mode, int alpha, const Rect* clip,
                     int* result) {
    int w = 0, h = 0;
    return PartialSetup(dst, src, x, y, phase, mode, alpha, clip, result, &w, &h);
}

// The block at (bx, by) of nominal size bw x bh, shortened at the picture's
// right and bottom edges.
inline Rect Block(int bx, int by, int bw, int bh, int w, int h) {
    return Rect{bx, by, std::min(bx + bw, w), std::min(by + bh, h)};
}

}  // namespace trans
