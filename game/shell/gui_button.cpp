#include "game/shell/gui_button.h"

#include "game/shell/part_blt.h"
#include "game/shell/plane_loader.h"

CGUIButton::CGUIButton() {
    animation_.Set(0, 6, 1);
    animation_.pingPong = true;
    animation_.Reset();
}

void CGUIButton::ResetEvents() {
    clicked_ = false;
    bit0Clicked_ = false;
}

void CGUIButton::OnBit1Down() {
    if ((flags_ & 0x08) == 0 || (flags_ & 0x10) != 0) return;
    clicked_ = true;
    OnClickHook();
}

void CGUIButton::OnBit1Click() {
    if (!TakesReleaseClicks()) return;
    clicked_ = true;
    OnClickHook();
}

void CGUIButton::OnBit0Click() {
    if (!TakesReleaseClicks()) return;
    bit0Clicked_ = true;
    OnBit0ClickHook();
}

void CGUIButton::SetPlanes(CPlaneLoaderEx* planes, int base) {
    if (planes) planes_ = planes;
    base_ = base;
}

void CGUIButton::SetFlags(std::uint32_t flags) {
    flags_ = flags;
    if (flags & 0x10) animation_.Reset();
}

CPlane CGUIButton::GetStatePlane(bool pressed) {
    if (!planes_) return CPlane(smart_ptr<CSurface>());
    if (flags_ & 0x60) return planes_->GetPlane(base_ + pictureOffset_);
    int index = base_ + (pressed ? 1 : 0);
    if ((flags_ & 0x02) && alternate_) index += 2;
    return planes_->GetPlane(index);
}

bool CGUIButton::HitTest(int x, int y) {
    if (flags_ == 0) return false;
    CPlane picture = GetStatePlane(false);
    int width = 0, height = 0;
    if (!picture || picture->GetSize(&width, &height) != 0) return false;
    if (flags_ & 0x04) {
        const int pixel = picture->HitPixel(x, y);
        if (pixel >= 0) return pixel == 1;
    }
    return x >= 0 && x < width && y >= 0 && y < height;
}

int CGUIButton::Draw(CPlane* target, int x, int y, bool pressed, bool hover) {
    if (flags_ == 0 || !target || !*target) return 0;
    bool second;
    if (flags_ & 0x60) {
        second = false;  // GetStatePlane shows the fixed picture either way
    } else if (flags_ & 0x10) {
        animation_.Inc();
        second = !animation_.down;
    } else if (flags_ & 0x08) {
        second = hover;
    } else {
        second = pressed && hover;
    }
    CPlane picture = GetStatePlane(second);
    if (!picture) return 0;
    return BltAuto(target->get(), picture.get(), x, y);
}
