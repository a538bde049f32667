#pragma once
// The pixel memory of a surface or a bitmap. A new block reads as zeros, as a
// new picture starts black, but it is not written to get there: a large block
// comes from the system already zeroed, so a surface filled or decoded right
// after it is made is written once, and pages never drawn on cost nothing.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

struct PixelBlockFree {
    void operator()(std::uint8_t* block) const noexcept { std::free(block); }
};

using PixelBlock = std::unique_ptr<std::uint8_t[], PixelBlockFree>;

// Null when the memory cannot be had.
inline PixelBlock AllocatePixelBlock(std::size_t bytes) {
    return PixelBlock(static_cast<std::uint8_t*>(std::calloc(bytes, 1)));
}
