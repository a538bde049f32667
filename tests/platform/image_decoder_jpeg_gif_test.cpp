// JPEG and GIF pictures written by their own libraries' encoders decode to the
// colours written (JPEG within its loss), and cut or damaged streams fail.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <gif_lib.h>
#include <jpeglib.h>

#include "platform/image_decoder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using platform::ImageStatus;

// Components per pixel as the encoder takes them: 3 (RGB), 1 (grey), 4 (CMYK).
Bytes EncodeJpeg(int width, int height, int components, const Bytes& samples, bool progressive = false) {
    // The order of the libjpeg calls below matters: error handler, create, destination, input
    // description, defaults, overrides, start. Samples are tightly packed rows of width *
    // components bytes, with no padding between rows.
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    // The handler must be in place before jpeg_create_compress, which can already report errors
    // through it. The standard handler ends the process on a fatal error, so no call here returns
    // a failure to check.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // With a null pointer and zero size the library allocates the buffer itself, and out and size
    // are final after jpeg_finish_compress.
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = components;
    // Must be set before jpeg_set_defaults, which derives the stored colour space from it.
    cinfo.in_color_space = components == 3 ? JCS_RGB : components == 1 ? JCS_GRAYSCALE : JCS_CMYK;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    // The defaults halve the chroma resolution of RGB input, which would mix colours across the
    // quadrant borders. At factor 1 each 8 x 8 block holds a single flat colour and stays within
    // the tolerance of ExpectNear.
    for (int c = 0; c < cinfo.num_components; ++c)
        cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
    // Builds its scan list from the component count and colour space, so it has to follow
    // jpeg_set_defaults.
    if (progressive) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // jpeg_write_scanlines advances next_scanline, which drives both the loop and this offset:
        // row 2 of a 16-pixel RGB picture starts at 2 * 48 = 96.
        JSAMPROW row =
            const_cast<JSAMPROW>(&samples[std::size_t(cinfo.next_scanline) * std::size_t(width * components)]);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    Bytes result(out, out + size);
    jpeg_destroy_compress(&cinfo);
    // Destroying the compressor leaves the memory destination's buffer to the caller, so it is
    // freed here once copied.
    std::free(out);
    return result;
}

// The outcome of the last step that ran. After a failed probe bgr is empty and pitch is 0, so At
// may be used only once result is ok.
struct Picture {
    platform::ImageResult result;
    platform::ImageInfo info;
    Bytes bgr;
    int pitch = 0;

    const std::uint8_t* At(int x, int y) const { return &bgr[std::size_t(y * pitch + x * 3)]; }
};

// Probes first, because the target buffer is sized from the reported width and height. A failure
// in either step ends up in result, so the failure tests accept a refusal from both.
Picture Decode(const Bytes& data, std::uint8_t background = 0) {
    Picture p;
    p.result = platform::ProbeImage(data, p.info);
    if (!p.result.ok()) return p;
    // Rows are padded to a multiple of four bytes: width 4 gives 12, width 2 gives (6 + 3) & ~3 =
    // 8.
    p.pitch = (p.info.width * 3 + 3) & ~3;
    // The fill value lets a test recognise pixels the decoder left alone.
    p.bgr.assign(std::size_t(p.pitch * p.info.height), background);
    p.result = platform::DecodeImage(data, {p.bgr.data(), p.pitch, p.info.width, p.info.height});
    return p;
}

// Pixels are stored blue, green, red, hence the reversed indices.
void ExpectNear(const std::uint8_t* bgr, int r, int g, int b) {
    EXPECT_NEAR(bgr[2], r, 3);
    EXPECT_NEAR(bgr[1], g, 3);
    EXPECT_NEAR(bgr[0], b, 3);
}

// Four 8 x 8 blocks: red, green / blue, grey.
Bytes Quadrants() {
    Bytes rgb(16 * 16 * 3);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            std::uint8_t* p = &rgb[std::size_t((y * 16 + x) * 3)];
            // Row half times two plus column half: pixel (12, 3) gives 0 * 2 + 1 = 1, green, and
            // (3, 12) gives 2, blue.
            int q = (y / 8) * 2 + x / 8;
            static const std::uint8_t colours[4][3] = {{220, 30, 40}, {20, 200, 60}, {30, 40, 210}, {128, 128, 128}};
            std::memcpy(p, colours[q], 3);
        }
    return rgb;
}

TEST(ImageDecoderJpeg, ColourGreyAndProgressiveDecodeToTheColoursWritten) {
    for (bool progressive : {false, true}) {
        SCOPED_TRACE(progressive ? "progressive" : "baseline");
        Picture p = Decode(EncodeJpeg(16, 16, 3, Quadrants(), progressive));
        ASSERT_TRUE(p.result.ok()) << p.result.message;
        EXPECT_EQ(p.info.format, platform::ImageFormat::Jpeg);
        EXPECT_EQ(p.info.width, 16);
        EXPECT_EQ(p.info.height, 16);
        // The sampled points lie inside the blocks, clear of the colour borders.
        ExpectNear(p.At(3, 3), 220, 30, 40);
        ExpectNear(p.At(12, 3), 20, 200, 60);
        ExpectNear(p.At(3, 12), 30, 40, 210);
        ExpectNear(p.At(12, 12), 128, 128, 128);
    }
    Bytes grey(8 * 2);
    // The first row is 40 and the second 200, so swapped rows would show. Grey must expand to
    // three equal channels.
    for (std::size_t i = 0; i < grey.size(); ++i) grey[i] = i < 8 ? 40 : 200;
    Picture g = Decode(EncodeJpeg(8, 2, 1, grey));
    ASSERT_TRUE(g.result.ok()) << g.result.message;
    ExpectNear(g.At(4, 0), 40, 40, 40);
    ExpectNear(g.At(4, 1), 200, 200, 200);
}

TEST(ImageDecoderJpeg, CmykAsAdobeWritesIt) {
    // The encoder marks CMYK pictures with the Adobe marker, whose samples are
    // stored inverted: red is C 0, M 1, Y 1, K 0, written as 255, 0, 0, 255.
    Bytes cmyk;
    for (int i = 0; i < 8 * 8; ++i) cmyk.insert(cmyk.end(), {255, 0, 0, 255});
    Picture p = Decode(EncodeJpeg(8, 8, 4, cmyk));
    ASSERT_TRUE(p.result.ok()) << p.result.message;
    ExpectNear(p.At(4, 4), 255, 0, 0);
}

TEST(ImageDecoderJpeg, CutAndDamagedStreamsFail) {
    Bytes good = EncodeJpeg(16, 16, 3, Quadrants());
    // Three bytes end inside the second marker and 40 inside the header tables. Dropping the last
    // two removes just the end-of-image marker, so a stream with all its picture data is still
    // refused.
    for (std::size_t keep : {std::size_t(3), std::size_t(40), good.size() / 2, good.size() - 2}) {
        SCOPED_TRACE(keep);
        Bytes cut(good.begin(), good.begin() + std::ptrdiff_t(keep));
        Picture p = Decode(cut);
        EXPECT_FALSE(p.result.ok());
        EXPECT_FALSE(p.result.message.empty());
    }
    Bytes bad = good;
    // Bytes 0 to 3 survive, so the data still begins like a JPEG, but the first segment's length
    // now reads 65535, far past the end.
    for (std::size_t i = 4; i < 40; ++i) bad[i] = 0xFF;  // markers destroyed
    EXPECT_FALSE(Decode(bad).result.ok());
}

// GIF writing into memory through giflib's own encoder.
int WriteToVector(GifFileType* gif, const GifByteType* data, int n) {
    // UserData is the vector given to EGifOpen. Returning n reports a full write; a smaller count
    // would be an error to giflib.
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), data, data + n);
    return n;
}

struct GifFrame {
    int left, top, width, height;
    bool interlace;
    int transparent;  // -1 for none
    Bytes indices;    // row by row, top-down
};

Bytes EncodeGif(int screenWidth, int screenHeight, const std::vector<GifColorType>& colours, const GifFrame& f) {
    Bytes out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, WriteToVector, &error);
    // Selects GIF89a, the version that has graphics control extensions. It must precede
    // EGifPutScreenDesc, which writes the version out.
    EGifSetGifVersion(gif, true);
    // giflib returns null unless the colour count is a power of two, so callers pass 2 or 4
    // colours.
    ColorMapObject* map = GifMakeMapObject(int(colours.size()), colours.data());
    EGifPutScreenDesc(gif, screenWidth, screenHeight, 8, 0, map);
    if (f.transparent >= 0) {
        // The block applies to the image that follows it, so it goes out before the image
        // descriptor.
        GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, 0, f.transparent};
        GifByteType block[4];
        std::size_t n = EGifGCBToExtension(&gcb, block);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(n), block);
    }
    EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, f.interlace, nullptr);
    // An interlaced frame is written in pass order.
    std::vector<int> order;
    if (f.interlace) {
        // The four interlace passes start at rows 0, 4, 2 and 1 with steps 8, 8, 4 and 2. Nine
        // rows are written as 0, 8, 4, 2, 6, 1, 3, 5, 7.
        for (int start : {0, 4, 2, 1}) {
            int step = start == 0 || start == 4 ? 8 : start == 2 ? 4 : 2;
            for (int y = start; y < f.height; y += step) order.push_back(y);
        }
    } else {
        for (int y = 0; y < f.height; ++y) order.push_back(y);
    }
    for (int y : order) EGifPutLine(gif, const_cast<GifPixelType*>(&f.indices[std::size_t(y * f.width)]), f.width);
    // Closing writes the trailer and frees gif, so out is complete only after this call. The
    // screen descriptor took its own copy of map, which is therefore freed separately.
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return out;
}

TEST(ImageDecoderGif, FirstFrameLandsAtItsPlaceOverTheTarget) {
    std::vector<GifColorType> colours = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    for (bool interlace : {false, true}) {
        SCOPED_TRACE(interlace ? "interlaced" : "progressive rows");
        // A 2 x 9 frame at (1, 1) on a 4 x 11 screen; index 3 is transparent.
        GifFrame f{1, 1, 2, 9, interlace, 3, {}};
        // Each row is one opaque pixel, alternately red and green, then a transparent one. A
        // decoder that ignored interlacing would put red row 8 where green row 1 belongs.
        for (int y = 0; y < 9; ++y) f.indices.insert(f.indices.end(), {std::uint8_t(1 + y % 2), 3});
        Picture p = Decode(EncodeGif(4, 11, colours, f), 0x11);
        ASSERT_TRUE(p.result.ok()) << p.result.message;
        EXPECT_EQ(p.info.format, platform::ImageFormat::Gif);
        EXPECT_EQ(p.info.width, 4);
        EXPECT_EQ(p.info.height, 11);
        for (int y = 0; y < 11; ++y)
            for (int x = 0; x < 4; ++x) {
                const std::uint8_t* px = p.At(x, y);
                // Column 2 is inside the frame but transparent, so it must keep the 0x11 fill,
                // like everything outside the frame.
                bool inFrame = x == 1 && y >= 1 && y <= 9;
                std::uint8_t r = 0x11, g = 0x11, b = 0x11;
                if (inFrame) (y - 1) % 2 == 0 ? (r = 255, g = 0, b = 0) : (r = 0, g = 255, b = 0);
                EXPECT_EQ(px[2], r) << x << "," << y;
                EXPECT_EQ(px[1], g) << x << "," << y;
                EXPECT_EQ(px[0], b) << x << "," << y;
            }
    }
}

TEST(ImageDecoderGif, CutAndEmptyStreamsFail) {
    std::vector<GifColorType> colours = {{0, 0, 0}, {255, 255, 255}};
    GifFrame f{0, 0, 8, 8, false, -1, Bytes(64, 1)};
    Bytes good = EncodeGif(8, 8, colours, f);
    // Shows the whole stream decodes, so the failures below come from the cutting.
    ASSERT_TRUE(Decode(good).result.ok());
    // Starts at the empty stream and stops with four bytes missing; shorter cuts are not asserted.
    for (std::size_t keep = 0; keep + 3 < good.size(); ++keep) {
        Bytes cut(good.begin(), good.begin() + std::ptrdiff_t(keep));
        Picture p = Decode(cut);
        EXPECT_FALSE(p.result.ok()) << "prefix " << keep;
    }
    // A header and a trailer with no image between them.
    Bytes noImage(good.begin(), good.begin() + 13 + 6);
    // The 19 bytes kept are the 13-byte header and screen descriptor plus two colours of three
    // bytes; 0x3B is the GIF trailer.
    noImage.push_back(0x3B);
    EXPECT_EQ(Decode(noImage).result.status, ImageStatus::Corrupt);
}

}  // namespace
