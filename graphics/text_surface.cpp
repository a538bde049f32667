/*
 * Renders text into a temporary plane and copies it, converted, into a surface made to fit. The
 * style is stored only once the copy has succeeded; a failure after CreateSurface leaves the
 * surface remade but the old style in place, which RestoreContent then repeats with the current
 * font.
 */
#include "graphics/text_surface.h"

#include <utility>

#include "graphics/general_blt.h"
#include "graphics/text_bitmap.h"

CTextSurface::CTextSurface(CScreenBinding* owner) : CDIBSurface(owner) {}

CTextSurface::~CTextSurface() = default;

int CTextSurface::Render(int style) {
    int w = 0, h = 0;
    font.GetTextExtent(&w, &h);
    // Vertical text is turned a quarter: 80 x 20 needs a surface of 20 x 80.
    if (vertical_) std::swap(w, h);
    if (CreateSurface(w, h, style != kPlain) != 0) return 1;

    CTextBitmap bitmap;
    bitmap.font = font;
    bitmap.originX = originX_;
    bitmap.originY = originY_;
    bitmap.SetVertical(vertical_);
    const int rendered = style == kPlain         ? bitmap.RenderPlain()
                         : style == kAntialias2x ? bitmap.RenderAntialias2x()
                                                 : bitmap.RenderAntialias4x();
    // A render that failed leaves nothing worth copying: say so.
    if (rendered != 0) return 1;
    const BltParam whole;
    if (GetSurfaceInfo()->GeneralBlt(BltOp_Copy, bitmap.GetSurfaceInfo(), &whole, nullptr) != 0) return 1;
    style_ = style;
    return 0;
}

int CTextSurface::RestoreContent() { return style_ == kNone ? 0 : Render(style_); }
