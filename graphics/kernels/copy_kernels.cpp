// Op 0: copy with format conversion.

#include "graphics/blend_tables.h"
#include "graphics/kernels/blit_frame.h"
#include "graphics/kernels/copy_pixel.h"
#include "graphics/kernels/narrow_rows.h"
#include "graphics/kernels/pixel_kind.h"
#include "graphics/kernels/rgb24_rows.h"

namespace blit {
namespace {

// The palette target maps the 15-bit colour through the screen's palette.
struct CopyPal8FromRgb555 {
    static constexpr SurfaceType kDst = Pal8, kSrc = Rgb555;
    explicit CopyPal8FromRgb555(const BltOpParam&) {}
    void operator()(std::uint8_t* d, const std::uint8_t* s) const { *d = Rgb555ToPal8Table[pixel::Load16(s) & 0x7FFF]; }
};

// 32-bit byte-ordered pixels to 16-bit ones, whole rows in vector
// registers; the per-pixel copy finishes each row.
template <SurfaceType D, SurfaceType S>
struct NarrowCopy : CopyPixel<D, S> {
    explicit NarrowCopy(const BltOpParam& p) : CopyPixel<D, S>(p) {}

#if defined(MORVEL_SSE2_ROWS)
    void Row(std::uint8_t* __restrict d, const std::uint8_t* __restrict s, int n) const {
        for (int i = rows::Narrow<D == Rgb565, !IsRedHigh(S)>(wide, d, s, n); i < n; ++i) (*this)(d + 2 * i, s + 4 * i);
    }

    bool wide = rows::Wide();
#endif
};

// 32-bit byte-ordered pixels to 24-bit ones, whole rows in vector
// registers; the per-pixel copy finishes each row.
template <SurfaceType D, SurfaceType S>
struct To24Copy : CopyPixel<D, S> {
    explicit To24Copy(const BltOpParam& p) : CopyPixel<D, S>(p) {}

#if defined(MORVEL_SSE2_ROWS)
    void Row(std::uint8_t* __restrict d, const std::uint8_t* __restrict s, int n) const {
        for (int i = rows::To24<IsRedHigh(D) != IsRedHigh(S)>(wide, d, s, n); i < n; ++i) (*this)(d + 3 * i, s + 4 * i);
    }

    bool wide = rows::Wide();
#endif
};

template <SurfaceType D, SurfaceType... S>
void AddTo24Copies(BltKernelRegistry& registry) {
    (AddBltKernel<To24Copy<D, S>>(registry, BltOp_Copy), ...);
}

template <SurfaceType D, SurfaceType... S>
void AddNarrowCopies(BltKernelRegistry& registry) {
    (AddBltKernel<NarrowCopy<D, S>>(registry, BltOp_Copy), ...);
}

template <SurfaceType D, SurfaceType... S>
void AddCopies(BltKernelRegistry& registry) {
    (AddBltKernel<CopyPixel<D, S>>(registry, BltOp_Copy), ...);
}

}  // namespace
}  // namespace blit

void RegisterCopyKernels(BltKernelRegistry& registry) {
    using namespace blit;
    AddBltKernel<CopyPal8FromRgb555>(registry, BltOp_Copy);
#define MORVEL_ALL_SOURCES Rgb565, Rgb555, Rgb888, Bgr888, Xrgb8888, Xbgr8888, Argb565, Argb555, Argb8888, Abgr8888
    AddCopies<Rgb565, MORVEL_ALL_SOURCES>(registry);
    AddCopies<Rgb555, MORVEL_ALL_SOURCES>(registry);
    AddCopies<Rgb888, MORVEL_ALL_SOURCES>(registry);
    AddCopies<Bgr888, MORVEL_ALL_SOURCES>(registry);
    AddCopies<Xrgb8888, MORVEL_ALL_SOURCES>(registry);
    AddCopies<Xbgr8888, MORVEL_ALL_SOURCES>(registry);
#undef MORVEL_ALL_SOURCES
    // In place of the per-pixel entries of these pairs.
    AddNarrowCopies<Rgb565, Xrgb8888, Xbgr8888, Argb8888, Abgr8888>(registry);
    AddNarrowCopies<Rgb555, Xrgb8888, Xbgr8888, Argb8888, Abgr8888>(registry);
    AddTo24Copies<Rgb888, Xrgb8888, Xbgr8888, Argb8888, Abgr8888>(registry);
    AddTo24Copies<Bgr888, Xrgb8888, Xbgr8888, Argb8888, Abgr8888>(registry);
    AddCopies<Argb565, Rgb565, Argb565, Argb555, Argb8888, Abgr8888>(registry);
    AddCopies<Argb555, Rgb555, Argb565, Argb555, Argb8888, Abgr8888>(registry);
    AddCopies<Argb8888, Rgb888, Bgr888, Xrgb8888, Xbgr8888, Argb565, Argb555, Argb8888, Abgr8888>(registry);
    // No Rgb888 or Xrgb8888 source here: those pairs stay refused.
    AddCopies<Abgr8888, Bgr888, Xbgr8888, Argb565, Argb555, Argb8888, Abgr8888>(registry);
}
