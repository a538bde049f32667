// BMP forms as other programs write them decode to the pixels written; every
// damaged or hostile header fails with a status, and no prefix of a good file
// ever yields different pixels.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/image_decoder.h"

// Fixtures name only the fields that matter to them.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

using platform::ImageStatus;
using Bytes = std::vector<std::uint8_t>;

// Writes the low byte first, as BMP stores its numbers. The buffer is not grown: at + 1 must
// already lie inside it.
void Put16(Bytes& b, std::size_t at, std::uint32_t v) { b[at] = std::uint8_t(v), b[at + 1] = std::uint8_t(v >> 8); }
// The same for four bytes: 0x7FFFFFFF at 10 becomes FF FF FF 7F in bytes 10 to 13.
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}

// Describes a BMP by its fields; the defaults give an uncompressed 24-bit file with a 40-byte
// header. The pixel bytes are copied as they stand, so a fixture supplies its own row padding and
// row order. Designated initialisers must name the fields in the order declared here.
struct BmpLayout {
    std::uint32_t headerSize = 40;
    std::int32_t width = 0, height = 0;
    int bitCount = 24;
    std::uint32_t compression = 0;
    std::uint32_t colorsUsed = 0;
    std::vector<std::uint32_t> palette;  // 0x00RRGGBB
    std::vector<std::uint32_t> masks;    // written after a 40-byte header, else inside
    Bytes pixels;                        // as stored
};

// Lays out the 14-byte file header, the info header, any masks, the palette and the pixels, in
// that order. With a 40-byte header and two colours the pixels start at 14 + 40 + 2 * 4 = 62;
// three masks in place of the colours would make it 66.
Bytes BuildBmp(const BmpLayout& s) {
    std::size_t entry = s.headerSize == 12 ? 3 : 4;
    std::size_t afterHeader = 14 + s.headerSize + (s.headerSize == 40 ? s.masks.size() * 4 : 0);
    std::size_t offBits = afterHeader + s.palette.size() * entry;
    // Everything before the pixels exists and is zero from here on, so Put16 and Put32 have room
    // to write and the fields left out read as 0.
    Bytes b(offBits, 0);
    b[0] = 'B', b[1] = 'M';
    Put32(b, 10, std::uint32_t(offBits));
    Put32(b, 14, s.headerSize);
    // The 12-byte header has 16-bit sizes and no room for compression, colour count or masks, so
    // those fields of the layout are ignored.
    if (s.headerSize == 12) {
        Put16(b, 18, std::uint32_t(s.width));
        Put16(b, 20, std::uint32_t(s.height));
        Put16(b, 22, 1);
        Put16(b, 24, std::uint32_t(s.bitCount));
    } else {
        Put32(b, 18, std::uint32_t(s.width));
        Put32(b, 22, std::uint32_t(s.height));
        Put16(b, 26, 1);
        Put16(b, 28, std::uint32_t(s.bitCount));
        Put32(b, 30, s.compression);
        Put32(b, 46, s.colorsUsed);
        // Offset 54 is right behind a 40-byte header and also inside a 108-byte one, so the same
        // line serves both.
        for (std::size_t i = 0; i < s.masks.size(); ++i) Put32(b, 14 + 40 + i * 4, s.masks[i]);
    }
    for (std::size_t i = 0; i < s.palette.size(); ++i) {
        std::size_t at = afterHeader + i * entry;
        // Colours are stored blue, green, red; in a four-byte entry the last byte stays 0.
        b[at] = std::uint8_t(s.palette[i]);
        b[at + 1] = std::uint8_t(s.palette[i] >> 8);
        b[at + 2] = std::uint8_t(s.palette[i] >> 16);
    }
    b.insert(b.end(), s.pixels.begin(), s.pixels.end());
    // The file size can be written only now that the pixels are appended.
    Put32(b, 2, std::uint32_t(b.size()));
    return b;
}

// On failure rgb stays empty and result tells why; info is filled in by the probe that runs first.
struct Decoded {
    platform::ImageResult result;
    platform::ImageInfo info;
    std::vector<std::uint32_t> rgb;  // top-down 0xRRGGBB
};

// Probes for the size, makes a target of just that size and decodes into it. Pixels the decoder
// leaves alone keep the background byte in all three channels.
Decoded Decode(const Bytes& file, std::uint8_t background = 0) {
    Decoded d;
    d.result = platform::ProbeImage(file, d.info);
    if (!d.result.ok()) return d;
    int w = d.info.width, h = d.info.height;
    // Rounds the row up to a multiple of 4 bytes: 9 pixels take 27 bytes and get a pitch of 28.
    std::ptrdiff_t pitch = (w * 3 + 3) & ~3;
    Bytes target(std::size_t(pitch * h), background);
    d.result = platform::DecodeImage(file, {target.data(), pitch, w, h});
    if (!d.result.ok()) return d;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = &target[std::size_t(y * pitch + x * 3)];
            // The target holds blue, green, red; they are turned round into 0xRRGGBB to compare
            // with the expected lists.
            d.rgb.push_back(std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0]);
        }
    return d;
}

// The size here is the decoded one, so height is positive even where the layout stores a negative
// one.
struct Case {
    std::string name;
    BmpLayout layout;
    int width, height;
    std::vector<std::uint32_t> expected;  // top-down
};

std::vector<Case> Cases() {
    std::vector<Case> cases;
    const std::uint32_t R = 0xFF0000, G = 0x00FF00, B = 0x0000FF, W = 0xFFFFFF, K = 0x000000, Y = 0x808000;
    {
        // 9 pixels wide: the row takes 2 bytes plus 2 of padding. Bottom row first.
        BmpLayout s{.width = 9, .height = 2, .bitCount = 1, .palette = {K, W}};
        s.pixels = {0x80, 0x80, 0, 0,   // bottom: x=0 and x=8 white
                    0x55, 0x00, 0, 0};  // top: odd columns white
        // The highest bit is the leftmost pixel. The list starts with the top row, which is the
        // second one stored.
        cases.push_back({"palette1", s, 9, 2, {K, W, K, W, K, W, K, W, K, W, K, K, K, K, K, K, K, W}});
    }
    {
        BmpLayout s{.width = 3, .height = 1, .bitCount = 4, .palette = {K, R, G, B}};
        // The high half of each byte comes first: 0x12, 0x30 gives the indices 1, 2, 3, and the
        // last half byte is filler.
        s.pixels = {0x12, 0x30, 0, 0};
        cases.push_back({"palette4", s, 3, 1, {R, G, B}});
    }
    {
        // Three colours in use; index 7 is outside the table and paints black.
        BmpLayout s{.width = 4, .height = 1, .bitCount = 8, .colorsUsed = 3, .palette = {Y, R, G}};
        // Index 0 is Y, not black, so an index outside the table that fell back to the first entry
        // would be noticed.
        s.pixels = {2, 0, 7, 1};
        cases.push_back({"palette8", s, 4, 1, {G, Y, K, R}});
    }
    {
        BmpLayout s{.headerSize = 12, .width = 2, .height = 1, .bitCount = 8, .palette = {R, B}};
        // Palette entries take three bytes here, so the pixels start at 14 + 12 + 6 = 32; reading
        // four-byte entries would mix up the colours.
        s.pixels = {1, 0, 0, 0};
        cases.push_back({"core header", s, 2, 1, {B, R}});
    }
    {
        // RGB555; channels widen by shifting: 31 becomes 248.
        BmpLayout s{.width = 3, .height = 1, .bitCount = 16};
        // As 16-bit words, low byte first, these are 0x7C00, 0x03E0 and 0x001F: full red, green
        // and blue. Six bytes of pixels are padded to eight.
        s.pixels = {0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0, 0};
        cases.push_back({"rgb555", s, 3, 1, {0xF80000, 0x00F800, 0x0000F8}});
    }
    {
        BmpLayout s{.width = 3, .height = 1, .bitCount = 16, .compression = 3, .masks = {0xF800, 0x07E0, 0x001F}};
        // Green has six bits here, so its full value 63 shifts up by two to 252 (0xFC), while 31
        // in red and blue shifts by three to 248 (0xF8).
        s.pixels = {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0, 0};
        cases.push_back({"bitfields565", s, 3, 1, {0xF80000, 0x00FC00, 0x0000F8}});
    }
    {
        // A 108-byte header with masks for R, G, B in address order.
        BmpLayout s{.headerSize = 108,
                    .width = 2,
                    .height = 1,
                    .bitCount = 32,
                    .compression = 3,
                    .masks = {0x0000FF, 0x00FF00, 0xFF0000}};
        // The red mask covers the lowest byte, so 11 22 33 reads as red, green, blue. The fourth
        // byte differs between the pixels and must not matter.
        s.pixels = {0x11, 0x22, 0x33, 0xFF, 0xAA, 0xBB, 0xCC, 0x00};
        cases.push_back({"bitfields32 v4", s, 2, 1, {0x112233, 0xAABBCC}});
    }
    {
        BmpLayout s{.width = 2, .height = 1, .bitCount = 32};
        // Without masks the order is blue, green, red; the fourth byte is ignored, be it 0x99 or
        // 0.
        s.pixels = {0x33, 0x22, 0x11, 0x99, 0xCC, 0xBB, 0xAA, 0x00};
        cases.push_back({"bgrx32", s, 2, 1, {0x112233, 0xAABBCC}});
    }
    {
        // Negative height: rows run top-down.
        BmpLayout s{.width = 1, .height = -2, .bitCount = 24};
        s.pixels = {0x00, 0x00, 0xFF, 0, 0xFF, 0x00, 0x00, 0};
        cases.push_back({"top-down 24", s, 1, 2, {R, B}});
    }
    {
        // RLE8: a run, an absolute block (padded), end of line, a jump, end.
        BmpLayout s{.width = 4, .height = 3, .bitCount = 8, .compression = 1, .palette = {K, R, G, B}};
        // A nonzero first byte is a run length followed by its index. After a 0 comes a code: 0
        // ends the line, 1 ends the picture, 2 jumps by the next two bytes, and 3 or more counts
        // indices that follow, padded to an even number of bytes. Pixels passed over show Decode's
        // background, 0, which is K.
        s.pixels = {3, 1, 0, 0,              // bottom: R R R .
                    0, 3, 2, 3, 1, 0, 0, 0,  // middle: G B R .
                    0, 2, 2, 0,              // jump 2 right on the top row
                    2, 3,                    // top: . . B B
                    0, 1};
        cases.push_back({"rle8", s, 4, 3, {K, K, B, B, G, B, R, K, R, R, R, K}});
    }
    {
        // RLE4: a run alternates the nibbles; an absolute block of 3 indices.
        BmpLayout s{.width = 5, .height = 1, .bitCount = 4, .compression = 2, .palette = {K, R, G, B}};
        // The run of 2 takes 1 then 2 from 0x12, giving R G; the block of 3 takes 3, 2, 1 from
        // 0x32, 0x10, giving B G R, and its last half byte is filler.
        s.pixels = {2, 0x12, 0, 3, 0x32, 0x10, 0, 1};
        cases.push_back({"rle4", s, 5, 1, {R, G, B, G, R}});
    }
    return cases;
}

TEST(ImageDecoderBmp, EveryFormDecodesToThePixelsWritten) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        Decoded d = Decode(BuildBmp(c.layout));
        ASSERT_TRUE(d.result.ok()) << d.result.message;
        EXPECT_EQ(d.info.format, platform::ImageFormat::Bmp);
        EXPECT_EQ(d.info.width, c.width);
        EXPECT_EQ(d.info.height, c.height);
        EXPECT_EQ(d.info.bitCount, c.layout.bitCount);
        EXPECT_EQ(d.rgb, c.expected);
    }
}

TEST(ImageDecoderBmp, NoPrefixOfAGoodFileGivesOtherPixels) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        Bytes full = BuildBmp(c.layout);
        for (std::size_t n = 0; n < full.size(); ++n) {
            // Past the first few bytes, the cut copy still states the full file size in its
            // header, so just the length handed over shows that something is gone.
            Bytes cut(full.begin(), full.begin() + std::ptrdiff_t(n));
            Decoded d = Decode(cut);
            if (d.result.ok()) {
                // Only the padding of the last row may go missing.
                EXPECT_EQ(d.rgb, c.expected) << "prefix " << n;
            } else {
                EXPECT_FALSE(d.result.message.empty());
            }
        }
    }
}

TEST(ImageDecoderBmp, CutPixelDataAndRunsAreTruncated) {
    BmpLayout s{.width = 4, .height = 4, .bitCount = 24, .pixels = Bytes(48, 0x40)};
    Bytes file = BuildBmp(s);
    // The rows are 12 bytes with no padding, so 13 bytes take away the last row and one byte of
    // the row before it: pixels are lost for certain.
    file.resize(file.size() - 13);
    EXPECT_EQ(Decode(file).result.status, ImageStatus::Truncated);

    BmpLayout rle{
        .width = 4, .height = 2, .bitCount = 8, .compression = 1, .palette = {0, 0xFF}, .pixels = {4, 1, 0, 0}};
    EXPECT_EQ(Decode(BuildBmp(rle)).result.status, ImageStatus::Truncated);  // no end code, a row missing
}

TEST(ImageDecoderBmp, HostileHeadersFailCleanly) {
    BmpLayout good{.width = 2, .height = 2, .bitCount = 24, .pixels = Bytes(16, 0)};
    struct Hostile {
        std::string name;
        std::function<void(Bytes&)> damage;
        ImageStatus status;
    };
    // Each entry spoils one or two header fields by offset: 10 is where the pixels start, 14 the
    // header size, 18 the width, 22 the height, 28 the bits per pixel and 30 the compression. The
    // height 0x80000000 has no positive counterpart in 32 bits, so it cannot simply be negated. In
    // the 30000 x 30000 entry it is the product, 900 million pixels, that is too large.
    std::vector<Hostile> table = {
        {"offset past the end", [](Bytes& b) { Put32(b, 10, 0x7FFFFFFF); }, ImageStatus::Corrupt},
        {"offset inside the header", [](Bytes& b) { Put32(b, 10, 20); }, ImageStatus::Corrupt},
        {"zero width", [](Bytes& b) { Put32(b, 18, 0); }, ImageStatus::Corrupt},
        {"negative width", [](Bytes& b) { Put32(b, 18, std::uint32_t(-5)); }, ImageStatus::Corrupt},
        {"zero height", [](Bytes& b) { Put32(b, 22, 0); }, ImageStatus::Corrupt},
        {"most negative height", [](Bytes& b) { Put32(b, 22, 0x80000000u); }, ImageStatus::TooLarge},
        {"huge width", [](Bytes& b) { Put32(b, 18, 1u << 20); }, ImageStatus::TooLarge},
        {"too many pixels", [](Bytes& b) { Put32(b, 18, 30000), Put32(b, 22, 30000); }, ImageStatus::TooLarge},
        {"width beyond the data", [](Bytes& b) { Put32(b, 18, 4000); }, ImageStatus::Truncated},
        {"2 bits per pixel", [](Bytes& b) { Put16(b, 28, 2); }, ImageStatus::Unsupported},
        {"embedded JPEG", [](Bytes& b) { Put32(b, 30, 4); }, ImageStatus::Unsupported},
        {"unknown compression", [](Bytes& b) { Put32(b, 30, 77); }, ImageStatus::Unsupported},
        {"RLE8 on 24 bits", [](Bytes& b) { Put32(b, 30, 1); }, ImageStatus::Corrupt},
        {"bit fields on 24 bits", [](Bytes& b) { Put32(b, 30, 3); }, ImageStatus::Corrupt},
        {"header of 20 bytes", [](Bytes& b) { Put32(b, 14, 20); }, ImageStatus::Unsupported},
        {"header longer than the file", [](Bytes& b) { Put32(b, 14, 1000); }, ImageStatus::Corrupt},
    };
    for (const Hostile& h : table) {
        SCOPED_TRACE(h.name);
        // Built anew for each entry, so the damage of one does not carry over to the next.
        Bytes file = BuildBmp(good);
        h.damage(file);
        Decoded d = Decode(file);
        EXPECT_EQ(d.result.status, h.status) << d.result.message;
        EXPECT_FALSE(d.result.message.empty());
    }

    // The three masks do not overlap, so the gap in the red one, bits 4 to 7 and 12 to 15, is what
    // has to be refused.
    BmpLayout split{.width = 1,
                    .height = 1,
                    .bitCount = 16,
                    .compression = 3,
                    .masks = {0xF0F0, 0x0F00, 0x000F},
                    .pixels = {0, 0, 0, 0}};
    EXPECT_EQ(Decode(BuildBmp(split)).result.status, ImageStatus::Corrupt);  // red mask in two runs
    BmpLayout noTable{.width = 1, .height = 1, .bitCount = 8, .pixels = {0, 0, 0, 0}};
    Bytes file = BuildBmp(noTable);
    // 54 bytes are the two headers alone. A colour count of 0 at 8 bits means a full table of 256
    // entries, and none of it is there.
    file.resize(54);  // the table and the pixels are gone
    Put32(file, 10, 54);
    EXPECT_EQ(Decode(file).result.status, ImageStatus::Truncated);
}

TEST(ImageDecoderBmp, PaintsOverTheTargetAndClipsToIt) {
    // RLE leaves skipped pixels as the target had them; a smaller target clips.
    BmpLayout s{.width = 3,
                .height = 1,
                .bitCount = 8,
                .compression = 1,
                .palette = {0, 0xFF0000},
                .pixels = {0, 2, 2, 0, 1, 1, 0, 1}};
    // The data jumps two pixels right, paints one of index 1 and ends. The background 0x11 differs
    // from palette entry 0, so pixels filled with that entry instead of being left alone would
    // show.
    Decoded d = Decode(BuildBmp(s), 0x11);
    ASSERT_TRUE(d.result.ok()) << d.result.message;
    EXPECT_EQ(d.rgb, (std::vector<std::uint32_t>{0x111111, 0x111111, 0xFF0000}));

    BmpLayout big{.width = 3, .height = 2, .bitCount = 24, .pixels = {1, 1, 1, 2, 2, 2, 3, 3, 3, 0, 0, 0,
                                                                      4, 4, 4, 5, 5, 5, 6, 6, 6, 0, 0, 0}};
    Bytes file = BuildBmp(big);
    // Two pixels use 6 of the 8 bytes in the row, and the rest would be hit by a third pixel.
    std::uint8_t target[2 * 3 + 2] = {};  // 2 x 1, pitch 8, then a guard
    target[6] = target[7] = 0xEE;
    ASSERT_TRUE(platform::DecodeImage(file, {target, 8, 2, 1}).ok());
    // The wider, taller picture is clipped, not scaled: the target gets the first two pixels of
    // its top row.
    EXPECT_EQ(target[0], 4);  // the top row is the second stored one
    EXPECT_EQ(target[3], 5);
    EXPECT_EQ(target[6], 0xEE);
}

TEST(ImageDecoderBmp, DibInTwoPieces) {
    BmpLayout s{.width = 2, .height = 1, .bitCount = 8, .palette = {0x0000FF, 0x00FF00}, .pixels = {1, 0, 0, 0}};
    Bytes file = BuildBmp(s);
    // Skips the 14-byte file header and takes the info header with its two four-byte colours; the
    // pixels start right after, at 62.
    std::span<const std::uint8_t> header(file.data() + 14, 40 + 8);
    std::span<const std::uint8_t> bits(file.data() + 62, 4);
    platform::ImageInfo info;
    ASSERT_TRUE(platform::ProbeDib(header, bits, info).ok());
    EXPECT_EQ(info.width, 2);
    std::uint8_t target[8] = {};
    ASSERT_TRUE(platform::DecodeDib(header, bits, {target, 8, 2, 1}).ok());
    // The indices are 1, 0, so the first pixel is green, at byte 1 of its blue, green, red triple,
    // and the second is blue, at byte 3.
    EXPECT_EQ(target[1], 0xFF);  // green
    EXPECT_EQ(target[3], 0xFF);  // blue
    // Two pixels need two index bytes, and one is given.
    EXPECT_EQ(platform::DecodeDib(header, bits.first(1), {target, 8, 2, 1}).status, ImageStatus::Truncated);
}

TEST(ImageDecoder, UnknownDataIsNotRecognised) {
    platform::ImageInfo info;
    Bytes junk = {'I', 'C', 'O', 0, 1, 2, 3};
    EXPECT_EQ(platform::ProbeImage(junk, info).status, ImageStatus::NotRecognised);
    // Empty input gets the same status as data of an unknown kind, not Truncated.
    EXPECT_EQ(platform::ProbeImage({}, info).status, ImageStatus::NotRecognised);
    EXPECT_STREQ(platform::ImageFormatName(platform::ImageFormat::Jpeg), "JPEG");
}

}  // namespace
