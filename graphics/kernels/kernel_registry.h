#pragma once
// Which kernel serves (operation, destination type, source type).
//
// Extension point: a family of kernels (one operation or a group of them)
// lives in its own kernels/<family>_kernels.cpp and exposes one
// Register<Family>Kernels(BltKernelRegistry&) that adds an entry per pair it
// serves, usually through AddBltKernel<PixelOp>() of blit_frame.h. Declare the
// function below and call it from BuildRegistry() in kernel_registry.cpp; the
// dispatcher, the pair-set tests and the reference-model tests then see it.

#include <cstddef>
#include <cstdint>

#include "graphics/surface_info.h"
#include "graphics/surface_type.h"

// The operation's own values, as the dispatcher hands them to every kernel;
// each kernel reads what its operation needs.
struct BltOpParam {
    std::uint32_t key = 0;     // source key packed as one source pixel (PackBltKey)
    std::uint8_t level = 0;    // ops 6..9, 13..15
    std::uint8_t weight1 = 0;  // ops 16, 17: source weight
    std::uint8_t weight2 = 0;  // ops 16, 17: destination weight
};

// Both surfaces are locked and of the kernel's types. Result 1 when clipping
// leaves nothing to draw, else 0.
using BltKernel = std::uint32_t (*)(const CSurfaceInfo& src, CSurfaceInfo& dst, const BltParam& blt,
                                    const BltOpParam& op);

// One unstretched block already inside both surfaces (and any clip): its
// first destination and source pixels and its size in pixels.
struct BltBlock {
    std::uint8_t* dst;
    const std::uint8_t* src;
    std::int32_t width, height;
};
// Draws count such blocks in order, as the pair's kernel would one blit each
// but without clipping and with the operation set up once: for callers that
// draw thousands of tiny pieces (the scattered blocks of transitions).
using BltBlocksKernel = void (*)(const BltBlock* blocks, std::size_t count, std::ptrdiff_t dstPitch,
                                 std::ptrdiff_t srcPitch, const BltOpParam& op);

class BltKernelRegistry {
public:
    void Add(std::uint32_t op, SurfaceType dst, SurfaceType src, BltKernel kernel, BltBlocksKernel blocks = nullptr);
    // Null when the pair has no kernel for op (or a code is out of range).
    BltKernel Find(std::uint32_t op, SurfaceType dst, SurfaceType src) const;
    // The pair's block drawer; null as Find, or when the kernel has none.
    BltBlocksKernel FindBlocks(std::uint32_t op, SurfaceType dst, SurfaceType src) const;

    static constexpr std::uint32_t kOps = 18;

private:
    BltKernel table_[kOps][kSurfaceTypeCount][kSurfaceTypeCount] = {};
    BltBlocksKernel blocks_[kOps][kSurfaceTypeCount][kSurfaceTypeCount] = {};
};

// The process-wide registry, built on first use.
const BltKernelRegistry& BltKernels();

inline BltKernel FindBltKernel(std::uint32_t op, SurfaceType dst, SurfaceType src) {
    return BltKernels().Find(op, dst, src);
}
inline BltBlocksKernel FindBltBlocksKernel(std::uint32_t op, SurfaceType dst, SurfaceType src) {
    return BltKernels().FindBlocks(op, dst, src);
}

// Kernel families.
void RegisterCopyKernels(BltKernelRegistry& registry);         // op 0
void RegisterKeyCopyKernels(BltKernelRegistry& registry);      // op 1
void RegisterAddSubKernels(BltKernelRegistry& registry);       // ops 2 to 5
void RegisterLevelAddSubKernels(BltKernelRegistry& registry);  // ops 6 to 9
void RegisterBlendKernels(BltKernelRegistry& registry);        // ops 10, 13, 14, 15
void RegisterMixKernels(BltKernelRegistry& registry);          // ops 16, 17
