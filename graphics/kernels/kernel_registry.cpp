/*
 * Keeps two parallel tables, one of blit kernels and one of block drawers, filled by the family
 * functions and then handed out read-only.
 */
#include "graphics/kernels/kernel_registry.h"

#include "frame/exceptions.h"

void BltKernelRegistry::Add(std::uint32_t op, SurfaceType dst, SurfaceType src, BltKernel kernel,
                            BltBlocksKernel blocks) {
    // Checked before either table is written, so a rejected entry changes nothing. The lookups
    // answer the same range with null instead of throwing.
    if (op >= kOps || dst < 0 || dst >= kSurfaceTypeCount || src < 0 || src >= kSurfaceTypeCount)
        throw CRuntimeException("");
    table_[op][dst][src] = kernel;
    // A second Add for the same triple replaces both entries, so leaving out blocks then clears an
    // earlier block drawer.
    blocks_[op][dst][src] = blocks;
}

BltKernel BltKernelRegistry::Find(std::uint32_t op, SurfaceType dst, SurfaceType src) const {
    if (op >= kOps || dst < 0 || dst >= kSurfaceTypeCount || src < 0 || src >= kSurfaceTypeCount) return nullptr;
    return table_[op][dst][src];
}

BltBlocksKernel BltKernelRegistry::FindBlocks(std::uint32_t op, SurfaceType dst, SurfaceType src) const {
    if (op >= kOps || dst < 0 || dst >= kSurfaceTypeCount || src < 0 || src >= kSurfaceTypeCount) return nullptr;
    return blocks_[op][dst][src];
}

namespace {

BltKernelRegistry BuildRegistry() {
    BltKernelRegistry registry;
    RegisterCopyKernels(registry);
    RegisterKeyCopyKernels(registry);
    RegisterAddSubKernels(registry);
    RegisterLevelAddSubKernels(registry);
    RegisterBlendKernels(registry);
    RegisterMixKernels(registry);
    return registry;
}

}  // namespace

const BltKernelRegistry& BltKernels() {
    // Initialised once, even when several threads make the first call together.
    static const BltKernelRegistry registry = BuildRegistry();
    return registry;
}
