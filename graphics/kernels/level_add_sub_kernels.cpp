// Operations 6 to 9: add and subtract of the source scaled by a level,
// plain and behind the source colour key.

#include "graphics/kernels/add_sub_pixel.h"
#include "graphics/kernels/keyed_pixel.h"
#include "graphics/kernels/pair_sets.h"

namespace blit {
namespace {

template <SurfaceType D, SurfaceType S>
using LevelAdd = LevelAddSubPixel<D, S, true>;
template <SurfaceType D, SurfaceType S>
using LevelSub = LevelAddSubPixel<D, S, false>;
template <SurfaceType D, SurfaceType S>
using KeyLevelAdd = Keyed<LevelAddSubPixel<D, S, true>>;
template <SurfaceType D, SurfaceType S>
using KeyLevelSub = Keyed<LevelAddSubPixel<D, S, false>>;

}  // namespace
}  // namespace blit

void RegisterLevelAddSubKernels(BltKernelRegistry& registry) {
    using namespace blit;
    AddCommonPairs<LevelAdd>(registry, BltOp_LevelAdd);
    AddCommonPairs<LevelSub>(registry, BltOp_LevelSub);
    // Every same-format pair, Rgb888 included: its arithmetic is that of
    // Bgr888, which does not depend on the byte order.
    AddSameFormatPairs<KeyLevelAdd>(registry, BltOp_KeyLevelAdd);
    AddSameFormatPairs<KeyLevelSub>(registry, BltOp_KeyLevelSub);
}
