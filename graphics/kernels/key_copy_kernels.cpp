// Op 1: copy every source pixel whose compared part differs from the key.

#include "graphics/kernels/blit_frame.h"
#include "graphics/kernels/copy_pixel.h"
#include "graphics/kernels/cpu_features.h"
#include "graphics/kernels/key_rows.h"

#include <cstring>
#include <type_traits>

namespace blit {
namespace {

// Pairs whose rows go 32 bytes at a time (key_rows.h): one 16-bit format
// into itself, or four-byte pixels of one channel order, where the copy is a
// mask and a fixed fourth byte.
constexpr bool SameOrder(SurfaceType a, SurfaceType b) {
    auto rgb = [](SurfaceType t) { return t == Xrgb8888 || t == Argb8888; };
    auto bgr = [](SurfaceType t) { return t == Xbgr8888 || t == Abgr8888; };
    return (rgb(a) && rgb(b)) || (bgr(a) && bgr(b));
}

template <SurfaceType D, SurfaceType S>
constexpr bool kWideRow16 = D == S && (D == Rgb565 || D == Rgb555);
template <SurfaceType D, SurfaceType S>
constexpr bool kWideRow32 = SameOrder(D, S);

template <SurfaceType D, SurfaceType S>
struct KeyCopyPixel {
    static constexpr SurfaceType kDst = D, kSrc = S;
    explicit KeyCopyPixel(const BltOpParam& p)
        : key(p.key & pixel::Format<S>::kKeyMask), avx2(cpu::Current().avx2) {}
    void operator()(std::uint8_t* d, const std::uint8_t* s) const {
        if (pixel::Format<S>::KeyPart(s) != key) copy(d, s);
    }
    void Row(std::uint8_t* __restrict d, const std::uint8_t* __restrict s, int n) const
        requires(kWideRow16<D, S> && keyrows::kHaveRows)
    {
        const auto k = static_cast<std::uint16_t>(key);
        avx2 ? keyrows::Copy16Avx2(d, s, n, k) : keyrows::Copy16Sse2(d, s, n, k);
    }
    void Row(std::uint8_t* __restrict d, const std::uint8_t* __restrict s, int n) const
        requires(kWideRow32<D, S> && keyrows::kHaveRows)
    {
        // The same format moves all four bytes; otherwise the colour bytes
        // and the fourth byte the destination format writes.
        constexpr bool kSame = D == S;
        const keyrows::Word32 w{pixel::Format<S>::kKeyMask, key, kSame ? 0xFFFFFFFFu : 0x00FFFFFFu,
                                !kSame && pixel::Format<D>::kAlpha ? 0xFF000000u : 0u};
        avx2 ? keyrows::Copy32Avx2(d, s, n, w) : keyrows::Copy32Sse2(d, s, n, w);
    }
    // Other unstretched rows into 2- and 4-byte pixels choose between the old
    // and the converted value without a branch, which vectorises; a key pixel
    // gets its own bytes back.
    void Row(std::uint8_t* __restrict d, const std::uint8_t* __restrict s, int n) const
        requires(pixel::Format<D>::kBytes != 3 && !((kWideRow16<D, S> || kWideRow32<D, S>) && keyrows::kHaveRows))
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
    bool avx2;  // asked once per blit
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
