#pragma once
// CTextBitmap: a 32-bit DIB plane holding one rendered CFont. Plain renders
// the text on black (no alpha); the anti-aliased styles render it at two or
// four times the size without smoothing and reduce each block to one pixel
// whose alpha is the block's coverage, over the shadow rendered the same way.
// A text whose enlarged render would be taller than kLargestEnlargedHeight is
// drawn at its size with the font's own smoothing instead (the same coverage,
// at a sixteenth of the cost for four times).
// The vertical form renders upright with the '@' face and turns the plane a
// quarter to the right.

#include "graphics/dib_bitmap.h"
#include "graphics/font.h"

class CTextBitmap : public CDIBitmap {
public:
    void SetVertical(bool vertical) { vertical_ = vertical; }

    // 0 done; 1 this plane cannot be made (also for an empty text); 2 a
    // temporary plane cannot be made.
    int RenderPlain();
    int RenderAntialias2x() { return RenderAntialias(2); }
    int RenderAntialias4x() { return RenderAntialias(4); }

    static constexpr int kLargestEnlargedHeight = 512;

    CFont font;
    int originX = 0;
    int originY = 0;

private:
    int RenderAntialias(int factor);
    int PlainHorizontal();
    int PlainVertical();
    int AntialiasHorizontal(int factor);
    int AntialiasVertical(int factor);
    // Renders the text reduced by `factor` into out (w x h, alpha), over its shadow.
    int Compose(int factor, CDIBitmap& out, int width, int height);

    bool vertical_ = false;
};

// Turns a 32-bit plane a quarter to the right into another of the swapped
// size: the pixel at (c, r) goes to (target width - 1 - r, c).
void RotateQuarterRight(CDIBitmap& source, CDIBitmap& target);
