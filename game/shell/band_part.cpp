#include "game/shell/band_part.h"

#include "game/transitions/game_screen.h"
#include "graphics/geometry.h"

void CScreenBandPart::Draw(CPlane* target) {
    if (visible_) DrawBand(target);
}

namespace {

const Rect kTop{0, 0, game_screen::kWidth, 7};
const Rect kBottom{0, 367, game_screen::kWidth, game_screen::kHeight};

}  // namespace

void CScreenBandPart::ClearMessageBand(CPlane* target) {
    if (target && *target) (*target)->Clear(&kBottom);
}

void CScreenBandPart::DrawBand(CPlane* target) {
    if (!target || !*target) return;
    CSurface& surface = **target;
    if (mode_ == 0) {
        surface.Clear(&kTop);
        surface.Clear(&kBottom);
        return;
    }
    // The settings keep 0..100; a damaged stored value is held to that range
    // rather than wrapping into some other level.
    const int percentage = percentage_ < 0 ? 0 : percentage_ > 100 ? 100 : percentage_;
    if (percentage != 100) surface.FadeEffect(static_cast<std::uint32_t>(percentage * 255 / 100), &kBottom);
}
