#pragma once
// CTextSurface: a DIB surface showing one CFont. Each render measures the
// text, re-makes the surface in that size (with the screen's alpha type for
// the anti-aliased styles), renders through a CTextBitmap and copies the
// result in; after a display change the text is rendered again in the last
// style, so it needs no file to come back from.

#include "graphics/dib_surface.h"
#include "graphics/font.h"

class CTextSurface : public CDIBSurface {
public:
    enum Style { kNone = 0, kPlain = 1, kAntialias2x = 2, kAntialias4x = 3 };

    explicit CTextSurface(CScreenBinding* owner);
    ~CTextSurface() override;

    // 0 done; 1 the surface cannot be made (also for an empty text) or the
    // text could not be rendered into it.
    int RenderPlain() { return Render(kPlain); }
    int RenderAntialias2x() { return Render(kAntialias2x); }
    int RenderAntialias4x() { return Render(kAntialias4x); }
    // Renders again in the stored style; 0 when nothing was rendered yet.
    int RestoreContent() override;

    void SetVertical(bool vertical) { vertical_ = vertical; }
    int GetStyle() const { return style_; }

    CFont font;

private:
    int Render(int style);

    int originX_ = 0;
    int originY_ = 0;
    bool vertical_ = false;
    int style_ = kNone;
};
