#pragma once
// Conversion of one row of pixels between surface layouts, for the picture
// readers and writers.

#include "graphics/surface_type.h"

class CPlaneConverter {
public:
    // Converts count pixels from src (srcType) into dst (dstType). 0 for a
    // supported pair (nothing written when count <= 0), 1 for any other pair
    // (nothing written).
    static int ConvertLine(const void* src, SurfaceType srcType, void* dst, SurfaceType dstType, int count);
};
