#pragma once
// CDIBSurface: the one concrete surface. Every plane, the screen's primary
// and back buffers and the text surfaces are DIB surfaces. Pixels live in
// plain memory of one of three kinds: memory in the screen's own format (what
// a display surface was), a block of any SurfaceType with unpadded rows, or an
// RGB555 DIB section whose rows are padded to 4 bytes. A surface bound to a
// screen reads the screen's format when it makes its memory, so that blits to
// the screen stay cheap, and is listed with the screen for display changes.

#include <cstdint>
#include <memory>
#include <string>

#include "graphics/dib_bitmap.h"
#include "graphics/pixel_block.h"
#include "graphics/surface.h"

class CDIBSurface;

// What a DIB surface needs of the screen it is bound to; the screen
// implements it.
class CScreenBinding {
public:
    // The screen's primary surface; null before it is made. Its type is the
    // screen's type and its size the screen's size.
    virtual CDIBSurface* GetPrimarySurface() = 0;
    // The display mode: size and pixel type; non-zero when there is no display.
    virtual int GetDisplayFormat(int* width, int* height, SurfaceType* type) = 0;
    // Surfaces list themselves while they live.
    virtual void AddSurface(CDIBSurface* surface) = 0;
    virtual void RemoveSurface(CDIBSurface* surface) = 0;

protected:
    ~CScreenBinding() = default;
};

class CDIBSurface : public CSurface {
public:
    explicit CDIBSurface(CScreenBinding* owner);
    ~CDIBSurface() override;

    int IsValid() override { return 1; }
    // 1 while the surface has no memory.
    int GetSize(int* width, int* height) override;
    // 0 at once for the current size, else a new surface without alpha.
    int Resize(int width, int height) override;
    // The same, but new memory owes its clear (see CSurface).
    int ResizeForDrawing(int width, int height) override;
    // A memory block of exactly that type, not cleared (CreateDIB).
    int CreateSurface(int width, int height, SurfaceType type) override;
    // Releases, loads and remembers the name (also when the load failed).
    int Load(const std::string& fileName) override;
    int Release() override;
    void CreateNew(smart_ptr<CSurface>& out) override;

    // Memory suiting the screen (CreateSurfaceMemory), with an alpha type when
    // asked or forced; the colour key is then read from pixel (0, 0).
    virtual int CreateSurface(int width, int height, bool alpha);
    virtual int Reserved(std::uint32_t, std::uint32_t) { return 0; }
    virtual bool IsAlpha() { return alpha_; }
    // After a display change (dib_surface_display_change.cpp): re-made in the
    // new screen's format unless its type suits it; 0, or the reload's result
    // or-ed with RestoreContent's.
    virtual int OnDisplayChange();
    // Re-renders content that is not in a file; nothing to do here.
    virtual int RestoreContent() { return 0; }
    // Loads the named picture into memory suiting the screen. "#notdefined#"
    // loads nothing and answers 0; otherwise the result of LoadFromFile.
    virtual int LoadFile(const std::string& fileName);
    // 0 made; 1 a size below 1 or too large, no screen, a screen type without
    // an alpha counterpart, or no memory; 2 the screen type has no layout.
    virtual int CreateSurfaceMemory(int width, int height, bool alpha, bool screenFormat);

    // A block of the given type; 1 for a type without a layout, a bad size or
    // no memory. Cleared with the fill colour when asked.
    int CreateDIB(int width, int height, SurfaceType type, bool clear);
    // The screen's own surfaces. 0 made, 1 not (the surface stays empty).
    // The back buffer owes its clear: the frame loop has it cleared before
    // every frame, mostly by the frame's first picture over all of it.
    int CreatePrimary(int width, int height);
    int CreateBackBuffer(CDIBSurface* primary);

    void SetSystemMemory(bool systemMemory) { systemMemory_ = systemMemory; }
    // The drawing context of the pixels: always for a DIB section; for screen
    // memory one holder at a time until ReleaseDC. Null without memory.
    DrawContext* GetDC();
    void ReleaseDC(DrawContext* dc);

    const std::string& GetFileName() const { return fileName_; }
    bool IsLoadedInRgb555() const { return loadedInRgb555_; }
    CScreenBinding* GetOwner() const { return owner_; }

    // Set before creating or loading to get an alpha type whatever is asked.
    bool forceAlpha = false;
    // Carry the pixels over when the surface is re-made (the back buffer).
    bool keepContent = false;
    // RGB555 memory is made as a DIB section (the back buffer of 8-bit screens).
    bool rgb555AsDib = false;

private:
    enum class Memory { None, Screen, Block, DibSection };
    // How new memory starts: zeros from the allocator; cleared with the fill
    // colour; or neither, with the clear owed (CSurfaceInfo::
    // ClearBeforeNextUse) and the memory not zeroed, as whatever uses it
    // first writes every pixel.
    enum class Start { Zeroed, Cleared, ClearOwed };

    // Frees the pixels and marks the info empty; the name stays.
    void FreeMemory();
    SurfaceType ScreenType() const;
    // Makes the surface's memory (zeroed, or not written at all for
    // Start::ClearOwed).
    int Attach(int width, int height, int backingWidth, SurfaceType type, std::int64_t pitch, Memory kind, Start start);
    int MakeDIB(int width, int height, SurfaceType type, Start start);
    int MakeSurfaceMemory(int width, int height, bool alpha, bool screenFormat, Start start);
    // Gives new memory its start (Attach made it as that start asks).
    void Begin(Start start);

    CScreenBinding* owner_ = nullptr;
    PixelBlock block_;
    Memory memory_ = Memory::None;
    DrawContext dc_;
    bool dcHeld_ = false;
    bool loadedInRgb555_ = false;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::string fileName_;
    bool systemMemory_ = true;
    bool alpha_ = false;
    bool ownsMemory_ = false;
    bool screenFormat_ = false;
};
