#include "graphics/general_blt.h"

#include <algorithm>

#include "graphics/blend_tables.h"
#include "graphics/general_effect.h"
#include "graphics/kernels/kernel_registry.h"

std::uint32_t ClipBltRect(const CSurfaceInfo& dst, const CSurfaceInfo& src, const BltParam* param, BltClipResult* out) {
    if (!param) return 1;
    // 64-bit throughout: far-off points and large sizes must not wrap.
    using i64 = std::int64_t;
    i64 sl = 0, st = 0, sr = src.width, sb = src.height;
    if (const Rect* r = param->srcRect) {
        sl = std::max<i64>(r->left, 0);
        st = std::max<i64>(r->top, 0);
        sr = std::min<i64>(r->right, src.width);
        sb = std::min<i64>(r->bottom, src.height);
    }
    if (sl >= sr || st >= sb) return 1;
    const i64 sw = sr - sl, sh = sb - st;
    const i64 x = param->dstPoint ? param->dstPoint->x : 0;
    const i64 y = param->dstPoint ? param->dstPoint->y : 0;
    const i64 dw = param->dstSize ? param->dstSize->cx : sw;
    const i64 dh = param->dstSize ? param->dstSize->cy : sh;

    i64 cl = 0, ct = 0, cr = dst.width, cb = dst.height;
    if (const Rect* c = param->dstClip) cl = c->left, ct = c->top, cr = c->right, cb = c->bottom;
    cl = std::max<i64>(cl, 0);
    ct = std::max<i64>(ct, 0);
    cr = std::min<i64>(cr, dst.width);
    cb = std::min<i64>(cb, dst.height);

    BltClipResult res;
    i64 dl = x, dt = y, dr, db;
    if (dw == sw && dh == sh) {
        res.sameSize = true;
        dr = x + sw;
        db = y + sh;
        if (cl > dl) sl += cl - dl, dl = cl;
        if (ct > dt) st += ct - dt, dt = ct;
        if (dr > cr) sr -= dr - cr, dr = cr;
        if (db > cb) sb -= db - cb, db = cb;
        if (sl >= sr || st >= sb) return 1;
    } else {
        res.sameSize = false;
        if (dw <= 0 || dh <= 0) return 1;
        dr = x + dw;
        db = y + dh;
        // A cut at the left starts the walk where the unclipped walk would
        // stand at the first visible column; an error of exactly 0 already
        // owes the extra source step.
        i64 ex = -dw, ey = -dh;
        if (cl > dl) {
            ex += (cl - dl) * sw;
            if (ex >= 0) {
                const i64 k = ex / dw + 1;
                sl += k;
                ex -= k * dw;
            }
            dl = cl;
        }
        if (ct > dt) {
            ey += (ct - dt) * sh;
            if (ey >= 0) {
                const i64 k = ey / dh + 1;
                st += k;
                ey -= k * dh;
            }
            dt = ct;
        }
        dr = std::min(dr, cr);
        db = std::min(db, cb);
        if (sl >= sr || st >= sb || dl >= dr || dt >= db) return 1;
        res.xStep = static_cast<std::int32_t>(sw / dw);
        res.xRemainder = static_cast<std::int32_t>(sw - (sw / dw) * dw);
        res.xDenominator = static_cast<std::int32_t>(dw);
        res.xError = static_cast<std::int32_t>(ex - 1);
        res.yStep = static_cast<std::int32_t>(sh / dh);
        res.yRemainder = static_cast<std::int32_t>(sh - (sh / dh) * dh);
        res.yDenominator = static_cast<std::int32_t>(dh);
        res.yError = static_cast<std::int32_t>(ey - 1);
    }
    auto narrow = [](i64 v) { return static_cast<std::int32_t>(v); };
    res.srcRect = Rect{narrow(sl), narrow(st), narrow(sr), narrow(sb)};
    res.dstRect = Rect{narrow(dl), narrow(dt), narrow(dr), narrow(db)};
    res.clipRect = Rect{narrow(cl), narrow(ct), narrow(cr), narrow(cb)};
    *out = res;
    return 0;
}

std::uint32_t PackBltKey(std::uint32_t colorKey, SurfaceType src, SurfaceType dst, std::uint32_t op) {
    const std::uint32_t a = colorKey >> 24 & 0xFF, r = colorKey >> 16 & 0xFF, g = colorKey >> 8 & 0xFF,
                        b = colorKey & 0xFF;
    const auto r8 = static_cast<std::uint8_t>(r), g8 = static_cast<std::uint8_t>(g), b8 = static_cast<std::uint8_t>(b);
    // An 8-bit alpha key is opaque towards its own type and for the keyed
    // add/subtract operations, otherwise it keeps the stored alpha. Kernels
    // never compare it.
    const bool opaqueAlpha =
        src == dst || op == BltOp_KeyAdd || op == BltOp_KeySub || op == BltOp_KeyLevelAdd || op == BltOp_KeyLevelSub;
    switch (src) {
        case Rgb565: return PackRGB565(r8, g8, b8);
        case Rgb555: return PackRGB555(r8, g8, b8);
        case Argb565: return PackRGB565(r8, g8, b8) | (a >> 4) << 16;
        case Argb555: return PackRGB555(r8, g8, b8) | (a >> 4) << 16;
        case Rgb888:
        case Xrgb8888: return b | g << 8 | r << 16;
        case Bgr888:
        case Xbgr8888: return r | g << 8 | b << 16;
        case Argb8888: return b | g << 8 | r << 16 | (opaqueAlpha ? 0xFFu : a) << 24;
        case Abgr8888: return r | g << 8 | b << 16 | (opaqueAlpha ? 0xFFu : a) << 24;
        default: return colorKey;
    }
}

namespace {

bool ReadsKey(std::uint32_t op) {
    return op == BltOp_KeyCopy || op == BltOp_KeyAdd || op == BltOp_KeySub || op == BltOp_KeyLevelAdd ||
           op == BltOp_KeyLevelSub || op == BltOp_KeyLevelBlend || op == BltOp_KeyMix;
}

bool ReadsLevel(std::uint32_t op) {
    return (op >= BltOp_LevelAdd && op <= BltOp_KeyLevelSub) || (op >= 13 && op <= 15);
}

bool ReadsWeights(std::uint32_t op) { return op == BltOp_Mix || op == BltOp_KeyMix; }

// The result when the pair has no kernel for op.
std::uint32_t NoKernelResult(std::uint32_t op, SurfaceType dst, SurfaceType src) {
    if (op == BltOp_Copy) return HasPixelLayout(src) && src != Pal8 ? 2 : 0;
    if (op == BltOp_AlphaBlend || op == BltOp_AlphaLevelBlend) return 2;
    return dst == src ? 0 : 2;
}

// Unlocks on every way out, the source before the destination (declaration
// order of the guards).
class UnlockGuard {
public:
    explicit UnlockGuard(CSurfaceInfo& info) : info_(info) {}
    UnlockGuard(const UnlockGuard&) = delete;
    UnlockGuard& operator=(const UnlockGuard&) = delete;
    ~UnlockGuard() {
        try {
            info_.Unlock();
        } catch (...) {
            // Only an unlocked descriptor throws here, and the guard exists
            // only after a successful Lock.
        }
    }

private:
    CSurfaceInfo& info_;
};

}  // namespace

void CSurfaceInfo::ClearAroundCopy(const CSurfaceInfo& source, const BltParam& param) {
    // Not from itself (the copy would read what the clear owes), not from a
    // source it cannot read, not without a kernel that draws: the lock
    // clears the whole surface instead.
    BltClipResult clip;
    if (&source == this || !source.hasMemory || !hasMemory || !FindBltKernel(BltOp_Copy, type, source.type) ||
        ClipBltRect(*this, source, &param, &clip) != 0)
        return;
    clearPending_ = false;
    const Rect& d = clip.dstRect;
    const Rect around[] = {{0, 0, width, d.top},
                           {0, d.top, d.left, d.bottom},
                           {d.right, d.top, width, d.bottom},
                           {0, d.bottom, width, height}};
    for (const Rect& r : around)
        if (r.left < r.right && r.top < r.bottom) GeneralEffect(EffectOp_Fill, &r, nullptr);
}

std::uint32_t CSurfaceInfo::GeneralBlt(std::uint32_t op, const CSurfaceInfo* source, const BltParam* param,
                                       const void* pParam) {
    if (op >= kBltOpCount || op == BltOp_Unused11 || op == BltOp_Unused12) return 1;
    // Missing records are refused before anything is locked.
    if (!source || !param) return 1;
    if ((ReadsLevel(op) || ReadsWeights(op)) && !pParam) return 1;
    if (clearPending_ && op == BltOp_Copy) ClearAroundCopy(*source, *param);

    if (Lock() != 0) return 1;
    UnlockGuard dstGuard(*this);
    // The source's pixels are only read; locking it marks it in use.
    CSurfaceInfo& src = const_cast<CSurfaceInfo&>(*source);
    if (src.LockForReading() != 0) return 1;
    UnlockGuard srcGuard(src);

    BltOpParam arg;
    if (ReadsKey(op)) arg.key = PackBltKey(src.colorKey, src.type, type, op);
    const auto* bytes = static_cast<const std::uint8_t*>(pParam);
    if (ReadsLevel(op)) arg.level = bytes[0];
    if (ReadsWeights(op)) {
        arg.weight1 = bytes[0];
        arg.weight2 = bytes[4];
    }
    if (BltKernel kernel = FindBltKernel(op, type, src.type)) {
        kernel(src, *this, *param, arg);
        return 0;
    }
    return NoKernelResult(op, type, src.type);
}
