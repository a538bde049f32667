// Operations 2 to 5: saturated add and subtract, plain and behind the
// source colour key.

#include "graphics/kernels/add_sub_pixel.h"
#include "graphics/kernels/keyed_pixel.h"
#include "graphics/kernels/pair_sets.h"

namespace blit {
namespace {

template <SurfaceType D, SurfaceType S>
using Add = AddSubPixel<D, S, true>;
template <SurfaceType D, SurfaceType S>
using Sub = AddSubPixel<D, S, false>;
template <SurfaceType D, SurfaceType S>
using KeyAdd = Keyed<AddSubPixel<D, S, true>>;
template <SurfaceType D, SurfaceType S>
using KeySub = Keyed<AddSubPixel<D, S, false>>;

}  // namespace
}  // namespace blit

void RegisterAddSubKernels(BltKernelRegistry& registry) {
    using namespace blit;
    AddCommonPairs<Add>(registry, BltOp_Add);
    AddCommonPairs<Sub>(registry, BltOp_Sub);
    AddSameFormatPairs<KeyAdd>(registry, BltOp_KeyAdd);
    AddSameFormatPairs<KeySub>(registry, BltOp_KeySub);
}
