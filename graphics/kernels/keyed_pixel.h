#pragma once
// A pixel operation behind the source colour key: source pixels whose
// compared part equals the key leave their destination pixel untouched,
// every other pixel gets the operation. The part compared is the source
// format's (the colour word of 16-bit pixels, the three colour bytes of
// 24-bit and alpha pixels, all four bytes of Xrgb/Xbgr pixels), tested on
// every pixel on its own, in both walks.

#include <cstdint>

#include "graphics/kernels/kernel_registry.h"
#include "graphics/kernels/pixel_format.h"

namespace blit {

template <class Op>
struct Keyed {
    static constexpr SurfaceType kDst = Op::kDst, kSrc = Op::kSrc;

    explicit Keyed(const BltOpParam& p) : key(p.key & pixel::Format<kSrc>::kKeyMask), op(p) {}

    void operator()(std::uint8_t* d, const std::uint8_t* s) const {
        if (pixel::Format<kSrc>::KeyPart(s) != key) op(d, s);
    }

    std::uint32_t key;
    Op op;
};

}  // namespace blit
