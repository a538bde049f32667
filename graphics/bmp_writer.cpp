// CSurfaceInfo::SaveBitmap: a rectangle of a surface as a 24-bit bottom-up BMP.

#include <new>
#include <vector>

#include "frame/file.h"
#include "graphics/bmp_format.h"
#include "graphics/graphic_loader.h"
#include "graphics/pixel_line.h"
#include "graphics/surface_info.h"

// Builds the whole file in memory before the writer is called, so a row that fails to convert
// leaves nothing written. -1 means an empty clipped rectangle or no pixels, -2 no conversion or no
// memory; otherwise the writer's result is returned.
int CSurfaceInfo::SaveBitmap(const std::string& name, const Rect* rect) {
    Rect r;
    ClipRect(&r, rect);
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    if (w < 1 || h < 1 || !hasMemory || bits == nullptr) return -1;
    SettleClear();
    // A type that does not convert to B, G, R writes nothing.
    if (!CanConvertLine(type, Rgb888)) return -2;

    const std::uint32_t stride = static_cast<std::uint32_t>(bmp::RowStride(w, 24));
    const std::size_t size = bmp::kHeadersSize + std::size_t(stride) * std::size_t(h);
    std::vector<std::uint8_t> file;
    try {
        // The zero fill also gives the padding at row ends a fixed value: 5 pixels take 15 bytes
        // of a 16-byte row.
        file.assign(size, 0);
    } catch (const std::bad_alloc&) {
        return -2;
    }
    bmp::WriteHeaders24(file.data(), w, h, stride);
    std::uint8_t* out = file.data() + bmp::kHeadersSize;
    // The lowest row goes first, as a positive height in the header demands.
    for (int row = r.bottom - 1; row >= r.top; --row, out += stride) {
        if (CPlaneConverter::ConvertLine(PixelAddress(r.left, row), type, out, Rgb888, w) != 0) return -2;
    }
    CFile writer;
    return writer.Write(name, file.data(), static_cast<std::uint32_t>(file.size()));
}
