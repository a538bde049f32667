/*
 * Copies a surface's colour key into its descriptor, tests whether a point hits a visible pixel,
 * and offers shorthand blits. HitPixel compares with the key held in the descriptor, which is
 * where UpdateColorKey puts it. The blit helpers choose an operation and its extra parameter, and
 * ShortcutBlt packs the rest for Blt.
 */
#include "graphics/surface.h"

// The descriptor receives GetColorKey's answer even when reading the key pixel failed; the result
// reports that read alone, and is 0 when the key does not come from a pixel.
int CSurface::UpdateColorKey() {
    int result = 0;
    CSurfaceInfo* descriptor = GetSurfaceInfo();
    if (keyFromPixel) result = descriptor->ReadPixelKeepingClear(keyX, keyY, &keyColor);
    descriptor->colorKey = GetColorKey();
    return result;
}

// Answers 1 for a visible pixel, 0 for a keyed one or a point outside, and -1 when the surface
// cannot be tested or read.
int CSurface::HitPixel(int x, int y) {
    CSurfaceInfo* descriptor = GetSurfaceInfo();
    const SurfaceType type = descriptor->type;
    // Palette indices are not resolved by the pixel read; alpha types are
    // drawn by their alpha, so their key says nothing about what shows.
    if (!descriptor->hasMemory || type < Rgb565 || type > Xbgr8888) return -1;
    // With a width of 640, x = 639 is still inside and x = 640 answers 0.
    if (x < 0 || y < 0 || x >= descriptor->width || y >= descriptor->height) return 0;
    std::uint32_t pixel = 0;
    if (descriptor->ReadPixel(x, y, &pixel) != 0) return -1;
    // Compared as the keyed copy compares: in the surface's own layout, so
    // a key finer than the layout's channels still matches its pixels.
    const std::uint32_t packedPixel = PackBltKey(pixel & 0xFFFFFF, type, type, BltOp_KeyCopy);
    const std::uint32_t packedKey = PackBltKey(descriptor->colorKey & 0xFFFFFF, type, type, BltOp_KeyCopy);
    return packedPixel != packedKey ? 1 : 0;
}

int CSurface::ShortcutBlt(std::uint32_t op, CSurface* source, int x, int y, const Size* dstSize, const Rect* srcRect,
                          const Rect* dstClip, std::uint32_t reserved, const void* pParam) {
    // The parameter block keeps the address of this local, so it is good only until Blt returns.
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

int CSurface::BltMode0(CSurface* source, int x, int y, const Size* dstSize, const Rect* srcRect, const Rect* dstClip,
                       std::uint32_t reserved) {
    return ShortcutBlt(BltOp_Copy, source, x, y, dstSize, srcRect, dstClip, reserved, nullptr);
}

int CSurface::BltMode1(CSurface* source, int x, int y, const Size* dstSize, const Rect* srcRect, const Rect* dstClip,
                       std::uint32_t reserved) {
    return ShortcutBlt(BltOp_KeyCopy, source, x, y, dstSize, srcRect, dstClip, reserved, nullptr);
}

int CSurface::BltMode10(CSurface* source, int x, int y, const Size* dstSize, const Rect* srcRect, const Rect* dstClip,
                        std::uint32_t reserved) {
    return ShortcutBlt(BltOp_AlphaBlend, source, x, y, dstSize, srcRect, dstClip, reserved, nullptr);
}

int CSurface::BltAuto(CSurface* source, int x, int y, const Size* dstSize, const Rect* srcRect, const Rect* dstClip,
                      std::uint32_t reserved) {
    // Relies on the enum order: types from Argb565 up are blended by alpha. A null source takes
    // the keyed copy.
    const bool alpha = source && source->GetSurfaceType() >= Argb565;
    return ShortcutBlt(alpha ? BltOp_AlphaBlend : BltOp_KeyCopy, source, x, y, dstSize, srcRect, dstClip, reserved,
                       nullptr);
}

int CSurface::BltMode13(CSurface* source, int x, int y, std::uint32_t level, const Size* dstSize, const Rect* srcRect,
                        const Rect* dstClip, std::uint32_t reserved) {
    return ShortcutBlt(BltOp_LevelBlend, source, x, y, dstSize, srcRect, dstClip, reserved, &level);
}
