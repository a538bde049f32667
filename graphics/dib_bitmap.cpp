/*
 * Owns one block of pixels and describes it twice: as a drawing context for painters and as a
 * surface descriptor for blits. CreateSurface sets both descriptions and Release clears both, so
 * they must change together with the block. Loading a file and copying from another context both
 * go through CreateSurface first, then fill the new block through one of the two descriptions.
 */
#include "graphics/dib_bitmap.h"

#include "frame/file.h"
#include "graphics/general_blt.h"
#include "graphics/graphic_loader.h"
#include "graphics/picture_file.h"
#include "platform/image_decoder.h"

namespace {

// Layout of a plane of the given depth: its type and bytes per pixel.
struct Layout {
    SurfaceType type;
    int bytes;
};

// Depths 15 and 16 share the 555 layout, and alpha matters only at 32. Zero bytes per pixel marks
// a depth that cannot be made.
Layout LayoutFor(int bitCount, bool alpha) {
    switch (bitCount) {
        case 8: return {FormatUnsupported, 1};
        case 15:
        case 16: return {Rgb555, 2};
        case 24: return {Rgb888, 3};
        case 32: return {alpha ? Argb8888 : Xrgb8888, 4};
        default: return {FormatQueryFailed, 0};
    }
}

// The largest plane made: as large as any picture the decoders read.
constexpr std::int64_t kMaxPlaneBytes = platform::kMaxImagePixels * 4;

}  // namespace

CDIBitmap::CDIBitmap() : info_(MakeSmart<CSurfaceInfo>()) {}

CDIBitmap::~CDIBitmap() {
    // Must come before info_ is let go, because Release writes through it.
    Release();
    info_.Release();
}

int CDIBitmap::CreateSurface(int width, int height, int bitCount, bool alpha) {
    // The old plane goes first, so every failure below leaves the plane empty rather than holding
    // the previous picture.
    Release();
    if (width < 1 || height < 1 || width > platform::kMaxImageSide || height > platform::kMaxImageSide) return 1;
    // Alpha overrides the depth asked for, as only the 32-bit layout has room for it.
    if (alpha) bitCount = 32;
    const Layout layout = LayoutFor(bitCount, alpha);
    if (layout.bytes == 0) return 1;
    // Rounded up to a multiple of 4: 5 pixels of 3 bytes make 15, so the pitch is 16. The 64-bit
    // arithmetic keeps the size check below from overflowing.
    const std::int64_t pitch = (std::int64_t(width) * layout.bytes + 3) & ~std::int64_t(3);
    if (pitch * height > kMaxPlaneBytes) return 1;
    block_ = AllocatePixelBlock(std::size_t(pitch * height));
    if (!block_) return 1;

    if (bitCount == 8) {
        for (int i = 0; i < 256; ++i) colorTable_[std::size_t(i)] = (i < 10 || i >= 246) ? std::uint32_t(i) << 16 : 0;
    }
    width_ = width;
    height_ = height;
    bitCount_ = bitCount;
    // Set only once the block exists, so a context handed out by GetDC has memory behind it.
    hasDC_ = true;
    dc_ = DrawContext{block_.get(), std::int32_t(pitch), width, height, bitCount, layout.type};

    CSurfaceInfo& info = info_[0];
    info.bits = block_.get();
    info.pitch = std::int32_t(pitch);
    info.width = width;
    info.height = height;
    info.hasMemory = true;
    info.type = layout.type;
    info.Touch();
    return 0;
}

// Can be called on an empty plane. The colour table and the depth keep their old values.
int CDIBitmap::Release() {
    hasDC_ = false;
    dc_ = DrawContext{};
    block_.reset();
    width_ = height_ = 0;
    CSurfaceInfo& info = info_[0];
    info.hasMemory = false;
    info.bits = nullptr;
    info.Touch();
    return 0;
}

// Each hands the pixel memory out to be written outside any lock: no run
// form of it can be trusted any more.
DrawContext* CDIBitmap::GetDC() {
    info_[0].HandOutPixels();
    return hasDC_ ? &dc_ : nullptr;
}

std::uint8_t* CDIBitmap::GetBitmap() {
    info_[0].HandOutPixels();
    return block_.get();
}

std::uint8_t* CDIBitmap::GetBits() {
    info_[0].HandOutPixels();
    return block_.get();
}

CSurfaceInfo* CDIBitmap::GetSurfaceInfo() { return &info_[0]; }

int CDIBitmap::GetSize(int* width, int* height) {
    // The outputs are left untouched when the plane is empty.
    if (!hasDC_) return 1;
    *width = width_;
    *height = height_;
    return 0;
}

int CDIBitmap::SaveBitmap(const std::string& fileName, const Rect* rect) { return info_[0].SaveBitmap(fileName, rect); }

int CDIBitmap::BltFromDC(const DrawContext* source, const Rect* rect, int bitCount) {
    if (rect == nullptr || source == nullptr) return 1;
    if (CreateSurface(rect->Width(), rect->Height(), bitCount, false) != 0) return 1;
    // A copy through the general blit: the source context as a descriptor.
    CSurfaceInfo from;
    from.bits = source->bits;
    from.pitch = source->pitch;
    from.width = source->width;
    from.height = source->height;
    from.type = source->type;
    from.hasMemory = source->bits != nullptr;
    // The source is placed so that the rectangle's corner falls on the plane's origin: with left
    // 10 and top 20 it goes to (-10, -20), and its pixel (10, 20) lands at (0, 0).
    const Point at{-rect->left, -rect->top};
    BltParam param;
    param.dstPoint = &at;
    return info_[0].GeneralBlt(BltOp_Copy, &from, &param, nullptr) == 0 ? 0 : 1;
}

// Results 1 and 2 come before the plane is touched and leave the former picture in place; 3 leaves
// it empty, and 4 leaves a new plane of the file's size whose painting failed.
int CDIBitmap::LoadFile(const std::string& fileName, int bitCount) {
    CFile file;
    file.ReadBounded(fileName, kMostPictureFileBytes);
    smart_ptr<CGraphicLoader> loader(CGraphicLoaderFactoryPtr->Create(), true);
    if (!loader || loader->Load(&file) != 0) return 1;
    int width = 0, height = 0;
    if (loader->GetSize(&width, &height) != 0) return 2;
    // The plane must exist before the loader draws, since GetDC gives null for an empty one.
    if (CreateSurface(width, height, bitCount, false) != 0) return 3;
    if (loader->Draw(GetDC()) != 0) return 4;
    return 0;
}
