/*
 * Decodes a PNG held in memory to BGRA bytes through libpng's simplified API. The signature, the
 * header and the size limits are checked in that order before any pixel memory is taken, and each
 * failure returns false with its reason in `error`.
 */
#include "platform/png_reader.h"

#include <png.h>

#include <new>

#include "platform/image_decoder.h"

namespace platform {

bool DecodePng(const std::uint8_t* data, std::size_t size, PngPicture& picture, std::string& error) {
    picture = PngPicture();
    if (!LooksLikePng(data, size)) {
        error = "not a PNG picture";
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) {
        error = std::string("damaged PNG: ") + image.message;
        return false;
    }
    // The product is taken in 64 bits, since two 32-bit sides can overflow 32 bits.
    if (image.width < 1 || image.height < 1 || image.width > std::uint32_t(kMaxImageSide) ||
        image.height > std::uint32_t(kMaxImageSide) ||
        std::uint64_t(image.width) * image.height > std::uint64_t(kMaxImagePixels)) {
        png_image_free(&image);
        error =
            "the PNG picture is larger than the picture limits (" + std::to_string(kMaxImageSide) + " pixels a side)";
        return false;
    }
    // Read before the next line replaces the file's own format with the wanted one.
    picture.hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = PNG_FORMAT_BGRA;
    picture.width = int(image.width);
    picture.height = int(image.height);
    try {
        picture.pixels.resize(PNG_IMAGE_SIZE(image));
    } catch (const std::bad_alloc&) {
        // Leaving between begin and finish must free libpng's state by hand; a failed begin or
        // finish frees it itself.
        png_image_free(&image);
        error = "no memory for the picture";
        return false;
    }
    if (!png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, nullptr)) {
        error = std::string("damaged PNG: ") + image.message;
        picture = PngPicture();
        return false;
    }
    return true;
}

}  // namespace platform
