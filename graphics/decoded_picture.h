#pragma once
// A picture file decoded into pixel memory of its own, away from any surface
// and any screen, so that another thread than the one that draws it can do
// the reading and the decoding. Only what a surface's LoadFromFile decodes
// straight into its memory is taken here (uncompressed BMP of 16 or 24 bits,
// VOZ): every other file, and every file that does not read or decode, gives
// nothing, and its surface then loads it itself, which says why it failed.
// Nothing here reports anything.

#include <cstdint>
#include <string>

#include "graphics/pixel_block.h"
#include "graphics/surface_type.h"

struct DecodedPicture {
    PixelBlock pixels;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t pitch = 0;  // width times the bytes of a pixel: rows without gaps
    // The type LoadFromFile was asked for, and the one the pixels have (its
    // alpha counterpart for a VOZ picture).
    SurfaceType asked = FormatQueryFailed;
    SurfaceType type = FormatQueryFailed;
};

// Reads the named file (CFile's road: loose file, archive or memory file)
// and decodes it into a new block of `type`, as LoadFromFile(name, type)
// would fill a surface. False, with `out` left empty, when the file is not
// one taken here or does not read or decode.
bool DecodePictureFile(const std::string& name, SurfaceType type, DecodedPicture* out);
