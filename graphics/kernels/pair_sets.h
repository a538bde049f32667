#pragma once
// The sets of (destination, source) pairs the arithmetic operations serve,
// for registering one pixel operation template over a whole set.
// Op<D, S> is a pixel operation for blit_frame.h.

#include <cstdint>

#include "graphics/kernels/blit_frame.h"

namespace blit {

template <template <SurfaceType, SurfaceType> class Op, SurfaceType D, SurfaceType... S>
void AddFrom(BltKernelRegistry& registry, std::uint32_t op) {
    (AddBltKernel<Op<D, S>>(registry, op), ...);
}

// The 26 pairs of operations 2, 3, 6, 7, 13, 14, 16 and 17: each format
// without alpha from itself and from its alpha counterpart, each Argb16 from
// itself and its Rgb16, each Argb32 from itself and every 24/32-bit format
// without alpha.
template <template <SurfaceType, SurfaceType> class Op>
void AddCommonPairs(BltKernelRegistry& registry, std::uint32_t op) {
    AddFrom<Op, Rgb565, Rgb565, Argb565>(registry, op);
    AddFrom<Op, Rgb555, Rgb555, Argb555>(registry, op);
    AddFrom<Op, Rgb888, Rgb888, Argb8888>(registry, op);
    AddFrom<Op, Bgr888, Bgr888, Abgr8888>(registry, op);
    AddFrom<Op, Xrgb8888, Xrgb8888, Argb8888>(registry, op);
    AddFrom<Op, Xbgr8888, Xbgr8888, Abgr8888>(registry, op);
    AddFrom<Op, Argb565, Rgb565, Argb565>(registry, op);
    AddFrom<Op, Argb555, Rgb555, Argb555>(registry, op);
    AddFrom<Op, Argb8888, Rgb888, Bgr888, Xrgb8888, Xbgr8888, Argb8888>(registry, op);
    AddFrom<Op, Abgr8888, Rgb888, Bgr888, Xrgb8888, Xbgr8888, Abgr8888>(registry, op);
}

// The ten same-format pairs (operations 4, 5, 8, 9).
template <template <SurfaceType, SurfaceType> class Op>
void AddSameFormatPairs(BltKernelRegistry& registry, std::uint32_t op) {
    AddBltKernel<Op<Rgb565, Rgb565>>(registry, op);
    AddBltKernel<Op<Rgb555, Rgb555>>(registry, op);
    AddBltKernel<Op<Rgb888, Rgb888>>(registry, op);
    AddBltKernel<Op<Bgr888, Bgr888>>(registry, op);
    AddBltKernel<Op<Xrgb8888, Xrgb8888>>(registry, op);
    AddBltKernel<Op<Xbgr8888, Xbgr8888>>(registry, op);
    AddBltKernel<Op<Argb565, Argb565>>(registry, op);
    AddBltKernel<Op<Argb555, Argb555>>(registry, op);
    AddBltKernel<Op<Argb8888, Argb8888>>(registry, op);
    AddBltKernel<Op<Abgr8888, Abgr8888>>(registry, op);
}

// Each format without alpha from its alpha counterpart (operations 10, 15).
template <template <SurfaceType, SurfaceType> class Op>
void AddFromAlphaCounterpart(BltKernelRegistry& registry, std::uint32_t op) {
    AddBltKernel<Op<Rgb565, Argb565>>(registry, op);
    AddBltKernel<Op<Rgb555, Argb555>>(registry, op);
    AddBltKernel<Op<Rgb888, Argb8888>>(registry, op);
    AddBltKernel<Op<Bgr888, Abgr8888>>(registry, op);
    AddBltKernel<Op<Xrgb8888, Argb8888>>(registry, op);
    AddBltKernel<Op<Xbgr8888, Abgr8888>>(registry, op);
}

// Each alpha format from itself.
template <template <SurfaceType, SurfaceType> class Op>
void AddAlphaSameFormat(BltKernelRegistry& registry, std::uint32_t op) {
    AddBltKernel<Op<Argb565, Argb565>>(registry, op);
    AddBltKernel<Op<Argb555, Argb555>>(registry, op);
    AddBltKernel<Op<Argb8888, Argb8888>>(registry, op);
    AddBltKernel<Op<Abgr8888, Abgr8888>>(registry, op);
}

}  // namespace blit
