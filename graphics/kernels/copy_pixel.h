#pragma once
// Per-pixel copy with format conversion, shared by the plain copy (op 0), the
// keyed copy (op 1) and whatever else writes a source pixel unchanged in value.

#include <cstring>

#include "graphics/kernels/kernel_registry.h"
#include "graphics/kernels/pixel_format.h"

namespace blit {

template <SurfaceType D, SurfaceType S>
struct CopyPixel {
    static constexpr SurfaceType kDst = D, kSrc = S;
    using DF = pixel::Format<D>;
    using SF = pixel::Format<S>;

    // Every byte written comes from the source pixel (not so for the 16-bit
    // alpha formats, whose pad byte is left alone).
    static constexpr bool kOverwrites = DF::kCopyBytes == DF::kBytes;
    static constexpr bool kVerbatim = D == S && kOverwrites;

    CopyPixel() = default;
    explicit CopyPixel(const BltOpParam&) {}

    // Same formats move their bytes (an Argb16 pixel its colour word and alpha
    // byte, not the pad byte); different formats go through 8-bit forms.
    void operator()(std::uint8_t* d, const std::uint8_t* s) const {
        if constexpr (D == S)
            std::memcpy(d, s, DF::kCopyBytes);
        else
            DF::Store(d, SF::Load(s));
    }

    void Row(std::uint8_t* d, const std::uint8_t* s, int n) const requires(D == S && DF::kCopyBytes == DF::kBytes) {
        std::memcpy(d, s, static_cast<std::size_t>(n) * DF::kBytes);
    }
    // The small blocks of the scattering transitions: copies of a size known
    // here are a move or two, where Row's are a library call each.
    void Row4(std::uint8_t* d, const std::uint8_t* s) const requires kVerbatim { std::memcpy(d, s, 4 * DF::kBytes); }
    void Block2x2(std::uint8_t* d, std::ptrdiff_t dPitch, const std::uint8_t* s,
                  std::ptrdiff_t sPitch) const requires kVerbatim {
        std::memcpy(d, s, 2 * DF::kBytes);
        std::memcpy(d + dPitch, s + sPitch, 2 * DF::kBytes);
    }
};

}  // namespace blit
