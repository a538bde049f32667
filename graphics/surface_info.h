#pragma once
// CSurfaceInfo: the plain descriptor of one surface's pixel memory, on which
// blits, effects and pixel reads operate directly.

#include <cstdint>
#include <string>

#include "frame/smart_ptr.h"
#include "graphics/geometry.h"
#include "graphics/key_run_slot.h"
#include "graphics/premultiplied_slot.h"
#include "graphics/surface_type.h"

class ISurfaceLock {
public:
    virtual int Lock() = 0;
    virtual int Unlock() = 0;
    virtual ~ISurfaceLock() = default;
};

// The default lock strategy: nothing to do.
class CNullSurfaceLock : public ISurfaceLock {
public:
    int Lock() override { return 0; }
    int Unlock() override { return 0; }
};

// Where and how a blit draws. Every pointer is optional: no point is (0, 0),
// no size draws unstretched, no source rectangle takes the whole source, no
// clip takes the whole destination.
struct BltParam {
    const Point* dstPoint = nullptr;
    const Size* dstSize = nullptr;
    const Rect* srcRect = nullptr;
    const Rect* dstClip = nullptr;
    std::uint32_t reserved = 0;
};

// 8-bit channels to 16-bit pixels: the low bits are dropped, never rounded.
inline std::uint16_t PackRGB565(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return static_cast<std::uint16_t>((r & 0xF8) << 8 | (g & 0xFC) << 3 | b >> 3);
}
inline std::uint16_t PackRGB555(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return static_cast<std::uint16_t>((r & 0xF8) << 7 | (g & 0xF8) << 2 | b >> 3);
}

struct MorphBltParam;  // graphics/morph_blt.h

class CSurfaceInfo : public ISurfaceLock {
public:
    CSurfaceInfo();

    // 0 when locked; -1 without pixel memory. Locking twice throws. A lock
    // is taken to write: what was learnt from the pixels is forgotten
    // (keyRuns, premultiplied), whether the lock succeeds or not.
    int Lock() override;
    // The same for a holder that only reads the pixels (the source of a
    // blit, a pixel read): keeps what was learnt from them.
    int LockForReading();
    // 0 when unlocked; -1 without pixel memory. Unlocking an unlocked
    // descriptor throws.
    int Unlock() override;
    ~CSurfaceInfo() override = default;

    // A rectangle (null: the whole surface; clipped to it) as a 24-bit
    // bottom-up BMP file (bmp_writer.cpp). -1 an empty rectangle or no
    // memory, -2 a type that does not convert (nothing is written), else the
    // result of CFile::Write.
    virtual int SaveBitmap(const std::string& name, const Rect* rect);
    // The same as a VOZ picture, LZSS-packed when asked and smaller
    // (voz_writer.cpp); the same results.
    virtual int SaveVOZ(const std::string& name, const Rect* rect, bool compress);

    // Draws from source into this surface (general_blt.cpp). 0 done or
    // nothing to do, 1 refused, 2 no kernel for the pair.
    std::uint32_t GeneralBlt(std::uint32_t op, const CSurfaceInfo* source, const BltParam* param, const void* pParam);
    // Changes a rectangle in place (general_effect.cpp). 0 done, 1 refused.
    int GeneralEffect(std::uint32_t op, const Rect* rect, const void* pParam);
    // Maps source onto a polygon of this surface (morph_blt.cpp): op 0 plain,
    // op 1 colour-keyed. 0 done or nothing visible, 1 refused (op, missing
    // record, lock, polygon the walk cannot draw), 2 no kernel for the pair.
    // reserved is not read.
    std::uint32_t MorphBlt(std::uint32_t op, const CSurfaceInfo* source, const MorphBltParam* param,
                           const void* reserved);
    // Op 0 of MorphBlt, from srcInfo into dstInfo; keyArg is not read.
    static std::uint32_t MorphBltPlain(const CSurfaceInfo* srcInfo, CSurfaceInfo* dstInfo, const MorphBltParam* param,
                                       const void* keyArg);

    // The pixel at (x, y) as 0xAARRGGBB. 0 read (or the lock failed, *out
    // untouched), -1 outside the surface, -2 a type without a reading rule.
    int ReadPixel(int x, int y, std::uint32_t* out);
    // The same, but a clear that is owed is not done for it: the pixel reads
    // as that clear will leave it.
    int ReadPixelKeepingClear(int x, int y, std::uint32_t* out);
    // in (null: the whole surface) with left and top raised to 0 and right
    // and bottom lowered to the size; may come out empty.
    void ClipRect(Rect* out, const Rect* in) const;
    int GetBytesPerPixel() const { return ::GetBytesPerPixel(type); }
    // The pixels may have changed outside a lock (the memory was made,
    // remade or freed): forgets what was learnt from them.
    void Touch() {
        keyRuns.Touch();
        premultiplied.Touch();
    }
    // The pixel memory is handed out to be written outside any lock (a
    // drawing context, a raw pointer): nothing learnt from it is kept again.
    // A pending clear is done first.
    void HandOutPixels() {
        SettleClear();
        keyRuns.Disable();
        premultiplied.Disable();
    }

    // A clear of the whole surface with the fill colour (as GeneralEffect op
    // 0 over it), put off until the pixels are next used. When that use is
    // a plain copy (op 0) of another surface, only what the copy leaves
    // uncovered is cleared: the frame loop clears the back buffer before
    // every frame, whose first draw is mostly a picture over all of it. Any
    // other use (a lock, a drawing context, a file written from the pixels,
    // SettleClear) clears the whole surface first. Made, remade or freed
    // memory owes nothing.
    void ClearBeforeNextUse() { clearPending_ = hasMemory; }
    bool IsClearPending() const { return clearPending_; }
    // Does the pending clear now, if there is one.
    void SettleClear();
    // Forgets a pending clear: the memory is new or gone.
    void DropPendingClear() { clearPending_ = false; }

    // Address of pixel (x, y); the caller keeps it inside the surface.
    std::uint8_t* PixelAddress(int x, int y) const {
        return bits + static_cast<std::intptr_t>(y) * pitch + static_cast<std::intptr_t>(x) * GetBytesPerPixel();
    }

    bool hasMemory = false;
    std::uint8_t* bits = nullptr;
    std::int32_t pitch = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool locked = false;
    SurfaceType type = FormatQueryFailed;
    std::uint32_t colorKey = 0;   // 0xAARRGGBB
    std::uint32_t fillColor = 0;  // 0xAARRGGBB
    smart_ptr<ISurfaceLock> lock;
    // The run form kept for keyed copies from this surface (key_run_slot.h).
    mutable KeyRunSlot keyRuns;
    // The weighted colours kept for adds from this surface (premultiplied_slot.h).
    mutable PremultipliedSlot premultiplied;

private:
    int LockPixels();
    // Before a copy of `source` by `param` (op 0, whose kernel writes every
    // pixel of its destination rectangle): clears only around where it
    // draws, and the clear is done.
    void ClearAroundCopy(const CSurfaceInfo& source, const BltParam& param);

    bool clearPending_ = false;
};
