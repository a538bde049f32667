/*
 * Gives tests surfaces whose pixels live in a vector they can inspect. TestImage fills a bare
 * CSurfaceInfo by hand, while MemorySurface supplies the overrides that CSurface needs and goes
 * through its own descriptor. In both, the descriptor points into the vector, so resizing the
 * vector directly would leave bits dangling.
 */
#pragma once
// Surfaces over test-owned memory: random contents, guard bytes around the
// pixels, row padding, and optionally bottom-up rows (negative pitch), so a
// whole-buffer compare catches any write outside the pixels.

#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "graphics/surface.h"
#include "graphics/surface_info.h"

struct TestImage {
    static constexpr int kGuard = 32;

    TestImage(SurfaceType type, int width, int height, int rowPadding = 0, bool bottomUp = false) {
        // Types without a pixel size still get four bytes per pixel, so tests of unsupported
        // formats have real memory behind them.
        const int bpp = GetBytesPerPixel(type) > 0 ? GetBytesPerPixel(type) : 4;
        stride = width * bpp + rowPadding;
        memory.assign(static_cast<std::size_t>(2 * kGuard + stride * height), 0);
        info.hasMemory = true;
        info.type = type;
        info.width = width;
        info.height = height;
        if (bottomUp) {
            // Row 0 is the last row in memory and a negative pitch walks back. With stride 6 and
            // height 3, bits starts at 32 + 12 = 44 and row 2 lies at 32, right after the guard.
            info.bits = memory.data() + kGuard + stride * (height - 1);
            info.pitch = -stride;
        } else {
            info.bits = memory.data() + kGuard;
            info.pitch = stride;
        }
    }
    // A copy's info.bits would still point into the memory of the original.
    TestImage(const TestImage&) = delete;
    TestImage& operator=(const TestImage&) = delete;

    // Guard bytes and row padding are randomized too, so take the reference copy after this call.
    void Randomize(std::mt19937& rng) {
        for (auto& b : memory) b = static_cast<std::uint8_t>(rng());
    }
    std::uint8_t* At(int x, int y) { return info.PixelAddress(x, y); }

    int stride = 0;
    std::vector<std::uint8_t> memory;
    CSurfaceInfo info;
};

// A concrete surface over a TestImage-like buffer, for the CSurface members.
class MemorySurface : public CSurface {
public:
    MemorySurface(SurfaceType type, int width, int height) { CreateSurface(width, height, type); }
    int IsValid() override { return 1; }
    int GetSize(int* width, int* height) override {
        *width = GetSurfaceInfo()->width;
        *height = GetSurfaceInfo()->height;
        return 0;
    }
    // The old pixels are lost: CreateSurface zeroes the buffer.
    int Resize(int width, int height) override { return CreateSurface(width, height, GetSurfaceType()); }
    int CreateSurface(int width, int height, SurfaceType type) override {
        CSurfaceInfo* d = GetSurfaceInfo();
        const int bpp = GetBytesPerPixel(type);
        pixels.assign(static_cast<std::size_t>(width * height * bpp), 0);
        d->hasMemory = true;
        d->bits = pixels.data();
        d->pitch = width * bpp;
        d->width = width;
        d->height = height;
        d->type = type;
        // The key is read from the top left pixel, so bits, pitch, size and type have to be set
        // before these two calls.
        ResetColorKey();
        UpdateColorKey();
        return 0;
    }
    std::uint8_t* At(int x, int y) { return GetSurfaceInfo()->PixelAddress(x, y); }

    std::vector<std::uint8_t> pixels;
};
