/*
 * Keeps one plane for each entry of a picture list, loaded from the name GetName gives. GetPlaneTo
 * asks for the load and then hands out a copy that shares the list's surface.
 */
#include "game/shell/plane_loader.h"

#include "frame/exceptions.h"

CPlaneLoaderEx::~CPlaneLoaderEx() { Clear(); }

// A negative count is turned into 0 before the cast, which would otherwise make it a huge size.
void CPlaneLoaderEx::OnSetSize(int count) { planes_.resize(count > 0 ? static_cast<std::size_t>(count) : 0); }

// The swap also gives back the vector's memory, which clear() would keep.
void CPlaneLoaderEx::Clear() { std::vector<smart_ptr<CPlane>>().swap(planes_); }

int CPlaneLoaderEx::OnLoad(int n) {
    smart_ptr<CPlane>& slot = planes_.at(static_cast<std::size_t>(n));
    // The slot is filled before the file is read, so it holds a plane even when Load reports an
    // error.
    slot = MakeSmart<CPlane>();
    CSurface* surface = (*slot).get();
    if (!surface) return 1;
    const int result = surface->Load(GetName(n));
    // Loading keys the picture with its pixel (0, 0); a list keys with its own
    // colour, black unless it was given one.
    surface->SetColorKey(static_cast<std::uint32_t>(keyRed_) << 16 | static_cast<std::uint32_t>(keyGreen_) << 8 |
                         static_cast<std::uint32_t>(keyBlue_));
    return result;
}

int CPlaneLoaderEx::OnRelease(int n) {
    smart_ptr<CPlane>& slot = planes_.at(static_cast<std::size_t>(n));
    if (slot && *slot) (*slot)->Release();
    slot.Release();
    return 0;
}

std::size_t CPlaneLoaderEx::EntryBytes(int n) {
    const smart_ptr<CPlane>& slot = planes_.at(static_cast<std::size_t>(n));
    if (!slot || !*slot) return 0;
    const CSurfaceInfo* info = (*slot)->GetSurfaceInfo();
    if (!info->hasMemory || info->pitch <= 0 || info->height <= 0) return 0;
    // Counts whole rows with their padding: a pitch of 3200 and a height of 600 give 1920000
    // bytes.
    return static_cast<std::size_t>(info->pitch) * static_cast<std::size_t>(info->height);
}

bool CPlaneLoaderEx::IsEntryHeld(int n) {
    const smart_ptr<CPlane>& slot = planes_.at(static_cast<std::size_t>(n));
    // The list's own plane is one use of the surface; a caller's copy is another.
    return slot && slot->GetUseCount() > 1;
}

// Only the low 8 bits count, so 256 becomes 0. Pictures already loaded keep their old key.
void CPlaneLoaderEx::SetColorKeyRGB(int r, int g, int b) {
    keyRed_ = r & 0xFF;
    keyGreen_ = g & 0xFF;
    keyBlue_ = b & 0xFF;
}

CPlane CPlaneLoaderEx::GetPlane(int n) {
    CPlane out{smart_ptr<CSurface>()};
    GetPlaneTo(out, n);
    return out;
}

CPlane& CPlaneLoaderEx::GetPlaneTo(CPlane& out, int n) {
    GetIndexMap()->Map(n);
    Load(n);
    if (n < 0 || static_cast<std::size_t>(n) >= planes_.size() || !planes_[static_cast<std::size_t>(n)])
        throw CIndexOutOfBoundsException(DescribeMissingEntry(n));
    out = *planes_[static_cast<std::size_t>(n)];
    return out;
}
