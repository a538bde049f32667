// JPEG through libjpeg-turbo: baseline and progressive, grey, YCbCr and CMYK,
// decoded straight to B, G, R rows. The library's errors come back here by
// longjmp and become a status; a stream that ends early is an error, not a
// picture padded with grey.

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

#include <jerror.h>
#include <jpeglib.h>

#include "platform/image_decoder.h"
#include "platform/image_decoder_formats.h"

namespace platform {

using namespace image_detail;

namespace {

constexpr long kMaxDecoderMemory = 512L * 1024 * 1024;

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    bool truncated;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void OnError(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

void OnMessage(j_common_ptr cinfo, int level) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) err->truncated = true;
}

// A decompressor over memory, destroyed on every road out.
struct Decompressor {
    jpeg_decompress_struct cinfo;
    ErrorManager err;

    Decompressor() {
        std::memset(&cinfo, 0, sizeof cinfo);
        std::memset(&err, 0, sizeof err);
        cinfo.err = jpeg_std_error(&err.base);
        err.base.error_exit = OnError;
        err.base.emit_message = OnMessage;
    }
    ~Decompressor() { jpeg_destroy_decompress(&cinfo); }
};

ImageResult LibraryError(const Decompressor& d) {
    return Fail(ImageStatus::Corrupt, std::string("JPEG: ") + d.err.message);
}

// Each guarded step answers false when the library raised an error; nothing
// with a destructor lives between a jump point and its longjmp.
bool ReadHeader(Decompressor& d, std::span<const std::uint8_t> data) {
    if (setjmp(d.err.jump)) return false;
    jpeg_create_decompress(&d.cinfo);
    d.cinfo.mem->max_memory_to_use = kMaxDecoderMemory;
    jpeg_mem_src(&d.cinfo, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&d.cinfo, TRUE);
    return true;
}

bool Start(Decompressor& d, bool cmyk) {
    if (setjmp(d.err.jump)) return false;
    d.cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
    jpeg_start_decompress(&d.cinfo);
    return true;
}

// CMYK as Adobe writes it (inverted) or plain, to B, G, R.
void CmykToBgr(const std::uint8_t* src, std::uint8_t* dst, int count, bool inverted) {
    for (int x = 0; x < count; ++x, src += 4, dst += 3) {
        unsigned c = src[0], m = src[1], y = src[2], k = src[3];
        if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
        dst[0] = std::uint8_t(y * k / 255);
        dst[1] = std::uint8_t(m * k / 255);
        dst[2] = std::uint8_t(c * k / 255);
    }
}

}  // namespace

namespace image_detail {

bool LooksLikeJpeg(std::span<const std::uint8_t> data) {
    return data.size() >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

// The header, checked; the caller tells probing from decoding.
ImageResult OpenChecked(Decompressor& d, std::span<const std::uint8_t> data) {
    if (!ReadHeader(d, data))
        return d.err.truncated ? Fail(ImageStatus::Truncated, "JPEG header cut short") : LibraryError(d);
    if (d.err.truncated) return Fail(ImageStatus::Truncated, "JPEG header cut short");
    return CheckDimensions(d.cinfo.image_width, d.cinfo.image_height);
}

ImageResult ProbeJpeg(std::span<const std::uint8_t> data, ImageInfo& info) {
    Decompressor d;
    ImageResult r = OpenChecked(d, data);
    if (!r.ok()) return r;
    info.format = ImageFormat::Jpeg;
    info.width = int(d.cinfo.image_width);
    info.height = int(d.cinfo.image_height);
    info.bitCount = 24;
    return {};
}

}  // namespace image_detail

namespace {

// Rows go straight into the target when they fit it, else through scratch.
bool ReadRows(Decompressor& d, const Bgr24Target& target, std::uint8_t* scratch, bool cmyk) {
    if (setjmp(d.err.jump)) return false;
    const int columns = std::min(int(d.cinfo.output_width), target.width);
    const bool direct = !cmyk && int(d.cinfo.output_width) <= target.width;
    while (d.cinfo.output_scanline < d.cinfo.output_height) {
        const int y = int(d.cinfo.output_scanline);
        std::uint8_t* row = y < target.height ? target.bits + y * target.pitch : nullptr;
        JSAMPROW out = direct && row ? row : scratch;
        jpeg_read_scanlines(&d.cinfo, &out, 1);
        if (d.err.truncated) return true;
        if (row == nullptr || out == row) continue;
        if (cmyk)
            CmykToBgr(out, row, columns, d.cinfo.saw_Adobe_marker);
        else
            std::memcpy(row, out, std::size_t(columns) * 3);
    }
    jpeg_finish_decompress(&d.cinfo);
    return true;
}

}  // namespace

namespace image_detail {

ImageResult DecodeJpeg(std::span<const std::uint8_t> data, const Bgr24Target& target) {
    Decompressor d;
    ImageResult r = OpenChecked(d, data);
    if (!r.ok()) return r;
    const bool cmyk = d.cinfo.jpeg_color_space == JCS_CMYK || d.cinfo.jpeg_color_space == JCS_YCCK;
    if (!Start(d, cmyk)) return LibraryError(d);
    std::unique_ptr<std::uint8_t[]> scratch(new std::uint8_t[std::size_t(d.cinfo.output_width) * (cmyk ? 4 : 3)]);
    if (!ReadRows(d, target, scratch.get(), cmyk)) return LibraryError(d);
    if (d.err.truncated) return Fail(ImageStatus::Truncated, "JPEG data ends before the picture does");
    return {};
}

}  // namespace image_detail

}  // namespace platform
