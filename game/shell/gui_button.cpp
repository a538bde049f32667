#include "game/shell/gui_button.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "game/shell/part_blt.h"
#include "game/shell/plane_loader.h"
#include "graphics/dib_surface.h"
#include "graphics/general_blt.h"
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

// The box of the pixels a keyed copy of `picture` may draw: those whose
// bytes differ from the key packed in the picture's layout (a pixel with a
// stray unused bit counts as shown, so the box never loses one). False for
// a picture without memory or a keyed type, or without such a pixel.
bool ShownBox(CSurface& picture, Rect& box) {
    CSurfaceInfo& info = *picture.GetSurfaceInfo();
    if (!info.hasMemory || info.type < Rgb565 || info.type > Xbgr8888) return false;
    if (info.IsClearPending() || info.LockForReading() != 0) return false;
    const int bytes = info.GetBytesPerPixel();
    const std::uint32_t packed = PackBltKey(info.colorKey & 0xFFFFFF, info.type, info.type, BltOp_KeyCopy);
    // A row of key pixels: most rows of a keyed canvas are just that, and
    // one comparison of the whole row passes them.
    const std::size_t rowBytes = static_cast<std::size_t>(info.width) * static_cast<std::size_t>(bytes);
    std::vector<std::uint8_t> keyRow(rowBytes);
    for (std::size_t i = 0; i < rowBytes; ++i) keyRow[i] = static_cast<std::uint8_t>(packed >> (8 * (i % bytes)));
    const auto isKey = [&](const std::uint8_t* pixel) {
        return std::memcmp(pixel, keyRow.data(), static_cast<std::size_t>(bytes)) == 0;
    };
    int left = info.width, top = info.height, right = -1, bottom = -1;
    for (int y = 0; y < info.height; ++y) {
        const std::uint8_t* row = info.PixelAddress(0, y);
        if (std::memcmp(row, keyRow.data(), rowBytes) == 0) continue;
        int first = 0, last = info.width - 1;
        while (isKey(row + first * bytes)) ++first;
        while (isKey(row + last * bytes)) --last;
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y;
    }
    info.Unlock();
    if (right < 0) return false;
    box = Rect{left, top, right + 1, bottom + 1};
    return true;
}

// A copy of `picture`'s shown box when that box is under half the picture,
// keyed like it; null where the picture should be kept whole.
smart_ptr<CSurface> CropToShown(CSurface& picture, Rect& box) {
    int width = 0, height = 0;
    if (picture.GetSize(&width, &height) != 0 || !ShownBox(picture, box)) return {};
    const long long area = static_cast<long long>(box.right - box.left) * (box.bottom - box.top);
    if (area * 2 >= static_cast<long long>(width) * height) return {};
    smart_ptr<CSurface> copy;
    picture.CreateNew(copy);
    auto* dib = dynamic_cast<CDIBSurface*>(copy.get());
    if (!dib) return {};
    // The copy lives in no file: a display change converts its pixels
    // rather than reloading them.
    dib->keepContent = true;
    const SurfaceType type = picture.GetSurfaceType();
    if (dib->CreateSurface(box.right - box.left, box.bottom - box.top, type) != 0 || dib->GetSurfaceType() != type ||
        dib->BltMode0(&picture, 0, 0, nullptr, &box) != 0)
        return {};
    dib->SetColorKey(picture.GetSurfaceInfo()->colorKey);
    return copy;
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
    if ((flags_ & button_flag::kClickOnPress) == 0 || (flags_ & button_flag::kBlinking) != 0) return;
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
}

void CGUIButton::SetFlags(std::uint32_t flags) {
    flags_ = flags;
    if (flags & button_flag::kBlinking) animation_.Reset();
}

void CGUIButton::SetPictureOffset(int offset) { pictureOffset_ = offset; }

void CGUIButton::DropLooks() {
    for (Look& look : looks_) look = Look();
}

const CGUIButton::Look* CGUIButton::LookAt(int index, Look& spare) {
    if (planes_->GetGeneration() != looksGeneration_) {
        DropLooks();
        looksGeneration_ = planes_->GetGeneration();
    }
    Look* slot = nullptr;
    for (Look& look : looks_) {
        if (look.index == index) {
            // A kept picture the list has let go of (its memory freed) is
            // taken from the list again; a cropped copy is the button's own.
            if (look.plane && look.plane->GetSurfaceInfo()->hasMemory) return &look;
            slot = &look;
            break;
        }
        if (!slot && look.index < 0) slot = &look;
    }
    Look& look = slot ? *slot : spare;
    look = Look{index, planes_->GetPlane(index)};
    Rect box{};
    // Only a look the button keeps is cropped: a spare one is asked for
    // again at its next use, and the list's copy serves that at no cost.
    if (look.plane && slot) {
        if (smart_ptr<CSurface> cropped = CropToShown(*look.plane, box)) {
            look.plane->GetSize(&look.fullWidth, &look.fullHeight);
            look.plane = CPlane(cropped);
            look.cropped = true;
            look.offsetX = box.left;
            look.offsetY = box.top;
            // Nobody else holds the full picture: the list lets it go now
            // rather than keeping it among its recent pictures.
            int entry = index;
            if (smart_ptr<IndexMap> map = planes_->GetIndexMap()) map->Map(entry);
            if (!planes_->IsEntryHeld(entry)) planes_->Release(entry);
        }
    }
    return &look;
}

int CGUIButton::StateIndex(bool pressed) {
    SyncAlternate();
    if (!planes_) return -1;
    int index = base_ + pictureOffset_;
    if ((flags_ & button_flag::kAnyFixed) == 0) {
        index = base_ + (pressed ? 1 : 0);
        if ((flags_ & button_flag::kAlternatePair) && alternate_) index += 2;
    }
    if (InList(*planes_, index)) return index;
    // A look the list lacks (a button whose number sits near the list's end
    // has no pressed or highlighted picture after it) shows the button's own
    // picture: the button stays where the player sees and clicks it.
    ReportMissing(*planes_, index);
    if (index != base_ && InList(*planes_, base_)) return base_;
    if (index != base_) ReportMissing(*planes_, base_);
    return -1;
}

const CGUIButton::Look* CGUIButton::StateLook(bool pressed, Look& spare) {
    const int index = StateIndex(pressed);
    if (index < 0) return nullptr;
    const Look* look = LookAt(index, spare);
    return look->plane ? look : nullptr;
}

CPlane CGUIButton::GetStatePlane(bool pressed) {
    Look spare;
    const Look* look = StateLook(pressed, spare);
    if (!look) return CPlane(smart_ptr<CSurface>());
    return look->cropped ? planes_->GetPlane(look->index) : look->plane;
}

bool CGUIButton::HitTest(int x, int y) {
    if (flags_ == 0) return false;
    Look spare;
    const Look* look = StateLook(false, spare);
    if (!look) return false;
    int width = 0, height = 0;
    if (look->cropped) {
        width = look->fullWidth;
        height = look->fullHeight;
    } else if (look->plane->GetSize(&width, &height) != 0) {
        return false;
    }
    if (flags_ & button_flag::kPixelHit) {
        // Outside the kept box every pixel of the picture is a key pixel.
        const int pixel = look->plane->HitPixel(x - look->offsetX, y - look->offsetY);
        if (pixel >= 0) return pixel == 1;
    }
    return x >= 0 && x < width && y >= 0 && y < height;
}

int CGUIButton::Draw(CPlane* target, int x, int y, bool pressed, bool hover) {
    if (flags_ == 0 || !target || !*target) return 0;
    bool second;
    if (flags_ & button_flag::kAnyFixed) {
        second = false;  // the fixed picture shows either way
    } else if (flags_ & button_flag::kBlinking) {
        animation_.Inc();
        second = !animation_.down;
    } else if (flags_ & button_flag::kClickOnPress) {
        second = hover;
    } else {
        second = pressed && hover;
    }
    Look spare;
    const Look* look = StateLook(second, spare);
    if (!look) return 0;
    return BltAuto(target->get(), look->plane.get(), x + look->offsetX, y + look->offsetY);
}
