/*
 * Draws one picture of a plane list at a fixed place, loading it through GetPlane.
 */
#include "game/shell/picture_parts.h"

#include "game/shell/part_blt.h"

void DrawListPicture(CPlane* target, CPlaneLoaderEx& pictures, int index, int x, int y) {
    if (!target || !*target) return;
    // This copy is a second use of the surface, so IsEntryHeld reports the entry as held until the
    // draw is over.
    CPlane picture = pictures.GetPlane(index);
    if (!picture) return;
    BltAuto(target->get(), picture.get(), x, y);
}

void CPartHolder::Set(smart_ptr<CPlaneLoaderEx> pictures, int index, int x, int y) {
    pictures_ = pictures;
    index_ = index;
    x_ = x;
    y_ = y;
}

void CPartHolder::Draw(CPlane* target) {
    if (!visible_) return;
    DrawListPicture(target, *pictures_, index_, x_, y_);
}

void CPartList::Draw(CPlane* target) {
    if (!visible_ || !pictures_) return;
    DrawListPicture(target, *pictures_, index_, x_, y_);
}
