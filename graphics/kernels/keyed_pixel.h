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

    // A row through the operation's own row form, run by run: every pixel
    // of a run of pixels that are not the key gets the operation, so a
    // keyed picture fading in (a level blend of the whole screen) goes at
    // the pace of the plain one. Short runs go pixel by pixel.
    void Row(std::uint8_t* d, const std::uint8_t* s, int n) const requires
        requires(const Op& o, std::uint8_t* dd, const std::uint8_t* ss) {
        o.Row(dd, ss, 1);
    }
    {
        constexpr int kD = pixel::Format<kDst>::kBytes, kS = pixel::Format<kSrc>::kBytes;
        constexpr int kShortRun = 8;
        const auto isKey = [&](int i) { return pixel::Format<kSrc>::KeyPart(s + i * kS) == key; };
        for (int i = 0; i < n;) {
            while (i < n && isKey(i)) ++i;
            int end = i;
            while (end < n && !isKey(end)) ++end;
            if (end - i >= kShortRun) {
                op.Row(d + i * kD, s + i * kS, end - i);
            } else {
                for (int k = i; k < end; ++k) op(d + k * kD, s + k * kS);
            }
            i = end;
        }
    }

    std::uint32_t key;
    Op op;
};

}  // namespace blit
