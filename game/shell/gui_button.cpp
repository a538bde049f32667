#include "game/shell/gui_button.h"

#include <algorithm>
#include <string>

#include "game/shell/part_blt.h"
#include "game/shell/plane_loader.h"
#include "platform/diagnostics.h"

namespace {

bool InList(CPlaneLoaderEx& planes, int index) { return index >= 0 && index < planes.GetCount(); }

// Once per picture and list for the whole run: a button asks for its
// pictures every frame.
void ReportMissing(CPlaneLoaderEx& planes, int index) {
    const std::string& list = planes.GetListFile();
    const std::string shown = list.empty() ? std::string("a list read from no file") : "\"" + list + "\"";
    platform::ReportErrorOnce("button picture:" + list + ":" + std::to_string(index),
                              "button picture " + std::to_string(index) + " is missing from " + shown + " (" +
                                  std::to_string(planes.GetCount()) + " pictures); the button shows what the list has");
}

}  // namespace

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
    if ((planes && planes != planes_) || base != base_) DropLooks();
    if (planes) planes_ = planes;
    base_ = base;
    AskForLooks();
}

void CGUIButton::SetFlags(std::uint32_t flags) {
    const bool changed = flags != flags_;
    flags_ = flags;
    if (flags & 0x10) animation_.Reset();
    if (changed) AskForLooks();
}

void CGUIButton::SetPictureOffset(int offset) {
    const bool changed = offset != pictureOffset_;
    pictureOffset_ = offset;
    if (changed) AskForLooks();
}

void CGUIButton::DropLooks() {
    for (Look& look : looks_) look = Look();
}

void CGUIButton::AskForLooks() {
    if (!planes_ || flags_ == 0) return;
    int indices[4];
    int count = 0;
    if (flags_ & 0x60) {
        indices[count++] = base_ + pictureOffset_;
    } else {
        for (int i = 0; i < ((flags_ & 0x02) ? 4 : 2); ++i) indices[count++] = base_ + i;
    }
    for (int i = 0; i < count; ++i) {
        const bool kept = std::any_of(looks_.begin(), looks_.end(),
                                      [&](const Look& look) { return look.index == indices[i] && look.plane; });
        if (!kept && InList(*planes_, indices[i])) planes_->Prefetch(indices[i]);
    }
}

CPlane CGUIButton::LookAt(int index) {
    if (planes_->GetGeneration() != looksGeneration_) {
        DropLooks();
        looksGeneration_ = planes_->GetGeneration();
    }
    Look* slot = nullptr;
    for (Look& look : looks_) {
        if (look.index == index) {
            // A kept picture the list has let go of (its memory freed) is
            // taken from the list again.
            if (look.plane && look.plane->GetSurfaceInfo()->hasMemory) return look.plane;
            slot = &look;
            break;
        }
        if (!slot && look.index < 0) slot = &look;
    }
    CPlane plane = planes_->GetPlane(index);
    if (slot) *slot = Look{index, plane};
    return plane;
}

CPlane CGUIButton::GetStatePlane(bool pressed) {
    if (!planes_) return CPlane(smart_ptr<CSurface>());
    int index = base_ + pictureOffset_;
    if ((flags_ & 0x60) == 0) {
        index = base_ + (pressed ? 1 : 0);
        if ((flags_ & 0x02) && alternate_) index += 2;
    }
    if (InList(*planes_, index)) return LookAt(index);
    // A look the list lacks (a button whose number sits near the list's end
    // has no pressed or highlighted picture after it) shows the button's own
    // picture: the button stays where the player sees and clicks it.
    ReportMissing(*planes_, index);
    if (index != base_ && InList(*planes_, base_)) return LookAt(base_);
    if (index != base_) ReportMissing(*planes_, base_);
    return CPlane(smart_ptr<CSurface>());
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
