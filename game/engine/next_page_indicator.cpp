#include "game/engine/next_page_indicator.h"

#include "game/shell/plane_loader.h"
#include "graphics/surface.h"

void CGameSubTask::SetFrames(const smart_ptr<CPlaneLoaderEx>& list, int first, int count) {
    pictures_ = list;
    firstFrame_ = first;
    frameCount_ = count;
}

void CGameSubTask::Start(bool on) {
    active_ = false;
    // Without frames there is nothing to show: an empty range would keep the
    // frame on a picture the list does not have.
    if (!on || !pictures_ || frameCount_ <= 0) return;
    frame_.Set(firstFrame_, firstFrame_ + frameCount_, 1);
    frame_.Reset();
    delay_.Set(0, delayFrames, 1);
    delay_.Reset();
    active_ = true;
}

void CGameSubTask::Update() {
    if (!active_ || !pictures_) return;
    delay_.Inc();
    if (delay_.ended) frame_.Inc();
}

void CGameSubTask::Draw(CSurface* target) {
    if (!active_ || !visible_ || !pictures_ || !target) return;
    const int n = frame_.current;
    // The list may have been loaded again with fewer pictures since Start.
    if (n < 0 || n >= pictures_->GetCount()) return;
    CPlane picture = pictures_->GetPlane(n);
    if (!picture) return;
    target->BltAuto(picture.get(), x, y);
}
