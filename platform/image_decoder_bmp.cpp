// BMP and DIB decoding: every form a device context would take. Core (12-byte)
// and Windows (40-byte and longer) information headers; 1, 4 and 8 bits
// through a colour table; 16 and 32 bits as RGB555 / BGRX or through bit
// masks; 24 bits; RLE8 and RLE4; bottom-up and top-down rows.

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "platform/image_decoder.h"
#include "platform/image_decoder_formats.h"

namespace platform {

using namespace image_detail;

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kLongestHeader = 4096;  // beyond any header version

// The JPEG and PNG codes are listed so that ParseDib can refuse them with a message of their own.
enum : std::uint32_t { kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3, kBiJpeg = 4, kBiPng = 5 };

std::uint16_t U16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
std::uint32_t U32(const std::uint8_t* p) {
    // Each byte is widened to unsigned before its shift: a last byte of 0x80 or more shifted by 24
    // as an int would run into the sign bit. Reading byte by byte also works at odd addresses and
    // on any host byte order.
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

// One colour channel of a 16 or 32-bit pixel. Narrow channels widen by
// shifting (the low bits stay 0), wide ones keep their top 8 bits.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    std::uint8_t Get(std::uint32_t pixel) const {
        if (bits == 0) return 0;
        std::uint32_t v = (pixel & mask) >> shift;
        // A 5-bit 31 becomes 31 << 3 = 248, not 255; a 10-bit 1023 becomes 1023 >> 2 = 255.
        return std::uint8_t(bits >= 8 ? v >> (bits - 8) : v << (8 - bits));
    }
};

// Splits a mask into shift and width for Channel::Get. 0x03E0 has 5 zero bits below it, leaving a
// run of 0x1F, so shift is 5 and bits is 5. False means the mask has gaps, and out is then an
// empty channel.
bool MakeChannel(std::uint32_t mask, Channel& out) {
    out = Channel{};
    // A zero mask is accepted as a channel that reads 0 everywhere. It must return here, because
    // countr_zero would give 32 and a 32-bit value cannot be shifted by that much.
    if (mask == 0) return true;
    int shift = std::countr_zero(mask);
    std::uint32_t run = mask >> shift;
    // Adding 1 to an unbroken run carries past its top bit, so nothing overlaps: 0x1F & 0x20 is 0.
    // With a gap something remains: 5 & 6 is 4. A full 32-bit mask wraps to 0 and passes.
    if ((run & (run + 1)) != 0) return false;  // the set bits must be one run
    out.mask = mask;
    out.shift = shift;
    out.bits = std::popcount(run);
    return true;
}

// A picture as ParseDib leaves it: checked header values, the colour table or channels, and a view
// of the pixel data. The painting code relies on those checks and does not repeat them. The data
// is not copied, so the caller's buffer must outlive this object.
struct Dib {
    int width = 0;
    int height = 0;
    bool topDown = false;
    int bitCount = 0;
    std::uint32_t compression = kBiRgb;
    Channel red, green, blue;
    std::array<std::array<std::uint8_t, 3>, 256> palette{};  // B, G, R
    int paletteCount = 0;
    std::int64_t stride = 0;
    std::span<const std::uint8_t> bits;
};

// header: the information header, followed by whatever may hold its masks and
// colour table; bits: the pixel data.
ImageResult ParseDib(std::span<const std::uint8_t> header, std::span<const std::uint8_t> bits, Dib& dib) {
    if (header.size() < 4) return Fail(ImageStatus::Truncated, "BMP information header missing");
    const std::uint8_t* h = header.data();
    std::uint32_t headerSize = U32(h);
    bool core = headerSize == kCoreHeaderSize;
    // Sizes from 13 to 39 are refused, so any header that is not core has all the fields read
    // below, the last of which ends at byte 36.
    if (!core && (headerSize < kInfoHeaderSize || headerSize > kLongestHeader))
        return Fail(ImageStatus::Unsupported, "BMP information header of " + std::to_string(headerSize) + " bytes");
    if (header.size() < headerSize) return Fail(ImageStatus::Truncated, "BMP information header cut short");

    std::int64_t width, height;
    std::uint32_t colorsUsed = 0;
    if (core) {
        // Core sizes are unsigned 16-bit values, so a core picture is never top-down.
        width = U16(h + 4);
        height = U16(h + 6);
        dib.bitCount = U16(h + 10);
        dib.compression = kBiRgb;
    } else {
        width = std::int32_t(U32(h + 4));
        height = std::int32_t(U32(h + 8));
        dib.bitCount = U16(h + 14);
        dib.compression = U32(h + 16);
        colorsUsed = U32(h + 32);
    }
    dib.topDown = height < 0;
    // A negative height marks rows stored from the top. The sign is dropped in 64 bits, where even
    // the lowest 32-bit value can be negated; CheckDimensions then refuses it as too large.
    if (dib.topDown) height = -height;
    if (ImageResult r = CheckDimensions(width, height); !r.ok()) return r;
    dib.width = int(width);
    dib.height = int(height);

    switch (dib.bitCount) {
        case 1:
        case 4:
        case 8:
        case 16:
        case 24:
        case 32: break;
        default: return Fail(ImageStatus::Unsupported, "BMP of " + std::to_string(dib.bitCount) + " bits per pixel");
    }
    switch (dib.compression) {
        case kBiRgb: break;
        case kBiRle8:
        case kBiRle4:
            if (dib.bitCount != (dib.compression == kBiRle8 ? 8 : 4))
                return Fail(ImageStatus::Corrupt, "BMP run-length coding does not match its bit count");
            // PaintRle places its rows by counting up from the bottom, so it has no top-down case.
            if (dib.topDown) return Fail(ImageStatus::Corrupt, "top-down BMP with run-length coding");
            break;
        case kBiBitfields:
            if (dib.bitCount != 16 && dib.bitCount != 32)
                return Fail(ImageStatus::Corrupt, "BMP bit fields need 16 or 32 bits per pixel");
            break;
        case kBiJpeg:
        case kBiPng: return Fail(ImageStatus::Unsupported, "BMP holding an embedded JPEG or PNG");
        default: return Fail(ImageStatus::Unsupported, "BMP compression " + std::to_string(dib.compression));
    }

    // Masks: after a 40-byte header they follow it; longer headers hold them.
    std::size_t tableStart = headerSize;
    std::uint32_t masks[3];
    if (dib.compression == kBiBitfields) {
        // The masks are at byte 40 of the header in both layouts, so one pointer serves for both;
        // only the length check differs.
        const std::uint8_t* m = h + kInfoHeaderSize;
        if (headerSize == kInfoHeaderSize) {
            if (header.size() < kInfoHeaderSize + 12) return Fail(ImageStatus::Truncated, "BMP bit masks missing");
            tableStart += 12;
        } else if (headerSize < kInfoHeaderSize + 12) {
            return Fail(ImageStatus::Corrupt, "BMP header too short for its bit masks");
        }
        masks[0] = U32(m);
        masks[1] = U32(m + 4);
        masks[2] = U32(m + 8);
    } else if (dib.bitCount == 16) {
        // Five bits for each colour; the top bit of the pixel belongs to no mask and is ignored.
        masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
    } else {
        masks[0] = 0xFF0000, masks[1] = 0x00FF00, masks[2] = 0x0000FF;
    }
    if (dib.bitCount == 16 || dib.bitCount == 32) {
        if (!MakeChannel(masks[0], dib.red) || !MakeChannel(masks[1], dib.green) || !MakeChannel(masks[2], dib.blue))
            return Fail(ImageStatus::Corrupt, "BMP bit mask is not one run of bits");
    }

    if (dib.bitCount <= 8) {
        std::uint32_t most = 1u << dib.bitCount;
        // A count of 0 means the full table. Limiting it to 2, 16 or 256 entries keeps the loop
        // below inside the 256-entry palette whatever the header declares.
        std::uint32_t declared = colorsUsed == 0 ? most : std::min(colorsUsed, most);
        std::size_t entry = core ? 3 : 4;
        std::size_t available = header.size() > tableStart ? (header.size() - tableStart) / entry : 0;
        // A table cut short is accepted with the entries that are there: 16 declared but room for
        // 10 gives 10, and PutIndex paints indices 10 to 15 black. Only a table with no entry at
        // all fails.
        dib.paletteCount = int(std::min<std::size_t>(declared, available));
        if (dib.paletteCount == 0) return Fail(ImageStatus::Truncated, "BMP colour table missing");
        for (int i = 0; i < dib.paletteCount; ++i) {
            const std::uint8_t* e = h + tableStart + std::size_t(i) * entry;
            dib.palette[std::size_t(i)] = {e[0], e[1], e[2]};
        }
    }

    // Stored rows are padded to a multiple of 4 bytes. Five pixels of 24 bits are 120 bits: (120 +
    // 31) / 32 * 4 = 16 bytes, of which 15 hold pixels. Two such rows need at least 16 + 15 = 31
    // bytes.
    dib.stride = (std::int64_t(dib.width) * dib.bitCount + 31) / 32 * 4;
    if (dib.compression == kBiRgb || dib.compression == kBiBitfields) {
        // The last row may go without its padding.
        std::int64_t needed = dib.stride * (dib.height - 1) + (std::int64_t(dib.width) * dib.bitCount + 7) / 8;
        if (std::int64_t(bits.size()) < needed) return Fail(ImageStatus::Truncated, "BMP pixel data cut short");
    } else if (bits.empty()) {
        return Fail(ImageStatus::Truncated, "BMP pixel data missing");
    }
    dib.bits = bits;
    return {};
}

// Maps picture positions to target bytes and clips them, for both the plain and the run-length
// painter. It refers to the target and the Dib without copying them, so both must outlive it.
struct Painter {
    const Bgr24Target& target;
    const Dib& dib;
    int columns;  // of the picture, clipped to the target

    Painter(const Bgr24Target& t, const Dib& d) : target(t), dib(d), columns(std::min(t.width, d.width)) {}

    // Target row of picture row y counted from the top; null when clipped.
    std::uint8_t* Row(std::int64_t y) const {
        if (y < 0 || y >= target.height) return nullptr;
        return target.bits + y * target.pitch;
    }
    // Row of the i-th stored row.
    std::uint8_t* StoredRow(std::int64_t i) const { return Row(dib.topDown ? i : dib.height - 1 - i); }

    // The row must not be null; callers test it first. Run-length data can move x past the right
    // edge, and such pixels are dropped here.
    void PutIndex(std::uint8_t* row, std::int64_t x, unsigned index) const {
        if (x < 0 || x >= columns) return;
        std::uint8_t* p = row + x * 3;
        if (int(index) < dib.paletteCount) {
            const auto& c = dib.palette[index];
            p[0] = c[0], p[1] = c[1], p[2] = c[2];
        } else {
            p[0] = p[1] = p[2] = 0;
        }
    }
};

// Paints uncompressed rows. ParseDib has already checked that the data covers them, and reading
// stops at the clipped column count, so a last row without padding is not overrun.
void PaintRows(const Dib& dib, const Bgr24Target& target) {
    Painter paint(target, dib);
    for (int i = 0; i < dib.height; ++i) {
        std::uint8_t* row = paint.StoredRow(i);
        // Skip rather than stop: with 10 bottom-up rows and a target 4 high, stored rows 0 to 5
        // are clipped and rows 6 to 9 are the visible ones.
        if (row == nullptr) continue;
        const std::uint8_t* src = dib.bits.data() + dib.stride * i;
        switch (dib.bitCount) {
            case 1:
                // The leftmost pixel is the highest bit. Pixel 10 is in byte 1, shifted down by 7
                // - 2 = 5.
                for (int x = 0; x < paint.columns; ++x) paint.PutIndex(row, x, (src[x >> 3] >> (7 - (x & 7))) & 1);
                break;
            case 4:
                for (int x = 0; x < paint.columns; ++x)
                    paint.PutIndex(row, x, (src[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F);
                break;
            case 8:
                for (int x = 0; x < paint.columns; ++x) paint.PutIndex(row, x, src[x]);
                break;
            // The stored order is already B, G, R, so the visible part is copied as it is.
            case 24: std::memcpy(row, src, std::size_t(paint.columns) * 3); break;
            case 16:
            case 32:
                for (int x = 0; x < paint.columns; ++x) {
                    std::uint32_t p = dib.bitCount == 16 ? U16(src + x * 2) : U32(src + x * 4);
                    std::uint8_t* d = row + std::ptrdiff_t(x) * 3;
                    d[0] = dib.blue.Get(p);
                    d[1] = dib.green.Get(p);
                    d[2] = dib.red.Get(p);
                }
                break;
        }
    }
}

// Run-length data: runs and absolute blocks of indices, with end-of-line,
// end-of-picture and jump escapes. Pixels no code reaches keep the target's
// colour. The data must end with the end-of-picture code or fill every row.
ImageResult PaintRle(const Dib& dib, const Bgr24Target& target) {
    Painter paint(target, dib);
    const bool four = dib.compression == kBiRle4;
    const std::uint8_t* p = dib.bits.data();
    const std::size_t size = dib.bits.size();
    std::size_t pos = 0;
    std::int64_t x = 0, y = 0;  // y counts rows from the bottom
    // x moves on even when the pixel is clipped, so that later pixels of the line keep their
    // place.
    auto put = [&](unsigned index) {
        if (std::uint8_t* row = paint.Row(dib.height - 1 - y)) paint.PutIndex(row, x, index);
        ++x;
    };
    // Each pass consumes at least two bytes, so the loop ends on any input. A jump may take y past
    // the last row, which ends it as well.
    while (y < dib.height) {
        // pos never passes size, so this unsigned subtraction cannot wrap.
        if (size - pos < 2) return Fail(ImageStatus::Truncated, "BMP run-length data ends early");
        unsigned count = p[pos], value = p[pos + 1];
        pos += 2;
        if (count > 0) {
            // For RLE4 the two halves of the value alternate, high half first: the bytes 03 52
            // paint 5, 2, 5.
            for (unsigned k = 0; k < count; ++k) put(four ? ((k & 1) ? value & 0x0F : value >> 4) : value);
            continue;
        }
        switch (value) {
            case 0: x = 0, ++y; break;
            case 1: return {};
            case 2:
                if (size - pos < 2) return Fail(ImageStatus::Truncated, "BMP run-length data ends early");
                // Both distances are unsigned bytes, so a jump goes only right and up.
                x += p[pos], y += p[pos + 1];
                pos += 2;
                break;
            default: {
                std::size_t bytes = four ? (value + 1) / 2 : value;
                // Absolute blocks are padded to an even length. Five RLE4 pixels take 3 bytes and
                // occupy 4.
                std::size_t padded = (bytes + 1) & ~std::size_t(1);
                if (size - pos < bytes) return Fail(ImageStatus::Truncated, "BMP run-length data ends early");
                for (unsigned k = 0; k < value; ++k) {
                    std::uint8_t b = p[pos + (four ? k / 2 : k)];
                    put(four ? ((k & 1) ? b & 0x0F : b >> 4) : b);
                }
                // The pixels were checked above but the padding byte was not; if the data ends
                // without it, pos stops at the end.
                pos += std::min(padded, size - pos);
                break;
            }
        }
    }
    return {};
}

// Finds the pixel data through the file header and passes ParseDib everything from byte 14 on, so
// that masks and a colour table behind the information header can be reached.
ImageResult ParseFile(std::span<const std::uint8_t> data, Dib& dib) {
    if (data.size() < kFileHeaderSize + 4) return Fail(ImageStatus::Truncated, "BMP headers cut short");
    std::uint32_t offBits = U32(data.data() + 10);
    std::uint32_t headerSize = U32(data.data() + kFileHeaderSize);
    // The pixels must start behind the information header, at 14 + 40 = 54 or later for a 40-byte
    // one. An offset equal to the file size passes and gives empty pixel data, which ParseDib
    // reports as truncated.
    if (offBits < kFileHeaderSize + std::min(headerSize, kLongestHeader) || offBits > data.size())
        return Fail(ImageStatus::Corrupt, "BMP pixel data offset " + std::to_string(offBits) + " outside the file");
    return ParseDib(data.subspan(kFileHeaderSize), data.subspan(offBits), dib);
}

// Needs a Dib that ParseDib accepted. Run-length data can still fail midway, and the pixels
// painted until then stay in the target.
ImageResult Paint(const Dib& dib, const Bgr24Target& target) {
    if (dib.compression == kBiRle8 || dib.compression == kBiRle4) return PaintRle(dib, target);
    PaintRows(dib, target);
    return {};
}

void Describe(const Dib& dib, ImageInfo& info) {
    info.format = ImageFormat::Bmp;
    info.width = dib.width;
    info.height = dib.height;
    info.bitCount = dib.bitCount;
}

}  // namespace

namespace image_detail {

bool LooksLikeBmp(std::span<const std::uint8_t> data) { return data.size() >= 2 && data[0] == 'B' && data[1] == 'M'; }

ImageResult ProbeBmpFile(std::span<const std::uint8_t> data, ImageInfo& info) {
    Dib dib;
    ImageResult r = ParseFile(data, dib);
    // On failure info is left as the caller passed it; ProbeImage has cleared it beforehand.
    if (r.ok()) Describe(dib, info);
    return r;
}

ImageResult DecodeBmpFile(std::span<const std::uint8_t> data, const Bgr24Target& target) {
    Dib dib;
    ImageResult r = ParseFile(data, dib);
    return r.ok() ? Paint(dib, target) : r;
}

}  // namespace image_detail

ImageResult ProbeDib(std::span<const std::uint8_t> header, std::span<const std::uint8_t> bits, ImageInfo& info) {
    info = ImageInfo{};
    Dib dib;
    ImageResult r = ParseDib(header, bits, dib);
    if (r.ok()) Describe(dib, info);
    return r;
}

// Goes straight to ParseDib with the two pieces, without a file header or an offset to check.
// DecodeImage is not involved, so the target is checked here too.
ImageResult DecodeDib(std::span<const std::uint8_t> header, std::span<const std::uint8_t> bits,
                      const Bgr24Target& target) {
    if (target.bits == nullptr || target.width < 0 || target.height < 0)
        return Fail(ImageStatus::Corrupt, "no target to paint into");
    Dib dib;
    ImageResult r = ParseDib(header, bits, dib);
    return r.ok() ? Paint(dib, target) : r;
}

}  // namespace platform
