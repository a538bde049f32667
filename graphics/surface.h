#pragma once
// CSurface: the abstract interface every drawing surface offers. It owns one
// CSurfaceInfo and forwards blits and effects to it; concrete surfaces give
// the descriptor its memory.

#include <cstdint>
#include <string>

#include "frame/smart_ptr.h"
#include "graphics/general_blt.h"
#include "graphics/morph_blt.h"
#include "graphics/surface_info.h"

class CSurface {
public:
    CSurface() { info = MakeSmart<CSurfaceInfo>(); }
    CSurface(const CSurface&) = delete;
    CSurface& operator=(const CSurface&) = delete;

    virtual int IsValid() = 0;
    virtual int Blt(std::uint32_t op, const CSurfaceInfo* source, const BltParam* param, const void* pParam) {
        return static_cast<int>(GetSurfaceInfo()->GeneralBlt(op, source, param, pParam));
    }
    virtual int Effect(std::uint32_t op, const Rect* rect, const void* pParam) {
        return GetSurfaceInfo()->GeneralEffect(op, rect, pParam);
    }
    virtual int FadeEffect(std::uint32_t level, const Rect* rect) {
        const std::uint32_t value = level & 0xFF;
        return Effect(1, rect, &value);
    }
    virtual int AddColorEffect(std::uint32_t color, const Rect* rect) { return Effect(2, rect, &color); }
    virtual int SubColorEffect(std::uint32_t color, const Rect* rect) { return Effect(3, rect, &color); }
    virtual int MosaicEffect(int size, const Rect* rect) { return Effect(5, rect, &size); }
    virtual int FlushEffect(const Rect* rect) { return Effect(4, rect, nullptr); }
    virtual int MorphBlt(std::uint32_t op, const CSurfaceInfo* source, const MorphBltParam* param, const void* pParam) {
        return static_cast<int>(GetSurfaceInfo()->MorphBlt(op, source, param, pParam));
    }
    virtual int SetColorKey(std::uint32_t color) {
        keyFromPixel = false;
        keyColor = color;
        return UpdateColorKey();
    }
    virtual std::uint32_t GetColorKey() { return keyColor; }
    virtual int SetColorKeyPos(int x, int y) {
        keyFromPixel = true;
        keyX = x;
        keyY = y;
        return UpdateColorKey();
    }
    virtual int SetColorKeyRGB(int r, int g, int b) {
        return SetColorKey(static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 |
                           static_cast<std::uint32_t>(b));
    }
    virtual int GetSize(int* width, int* height) = 0;
    virtual int Resize(int width, int height) = 0;
    // As Resize, for a surface whose every pixel is drawn next, mostly by a
    // plain copy over all of it (a copy of the screen): new memory is neither
    // zeroed nor cleared; its clear is owed (CSurfaceInfo::ClearBeforeNextUse),
    // and that copy does it only around where it draws. Kinds without such
    // memory resize as Resize does.
    virtual int ResizeForDrawing(int width, int height) { return Resize(width, height); }
    virtual SurfaceType GetSurfaceType() { return GetSurfaceInfo()->type; }
    virtual int CreateSurface(int width, int height, SurfaceType type) = 0;
    // Fills this surface from a picture file (graphic_loader_surface.cpp):
    // 0 done; -1 not readable; -2 not a picture; -3 surface not made; -4 no
    // temporary plane; -5 not painted (the surface is cleared); else the
    // result of the converting copy.
    virtual int LoadFromFile(const std::string& fileName, SurfaceType type);
    virtual int Clear(const Rect* rect) { return Effect(0, rect, nullptr); }
    virtual void SetFillColor(std::uint32_t color) { GetSurfaceInfo()->fillColor = color; }
    virtual std::uint32_t GetFillColor() { return GetSurfaceInfo()->fillColor; }
    virtual int Load(const std::string& /*fileName*/) { return 0; }
    virtual int SaveBitmap(const std::string& fileName, const Rect* rect) {
        return GetSurfaceInfo()->SaveBitmap(fileName, rect);
    }
    virtual int SaveVOZ(const std::string& fileName, const Rect* rect, bool compress) {
        return GetSurfaceInfo()->SaveVOZ(fileName, rect, compress);
    }
    virtual int Release() { return 0; }
    virtual CSurfaceInfo* GetSurfaceInfo() { return &info[0]; }
    virtual const CSurfaceInfo* GetSurfaceInfo() const { return &info[0]; }
    // A new surface of the same concrete kind, bound to the same screen, held
    // with ownership in out. Kinds that cannot make one leave out empty.
    virtual void CreateNew(smart_ptr<CSurface>& out) { out.Release(); }
    virtual ~CSurface() {
        lockRef.Release();
        info.Release();
    }

    // Key back to the colour of pixel (0, 0).
    void ResetColorKey() {
        keyFromPixel = true;
        keyX = 0;
        keyY = 0;
        keyColor = 0;
    }
    // Re-reads a pixel key and hands the key to the descriptor. The result is
    // that of the pixel read, or 0. A clear still owed stays owed: the key is
    // the pixel as the clear will leave it.
    int UpdateColorKey();
    // Whether (x, y) shows when the surface is drawn keyed: 1 a pixel of
    // another colour than the key, 0 a key pixel or a point outside, -1 when
    // the surface offers no such test (no pixels, or a type drawn by its
    // alpha rather than by a key).
    int HitPixel(int x, int y);

    // Blit shortcuts, called on the destination with the source first.
    int BltMode0(CSurface* source, int x, int y, const Size* dstSize = nullptr, const Rect* srcRect = nullptr,
                 const Rect* dstClip = nullptr, std::uint32_t reserved = 0);
    int BltMode1(CSurface* source, int x, int y, const Size* dstSize = nullptr, const Rect* srcRect = nullptr,
                 const Rect* dstClip = nullptr, std::uint32_t reserved = 0);
    int BltMode10(CSurface* source, int x, int y, const Size* dstSize = nullptr, const Rect* srcRect = nullptr,
                  const Rect* dstClip = nullptr, std::uint32_t reserved = 0);
    // Blends with the source alpha when the source has one, else keyed copy.
    int BltAuto(CSurface* source, int x, int y, const Size* dstSize = nullptr, const Rect* srcRect = nullptr,
                const Rect* dstClip = nullptr, std::uint32_t reserved = 0);
    int BltMode13(CSurface* source, int x, int y, std::uint32_t level, const Size* dstSize = nullptr,
                  const Rect* srcRect = nullptr, const Rect* dstClip = nullptr, std::uint32_t reserved = 0);

protected:
    smart_ptr<CSurfaceInfo> info;
    smart_ptr<ISurfaceLock> lockRef;  // no strategy installed by default
    bool keyFromPixel = true;
    std::int32_t keyX = 0;
    std::int32_t keyY = 0;
    std::uint32_t keyColor = 0;

private:
    int ShortcutBlt(std::uint32_t op, CSurface* source, int x, int y, const Size* dstSize, const Rect* srcRect,
                    const Rect* dstClip, std::uint32_t reserved, const void* pParam);
};
