// GIF through giflib: the first frame, painted at its place on the logical
// screen. Its transparent colour (from the graphics control block before it)
// and the screen outside the frame keep the target's colour, black on a fresh
// DIB. Later frames are not read.

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include <gif_lib.h>

#include "platform/image_decoder.h"
#include "platform/image_decoder_formats.h"

namespace platform {

using namespace image_detail;

namespace {

// The caller's bytes and the read position in them. giflib holds a raw pointer to this object and
// the bytes are not copied, so both must outlive the GIF handle; ProbeGif and DecodeGif declare it
// before the handle, which is therefore closed first.
struct Source {
    std::span<const std::uint8_t> data;
    std::size_t pos = 0;
};

// Called by giflib for every read. At the end of the data it returns a short count, which giflib
// reports as a failed read: with 10 bytes left and 255 wanted, it copies 10 and returns 10.
int ReadFromMemory(GifFileType* gif, GifByteType* out, int wanted) {
    auto* src = static_cast<Source*>(gif->UserData);
    // `pos` only grows by what was copied, so it never passes the size and the subtraction cannot
    // wrap.
    std::size_t n = std::min<std::size_t>(std::size_t(std::max(wanted, 0)), src->data.size() - src->pos);
    std::memcpy(out, src->data.data() + src->pos, n);
    src->pos += n;
    return int(n);
}

struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

// Only a failed read counts as Truncated; any other code is Corrupt. GifErrorString returns null
// for codes it does not know.
ImageResult GifError(int code, const char* what) {
    const char* text = GifErrorString(code);
    ImageStatus status = code == D_GIF_ERR_READ_FAILED ? ImageStatus::Truncated : ImageStatus::Corrupt;
    return Fail(status, std::string("GIF: ") + what + ": " + (text ? text : "unknown error"));
}

// What DecodeGif needs from the headers. `colors` points into memory owned by the GIF handle and
// dies with it.
struct FirstFrame {
    int screenWidth = 0, screenHeight = 0;
    int left = 0, top = 0, width = 0, height = 0;
    bool interlaced = false;
    // NO_TRANSPARENT_COLOR is -1, which no pixel index equals, so by default each pixel is
    // painted.
    int transparent = NO_TRANSPARENT_COLOR;
    const ColorMapObject* colors = nullptr;
};

// Reads up to the first image descriptor; the pixel data follows in the stream.
ImageResult OpenFirstFrame(Source& source, GifHandle& gif, FirstFrame& frame) {
    int error = 0;
    gif.reset(DGifOpen(&source, ReadFromMemory, &error));
    if (!gif) return GifError(error, "header");
    for (;;) {
        GifRecordType type;
        if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR) return GifError(gif->Error, "record");
        if (type == TERMINATE_RECORD_TYPE) return Fail(ImageStatus::Corrupt, "GIF holds no image");
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR) return GifError(gif->Error, "extension");
            // block[0] is the length of the sub-block and its bytes start at block + 1; the length
            // test keeps the parser from reading fields that are not there.
            if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= 4) {
                GraphicsControlBlock gcb;
                // A later control block overwrites an earlier one, so the last before the image
                // counts.
                if (DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_OK) frame.transparent = gcb.TransparentColor;
            }
            // The remaining sub-blocks must be read up to the null that ends them, or the next
            // record type would be taken from the middle of the extension.
            while (block != nullptr)
                if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR) return GifError(gif->Error, "extension");
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE) continue;
        if (DGifGetImageDesc(gif.get()) == GIF_ERROR) return GifError(gif->Error, "image descriptor");
        const GifImageDesc& desc = gif->Image;
        frame.left = desc.Left, frame.top = desc.Top;
        frame.width = desc.Width, frame.height = desc.Height;
        frame.interlaced = desc.Interlace;
        // The frame's own colour table goes before the screen's shared one; both may be missing,
        // which is refused below.
        frame.colors = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
        // A screen of size 0 is taken as just large enough for the frame.
        frame.screenWidth = gif->SWidth > 0 ? gif->SWidth : frame.left + frame.width;
        frame.screenHeight = gif->SHeight > 0 ? gif->SHeight : frame.top + frame.height;
        if (ImageResult r = CheckDimensions(frame.screenWidth, frame.screenHeight); !r.ok()) return r;
        if (frame.width < 1 || frame.height < 1) return Fail(ImageStatus::Corrupt, "GIF frame has no pixels");
        // The frame may be larger than its screen, so it has its own limit. The product needs 64
        // bits: 65535 x 65535 is 4294836225, too much for an int.
        if (std::int64_t(frame.width) * frame.height > kMaxImagePixels)
            return Fail(ImageStatus::TooLarge, "GIF frame is too large");
        if (frame.colors == nullptr) return Fail(ImageStatus::Corrupt, "GIF frame without a colour table");
        return {};
    }
}

}  // namespace

namespace image_detail {

bool LooksLikeGif(std::span<const std::uint8_t> data) {
    return data.size() >= 6 && std::memcmp(data.data(), "GIF", 3) == 0 &&
           (std::memcmp(data.data() + 3, "87a", 3) == 0 || std::memcmp(data.data() + 3, "89a", 3) == 0);
}

// Reports the size of the screen, not of the frame. No pixel data is unpacked, so damage there
// shows up only in DecodeGif.
ImageResult ProbeGif(std::span<const std::uint8_t> data, ImageInfo& info) {
    Source source{data};
    GifHandle gif;
    FirstFrame frame;
    ImageResult r = OpenFirstFrame(source, gif, frame);
    if (!r.ok()) return r;
    info.format = ImageFormat::Gif;
    info.width = frame.screenWidth;
    info.height = frame.screenHeight;
    info.bitCount = 24;
    return {};
}

// Rows are painted as they are unpacked, so after an error the target keeps those already done.
ImageResult DecodeGif(std::span<const std::uint8_t> data, const Bgr24Target& target) {
    Source source{data};
    GifHandle gif;
    FirstFrame frame;
    ImageResult r = OpenFirstFrame(source, gif, frame);
    if (!r.ok()) return r;

    std::vector<GifPixelType> line(std::size_t(frame.width));
    const int rows = frame.height;
    // Interlaced frames come in four passes: every 8th row from 0, every 8th
    // from 4, every 4th from 2, every 2nd from 1.
    static constexpr int kStart[4] = {0, 4, 2, 1};
    // With 10 rows the passes give 0 8, then 4, then 2 6, then 1 3 5 7 9: each row once.
    static constexpr int kStep[4] = {8, 8, 4, 2};
    const int passes = frame.interlaced ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const int start = frame.interlaced ? kStart[pass] : 0;
        const int step = frame.interlaced ? kStep[pass] : 1;
        for (int y = start; y < rows; y += step) {
            // Rows outside the target are read too, since the compressed stream can only be
            // unpacked in order.
            if (DGifGetLine(gif.get(), line.data(), frame.width) == GIF_ERROR)
                return GifError(gif->Error, "pixel data");
            const std::int64_t ty = std::int64_t(frame.top) + y;
            // Goes on instead of stopping, because a later interlace pass returns to rows higher
            // up.
            if (ty >= std::min(frame.screenHeight, target.height)) continue;
            std::uint8_t* row = target.bits + ty * target.pitch;
            // A frame at left 10, 100 wide, on a screen of 80 and a target of 64 stops at 64,
            // painting 54 pixels a row. A frame starting beyond that edge paints none.
            const int right = std::min({frame.left + frame.width, frame.screenWidth, target.width});
            for (int x = frame.left; x < right; ++x) {
                const int index = line[std::size_t(x - frame.left)];
                if (index == frame.transparent) continue;
                std::uint8_t* p = row + std::ptrdiff_t(x) * 3;
                // An index past the end of the colour table is painted black, not looked up.
                if (index < frame.colors->ColorCount) {
                    const GifColorType& c = frame.colors->Colors[index];
                    p[0] = c.Blue, p[1] = c.Green, p[2] = c.Red;
                } else {
                    p[0] = p[1] = p[2] = 0;
                }
            }
        }
    }
    return {};
}

}  // namespace image_detail

}  // namespace platform
