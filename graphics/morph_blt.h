#pragma once
// Polygon-mapping blits: a source picture drawn onto any polygon of the
// destination. Each destination vertex names the source pixel that belongs
// to it; every destination pixel inside the polygon takes the one source
// pixel found by interpolating those points along the edges and along the
// row (nearest pixel, no filtering). CSurfaceInfo::MorphBlt is the entry
// (morph_blt.cpp); the walk and the kernels live in kernels/morph_*.

#include <cstdint>

#include "graphics/geometry.h"
#include "graphics/surface_info.h"
#include "graphics/surface_type.h"

// The caller's record; only read.
struct MorphBltParam {
    const Point* srcPoints = nullptr;  // pointCount source pixels, one per vertex
    const Point* dstPoints = nullptr;  // pointCount vertices in order around the polygon (either way)
    const Rect* dstClip = nullptr;     // null: the whole destination
    // Non-zero: source points lie one past the last pixel to draw (a whole
    // w x h picture is the corners (0, 0) to (w, h)); every source step
    // divides by one more than its destination distance.
    std::uint8_t srcEndExclusive = 0;
    std::int32_t pointCount = 0;
};

enum MorphBltOp : std::uint32_t {
    MorphOp_Copy = 0,     // every covered pixel takes its source pixel, converted
    MorphOp_KeyCopy = 1,  // source pixels of the source's key colour leave the destination alone
};

// A kernel for one (operation, destination type, source type). Both surfaces
// are locked and of the kernel's types; key is the colour key packed as one
// source pixel (operation 1 only). -1 when a pointer is null or the polygon
// is refused (nothing drawn), else 0, also when nothing was visible.
using MorphKernel = std::int32_t (*)(const CSurfaceInfo* src, CSurfaceInfo* dst, std::uint32_t key,
                                     const MorphBltParam* param);

// Null when the pair has no kernel for op (or a code is out of range).
MorphKernel FindMorphKernel(std::uint32_t op, SurfaceType dst, SurfaceType src);
