/*
 * Capture copies a plane into the snapshot, and Draw lays that copy over a plane, more strongly as
 * the phase rises, so Capture has to come first.
 */
#include "game/transitions/fade.h"

#include "game/transitions/game_screen.h"
#include "graphics/general_blt.h"

CCrossFade::CCrossFade() {
    // A fresh plane has no memory yet: resizing it makes screen-format memory.
    snapshot->ResizeForDrawing(game_screen::kWidth, game_screen::kHeight);
}

void CCrossFade::Capture(const CPlane& plane) {
    if (!plane) return;
    snapshot->BltMode0(plane.get(), 0, 0);
}

void CCrossFade::Draw(const CPlane& plane, int phase) {
    if (phase < 1 || !plane) return;
    // From 255 up a plain copy replaces the picture; 1 to 254 become the blend level.
    if (phase >= 255) {
        plane->BltMode0(snapshot.get(), 0, 0);
        return;
    }
    const Point origin{0, 0};
    BltParam param;
    param.dstPoint = &origin;
    const std::uint32_t level = static_cast<std::uint32_t>(phase);
    plane->Blt(BltOp_KeyLevelBlend, snapshot->GetSurfaceInfo(), &param, &level);
}
