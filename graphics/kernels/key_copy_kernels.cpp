// Op 1: copy every source pixel whose compared part differs from the key.

#include "graphics/kernels/blit_frame.h"
#include "graphics/kernels/copy_pixel.h"

#include <cstring>
#include <type_traits>

namespace blit {
namespace {

template <SurfaceType D, SurfaceType S>
struct KeyCopyPixel {
    static constexpr SurfaceType kDst = D, kSrc = S;
    explicit KeyCopyPixel(const BltOpParam& p) : key(p.key & pixel::Format<S>::kKeyMask) {}
    void operator()(std::uint8_t* d, const std::uint8_t* s) const {
        if (pixel::Format<S>::KeyPart(s) != key) copy(d, s);
    }
    // Unstretched rows into 2- and 4-byte pixels choose between the old and
    // the converted value without a branch, which vectorises; a key pixel
    // gets its own bytes back.
    void Row(std::uint8_t* __restrict d, const std::uint8_t* __restrict s, int n) const
        requires(pixel::Format<D>::kBytes != 3)
    {
        using Word = std::conditional_t<pixel::Format<D>::kBytes == 2, std::uint16_t, std::uint32_t>;
        constexpr int kD = pixel::Format<D>::kBytes, kS = pixel::Format<S>::kBytes;
        for (int i = 0; i < n; ++i) {
            Word old, converted;
            std::memcpy(&old, d + i * kD, kD);
            converted = old;
            copy(reinterpret_cast<std::uint8_t*>(&converted), s + i * kS);
            const Word out = pixel::Format<S>::KeyPart(s + i * kS) == key ? old : converted;
            std::memcpy(d + i * kD, &out, kD);
        }
    }
    std::uint32_t key;
    CopyPixel<D, S> copy;
};

template <SurfaceType D, SurfaceType... S>
void AddKeyCopies(BltKernelRegistry& registry) {
    (AddBltKernel<KeyCopyPixel<D, S>>(registry, BltOp_KeyCopy), ...);
}

}  // namespace
}  // namespace blit

void RegisterKeyCopyKernels(BltKernelRegistry& registry) {
    using namespace blit;
    AddKeyCopies<Rgb565, Rgb565, Argb565>(registry);
    AddKeyCopies<Rgb555, Rgb555, Argb555>(registry);
    AddKeyCopies<Rgb888, Rgb888, Argb8888>(registry);
    AddKeyCopies<Bgr888, Bgr888, Abgr8888>(registry);
    AddKeyCopies<Xrgb8888, Xrgb8888, Argb8888>(registry);
    AddKeyCopies<Xbgr8888, Xbgr8888, Abgr8888>(registry);
    AddKeyCopies<Argb565, Rgb565, Argb565>(registry);
    AddKeyCopies<Argb555, Rgb555, Argb555>(registry);
    AddKeyCopies<Argb8888, Rgb888, Bgr888, Xrgb8888, Xbgr8888, Argb8888>(registry);
    AddKeyCopies<Abgr8888, Rgb888, Bgr888, Xrgb8888, Xbgr8888, Abgr8888>(registry);
}
