// Operations 10, 13, 14 and 15: blends by the source alpha, by a level
// times the source alpha, and the latter behind the source colour key.

#include <type_traits>

#include "graphics/kernels/blend_pixel.h"
#include "graphics/kernels/keyed_pixel.h"
#include "graphics/kernels/pair_sets.h"

namespace blit {
namespace {

template <SurfaceType D, SurfaceType S>
using LevelBlend = LevelBlendPixel<D, S>;

// Operation 14 on a 16-bit screen from its own format, whole rows in vector
// registers; the per-pixel form finishes each row.
template <SurfaceType D>
struct KeyLevelBlend16 : Keyed<LevelBlendPixel<D, D, true>> {
    static constexpr bool kComputes = true;
    explicit KeyLevelBlend16(const BltOpParam& p) : Keyed<LevelBlendPixel<D, D, true>>(p) {}

#if defined(MORVEL_SSE2_ROWS)
    void Row(std::uint8_t* __restrict d, const std::uint8_t* __restrict s, int n) const {
        const int level = this->op.level;
        const auto key = static_cast<std::uint16_t>(this->key);
        for (int i = rows::LevelBlend16<Is565(D), true>(wide, d, s, n, level, key); i < n; ++i)
            (*this)(d + 2 * i, s + 2 * i);
    }

    bool wide = rows::Wide();
#endif
};

template <SurfaceType D, SurfaceType S>
using KeyLevelBlend = std::conditional_t<D == S && IsRgb16(D), KeyLevelBlend16<D>, Keyed<LevelBlendPixel<D, S>>>;

}  // namespace
}  // namespace blit

void RegisterBlendKernels(BltKernelRegistry& registry) {
    using namespace blit;
    AddFromAlphaCounterpart<AlphaBlendPixel>(registry, BltOp_AlphaBlend);
    AddAlphaSameFormat<AlphaBlendPixel>(registry, BltOp_AlphaBlend);
    AddCommonPairs<LevelBlend>(registry, BltOp_LevelBlend);
    AddCommonPairs<KeyLevelBlend>(registry, BltOp_KeyLevelBlend);
    // Operation 15 is operation 10 on destinations without alpha (the level
    // unused) and operation 13 on alpha destinations of the source's format.
    AddFromAlphaCounterpart<AlphaBlendPixel>(registry, BltOp_AlphaLevelBlend);
    AddAlphaSameFormat<LevelBlend>(registry, BltOp_AlphaLevelBlend);
}
