#pragma once
// The pixel memory of a surface or a bitmap. A new block reads as zeros, as a
// new picture starts black, but it is not written to get there: a large block
// comes from the system already zeroed, so a surface filled or decoded right
// after it is made is written once, and pages never drawn on cost nothing.
// A block that is written whole before anything reads it (a copy of the
// screen) is not zeroed at all: its pages are mapped in at once instead.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "platform/heap_policy.h"

struct PixelBlockFree {
    void operator()(std::uint8_t* block) const noexcept { std::free(block); }
};

using PixelBlock = std::unique_ptr<std::uint8_t[], PixelBlockFree>;

// Null when the memory cannot be had.
inline PixelBlock AllocatePixelBlock(std::size_t bytes) {
    return PixelBlock(static_cast<std::uint8_t*>(std::calloc(bytes, 1)));
}

// A block whose every byte is written before anything reads it: its contents
// are undefined. A large one is mapped in with one call rather than a fault
// per page under the first writes. Null when the memory cannot be had.
inline PixelBlock AllocatePixelBlockToWrite(std::size_t bytes) {
    constexpr std::size_t kPrefaultBytes = 64u << 10;
    PixelBlock block(static_cast<std::uint8_t*>(std::malloc(bytes)));
    if (block && bytes >= kPrefaultBytes) platform::PrefaultForWriting(block.get(), bytes);
    return block;
}
