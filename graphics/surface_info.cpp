/*
 * Guards access to one surface's pixel memory and reads single pixels back as 0xAARRGGBB. Both
 * lock calls end in LockPixels, which does an owed clear before it asks the lock strategy; a lock
 * for writing first forgets what was learnt from the pixels. A successful lock must be followed by
 * Unlock before the next one, and the locked flag turns a breach of that order into an exception.
 */
#include "graphics/surface_info.h"

#include <algorithm>
#include <cstring>

#include "frame/exceptions.h"
#include "graphics/general_effect.h"

CSurfaceInfo::CSurfaceInfo() { lock = MakeSmart<CNullSurfaceLock>(); }

int CSurfaceInfo::Lock() {
    Touch();
    return LockPixels();
}

int CSurfaceInfo::LockForReading() { return LockPixels(); }

void CSurfaceInfo::SettleClear() {
    if (!clearPending_) return;
    // The flag falls first, so a lock taken during the fill finds nothing owed and does not come
    // back here.
    clearPending_ = false;
    GeneralEffect(EffectOp_Fill, nullptr, nullptr);
}

int CSurfaceInfo::LockPixels() {
    if (!hasMemory) return -1;
    SettleClear();
    if (locked) throw CRuntimeException("２重Lock(CSurfaceInfo::Lock)");
    // A strategy that cannot lock leaves the surface as it was, so callers
    // that give up on a failed lock can lock it again later.
    const int result = lock->Lock();
    locked = result == 0;
    return result;
}

int CSurfaceInfo::Unlock() {
    if (!hasMemory) return -1;
    if (!locked) throw CRuntimeException("２重UnlockCSurfaceInfo::Unlock");
    locked = false;
    return lock->Unlock();
}

void CSurfaceInfo::ClipRect(Rect* out, const Rect* in) const {
    const Rect r = in ? *in : Rect{0, 0, width, height};
    // On a surface 100 wide, left 110 and right 120 come out as 110 and 100: an empty result can
    // have its edges crossed.
    out->left = std::max(r.left, 0);
    out->top = std::max(r.top, 0);
    out->right = std::min(r.right, width);
    out->bottom = std::min(r.bottom, height);
}

int CSurfaceInfo::ReadPixelKeepingClear(int x, int y, std::uint32_t* out) {
    if (!clearPending_) return ReadPixel(x, y, out);
    // One pixel of the same type, cleared, read by the same rules.
    std::uint8_t pixel[4] = {};
    CSurfaceInfo cleared;
    cleared.bits = pixel;
    cleared.pitch = sizeof pixel;
    cleared.width = cleared.height = 1;
    cleared.type = type;
    cleared.fillColor = fillColor;
    cleared.hasMemory = true;
    // The real bounds must be tested here, since the read below is at (0, 0) of a 1 x 1 descriptor
    // and would accept any point.
    if (x < 0 || y < 0 || x >= width || y >= height) return -1;
    if (HasPixelLayout(type)) cleared.GeneralEffect(EffectOp_Fill, nullptr, nullptr);
    return cleared.ReadPixel(0, 0, out);
}

int CSurfaceInfo::ReadPixel(int x, int y, std::uint32_t* out) {
    if (LockForReading() != 0) return 0;
    if (x < 0 || y < 0 || x >= width || y >= height) {
        Unlock();
        return -1;
    }
    if (!HasPixelLayout(type)) {
        *out = 0;
        Unlock();
        return -2;
    }
    const std::uint8_t* p = PixelAddress(x, y);
    std::uint32_t r = 0, g = 0, b = 0, a = 0;
    auto word = [p] { return static_cast<std::uint32_t>(p[0] | p[1] << 8); };
    switch (type) {
        case Rgb565:
        case Argb565: {
            const std::uint32_t w = word();
            // The dropped low bits stay zero: the word 0xFFFF reads as F8, FC, F8.
            r = (w >> 8) & 0xF8, g = (w >> 3) & 0xFC, b = (w << 3) & 0xFF;
            break;
        }
        case Rgb555:
        case Argb555: {
            const std::uint32_t w = word();
            r = (w >> 7) & 0xF8, g = (w >> 2) & 0xF8, b = (w << 3) & 0xFF;
            break;
        }
        case Rgb888:
        case Xrgb8888:
        case Argb8888: b = p[0], g = p[1], r = p[2]; break;
        case Bgr888:
        case Xbgr8888:
        case Abgr8888: r = p[0], g = p[1], b = p[2]; break;
        default: break;  // Pal8: the index is not resolved
    }
    // Alpha 15 becomes 240, so these two types never read as 255.
    if (type == Argb565 || type == Argb555) a = (p[2] * 16u) & 0xFF;
    if (type == Argb8888 || type == Abgr8888) a = p[3];
    *out = a << 24 | r << 16 | g << 8 | b;
    Unlock();
    return 0;
}
