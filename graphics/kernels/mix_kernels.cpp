// Operations 16 and 17: the two-weight mix, plain and behind the source
// colour key.

#include "graphics/kernels/blend_pixel.h"
#include "graphics/kernels/keyed_pixel.h"
#include "graphics/kernels/pair_sets.h"

namespace blit {
namespace {

template <SurfaceType D, SurfaceType S>
using KeyMix = Keyed<MixPixel<D, S>>;

}  // namespace
}  // namespace blit

void RegisterMixKernels(BltKernelRegistry& registry) {
    using namespace blit;
    AddCommonPairs<MixPixel>(registry, BltOp_Mix);
    AddCommonPairs<KeyMix>(registry, BltOp_KeyMix);
}
