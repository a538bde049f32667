/*
 * Draws one plane onto another in four blend modes and turns the cases that cannot be drawn into
 * silent no-ops. Each shortcut asks Drawable first and then calls the destination's surface, so
 * callers need no null tests of their own.
 */
#include "game/scenes/scene_blt.h"

#include <algorithm>

#include "graphics/general_blt.h"
#include "graphics/plane.h"
#include "graphics/surface.h"

namespace {

// The pointer is tested before the plane is dereferenced. The surface info has to be non-null too,
// because BltMode14 hands it straight to Blt.
bool Drawable(CPlane* destination, const CPlane& source) {
    return destination && !destination->IsNull() && !source.IsNull() && source->GetSurfaceInfo();
}

}  // namespace

void BltMode13(CPlane* destination, const CPlane& source, int x, int y, int level, const Size* size,
               const Rect* sourceRect, const Rect* clip, std::uint32_t reserved) {
    if (!Drawable(destination, source)) return;
    // Clamped while still signed: -5 becomes 0 and 300 becomes 255. Casting first would turn -5
    // into a huge weight.
    const auto weight = static_cast<std::uint32_t>(std::clamp(level, 0, 255));
    (*destination)->BltMode13(source.get(), x, y, weight, size, sourceRect, clip, reserved);
}

void BltMode0(CPlane* destination, const CPlane& source, int x, int y, const Size* size, const Rect* sourceRect) {
    if (Drawable(destination, source)) (*destination)->BltMode0(source.get(), x, y, size, sourceRect);
}

void BltMode1(CPlane* destination, const CPlane& source, int x, int y) {
    if (Drawable(destination, source)) (*destination)->BltMode1(source.get(), x, y);
}

void BltMode14(CPlane* destination, const CPlane& source, int x, int y, int level) {
    if (!Drawable(destination, source)) return;
    const auto weight = static_cast<std::uint32_t>(std::clamp(level, 0, 255));
    const Point point{x, y};
    // param and the weight argument hold addresses of locals, which stay valid for the length of
    // the Blt call.
    BltParam param;
    param.dstPoint = &point;
    (*destination)->Blt(BltOp_KeyLevelBlend, source->GetSurfaceInfo(), &param, &weight);
}
