/*
 * Knows the pixel layouts, picks the display for a backend and writes frames as BMP files.
 * BytesPerPixel gives 0 for a format without a layout, which WriteFrameBmp uses to refuse a frame.
 * ReadFramePixel brings the other formats to one 0x00RRGGBB value, so the BMP writer needs no code
 * for each format. A new format needs a case in both functions.
 */
#include "platform/display.h"

#include <cstdio>
#include <vector>

#include "platform/headless/display_headless.h"
#include "platform/sdl/display_sdl.h"

namespace platform {

int BytesPerPixel(DisplayFormat format) {
    switch (format) {
        case DisplayFormat::Rgb565:
        case DisplayFormat::Rgb555: return 2;
        case DisplayFormat::Bgr24:
        case DisplayFormat::Rgb24: return 3;
        case DisplayFormat::Xrgb32:
        case DisplayFormat::Xbgr32: return 4;
        default: return 0;
    }
}

std::uint32_t ReadFramePixel(const std::uint8_t* bits, std::int32_t pitch, DisplayFormat format, int x, int y) {
    // The offset is signed, so a negative pitch also works. In Rgb565 with pitch 1280, pixel (3,
    // 2) lies at 2 * 1280 + 3 * 2 = 2566. The coordinates are not checked here; the caller keeps
    // them inside the frame.
    const std::uint8_t* p =
        bits + static_cast<std::ptrdiff_t>(y) * pitch + static_cast<std::ptrdiff_t>(x) * BytesPerPixel(format);
    // 5 and 6-bit channels widen by repeating their top bits.
    auto widen5 = [](unsigned v) { return (v << 3) | (v >> 2); };
    // Full intensity stays full: 31 widens to 248 | 7 = 255, and 63 to 252 | 3 = 255.
    auto widen6 = [](unsigned v) { return (v << 2) | (v >> 4); };
    switch (format) {
        case DisplayFormat::Rgb565: {
            const unsigned w = p[0] | p[1] << 8;
            // Shifts bind tighter than & and |, so no brackets are needed: 0xF800 gives red 31 and
            // the result 0xFF0000.
            return widen5(w >> 11) << 16 | widen6(w >> 5 & 0x3F) << 8 | widen5(w & 0x1F);
        }
        case DisplayFormat::Rgb555: {
            const unsigned w = p[0] | p[1] << 8;
            // The mask on red drops the unused bit 15, so 0xFFFF and 0x7FFF both read as white.
            return widen5(w >> 10 & 0x1F) << 16 | widen5(w >> 5 & 0x1F) << 8 | widen5(w & 0x1F);
        }
        case DisplayFormat::Bgr24:
        case DisplayFormat::Xrgb32: return std::uint32_t(p[2]) << 16 | p[1] << 8 | p[0];
        case DisplayFormat::Rgb24:
        case DisplayFormat::Xbgr32: return std::uint32_t(p[0]) << 16 | p[1] << 8 | p[2];
        default: return 0;
    }
}

DisplayFormat FormatForDepth(int bitsPerPixel) {
    switch (bitsPerPixel) {
        case 16: return DisplayFormat::Rgb565;
        case 24: return DisplayFormat::Bgr24;
        case 32: return DisplayFormat::Xrgb32;
        default: return DisplayFormat::None;
    }
}

std::unique_ptr<Display> CreateDisplay() { return CreateDisplay(ActiveBackend()); }

std::unique_ptr<Display> CreateDisplay(Backend backend) {
    if (backend == Backend::Headless) return headless::CreateHeadlessDisplay();
    return sdl::CreateSdlDisplay();
}

int DesktopBitsPerPixel() {
    if (ActiveBackend() == Backend::Headless) return headless::DesktopBitsPerPixel();
    return 32;  // composited desktops here are always 32-bit
}

bool WriteFrameBmp(const std::string& path, const Frame& frame) {
    if (!frame.bits || frame.width <= 0 || frame.height <= 0 || BytesPerPixel(frame.format) == 0) return false;
    // BMP rows are padded to a multiple of four bytes: width 5 needs 15 bytes and takes (15 + 3) &
    // ~3 = 16.
    const std::uint32_t rowBytes = (static_cast<std::uint32_t>(frame.width) * 3 + 3) & ~3u;
    const std::uint32_t imageBytes = rowBytes * static_cast<std::uint32_t>(frame.height);
    // The file is made first: a path that cannot be written costs no
    // conversion, and the file's making marks the moment the frame was
    // presented rather than the end of its conversion.
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    // 54 is the 14-byte file header plus the 40-byte info header. The zero fill supplies the row
    // padding and the header fields not set below, among them compression 0, which means plain
    // pixels.
    std::vector<std::uint8_t> file(54 + imageBytes, 0);
    auto put16 = [&](std::size_t at, std::uint32_t v) {
        file[at] = static_cast<std::uint8_t>(v);
        file[at + 1] = static_cast<std::uint8_t>(v >> 8);
    };
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        put16(at, v & 0xFFFF);
        put16(at + 2, v >> 16);
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, static_cast<std::uint32_t>(file.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(frame.width));
    // A positive height tells readers that the rows run bottom-up, which the row placement below
    // must match.
    put32(22, static_cast<std::uint32_t>(frame.height));
    put16(26, 1);
    put16(28, 24);
    put32(34, imageBytes);
    for (int y = 0; y < frame.height; ++y) {
        // The frame's top row goes last: at height 480, y = 0 lands in file row 479 and y = 479
        // directly after the headers.
        std::uint8_t* row = file.data() + 54 + static_cast<std::size_t>(frame.height - 1 - y) * rowBytes;
        for (int x = 0; x < frame.width; ++x) {
            const std::uint32_t c = ReadFramePixel(frame.bits, frame.pitch, frame.format, x, y);
            // The low byte of 0x00RRGGBB is blue, and BMP stores blue, green, red.
            row[x * 3] = static_cast<std::uint8_t>(c);
            row[x * 3 + 1] = static_cast<std::uint8_t>(c >> 8);
            row[x * 3 + 2] = static_cast<std::uint8_t>(c >> 16);
        }
    }
    const bool ok = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    // fclose stands first so that the file is closed even after a short write; it also reports
    // buffered data that could not be flushed.
    return std::fclose(out) == 0 && ok;
}

}  // namespace platform
