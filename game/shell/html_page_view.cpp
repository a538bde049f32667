/*
 * Blits the chosen page, which Get lays out first if it is not loaded; a bad index throws instead
 * of drawing nothing.
 */
#include "game/shell/html_page_view.h"

#include "game/shell/part_blt.h"
#include "graphics/plane.h"

CHtmlPageView::CHtmlPageView(CScreenBinding* screen) : pages_(MakeSmart<CHtmlTextPlane>(screen)) {
    pages_->SetCacheMax(6);
}

void CHtmlPageView::Draw(CPlane* target) {
    if (!visible_ || !target || !*target) return;
    smart_ptr<CTextSurface> page = pages_->Get(pageIndex_);
    if (page) BltAuto(target->get(), page.get(), x_, y_);
}
