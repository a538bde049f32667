// CSurfaceInfo::SaveVOZ: a rectangle of a surface as a VOZ picture, raw or
// LZSS-packed.

#include <new>
#include <vector>

#include "frame/file.h"
#include "graphics/graphic_loader.h"
#include "graphics/pixel_line.h"
#include "graphics/surface_info.h"
#include "graphics/voz_format.h"

// Clips the rectangle, brings its pixels to gapless Argb8888 rows, packs them if asked and writes
// header and data as one block. Returns -1 for an empty rectangle or a surface without pixels, -2
// when converting or allocating the rows or the file image fails, else the result of CFile::Write.
int CSurfaceInfo::SaveVOZ(const std::string& name, const Rect* rect, bool compress) {
    Rect r;
    ClipRect(&r, rect);
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    if (w < 1 || h < 1 || !hasMemory || bits == nullptr) return -1;
    SettleClear();
    if (!CanConvertLine(type, Argb8888)) return -2;

    const std::size_t rowBytes = std::size_t(w) * 4;
    const std::size_t unpacked = rowBytes * std::size_t(h);
    std::vector<std::uint8_t> converted;
    const std::uint8_t* payload = nullptr;
    // A 100-pixel row takes 400 bytes: with a pitch of 400 the surface is used directly, with 416
    // each row is copied to drop the 16 spare bytes.
    if (w == width && h == height && type == Argb8888 && std::size_t(pitch) == rowBytes) {
        payload = bits;  // the memory itself, rows without gaps
    } else {
        try {
            converted.resize(unpacked);
        } catch (const std::bad_alloc&) {
            return -2;
        }
        for (int row = r.top; row < r.bottom; ++row) {
            if (CPlaneConverter::ConvertLine(PixelAddress(r.left, row), type,
                                             converted.data() + std::size_t(row - r.top) * rowBytes, Argb8888, w) != 0)
                return -2;
        }
        // converted is declared outside the branch because payload still points into it when the
        // file is built.
        payload = converted.data();
    }

    std::vector<std::uint8_t> packed;
    // When Pack gives false the raw pixels are stored, so the header follows isPacked and not
    // compress.
    const bool isPacked = compress && voz::Pack(payload, unpacked, packed);
    const std::uint8_t* stored = isPacked ? packed.data() : payload;
    const std::size_t storedSize = isPacked ? packed.size() : unpacked;

    std::vector<std::uint8_t> file;
    try {
        file.resize(voz::kHeaderSize + storedSize);
    } catch (const std::bad_alloc&) {
        return -2;
    }
    voz::WriteHeader(file.data(), {voz::kMagic, std::uint32_t(w), std::uint32_t(h), isPacked ? 1u : 0u,
                                   std::uint32_t(unpacked), std::uint32_t(storedSize)});
    std::copy(stored, stored + storedSize, file.begin() + voz::kHeaderSize);
    CFile writer;
    return writer.Write(name, file.data(), static_cast<std::uint32_t>(file.size()));
}
