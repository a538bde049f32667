/*
 * Recognises a picture held in a file's memory and turns it into pixels. Load tries four readers
 * in order and the first that accepts leaves its own state set; the size, drawing and palette
 * calls then branch on that state, so Load must come first. BMP and VOZ files can be decoded
 * straight into a surface by DecodeTo, while Draw paints 24-bit rows for BMP, probed pictures and
 * plug-ins, converting them if the context has another depth. The BMP pointers point into the
 * file's memory, which must stay in place until Release.
 */
#include "graphics/graphic_loader.h"

#include <algorithm>
#include <new>
#include <vector>

#include "frame/file.h"
#include "graphics/bmp_format.h"
#include "graphics/dib_bitmap.h"
#include "graphics/pixel_line.h"
#include "graphics/voz_format.h"

namespace {

constexpr std::size_t kMinBmpSize = bmp::kHeadersSize;
constexpr std::uint32_t kSusieMinSize = 0x800;  // plug-ins read the first 2,048 bytes

// The payload begins directly behind the block's header, hence block + 1. The block must not be
// null.
std::span<const std::uint8_t> Span(const PluginBlock* block) {
    return {reinterpret_cast<const std::uint8_t*>(block + 1), block->size};
}

}  // namespace

smart_ptr<CGraphicLoaderFactory> CGraphicLoaderFactoryPtr = MakeSmart<CGraphicLoaderFactory>();

std::string GetPluginDir() { return "SPI"; }

// Asks by trying: one zero pixel is converted, and the return code tells whether the pair is
// supported.
bool CanConvertLine(SurfaceType from, SurfaceType to) {
    const std::uint8_t pixel[4] = {};
    std::uint8_t out[4];
    return CPlaneConverter::ConvertLine(pixel, from, out, to, 1) == 0;
}

// Gives null instead of throwing when memory runs out, so callers must check the result.
CGraphicLoader* CGraphicLoaderFactory::Create() { return new (std::nothrow) CGraphicLoader; }

CGraphicLoader* CGraphicLoaderFactory::CreateLoader() { return new (std::nothrow) CGraphicLoader; }

CGraphicLoader::~CGraphicLoader() { Release(); }

const std::uint8_t* CGraphicLoader::Data() const { return file_ ? file_->GetMemory() : nullptr; }

// Zero whenever Data() is null, so the two together form a valid empty span.
std::size_t CGraphicLoader::DataSize() const { return file_ && file_->GetMemory() ? file_->GetSize() : 0; }

std::string CGraphicLoader::DecoderName() const {
    if (bmpFile_) return "BMP";
    if (voz_) return "VOZ";
    if (picture_.format != platform::ImageFormat::None) return platform::ImageFormatName(picture_.format);
    if (plugin_) return "plug-in";
    return "none";
}

int CGraphicLoader::Load(CFile* file) {
    // Release clears file_, so it has to run before the new file is stored.
    Release();
    file_ = file;
    lastError_.clear();
    if (file_ == nullptr || Data() == nullptr) {
        lastError_ = "nothing loaded";
        return 1;
    }
    // The order matters: LoadByOLE uses the same probe as CheckBMP and would take a BMP too, but
    // without the pointers that DecodeTo and GetPalette need.
    if (CheckBMP() == 0 || CheckVOZ() == 0 || LoadByOLE() == 0 || LoadBySusie() == 0) {
        // A reader that refused the file may have left its message behind; a later success wipes
        // it.
        lastError_.clear();
        return 0;
    }
    return 1;
}

int CGraphicLoader::CheckBMP() {
    const std::size_t size = DataSize();
    const std::uint8_t* data = Data();
    if (size < kMinBmpSize || data[0] != 'B' || data[1] != 'M') return 1;
    // Offsets, sizes, bit count and colour table must fit the file.
    platform::ImageInfo info;
    platform::ImageResult checked = platform::ProbeImage({data, size}, info);
    if (!checked.ok()) {
        lastError_ = checked.message;
        return 1;
    }
    // Set only after the probe has passed, because a non-null bmpFile_ is what the other methods
    // take as "this is a BMP".
    bmpFile_ = data;
    bmpInfo_ = data + bmp::kFileHeaderSize;
    bmpBits_ = data + bmp::ReadU32(data + bmp::kOffBitsAt);
    bmp_ = info;
    return 0;
}

// Only the suffix, in either case, leads to the header check. Damaged data leaves a message, but
// Load still goes on to the next reader.
int CGraphicLoader::CheckVOZ() {
    std::string suffix = file_->GetSuffix();
    CFile::ToLower(suffix);
    if (suffix != "voz") return 1;
    voz::Header header;
    switch (voz::Validate(Data(), DataSize(), &header)) {
        case voz::Check::NotVoz: return 2;
        case voz::Check::Damaged: lastError_ = "VOZ header does not match its data"; return 3;
        case voz::Check::Ok: break;
    }
    voz_ = true;
    vozWidth_ = std::int32_t(header.width);
    vozHeight_ = std::int32_t(header.height);
    return 0;
}

int CGraphicLoader::LoadByOLE() {
    platform::ImageInfo info;
    platform::ImageResult result = platform::ProbeImage({Data(), DataSize()}, info);
    if (!result.ok()) {
        // Keeps the more telling message: if CheckBMP or CheckVOZ has already named a defect, a
        // plain "not recognised" from here does not replace it.
        if (result.status != platform::ImageStatus::NotRecognised || lastError_.empty()) lastError_ = result.message;
        return 2;
    }
    picture_ = info;
    return 0;
}

int CGraphicLoader::LoadBySusie() {
    // The suffix picks the module: "jpg" gives SPI/ifjpg.so.
    const std::string path = CFile::GetFullPath(GetPluginDir() + "/if" + file_->GetSuffix() + ".so");
    plugin_ = platform::PicturePlugin::Open(path);
    if (!plugin_) return 1;
    if (DataSize() < kSusieMinSize) return 1;  // the module stays loaded until Release
    if (plugin_->IsSupported(Data()) == 0) {
        // Also drops file_, so Data() is null from here on.
        Release();
        return 1;
    }
    return 0;
}

// Width and height are written only when 0 is returned.
int CGraphicLoader::GetSize(int* width, int* height) {
    if (bmpFile_) {
        *width = bmp_.width;
        *height = bmp_.height;
        return 0;
    }
    if (voz_) {
        *width = vozWidth_;
        *height = vozHeight_;
        return 0;
    }
    if (picture_.format != platform::ImageFormat::None) {
        *width = picture_.width;
        *height = picture_.height;
        return 0;
    }
    if (plugin_ && file_) {
        PluginPictureInfo info{};
        if (plugin_->GetPictureInfo(Data(), DataSize(), &info) != 0) return 1;
        // A plug-in's answer is checked here on each call, as Load does not ask it for a size.
        if (info.width < 1 || info.height < 1 || info.width > platform::kMaxImageSide ||
            info.height > platform::kMaxImageSide)
            return 1;
        *width = info.width;
        *height = info.height;
        return 0;
    }
    return 1;
}

bool CGraphicLoader::IsVOZ() { return voz_; }

// May be called repeatedly. It leaves lastError_ alone, so a message set just before a Release can
// still be read afterwards.
int CGraphicLoader::Release() {
    bmpFile_ = bmpInfo_ = bmpBits_ = nullptr;
    bmp_ = platform::ImageInfo{};
    picture_ = platform::ImageInfo{};
    FreeSusieMemory();
    plugin_.reset();
    voz_ = false;
    vozWidth_ = vozHeight_ = 0;
    file_ = nullptr;
    return 0;
}

void CGraphicLoader::FreeSusieMemory() {
    platform::FreePluginBlock(susieInfo_);
    platform::FreePluginBlock(susieBits_);
    // Cleared so that the next call cannot free the same blocks again.
    susieInfo_ = susieBits_ = nullptr;
}

// Runs paint on the context itself when that is Rgb888, else on a temporary buffer that is
// converted row by row.
int CGraphicLoader::PaintBgr(DrawContext* dc,
                             const std::function<platform::ImageResult(const platform::Bgr24Target&)>& paint) {
    if (dc == nullptr || dc->bits == nullptr) return 1;
    platform::ImageResult result;
    if (dc->type == Rgb888) {
        result = paint({dc->bits, dc->pitch, dc->width, dc->height});
    } else {
        // Another depth: paint 24-bit rows, then convert them.
        const std::ptrdiff_t pitch = (std::ptrdiff_t(dc->width) * 3 + 3) & ~std::ptrdiff_t(3);
        // Rows are padded to a multiple of 4 bytes: a width of 5 needs 15 and gets a pitch of 16.
        std::vector<std::uint8_t> rows;
        try {
            rows.resize(std::size_t(pitch) * std::size_t(dc->height));
        } catch (const std::bad_alloc&) {
            lastError_ = "no memory for the picture";
            return 1;
        }
        result = paint({rows.data(), pitch, dc->width, dc->height});
        // A failed paint skips the conversion, leaving the context untouched; its message is
        // stored below.
        for (int y = 0; result.ok() && y < dc->height; ++y) {
            if (CPlaneConverter::ConvertLine(rows.data() + y * pitch, Rgb888, dc->bits + std::ptrdiff_t(y) * dc->pitch,
                                             dc->type, dc->width) != 0) {
                lastError_ = "no conversion to the plane's pixel type";
                return 1;
            }
        }
    }
    if (!result.ok()) {
        lastError_ = result.message;
        return 1;
    }
    return 0;
}

int CGraphicLoader::Draw(DrawContext* dc) {
    if (bmpFile_ || picture_.format != platform::ImageFormat::None) {
        std::span<const std::uint8_t> data(Data(), DataSize());
        return PaintBgr(dc, [&](const platform::Bgr24Target& t) { return platform::DecodeImage(data, t); });
    }
    if (plugin_ && file_) {
        // GetPicture receives the addresses of both pointers, so blocks still held are freed first
        // or they would leak.
        FreeSusieMemory();
        if (plugin_->GetPicture(Data(), DataSize(), &susieInfo_, &susieBits_) != 0) {
            lastError_ = "the plug-in could not decode the picture";
            Release();
            return 1;
        }
        int result = PaintBgr(dc, [&](const platform::Bgr24Target& t) {
            return platform::DecodeDib(Span(susieInfo_), Span(susieBits_), t);
        });
        FreeSusieMemory();
        // Unlike the branch above, a failure here unloads everything, and the file must be loaded
        // again before another Draw.
        if (result != 0) Release();
        return result;
    }
    // Reached with nothing loaded and also for a VOZ, which only DecodeTo handles.
    return 1;
}

// Returns -1 when the format has no direct decoder and 1 when the target is unusable. The size
// must match exactly, since the decoders write whole rows without clipping.
int CGraphicLoader::DecodeTo(CSurfaceInfo* target) {
    if (!bmpFile_ && !voz_) return -1;
    int width = 0, height = 0;
    GetSize(&width, &height);
    if (target == nullptr || !target->hasMemory || target->bits == nullptr || target->width != width ||
        target->height != height)
        return 1;
    return bmpFile_ ? DecodeBMP(target) : DecodeVOZ(target);
}

int CGraphicLoader::DecodeBMP(CSurfaceInfo* target) {
    // Core headers carry no compression field: they go the painting road.
    if (bmp::ReadU32(bmpInfo_) < bmp::kInfoHeaderSize) return 2;
    // The field offsets count from the start of the file but bmpInfo_ starts behind the file
    // header, hence the subtraction: file byte 30 is byte 16 here.
    if (bmp::ReadU32(bmpInfo_ + bmp::kCompressionAt - bmp::kFileHeaderSize) != bmp::kBiRgb) return 2;
    const int bitCount = bmp::ReadU16(bmpInfo_ + bmp::kBitCountAt - bmp::kFileHeaderSize);
    if (bitCount != 16 && bitCount != 24) return 3;
    // Uncompressed 16-bit BMP pixels are 5-5-5 by definition.
    const SurfaceType from = bitCount == 16 ? Rgb555 : Rgb888;
    const bool topDown = std::int32_t(bmp::ReadU32(bmpInfo_ + bmp::kHeightAt - bmp::kFileHeaderSize)) < 0;
    const std::int64_t stride = bmp::RowStride(bmp_.width, bitCount);
    // CheckBMP has measured the pixel data against the file.
    for (int i = 0; i < bmp_.height; ++i) {
        // A positive height means the bottom row is stored first: with 3 rows, target row 0 reads
        // file row 2.
        const std::int64_t fileRow = topDown ? i : bmp_.height - 1 - i;
        if (CPlaneConverter::ConvertLine(bmpBits_ + fileRow * stride, from,
                                         target->bits + std::ptrdiff_t(i) * target->pitch, target->type,
                                         bmp_.width) != 0)
            return 3;
    }
    return 0;
}

int CGraphicLoader::DecodeVOZ(CSurfaceInfo* target) {
    const std::uint8_t* data = Data();
    const voz::Header header = voz::ReadHeader(data);
    const std::uint8_t* stored = data + voz::kHeaderSize;
    const std::size_t rowBytes = std::size_t(vozWidth_) * 4;
    // Uncompressed data is read in place, without a copy.
    const std::uint8_t* pixels = stored;
    std::vector<std::uint8_t> unpacked;
    if (header.compressed != 0) {
        // Unpacking yields one unbroken run of Argb8888 rows, so it can go straight to the target
        // only if the pixel type agrees and no padding separates the rows.
        if (target->type == Argb8888 && std::size_t(target->pitch) == rowBytes) {
            return voz::Unpack(stored, header.storedSize, target->bits, header.unpackedSize) ? 0 : 3;
        }
        try {
            unpacked.resize(header.unpackedSize);
        } catch (const std::bad_alloc&) {
            return 3;
        }
        if (!voz::Unpack(stored, header.storedSize, unpacked.data(), unpacked.size())) return 3;
        pixels = unpacked.data();
    }
    for (int y = 0; y < vozHeight_; ++y) {
        if (CPlaneConverter::ConvertLine(pixels + std::size_t(y) * rowBytes, Argb8888,
                                         target->bits + std::ptrdiff_t(y) * target->pitch, target->type,
                                         vozWidth_) != 0)
            return 3;
    }
    return 0;
}

// Fills all 256 entries: ten explicit indices at each end, and the file's colours from entry 10
// on.
int CGraphicLoader::GetPalette(PaletteEntry* entries) {
    if (!bmpFile_) return 1;
    if (bmp_.bitCount > 8) return 2;
    for (int i = 0; i < 256; ++i) entries[i] = PaletteEntry{};
    for (int i = 0; i < 10; ++i) {
        entries[i] = PaletteEntry{std::uint8_t(i), 0, 0, kPaletteExplicit};
        entries[246 + i] = PaletteEntry{std::uint8_t(246 + i), 0, 0, kPaletteExplicit};
    }
    // The table follows the information header; only what the file holds is read.
    const std::uint32_t headerSize = bmp::ReadU32(bmpInfo_);
    const bool core = headerSize < bmp::kInfoHeaderSize;
    const std::size_t entrySize = core ? 3 : 4;
    const std::size_t tableAt = bmp::kFileHeaderSize + headerSize;
    int wanted = 0;
    switch (bmp_.bitCount) {
        case 1: wanted = 2; break;
        case 2: wanted = 4; break;
        case 4: wanted = 16; break;
        // 256 less the 20 explicit entries; colours from 236 on are not taken.
        case 8: wanted = 236; break;
        default: return 0;
    }
    // The table ends where the pixels begin.
    const std::size_t end = std::size_t(bmpBits_ - bmpFile_) > tableAt ? std::size_t(bmpBits_ - bmpFile_) : DataSize();
    const std::size_t available = end > tableAt ? (end - tableAt) / entrySize : 0;
    if (!core) {
        // The header's count of used colours, where 0 means a full table. A count of 16 in an
        // 8-bit file fills entries 10 to 25.
        const std::uint32_t used = bmp::ReadU32(bmpInfo_ + 32);
        if (used != 0) wanted = int(std::min<std::uint32_t>(std::uint32_t(wanted), used));
    }
    wanted = int(std::min<std::size_t>(std::size_t(wanted), available));
    for (int i = 0; i < wanted; ++i) {
        const std::uint8_t* e = bmpFile_ + tableAt + std::size_t(i) * entrySize;
        // The file stores blue first, so the bytes are taken in reverse.
        entries[10 + i] = PaletteEntry{e[2], e[1], e[0], kPaletteReserved | kPaletteNoCollapse};
    }
    return 0;
}
