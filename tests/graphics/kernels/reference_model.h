#pragma once
// A slow, plain model of the general blit, written per channel from the
// operation rules and independent of the kernels: which source pixel lands
// where (closed-form stepping, no error terms), and what one destination
// pixel becomes. Tests run both on copies of the same memory and compare
// every byte.
//
// To model another operation: add its case to ReferencePixel() in
// reference_model.cpp (and its pairs to expected_pairs.h); the exactness
// tests pick it up.

#include <cstdint>
#include <vector>

#include "graphics/surface_info.h"

namespace ref {

struct Mapping {
    int dx, dy, sx, sy;
};

// Every destination pixel the blit writes and the source pixel it reads.
std::vector<Mapping> MapPixels(int dstWidth, int dstHeight, int srcWidth, int srcHeight, const BltParam& param);

// What the operation's dispatcher hands over, as the model sees it.
struct OpValues {
    std::uint32_t colorKey = 0;  // the source descriptor's key, 0xAARRGGBB
    std::uint8_t level = 0;
    std::uint8_t weight1 = 0, weight2 = 0;
};

// Whether a source pixel matches the key: the key packed the source's way,
// compared on the part the source format names.
bool IsKey(SurfaceType srcType, const std::uint8_t* s, std::uint32_t colorKey);

// Applies op to one destination pixel in place.
void ReferencePixel(unsigned op, SurfaceType dstType, SurfaceType srcType, std::uint8_t* d, const std::uint8_t* s,
                    const OpValues& values);

// Ops 2 to 10 and 13 to 17 for one pixel (reference_arith.cpp).
void ArithmeticPixel(unsigned op, SurfaceType dstType, SurfaceType srcType, std::uint8_t* d, const std::uint8_t* s,
                     const OpValues& values);

// The whole blit on dst's memory (the caller has checked the pair is served).
void ReferenceBlt(unsigned op, CSurfaceInfo& dst, const CSurfaceInfo& src, const BltParam& param,
                  const OpValues& values);

}  // namespace ref
