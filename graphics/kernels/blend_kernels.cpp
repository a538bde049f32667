// Operations 10, 13, 14 and 15: blends by the source alpha, by a level
// times the source alpha, and the latter behind the source colour key.

#include "graphics/kernels/blend_pixel.h"
#include "graphics/kernels/keyed_pixel.h"
#include "graphics/kernels/pair_sets.h"

namespace blit {
namespace {

template <SurfaceType D, SurfaceType S> using LevelBlend = LevelBlendPixel<D, S>;
template <SurfaceType D, SurfaceType S>
using KeyLevelBlend = Keyed<LevelBlendPixel<D, S, D == S && IsRgb16(D)>>;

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
