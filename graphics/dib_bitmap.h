#pragma once
// CDIBitmap: a scratch drawing plane, independent of the screen. Its pixels
// are one zeroed block of top-down rows padded to 4 bytes, as a DIB's are;
// its drawing context is what painters (the picture decoders, the text
// rasteriser) write into; its CSurfaceInfo lets the general blit copy from it.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "frame/smart_ptr.h"
#include "graphics/geometry.h"
#include "graphics/pixel_block.h"
#include "graphics/surface_info.h"

// The drawing context of a DIB plane: its memory and layout. Pixels are
// rows top-down; a painter keeps inside width x height.
struct DrawContext {
    std::uint8_t* bits = nullptr;
    std::int32_t pitch = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t bitCount = 0;
    SurfaceType type = FormatQueryFailed;
};

// An abstract plane: something that can be destroyed through its base.
class IPlane {
public:
    virtual ~IPlane() = default;
};

class CDIBitmap : public IPlane {
public:
    CDIBitmap();
    ~CDIBitmap() override;
    CDIBitmap(const CDIBitmap&) = delete;
    CDIBitmap& operator=(const CDIBitmap&) = delete;

    // Reads a picture file and paints it into a plane of its size and the
    // given depth. 0 done; 1 no decoder took it; 2 no size; 3 plane not made;
    // 4 not painted.
    virtual int LoadFile(const std::string& fileName, int bitCount);
    // Makes the plane the rectangle's size and copies the rectangle of the
    // source context into it. 0 done, 1 no rectangle or no plane.
    virtual int BltFromDC(const DrawContext* source, const Rect* rect, int bitCount);
    virtual int SaveBitmap(const std::string& fileName, const Rect* rect);
    // 0 made; 1 a size below 1, too large, a depth without a layout, or no
    // memory (the plane is then empty).
    virtual int CreateSurface(int width, int height, int bitCount, bool alpha);
    virtual int Release();
    // Null while the plane is empty.
    virtual DrawContext* GetDC();
    // The pixel block (the plane's "section"); null while empty.
    virtual std::uint8_t* GetBitmap();
    // 1 while the plane is empty; else 0 with the size.
    virtual int GetSize(int* width, int* height);
    virtual std::uint8_t* GetBits();
    virtual CSurfaceInfo* GetSurfaceInfo();

    // Colour table of an 8-bit plane: entries 0-9 and 246-255 have red equal
    // to their index, the others are black. 0x00RRGGBB.
    const std::array<std::uint32_t, 256>& GetColorTable() const { return colorTable_; }

private:
    PixelBlock block_;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::int32_t bitCount_ = 0;
    bool hasDC_ = false;
    DrawContext dc_;
    std::array<std::uint32_t, 256> colorTable_{};
    smart_ptr<CSurfaceInfo> info_;
};
