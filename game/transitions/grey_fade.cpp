/*
 * Subtracts or adds one grey made from the phase across the plane; below phase 1, or without a
 * surface, the picture stays untouched.
 */
#include "game/transitions/fade.h"

namespace {

// Phase 255 and above: the plane in colour 0, its fill colour kept.
void ClearToBlack(CSurface& plane) {
    const std::uint32_t fill = plane.GetFillColor();
    plane.SetFillColor(0);
    plane.Clear(nullptr);
    plane.SetFillColor(fill);
}

// Repeats the phase in three bytes: 128 gives 0x808080. Callers pass 1 to 254, so no byte carries
// into the next.
std::uint32_t Grey(int phase) { return static_cast<std::uint32_t>(phase) * 0x010101u; }

}  // namespace

void CGreyFade5::Draw(const CPlane& plane, int phase) {
    if (phase < 1 || !plane) return;
    if (phase >= 255) return ClearToBlack(*plane);
    plane->SubColorEffect(Grey(phase), nullptr);
}

void CGreyFade4::Draw(const CPlane& plane, int phase) {
    if (phase < 1 || !plane) return;
    if (phase >= 255) return ClearToBlack(*plane);
    plane->AddColorEffect(Grey(phase), nullptr);
}
