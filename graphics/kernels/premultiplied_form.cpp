/*
 * Builds the premultiplied form of a picture and finds where a kept form no longer matches its
 * picture. Both go through MakeRow, which turns one row of pixels into form bytes and a span of
 * shown columns, so the check compares against just what a fresh build would give. It works in a
 * scratch row and leaves the form unchanged.
 */
#include "graphics/kernels/premultiplied_form.h"

#include <cstring>

#include "graphics/kernels/byte_rows_sse2.h"
#include "graphics/kernels/cpu_features.h"
#include "graphics/kernels/pixel_kind.h"
#include "graphics/surface_info.h"

namespace blit {
namespace {

// One row of the form from one row of pixels; returns the shown columns.
void MakeRow(std::uint8_t* out, const std::uint8_t* in, std::int32_t width, std::int32_t* begin, std::int32_t* end) {
    std::int32_t x = 0;
#if defined(MORVEL_SSE2_ROWS)
    if (VectorForms()) x = rows::Premultiply(out, in, width);
#endif
    // Carries on from the pixel where the vector form stopped, or from 0 without it.
    for (; x < width; ++x) {
        const std::uint8_t* s = in + 4 * x;
        std::uint8_t* d = out + 4 * x;
        for (int i = 0; i < 3; ++i) d[i] = static_cast<std::uint8_t>(Mul255(s[3], s[i]));
        d[3] = 0;
    }
    *begin = width;
    *end = 0;
    // The span comes from the source alpha, not the products: alpha 1 with colour 200 gives 0, yet
    // the pixel counts as shown.
    for (std::int32_t c = 0; c < width; ++c)
        if (in[4 * c + 3] != 0) {
            *begin = c;
            break;
        }
    // Tests pixel c - 1, so c is already one past it: alphas 0, 9, 0, 0 give begin 1 and end 2. In
    // a clear row begin is width and the loop never runs.
    for (std::int32_t c = width; c > *begin; --c)
        if (in[4 * c - 1] != 0) {
            *end = c;
            break;
        }
}

}  // namespace

bool MakePremultipliedForm(const CSurfaceInfo& info, PremultipliedForm* out) {
    if ((info.type != Argb8888 && info.type != Abgr8888) || !info.bits || info.width <= 0 || info.height <= 0)
        return false;
    const std::size_t rowBytes = static_cast<std::size_t>(info.width) * 4;
    out->made = FormFingerprint::Of(info, 0);
    out->begin.assign(static_cast<std::size_t>(info.height), 0);
    out->end.assign(static_cast<std::size_t>(info.height), 0);
    out->pixels.resize(rowBytes * static_cast<std::size_t>(info.height));
    for (std::int32_t y = 0; y < info.height; ++y)
        MakeRow(out->pixels.data() + rowBytes * static_cast<std::size_t>(y), info.PixelAddress(0, y), info.width,
                &out->begin[static_cast<std::size_t>(y)], &out->end[static_cast<std::size_t>(y)]);
    return true;
}

int FirstStaleRow(const PremultipliedForm& form, const CSurfaceInfo& info) {
    if (form.made != FormFingerprint::Of(info, 0)) return 0;
    const std::size_t rowBytes = static_cast<std::size_t>(info.width) * 4;
    // Keeps the Row(y) reads below inside the form's pixels.
    if (form.pixels.size() != rowBytes * static_cast<std::size_t>(info.height)) return 0;
    std::vector<std::uint8_t> row(rowBytes);
    for (std::int32_t y = 0; y < info.height; ++y) {
        std::int32_t begin = 0, end = 0;
        MakeRow(row.data(), info.PixelAddress(0, y), info.width, &begin, &end);
        if (begin != form.begin[static_cast<std::size_t>(y)] || end != form.end[static_cast<std::size_t>(y)] ||
            std::memcmp(row.data(), form.Row(y), rowBytes) != 0)
            return y;
    }
    return -1;
}

}  // namespace blit
