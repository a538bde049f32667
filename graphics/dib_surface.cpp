/*
 * Makes, loads, resizes and frees the pixel memory of a surface, choosing pixel type and kind of
 * memory from the bound screen. The creating calls end in Attach, which frees the old block,
 * checks the size, allocates and fills in both the surface info and the drawing context, so these
 * describe the same pixels. Begin then applies the clear, which needs the finished info. Calls
 * that suit memory to the screen reset the colour key first and read it again only after success,
 * since the key comes from the new pixels.
 */
#include "graphics/dib_surface.h"

#include <new>

#include "graphics/picture_file.h"
#include "platform/image_decoder.h"

namespace {

const char kNotDefined[] = "#notdefined#";

// The largest surface made; as large as any picture the decoders read.
constexpr std::int64_t kMaxSurfaceBytes = platform::kMaxImagePixels * 4;

// Relies on the order of SurfaceType: whatever is numbered from Pal8 to Xbgr8888 passes.
bool IsDisplayType(SurfaceType type) { return type >= Pal8 && type <= Xbgr8888; }

}  // namespace

CDIBSurface::CDIBSurface(CScreenBinding* owner) : owner_(owner) {
    ResetColorKey();
    if (owner_) owner_->AddSurface(this);
}

// The surface leaves the screen's list before its memory goes, so the screen cannot reach a
// half-destroyed surface through it.
CDIBSurface::~CDIBSurface() {
    if (owner_) owner_->RemoveSurface(this);
    Release();
}

SurfaceType CDIBSurface::ScreenType() const {
    CDIBSurface* primary = owner_ ? owner_->GetPrimarySurface() : nullptr;
    return primary ? primary->GetSurfaceType() : FormatQueryFailed;
}

// Leaves width_, height_ and the name alone; Release clears those. The pending clear is dropped
// because the memory it was owed to is gone, and Touch forgets forms derived from the old pixels.
void CDIBSurface::FreeMemory() {
    block_.reset();
    memory_ = Memory::None;
    ownsMemory_ = false;
    dc_ = DrawContext{};
    dcHeld_ = false;
    CSurfaceInfo* info = GetSurfaceInfo();
    info->hasMemory = false;
    info->bits = nullptr;
    info->DropPendingClear();
    info->Touch();
}

int CDIBSurface::Release() {
    FreeMemory();
    fileName_.clear();
    width_ = height_ = 0;
    loadedInRgb555_ = false;
    return 0;
}

int CDIBSurface::Attach(int width, int height, int backingWidth, SurfaceType type, std::int64_t pitch, Memory kind,
                        Start start) {
    // The old pixels go before the checks, so a refused size also leaves the surface without
    // memory.
    FreeMemory();
    if (width < 1 || height < 1 || width > platform::kMaxImageSide || height > platform::kMaxImageSide) return 1;
    // The sides are bounded by now and pitch is 64 bits wide, so the size is checked before it is
    // narrowed. The pitch must hold backingWidth pixels, which can be one more than width.
    if (pitch * height > kMaxSurfaceBytes || pitch < std::int64_t(backingWidth) * GetBytesPerPixel(type)) return 1;
    const std::size_t bytes = std::size_t(pitch * height);
    block_ = start == Start::ClearOwed ? AllocatePixelBlockToWrite(bytes) : AllocatePixelBlock(bytes);
    if (!block_) return 1;
    memory_ = kind;
    ownsMemory_ = kind != Memory::Screen;
    width_ = width;
    height_ = height;
    CSurfaceInfo* info = GetSurfaceInfo();
    info->bits = block_.get();
    info->pitch = std::int32_t(pitch);
    info->width = width;
    info->height = height;
    info->hasMemory = true;
    info->type = type;
    info->Touch();
    dc_ = DrawContext{block_.get(), std::int32_t(pitch), width, height, GetBytesPerPixel(type) * 8, type};
    return 0;
}

int CDIBSurface::CreateDIB(int width, int height, SurfaceType type, bool clear) {
    return MakeDIB(width, height, type, clear ? Start::Cleared : Start::Zeroed);
}

void CDIBSurface::Begin(Start start) {
    if (start == Start::Cleared) Clear(nullptr);
    if (start == Start::ClearOwed) GetSurfaceInfo()->ClearBeforeNextUse();
}

// Does not call Release, so the file name survives; Pal8 is refused although it is a display type.
int CDIBSurface::MakeDIB(int width, int height, SurfaceType type, Start start) {
    if (!HasPixelLayout(type) || type == Pal8) {
        FreeMemory();
        return 1;
    }
    const int bytes = GetBytesPerPixel(type);
    const bool section = type == Rgb555 && rgb555AsDib;
    std::int64_t pitch = std::int64_t(width) * bytes;
    // Rounds up to a multiple of 4: 5 pixels of Rgb555 take 10 bytes, and (10 + 3) & ~3 gives 12.
    if (section) pitch = (pitch + 3) & ~std::int64_t(3);  // DIB rows
    if (Attach(width, height, width, type, pitch, section ? Memory::DibSection : Memory::Block, start) != 0) return 1;
    // Depends on the alpha types being numbered from Argb565 up. OnDisplayChange passes alpha_ on
    // when it makes the surface again.
    alpha_ = type >= Argb565;
    Begin(start);
    return 0;
}

int CDIBSurface::CreateSurfaceMemory(int width, int height, bool alpha, bool screenFormat) {
    return MakeSurfaceMemory(width, height, alpha, screenFormat, Start::Cleared);
}

// Tries the cases in order: an alpha type in a block, Rgb555 in place of Pal8, a block for
// anything wider or higher than the screen, and screen memory for the rest. Release comes first,
// so the file name is lost even when nothing is made.
int CDIBSurface::MakeSurfaceMemory(int width, int height, bool alpha, bool screenFormat, Start start) {
    Release();
    if (width < 1 || height < 1 || owner_ == nullptr) return 1;
    const SurfaceType screen = ScreenType();
    if (alpha) {
        // A screen type without an alpha counterpart makes nothing.
        if (!IsDisplayType(screen)) return 1;
        return MakeDIB(width, height, AlphaTypeFor(screen), start);
    }
    if (screen == Pal8 && !screenFormat) return MakeDIB(width, height, Rgb555, start);
    screenFormat_ = screenFormat;
    if (!IsDisplayType(screen)) return 2;
    int screenWidth = 0, screenHeight = 0;
    CDIBSurface* primary = owner_->GetPrimarySurface();
    if (primary == nullptr || primary->GetSize(&screenWidth, &screenHeight) != 0) return 2;
    if (width > screenWidth || height > screenHeight) return MakeDIB(width, height, screen, start);

    // Screen memory; 24-bit rows of an odd width get one pixel more.
    const bool threeBytes = screen == Rgb888 || screen == Bgr888;
    // A 5 pixel wide Rgb888 surface gets rows of 6 pixels, 18 bytes, while its width stays 5.
    const int backingWidth = threeBytes && (width & 1) ? width + 1 : width;
    const std::int64_t pitch = std::int64_t(backingWidth) * GetBytesPerPixel(screen);
    if (Attach(width, height, backingWidth, screen, pitch, Memory::Screen, start) != 0) return 1;
    Begin(start);
    alpha_ = false;
    return 0;
}

int CDIBSurface::CreateSurface(int width, int height, bool alpha) {
    ResetColorKey();
    const int result = CreateSurfaceMemory(width, height, alpha || forceAlpha, false);
    if (result == 0) UpdateColorKey();
    return result;
}

int CDIBSurface::CreateSurface(int width, int height, SurfaceType type) {
    return CreateDIB(width, height, type, false);
}

// A zero in either side takes both from the display. The type comes from the display too, as
// ScreenType would ask the primary surface, which is being made here.
int CDIBSurface::CreatePrimary(int width, int height) {
    Release();
    ResetColorKey();
    int displayWidth = 0, displayHeight = 0;
    SurfaceType type = FormatQueryFailed;
    if (owner_ == nullptr || owner_->GetDisplayFormat(&displayWidth, &displayHeight, &type) != 0) return 1;
    if (width == 0 || height == 0) width = displayWidth, height = displayHeight;
    if (!IsDisplayType(type)) return 1;
    if (Attach(width, height, width, type, std::int64_t(width) * GetBytesPerPixel(type), Memory::Screen,
               Start::Zeroed) != 0)
        return 1;
    // Without this flag OnDisplayChange would find a Pal8 surface unsuited to a Pal8 screen.
    if (type == Pal8) screenFormat_ = true;
    UpdateColorKey();
    return 0;
}

int CDIBSurface::CreateBackBuffer(CDIBSurface* primary) {
    Release();
    ResetColorKey();
    int width = 0, height = 0;
    if (owner_ == nullptr || primary == nullptr || primary->GetSize(&width, &height) != 0) return 1;
    const int result = MakeSurfaceMemory(width, height, false, false, Start::ClearOwed);
    if (result == 0) UpdateColorKey();
    return result;
}

// On failure the outputs are not written, so callers set them beforehand.
int CDIBSurface::GetSize(int* width, int* height) {
    if (!GetSurfaceInfo()->hasMemory) return 1;
    *width = width_;
    *height = height_;
    return 0;
}

int CDIBSurface::Resize(int width, int height) {
    int w = 0, h = 0;
    if (GetSize(&w, &h) == 0 && w == width && h == height) return 0;
    return CreateSurface(width, height, false);
}

// Goes straight to MakeSurfaceMemory, so an override of CreateSurfaceMemory does not run here.
// With an unchanged size the old pixels stay and no clear is owed.
int CDIBSurface::ResizeForDrawing(int width, int height) {
    int w = 0, h = 0;
    if (GetSize(&w, &h) == 0 && w == width && h == height) return 0;
    ResetColorKey();
    const int result = MakeSurfaceMemory(width, height, forceAlpha, false, Start::ClearOwed);
    if (result == 0) UpdateColorKey();
    return result;
}

int CDIBSurface::Load(const std::string& fileName) {
    Release();
    ResetColorKey();
    const int result = LoadFile(fileName);
    // Stored again after the load, so the name holds whatever LoadFile did to it.
    fileName_ = fileName;
    return result;
}

int CDIBSurface::LoadFile(const std::string& fileName) {
    // The copy is needed because Release clears fileName_, which would empty an argument that
    // refers to it.
    const std::string name = fileName;  // may be our own fileName_
    Release();
    fileName_ = name;
    // Answers 0 with a name but no memory, so success here does not mean that GetSize will
    // succeed.
    if (name == kNotDefined) return 0;
    const SurfaceType screen = ScreenType();
    SurfaceType target = screen;
    if (forceAlpha) {
        target = AlphaTypeFor(screen);
    } else if (screen == Pal8) {
        target = Rgb555;
        // OnDisplayChange reads this: a named picture loaded this way is read again when the
        // screen turns to Rgb555, although its type would fit.
        loadedInRgb555_ = true;
    }
    // A file that was no picture is not read again while it stays as it was.
    if (const int failed = RecallFailedPicture(name); failed != 0) return failed;
    const int result = LoadFromFile(name, target);
    if (result != 0) return result;
    UpdateColorKey();
    return 0;
}

// The new surface shares the screen but has no pixels yet; if the allocation fails, out is built
// around a null pointer.
void CDIBSurface::CreateNew(smart_ptr<CSurface>& out) {
    out = smart_ptr<CSurface>(new (std::nothrow) CDIBSurface(owner_), true);
}

DrawContext* CDIBSurface::GetDC() {
    // The context writes the pixels outside any lock, for as long as its
    // holder keeps it: no run form of them can be trusted any more.
    switch (memory_) {
        case Memory::DibSection: GetSurfaceInfo()->HandOutPixels(); return &dc_;
        case Memory::Screen:
            if (dcHeld_) return nullptr;
            dcHeld_ = true;
            GetSurfaceInfo()->HandOutPixels();
            return &dc_;
        default: return nullptr;
    }
}

// A context of another surface is ignored, and a DIB section has no hold to give back. FreeMemory
// ends a hold as well.
void CDIBSurface::ReleaseDC(DrawContext* dc) {
    if (memory_ == Memory::Screen && dc == &dc_) dcHeld_ = false;
}
