#pragma once
// Support for the polygon-mapping tests: surfaces with whole guard rows and
// padding columns of a marker byte around their pixels, source pixels that
// name their own coordinates, and a plain model of the walk.
//
// The model works each row on its own in closed form (the position on an
// edge is its start plus the rows gone times the step), where the kernels
// step incrementally and prime at the clip; it returns every destination
// pixel of the unclipped polygon with its source pixel, and the caller cuts
// it to the clip. To stay quick for polygons far larger than the surface it
// only lists the pixels inside a window.

#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "graphics/morph_blt.h"
#include "graphics/surface_info.h"

namespace morphtest {

inline constexpr std::uint8_t kMarker = 0xEE;

struct GuardedImage {
    static constexpr int kGuardRows = 3;
    static constexpr int kPadPixels = 3;

    GuardedImage(SurfaceType type, int width, int height, bool bottomUp = false) {
        bpp = GetBytesPerPixel(type);
        stride = (width + 2 * kPadPixels) * bpp;
        memory.assign(static_cast<std::size_t>(stride) * (height + 2 * kGuardRows), kMarker);
        info.hasMemory = true;
        info.type = type;
        info.width = width;
        info.height = height;
        std::uint8_t* origin = memory.data() + kPadPixels * bpp;
        if (bottomUp) {
            info.bits = origin + static_cast<std::ptrdiff_t>(stride) * (kGuardRows + height - 1);
            info.pitch = -stride;
        } else {
            info.bits = origin + static_cast<std::ptrdiff_t>(stride) * kGuardRows;
            info.pitch = stride;
        }
    }
    GuardedImage(const GuardedImage&) = delete;
    GuardedImage& operator=(const GuardedImage&) = delete;

    std::uint8_t* At(int x, int y) { return info.PixelAddress(x, y); }
    void FillRandom(std::mt19937& rng) {
        for (int y = 0; y < info.height; ++y)
            for (int x = 0; x < info.width; ++x)
                for (int i = 0; i < bpp; ++i) At(x, y)[i] = static_cast<std::uint8_t>(rng());
    }
    // Argb8888 pixels (x, y, 0xA5, 0x5A): a copy names the source pixel it
    // came from, and a read of the marker outside the pixels shows.
    void FillCoordinates() {
        for (int y = 0; y < info.height; ++y)
            for (int x = 0; x < info.width; ++x) {
                std::uint8_t* p = At(x, y);
                p[0] = static_cast<std::uint8_t>(x), p[1] = static_cast<std::uint8_t>(y), p[2] = 0xA5, p[3] = 0x5A;
            }
    }

    int bpp = 0;
    int stride = 0;
    std::vector<std::uint8_t> memory;
    CSurfaceInfo info;
};

struct Hit {
    int x, y;    // destination pixel
    int sx, sy;  // source pixel
};

// The walk's pixels inside window for param on a source of the given size;
// no value when the polygon is refused.
// *clamped (when given) counts the reads the model had to pull back into the
// source.
std::optional<std::vector<Hit>> ModelWalk(const MorphBltParam& param, int srcWidth, int srcHeight, const Rect& window,
                                          int* clamped = nullptr);

// The window a call draws in: its clip (null: the whole destination) cut to
// the destination.
Rect DrawWindow(const Rect* clip, int dstWidth, int dstHeight);

// A random polygon for a destination and source of the given sizes: convex
// n-gons (either winding), turned and mirrored rectangles, two-vertex lines,
// polygons far outside the surface or beyond the coordinate range, random
// scribbles, source points now and then outside the source, random clips.
struct RandomPolygon {
    std::vector<Point> dst, src;
    bool endExclusive = false;
    bool hasClip = false;
    Rect clip;

    MorphBltParam Param() const {
        MorphBltParam p;
        p.dstPoints = dst.data();
        p.srcPoints = src.data();
        p.pointCount = static_cast<std::int32_t>(dst.size());
        p.srcEndExclusive = endExclusive ? 1 : 0;
        p.dstClip = hasClip ? &clip : nullptr;
        return p;
    }
};

RandomPolygon MakeRandomPolygon(std::mt19937& rng, int dstW, int dstH, int srcW, int srcH);

}  // namespace morphtest
