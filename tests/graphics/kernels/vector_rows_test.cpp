// The vector rows' blend arithmetic against the per-pixel byte blend for
// every destination byte, source byte and weight, on both row paths.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "graphics/kernels/byte_rows_avx2.h"
#include "graphics/kernels/pixel_kind.h"
#include "kernel_path.h"

namespace {

#if defined(MORVEL_SSE2_ROWS)

class VectorRows : public ::testing::TestWithParam<KernelPath> {};

TEST_P(VectorRows, LevelBlendIsTheByteBlendForEveryValue) {
    ScopedKernelPath path(GetParam());
    if (!path.Available()) GTEST_SKIP() << "this processor has no AVX2";
    // Pixel i pairs destination byte i % 256 with source byte i / 256 in
    // each colour channel (rotated, so channels differ).
    constexpr int kPixels = 256 * 256;
    std::vector<std::uint8_t> src(4 * kPixels), dst(4 * kPixels);
    for (int i = 0; i < kPixels; ++i)
        for (int c = 0; c < 4; ++c) src[4 * i + c] = static_cast<std::uint8_t>(i / 256 + 85 * c);
    for (int level = 0; level < 256; ++level) {
        for (int i = 0; i < kPixels; ++i)
            for (int c = 0; c < 4; ++c) dst[4 * i + c] = static_cast<std::uint8_t>(i % 256 + 85 * c);
        const int done = blit::rows::Blend<blit::rows::Weight::Level, false>(blit::rows::Wide(), dst.data(),
                                                                            src.data(), kPixels, level, 0);
        ASSERT_EQ(done, kPixels);
        for (int i = 0; i < kPixels; ++i) {
            for (int c = 0; c < 3; ++c) {
                const int d = (i % 256 + 85 * c) & 255, s = (i / 256 + 85 * c) & 255;
                ASSERT_EQ(dst[4 * i + c], blit::BlendByte(d, s, level))
                    << "level " << level << " destination " << d << " source " << s;
            }
            ASSERT_EQ(dst[4 * i + 3], 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, VectorRows, ::testing::Values(KernelPath::Avx2, KernelPath::Sse2),
                         [](const auto& info) { return PathName(info.param); });

#endif

}  // namespace
