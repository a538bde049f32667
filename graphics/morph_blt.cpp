#include "graphics/morph_blt.h"

#include "graphics/general_blt.h"

namespace {

// Unlocks on every way out; declared destination first, so the source is
// unlocked first.
class MorphUnlockGuard {
public:
    explicit MorphUnlockGuard(CSurfaceInfo& info) : info_(info) {}
    MorphUnlockGuard(const MorphUnlockGuard&) = delete;
    MorphUnlockGuard& operator=(const MorphUnlockGuard&) = delete;
    ~MorphUnlockGuard() {
        try {
            info_.Unlock();
        } catch (...) {
            // Only an unlocked descriptor throws, and the guard exists only
            // after a successful Lock.
        }
    }

private:
    CSurfaceInfo& info_;
};

// Locks both, runs the pair's kernel for op, unlocks. Both pointers are set.
std::uint32_t RunMorphBlt(std::uint32_t op, const CSurfaceInfo* srcInfo, CSurfaceInfo* dstInfo,
                          const MorphBltParam* param) {
    if (dstInfo->Lock() != 0) return 1;
    MorphUnlockGuard dstGuard(*dstInfo);
    // The source's pixels are only read; locking marks it in use (and refuses
    // a source that is the destination itself).
    CSurfaceInfo& src = const_cast<CSurfaceInfo&>(*srcInfo);
    if (src.LockForReading() != 0) return 1;
    MorphUnlockGuard srcGuard(src);

    const MorphKernel kernel = FindMorphKernel(op, dstInfo->type, src.type);
    if (!kernel) return dstInfo->type == src.type ? 0 : 2;
    const std::uint32_t key =
        op == MorphOp_KeyCopy ? PackBltKey(src.colorKey, src.type, dstInfo->type, BltOp_KeyCopy) : 0;
    // A polygon the walk cannot draw is refused, not reported as drawn.
    return kernel(&src, dstInfo, key, param) < 0 ? 1 : 0;
}

}  // namespace

std::uint32_t CSurfaceInfo::MorphBlt(std::uint32_t op, const CSurfaceInfo* source, const MorphBltParam* param,
                                     const void* /*reserved*/) {
    if (op == MorphOp_Copy) return MorphBltPlain(source, this, param, param);
    if (op != MorphOp_KeyCopy) return 1;
    // Missing records are refused before anything is locked.
    if (!source || !param) return 1;
    return RunMorphBlt(MorphOp_KeyCopy, source, this, param);
}

std::uint32_t CSurfaceInfo::MorphBltPlain(const CSurfaceInfo* srcInfo, CSurfaceInfo* dstInfo,
                                          const MorphBltParam* param, const void* /*keyArg*/) {
    if (!srcInfo || !dstInfo || !param) return 1;
    return RunMorphBlt(MorphOp_Copy, srcInfo, dstInfo, param);
}
