// Op 0: copy with format conversion.

#include "graphics/blend_tables.h"
#include "graphics/kernels/blit_frame.h"
#include "graphics/kernels/copy_pixel.h"

namespace blit {
namespace {

// The palette target maps the 15-bit colour through the screen's palette.
struct CopyPal8FromRgb555 {
    static constexpr SurfaceType kDst = Pal8, kSrc = Rgb555;
    explicit CopyPal8FromRgb555(const BltOpParam&) {}
    void operator()(std::uint8_t* d, const std::uint8_t* s) const {
        *d = Rgb555ToPal8Table[pixel::Load16(s) & 0x7FFF];
    }
};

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
    AddCopies<Argb565, Rgb565, Argb565, Argb555, Argb8888, Abgr8888>(registry);
    AddCopies<Argb555, Rgb555, Argb565, Argb555, Argb8888, Abgr8888>(registry);
    AddCopies<Argb8888, Rgb888, Bgr888, Xrgb8888, Xbgr8888, Argb565, Argb555, Argb8888, Abgr8888>(registry);
    // No Rgb888 or Xrgb8888 source here: those pairs stay refused.
    AddCopies<Abgr8888, Bgr888, Xbgr8888, Argb565, Argb555, Argb8888, Abgr8888>(registry);
}
