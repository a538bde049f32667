// The polygon-mapping kernels: one walk (morph_walk.h) with the per-pixel
// work of the plain and the colour-keyed copy inline in its run loop, for the
// 26 (destination, source) pairs of either operation. Every kernel of a
// polygon touches the same destination pixels from the same source pixels;
// only the bytes written differ by the conversion.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "graphics/kernels/copy_pixel.h"
#include "graphics/kernels/morph_walk.h"
#include "graphics/kernels/pixel_format.h"
#include "graphics/morph_blt.h"

namespace morph {
namespace {

// Plain: the source pixel in the destination format, as the general blit's
// copy writes it.
template <SurfaceType D, SurfaceType S>
struct PlainPixel {
    static constexpr SurfaceType kDst = D, kSrc = S;
    explicit PlainPixel(std::uint32_t) {}
    void operator()(std::uint8_t* d, const std::uint8_t* s) const { copy(d, s); }
    // n consecutive pixels of one format move as one block.
    void Row(std::uint8_t* d, const std::uint8_t* s, int n) const
        requires(D == S && pixel::Format<D>::kCopyBytes == pixel::Format<D>::kBytes) {
        copy.Row(d, s, n);
    }
    blit::CopyPixel<D, S> copy;
};

// Keyed: a source pixel whose compared part equals the key's leaves every
// byte of its destination pixel alone.
template <SurfaceType D, SurfaceType S>
struct KeyPixel {
    static constexpr SurfaceType kDst = D, kSrc = S;
    explicit KeyPixel(std::uint32_t key) : key(key & pixel::Format<S>::kKeyMask) {}
    void operator()(std::uint8_t* d, const std::uint8_t* s) const {
        if (pixel::Format<S>::KeyPart(s) != key) copy(d, s);
    }
    std::uint32_t key;
    blit::CopyPixel<D, S> copy;
};

// n consecutive source pixels into n destination pixels.
template <class Op>
void SpanRow(const Op& op, std::uint8_t* __restrict d, const std::uint8_t* __restrict s, std::int32_t n) {
    if constexpr (requires { op.Row(d, s, n); }) {
        op.Row(d, s, n);
    } else {
        constexpr std::ptrdiff_t kD = pixel::Format<Op::kDst>::kBytes;
        constexpr std::ptrdiff_t kS = pixel::Format<Op::kSrc>::kBytes;
        for (std::int32_t i = 0; i < n; ++i) op(d + i * kD, s + i * kS);
    }
}

template <class Op>
std::int32_t RunMorph(const CSurfaceInfo* src, CSurfaceInfo* dst, std::uint32_t key, const MorphBltParam* param) {
    if (!src || !dst || !param) return -1;
    ScanWalk walk;
    switch (walk.Begin(*src, *dst, *param)) {
        case ScanWalk::Start::Refused: return -1;
        case ScanWalk::Start::Nothing: return 0;
        case ScanWalk::Start::Ready: break;
    }
    constexpr std::ptrdiff_t kD = pixel::Format<Op::kDst>::kBytes;
    constexpr std::ptrdiff_t kS = pixel::Format<Op::kSrc>::kBytes;
    const Op op(key);
    const std::ptrdiff_t dstPitch = dst->pitch, srcPitch = src->pitch;
    const std::uint8_t* const srcBits = src->bits;
    const std::int64_t maxX = src->width - 1, maxY = src->height - 1;
    Span span;
    while (walk.Next(&span)) {
        std::uint8_t* d = dst->bits + span.y * dstPitch + span.first * kD;
        const std::int32_t count = span.last - span.first + 1;
        std::int64_t ax = span.accX, ay = span.accY;
        if (!span.clamp && span.stepY == 0) {
            // The run stays on one source row (no turn): only x steps.
            // Addresses are worked as offsets so nothing points outside the
            // source even for a moment.
            const std::ptrdiff_t row = (span.srcY + (ay >> kFracBits)) * srcPitch + span.srcX * kS;
            if (span.stepX == kOne) {
                // One to one: consecutive source pixels.
                SpanRow(op, d, srcBits + row + (ax >> kFracBits) * kS, count);
            } else {
                for (std::int32_t i = 0; i < count; ++i, d += kD) {
                    op(d, srcBits + row + (ax >> kFracBits) * kS);
                    ax += span.stepX;
                }
            }
        } else if (!span.clamp) {
            const std::ptrdiff_t base = span.srcY * srcPitch + span.srcX * kS;
            for (std::int32_t i = 0; i < count; ++i, d += kD) {
                op(d, srcBits + base + (ay >> kFracBits) * srcPitch + (ax >> kFracBits) * kS);
                ax += span.stepX;
                ay += span.stepY;
            }
        } else {
            for (std::int32_t i = 0; i < count; ++i, d += kD) {
                const std::int64_t x = std::clamp<std::int64_t>(span.srcX + (ax >> kFracBits), 0, maxX);
                const std::int64_t y = std::clamp<std::int64_t>(span.srcY + (ay >> kFracBits), 0, maxY);
                op(d, srcBits + y * srcPitch + x * kS);
                ax += span.stepX;
                ay += span.stepY;
            }
        }
    }
    return 0;
}

template <class Op>
std::int32_t Kernel(const CSurfaceInfo* src, CSurfaceInfo* dst, std::uint32_t key, const MorphBltParam* param) {
    return RunMorph<Op>(src, dst, key, param);
}

class Registry {
public:
    Registry() {
        // Same format, and a 16-bit colour into its 4-bit-alpha form.
        Both<Rgb565, Rgb565>();
        Both<Rgb555, Rgb555>();
        Both<Rgb888, Rgb888>();
        Both<Bgr888, Bgr888>();
        Both<Xrgb8888, Xrgb8888>();
        Both<Xbgr8888, Xbgr8888>();
        Both<Argb8888, Argb8888>();
        Both<Abgr8888, Abgr8888>();
        Both<Argb565, Argb565>();
        Both<Argb555, Argb555>();
        Both<Argb565, Rgb565>();
        Both<Argb555, Rgb555>();
        // An alpha source into the same channel layout without alpha.
        Both<Rgb565, Argb565>();
        Both<Rgb555, Argb555>();
        Both<Rgb888, Argb8888>();
        Both<Bgr888, Abgr8888>();
        Both<Xrgb8888, Argb8888>();
        Both<Xbgr8888, Abgr8888>();
        // 24- and 32-bit sources without alpha into the 8-bit-alpha formats.
        Both<Argb8888, Rgb888>();
        Both<Argb8888, Bgr888>();
        Both<Argb8888, Xrgb8888>();
        Both<Argb8888, Xbgr8888>();
        Both<Abgr8888, Rgb888>();
        Both<Abgr8888, Bgr888>();
        Both<Abgr8888, Xrgb8888>();
        Both<Abgr8888, Xbgr8888>();
    }
    MorphKernel Find(std::uint32_t op, SurfaceType dst, SurfaceType src) const {
        if (op > 1 || dst < 0 || dst >= kSurfaceTypeCount || src < 0 || src >= kSurfaceTypeCount) return nullptr;
        return table_[op][dst][src];
    }

private:
    template <SurfaceType D, SurfaceType S>
    void Both() {
        table_[MorphOp_Copy][D][S] = &Kernel<PlainPixel<D, S>>;
        table_[MorphOp_KeyCopy][D][S] = &Kernel<KeyPixel<D, S>>;
    }
    MorphKernel table_[2][kSurfaceTypeCount][kSurfaceTypeCount] = {};
};

}  // namespace
}  // namespace morph

MorphKernel FindMorphKernel(std::uint32_t op, SurfaceType dst, SurfaceType src) {
    static const morph::Registry registry;
    return registry.Find(op, dst, src);
}
