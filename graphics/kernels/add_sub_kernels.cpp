// Operations 2 to 5: saturated add and subtract, plain and behind the
// source colour key.

#include <algorithm>
#include <cstdint>

#include "graphics/kernels/add_sub_pixel.h"
#include "graphics/kernels/byte_rows_avx2.h"
#include "graphics/kernels/keyed_pixel.h"
#include "graphics/kernels/pair_sets.h"
#include "graphics/kernels/premultiplied_form.h"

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

// n pixels of a premultiplied form added to (subtracted from) d: the
// vector rows where they are on, the rest byte by byte, as the form holds
// its colours already weighted.
template <bool kAdd, bool kClearFourth>
class FormRows {
public:
    void operator()(std::uint8_t* d, const std::uint8_t* p, int n) const {
        int i = 0;
#if defined(MORVEL_SSE2_ROWS)
        if (vector_) i = rows::AddPremultiplied<kAdd, kClearFourth>(wide_, d, p, n);
#endif
        for (; i < n; ++i) {
            std::uint8_t* dp = d + 4 * i;
            const std::uint8_t* pp = p + 4 * i;
            for (int k = 0; k < 3; ++k) {
                const int v = kAdd ? dp[k] + pp[k] : dp[k] - pp[k];
                dp[k] = static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
            }
            if constexpr (kClearFourth) dp[3] = 0;
        }
    }

private:
#if defined(MORVEL_SSE2_ROWS)
    bool vector_ = VectorForms(), wide_ = rows::Wide();
#endif
};

// An unstretched add or subtract of an alpha picture onto the screen format
// of its byte order, from the picture's premultiplied form: each row's
// shown columns (all of them where the fourth byte is cleared) as a plain
// saturated byte add or subtract.
template <class Op>
void FormBlt(const PremultipliedForm& form, CSurfaceInfo& dst, const BltClipResult& clip) {
    constexpr bool kAdd = Op::kAdd, kClearFourth = !kAdd && Op::kDst == Xbgr8888;
    const std::int32_t left = clip.srcRect.left, right = clip.srcRect.right;
    const std::ptrdiff_t dstPitch = dst.pitch;
    std::uint8_t* dRow = dst.bits + clip.dstRect.top * dstPitch + clip.dstRect.left * 4;
    const FormRows<kAdd, kClearFourth> addRow;
    // Whole rows of the form onto whole rows of the destination, every
    // column of them shown: one run of bytes, one call.
    const std::int32_t width = form.made.width, top = clip.srcRect.top, bottom = clip.srcRect.bottom;
    const auto everyColumn = [&] {
        if (kClearFourth) return true;
        for (std::int32_t y = top; y < bottom; ++y)
            if (form.begin[static_cast<std::size_t>(y)] != 0 || form.end[static_cast<std::size_t>(y)] != width)
                return false;
        return true;
    };
    if (left == 0 && right == width && dstPitch == static_cast<std::ptrdiff_t>(width) * 4 &&
        static_cast<std::int64_t>(width) * (bottom - top) <= INT32_MAX && everyColumn()) {
        addRow(dRow, form.Row(top), width * (bottom - top));
        return;
    }
    for (std::int32_t y = clip.srcRect.top; y < clip.srcRect.bottom; ++y, dRow += dstPitch) {
        std::int32_t from = left, to = right;
        if constexpr (!kClearFourth) {
            from = std::max(from, form.begin[static_cast<std::size_t>(y)]);
            to = std::min(to, form.end[static_cast<std::size_t>(y)]);
        }
        if (from < to) addRow(dRow + (from - left) * 4, form.Row(y) + from * 4, to - from);
    }
}

// The pair's kernel: through the source's premultiplied form when it has one
// to use (PremultipliedSlot::For), else the rows that weight as they go.
template <class Op>
std::uint32_t FormKernel(const CSurfaceInfo& src, CSurfaceInfo& dst, const BltParam& blt, const BltOpParam& arg) {
    BltClipResult clip;
    if (ClipBltRect(dst, src, &blt, &clip) != 0) return 1;
    if (clip.sameSize) {
        if (const PremultipliedForm* form = src.premultiplied.For(src, WholeSource(src, blt))) {
            FormBlt<Op>(*form, dst, clip);
            return 0;
        }
    }
    return RunBlt(src, dst, blt, Op(arg));
}

template <template <SurfaceType, SurfaceType> class Op>
void AddFormKernels(BltKernelRegistry& registry, std::uint32_t op) {
    registry.Add(op, Xrgb8888, Argb8888, &FormKernel<Op<Xrgb8888, Argb8888>>, &BlocksKernel<Op<Xrgb8888, Argb8888>>);
    registry.Add(op, Xbgr8888, Abgr8888, &FormKernel<Op<Xbgr8888, Abgr8888>>, &BlocksKernel<Op<Xbgr8888, Abgr8888>>);
}

}  // namespace
}  // namespace blit

void RegisterAddSubKernels(BltKernelRegistry& registry) {
    using namespace blit;
    AddCommonPairs<Add>(registry, BltOp_Add);
    AddCommonPairs<Sub>(registry, BltOp_Sub);
    // Over the common pairs' entries: pictures added again and again.
    AddFormKernels<Add>(registry, BltOp_Add);
    AddFormKernels<Sub>(registry, BltOp_Sub);
    AddSameFormatPairs<KeyAdd>(registry, BltOp_KeyAdd);
    AddSameFormatPairs<KeySub>(registry, BltOp_KeySub);
}
