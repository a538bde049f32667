/*
 * Shakes a plane by copying its picture aside and drawing that back at a random offset, while
 * phase is below 255.
 */
#include "frame/crt_random.h"
#include "game/transitions/fade.h"
#include "game/transitions/game_screen.h"

void CFade16::Draw(const CPlane& plane, int phase) {
    if (!plane) return;
    if (!copy) {
        plane->CreateNew(copy);
        if (!copy) return;
        copy->ResizeForDrawing(game_screen::kWidth, game_screen::kHeight);
    }
    if (phase >= 255) return;
    copy->BltMode0(plane.get(), 0, 0);
    // Remainders 0..29 become offsets -15..14.
    const int dx = crt::Rand() % 30 - 15;
    const int dy = crt::Rand() % 30 - 15;
    plane->BltMode0(copy.get(), dx, dy);
}
