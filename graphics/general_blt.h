#pragma once
// The general blit: operation codes, the clipping every kernel starts with,
// and the colour-key packing of the dispatcher. CSurfaceInfo::GeneralBlt is
// the entry (defined in general_blt.cpp).

#include <cstdint>

#include "graphics/geometry.h"
#include "graphics/surface_info.h"

enum GeneralBltOp : std::uint32_t {
    BltOp_Copy = 0,     // copy, converting the pixel format
    BltOp_KeyCopy = 1,  // copy all but the source's key colour
    BltOp_Add = 2,      // saturated add (alpha sources scaled by alpha)
    BltOp_Sub = 3,      // saturated subtract
    BltOp_KeyAdd = 4,
    BltOp_KeySub = 5,
    BltOp_LevelAdd = 6,  // add scaled by the level
    BltOp_LevelSub = 7,
    BltOp_KeyLevelAdd = 8,
    BltOp_KeyLevelSub = 9,
    BltOp_AlphaBlend = 10,  // blend by the source alpha
    BltOp_Unused11 = 11,    // refused
    BltOp_Unused12 = 12,    // refused
    BltOp_LevelBlend = 13,  // blend by level (times source alpha)
    BltOp_KeyLevelBlend = 14,
    BltOp_AlphaLevelBlend = 15,
    BltOp_Mix = 16,  // source * weight1 + destination * weight2
    BltOp_KeyMix = 17,
};

inline constexpr std::uint32_t kBltOpCount = 18;

// What a kernel walks: the clipped rectangles and, when stretching, the
// error-term stepping per axis.
struct BltClipResult {
    bool sameSize = false;  // true: unstretched rows; false: stretched walk
    Rect srcRect;           // stretched: only left and top are moved by the clip
    Rect dstRect;           // exactly the pixels that are written
    Rect clipRect;          // the clip in force, clamped to the destination
    std::int32_t xError = 0, xRemainder = 0, xDenominator = 0, xStep = 0;
    std::int32_t yError = 0, yRemainder = 0, yDenominator = 0, yStep = 0;
};

// 0 when something is left to draw (out filled), 1 when nothing is. Reads
// only the sizes of both descriptors. A null param draws nothing.
std::uint32_t ClipBltRect(const CSurfaceInfo& dst, const CSurfaceInfo& src, const BltParam* param, BltClipResult* out);

// The source key 0xAARRGGBB as one source pixel (its bytes in a u32, low
// address first); the kernels compare the part their format says.
std::uint32_t PackBltKey(std::uint32_t colorKey, SurfaceType src, SurfaceType dst, std::uint32_t op);
