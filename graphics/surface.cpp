#include "graphics/surface.h"

int CSurface::UpdateColorKey() {
    int result = 0;
    CSurfaceInfo* descriptor = GetSurfaceInfo();
    if (keyFromPixel) result = descriptor->ReadPixel(keyX, keyY, &keyColor);
    descriptor->colorKey = GetColorKey();
    return result;
}

int CSurface::ShortcutBlt(std::uint32_t op, CSurface* source, int x, int y, const Size* dstSize,
                          const Rect* srcRect, const Rect* dstClip, std::uint32_t reserved, const void* pParam) {
    const Point point{x, y};
    BltParam param;
    param.dstPoint = &point;
    param.dstSize = dstSize;
    param.srcRect = srcRect;
    param.dstClip = dstClip;
    param.reserved = reserved;
    const CSurfaceInfo* sourceInfo = source ? source->GetSurfaceInfo() : nullptr;
    return Blt(op, sourceInfo, &param, pParam);
}

int CSurface::BltMode0(CSurface* source, int x, int y, const Size* dstSize, const Rect* srcRect,
                       const Rect* dstClip, std::uint32_t reserved) {
    return ShortcutBlt(BltOp_Copy, source, x, y, dstSize, srcRect, dstClip, reserved, nullptr);
}

int CSurface::BltMode1(CSurface* source, int x, int y, const Size* dstSize, const Rect* srcRect,
                       const Rect* dstClip, std::uint32_t reserved) {
    return ShortcutBlt(BltOp_KeyCopy, source, x, y, dstSize, srcRect, dstClip, reserved, nullptr);
}

int CSurface::BltMode10(CSurface* source, int x, int y, const Size* dstSize, const Rect* srcRect,
                        const Rect* dstClip, std::uint32_t reserved) {
    return ShortcutBlt(BltOp_AlphaBlend, source, x, y, dstSize, srcRect, dstClip, reserved, nullptr);
}

int CSurface::BltAuto(CSurface* source, int x, int y, const Size* dstSize, const Rect* srcRect,
                      const Rect* dstClip, std::uint32_t reserved) {
    const bool alpha = source && source->GetSurfaceType() >= Argb565;
    return ShortcutBlt(alpha ? BltOp_AlphaBlend : BltOp_KeyCopy, source, x, y, dstSize, srcRect, dstClip, reserved,
                       nullptr);
}

int CSurface::BltMode13(CSurface* source, int x, int y, std::uint32_t level, const Size* dstSize,
                        const Rect* srcRect, const Rect* dstClip, std::uint32_t reserved) {
    return ShortcutBlt(BltOp_LevelBlend, source, x, y, dstSize, srcRect, dstClip, reserved, &level);
}
