/*
 * Forwards picture drawing to the target surface, answers 1 when there is no target, and picks the
 * operation by level in BltLevel.
 */
#include "game/shell/part_blt.h"

#include "graphics/surface.h"

int BltAuto(CSurface* target, CSurface* source, int x, int y, const Size* size, const Rect* sourceRect,
            const Rect* clip, std::uint32_t reserved) {
    if (!target) return 1;
    return target->BltAuto(source, x, y, size, sourceRect, clip, reserved);
}

int BltMode10(CSurface* target, CSurface* source, int x, int y, const Size* size, const Rect* sourceRect,
              const Rect* clip, std::uint32_t reserved) {
    if (!target) return 1;
    return target->BltMode10(source, x, y, size, sourceRect, clip, reserved);
}

int BltLevel(CSurface* target, CSurface* source, int x, int y, std::uint32_t level, const Size* size,
             const Rect* sourceRect, const Rect* clip, std::uint32_t reserved) {
    if (!target) return 1;
    // Level 254 still blends by weight, while 255 and above take the plain path. The level is
    // unsigned, so a negative argument becomes huge and draws at full strength.
    if (level < 255) return target->BltMode13(source, x, y, level, size, sourceRect, clip, reserved);
    return target->BltAuto(source, x, y, size, sourceRect, clip, reserved);
}
