/*
 * Converts one row of pixels between surface layouts through a table of function pointers indexed
 * by source and destination type. A supported pair has its own instance of one row template, so
 * the layouts are settled at compile time and the pixel loop tests no types. ConvertLine checks
 * both types, looks up the pair and runs what it finds.
 */
#include "graphics/pixel_line.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "graphics/kernels/pixel_format.h"
#include "graphics/kernels/rgb32_rows.h"

namespace {

using RowFn = void (*)(const std::uint8_t* s, std::uint8_t* d, int n);

template <SurfaceType D, SurfaceType S>
void ConvertRow(const std::uint8_t* s, std::uint8_t* d, int n) {
    using DF = pixel::Format<D>;
    using SF = pixel::Format<S>;
    if constexpr (D == S) {
        std::memcpy(d, s, static_cast<std::size_t>(n) * DF::kBytes);
    } else {
#if defined(MORVEL_AVX2_ROWS)
        // 24-bit rows widened to 32-bit byte-ordered ones (every picture of
        // 24 bits loaded for a 32-bit screen) go eight pixels at a time.
        constexpr bool kWiden =
            (S == Rgb888 || S == Bgr888) && (D == Xrgb8888 || D == Xbgr8888 || D == Argb8888 || D == Abgr8888);
        if constexpr (kWiden) {
            if (blit::rows::Wide()) {
                // Rgb888 to Xrgb8888 gives true != true, so no swap; Bgr888 to Xrgb8888 gives
                // false != true, a swap.
                constexpr bool kSwap = (S == Rgb888) != (D == Xrgb8888 || D == Argb8888);
                const int done = blit::rows::avx2::From24Row<kSwap, DF::kAlpha>(d, s, n);
                // Step past the pixels already converted, so that the loop below finishes only the
                // remainder.
                s += done * SF::kBytes;
                d += done * DF::kBytes;
                n -= done;
            }
        }
#endif
        for (int i = 0; i < n; ++i, s += SF::kBytes, d += DF::kBytes) {
            if constexpr (S == Rgb555 && D == Argb555) {
                // The word moves as it is, bit 15 included.
                d[0] = s[0];
                d[1] = s[1];
                d[2] = 15;
            } else {
                DF::Store(d, SF::Load(s));
            }
        }
    }
}

// The table is indexed source first, while ConvertRow takes the destination first.
template <SurfaceType S, SurfaceType... D>
void Fill(RowFn (&table)[kSurfaceTypeCount][kSurfaceTypeCount]) {
    ((table[S][D] = &ConvertRow<D, S>), ...);
}

// Pairs not listed stay null, which ConvertLine answers with 1; even Rgb565 to itself is such a
// pair.
struct Routines {
    RowFn table[kSurfaceTypeCount][kSurfaceTypeCount] = {};  // [source][destination]
    Routines() {
        Fill<Rgb565, Rgb888, Argb8888>(table);
        Fill<Rgb555, Rgb565, Rgb555, Rgb888, Bgr888, Xrgb8888, Xbgr8888, Argb565, Argb555, Argb8888, Abgr8888>(table);
        Fill<Rgb888, Rgb565, Rgb555, Rgb888, Bgr888, Xrgb8888, Xbgr8888, Argb565, Argb555, Argb8888, Abgr8888>(table);
        Fill<Bgr888, Rgb888, Argb8888>(table);
        Fill<Xrgb8888, Rgb888, Argb8888>(table);
        Fill<Xbgr8888, Rgb888, Argb8888>(table);
        Fill<Argb565, Rgb888, Argb8888>(table);
        Fill<Argb555, Rgb888, Argb8888>(table);
        Fill<Argb8888, Rgb565, Rgb555, Rgb888, Bgr888, Xrgb8888, Xbgr8888, Argb565, Argb555, Argb8888, Abgr8888>(table);
    }
};

}  // namespace

int CPlaneConverter::ConvertLine(const void* src, SurfaceType srcType, void* dst, SurfaceType dstType, int count) {
    static const Routines routines;
    if (srcType < 0 || srcType >= kSurfaceTypeCount || dstType < 0 || dstType >= kSurfaceTypeCount) return 1;
    const RowFn fn = routines.table[srcType][dstType];
    if (!fn) return 1;
    // A negative count must not reach ConvertRow, where the memcpy size would become a huge
    // unsigned value.
    if (count > 0) fn(static_cast<const std::uint8_t*>(src), static_cast<std::uint8_t*>(dst), count);
    return 0;
}
