#pragma once
// CGraphicLoader: the one decoder object between picture files and surfaces.
// Given a loaded file it tries, in this order, BMP, VOZ (the system's own
// format), the host's picture decoders (JPEG, GIF, and BMP forms of every
// kind), and a picture plug-in chosen by the file's extension ("SPI/if<ext>").
// The first that takes the file wins. The loader then reports the size, and
// either decodes straight into a surface's memory (BMP with 16 or 24 bits,
// VOZ) or paints the picture into a DIB plane's drawing context (every kind).
// Every header is checked against the file before anything is read from it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "frame/smart_ptr.h"
#include "graphics/surface_info.h"
#include "platform/image_decoder.h"
#include "platform/image_decoder_plugin.h"

class CFile;
struct DrawContext;

// One colour table entry as GetPalette gives it.
struct PaletteEntry {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t flags = 0;
};
inline constexpr std::uint8_t kPaletteReserved = 0x01;
inline constexpr std::uint8_t kPaletteExplicit = 0x02;
inline constexpr std::uint8_t kPaletteNoCollapse = 0x04;

// An abstract loader: something that can be destroyed through its base.
class IGraphicLoader {
public:
    virtual ~IGraphicLoader() = default;
};

class CGraphicLoader : public IGraphicLoader {
public:
    CGraphicLoader() = default;
    CGraphicLoader(const CGraphicLoader&) = delete;
    CGraphicLoader& operator=(const CGraphicLoader&) = delete;

    // 0 when a decoder took the file, else 1. The file must outlive every
    // call that reads it; the loader never owns it.
    virtual int Load(CFile* file);
    // 0 with the picture's size; 1 when nothing is loaded.
    virtual int GetSize(int* width, int* height);
    virtual bool IsVOZ();
    // Paints the picture at (0, 0) of the context. 0 done, 1 failed (always
    // for VOZ, which only decodes directly).
    virtual int Draw(DrawContext* dc);
    // Decodes into a locked surface of the picture's size. 0 done; BMP: 2 not
    // uncompressed, 3 not 16 or 24 bits (the caller then paints instead); VOZ:
    // 3 damaged data; 1 a target that does not fit; -1 neither BMP nor VOZ.
    virtual int DecodeTo(CSurfaceInfo* target);
    virtual int Release();
    // The colour table of a BMP of up to 8 bits in a 256-entry palette: 0;
    // 1 not a BMP; 2 more than 8 bits per pixel.
    virtual int GetPalette(PaletteEntry* entries);
    ~CGraphicLoader() override;

    // Why the last decoder refused the file or failed, in ASCII; empty when
    // nothing went wrong.
    const std::string& LastError() const { return lastError_; }
    // Which decoder took the file: "BMP", "VOZ", the host decoder's format
    // name, "plug-in", or "none".
    std::string DecoderName() const;

protected:
    virtual int CheckBMP();
    virtual int CheckVOZ();
    virtual int LoadByOLE();
    virtual int LoadBySusie();
    virtual int DecodeBMP(CSurfaceInfo* target);
    virtual int DecodeVOZ(CSurfaceInfo* target);
    virtual void FreeSusieMemory();

private:
    const std::uint8_t* Data() const;
    std::size_t DataSize() const;
    int PaintBgr(DrawContext* dc, const std::function<platform::ImageResult(const platform::Bgr24Target&)>& paint);

    // BMP: the file, its information header and its pixel data.
    const std::uint8_t* bmpFile_ = nullptr;
    const std::uint8_t* bmpInfo_ = nullptr;
    const std::uint8_t* bmpBits_ = nullptr;
    platform::ImageInfo bmp_;
    // VOZ
    bool voz_ = false;
    std::int32_t vozWidth_ = 0;
    std::int32_t vozHeight_ = 0;
    // A picture the host decoders read.
    platform::ImageInfo picture_;
    // Plug-in and the blocks it handed over.
    std::unique_ptr<platform::PicturePlugin> plugin_;
    PluginBlock* susieInfo_ = nullptr;
    PluginBlock* susieBits_ = nullptr;
    CFile* file_ = nullptr;
    std::string lastError_;
};

// Makes loaders. One instance lives for the whole process.
class CGraphicLoaderFactory {
public:
    virtual CGraphicLoader* Create();
    virtual ~CGraphicLoaderFactory() = default;
    virtual CGraphicLoader* CreateLoader();
};

extern smart_ptr<CGraphicLoaderFactory> CGraphicLoaderFactoryPtr;

// The folder of picture plug-ins, "SPI".
std::string GetPluginDir();

// Whether pixel line conversion serves the pair (the writers check before
// they write anything).
bool CanConvertLine(SurfaceType from, SurfaceType to);
