// The vector rows' arithmetic against the per-pixel forms for every value,
// on both row paths: the blend for every destination byte, source byte and
// weight (a level, a source alpha, an alpha times a level), the narrowing to
// 16 bits and to 24 bits for every colour, the 16-bit level blend for every
// word and level.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "graphics/kernels/byte_rows_avx2.h"
#include "graphics/kernels/level16_rows.h"
#include "graphics/kernels/narrow_rows.h"
#include "graphics/kernels/pixel_format.h"
#include "graphics/kernels/pixel_kind.h"
#include "graphics/kernels/rgb24_rows.h"
#include "kernel_path.h"

namespace {

#if defined(MORVEL_SSE2_ROWS)

class VectorRows : public ::testing::TestWithParam<KernelPath> {};

TEST_P(VectorRows, LevelBlendIsTheByteBlendForEveryValue) {
    ScopedKernelPath path(GetParam());
    if (!path.Available()) GTEST_SKIP() << "the AVX2 rows are off (this processor or MORVEL_KERNELS)";
    // Pixel i pairs destination byte i % 256 with source byte i / 256 in
    // each colour channel (rotated, so channels differ).
    constexpr int kPixels = 256 * 256;
    std::vector<std::uint8_t> src(4 * kPixels), dst(4 * kPixels);
    for (int i = 0; i < kPixels; ++i)
        for (int c = 0; c < 4; ++c) src[4 * i + c] = static_cast<std::uint8_t>(i / 256 + 85 * c);
    for (int level = 0; level < 256; ++level) {
        for (int i = 0; i < kPixels; ++i)
            for (int c = 0; c < 4; ++c) dst[4 * i + c] = static_cast<std::uint8_t>(i % 256 + 85 * c);
        const int done = blit::rows::Blend<blit::rows::Weight::Level, false>(blit::rows::Wide(), dst.data(), src.data(),
                                                                             kPixels, level, 0);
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

// Every source alpha with every pair of bytes. A row holds one alpha, so its
// blocks are all clear (alpha 0), all opaque (255) or all weighed; in the
// mixed rows every third pixel of every other block of sixteen is opaque
// instead (the other blocks' pixels keep the row's alpha), so blocks of
// translucent pixels meet opaque ones among them as well as none, onto a
// destination whose fourth byte becomes 0 or 255. Rows of alphas at random
// are the differential tests' part. With a level the weight is
// alpha x level / 255: levels where that product rounds differently.
// The colour bytes are laid once; each row starts from the same
// destination, and its bytes are compared with the byte blend's table for
// its weight (made once per weight), so the check stays every byte of every
// row while the rows themselves are most of the work.
TEST_P(VectorRows, AlphaBlendIsTheByteBlendForEveryValue) {
    ScopedKernelPath path(GetParam());
    if (!path.Available()) GTEST_SKIP() << "the AVX2 rows are off (this processor or MORVEL_KERNELS)";
    constexpr int kPixels = 256 * 256;
    std::vector<std::uint8_t> src(4 * kPixels), start(4 * kPixels), dst;
    for (int i = 0; i < kPixels; ++i) {
        for (int ch = 0; ch < 3; ++ch) {
            src[4 * i + ch] = static_cast<std::uint8_t>(i / 256 + 85 * ch);
            start[4 * i + ch] = static_cast<std::uint8_t>(i % 256 + 85 * ch);
        }
        start[4 * i + 3] = static_cast<std::uint8_t>(i);  // made the fourth byte by every blend
    }
    // blended[w][s * 256 + d]: the byte blend of destination d toward source
    // s with weight w, made when a weight first comes up.
    std::vector<std::vector<std::uint8_t>> blended(256);
    const auto table = [&](int w) -> const std::vector<std::uint8_t>& {
        std::vector<std::uint8_t>& t = blended[static_cast<std::size_t>(w)];
        if (t.empty()) {
            t.resize(256 * 256);
            for (int s = 0; s < 256; ++s)
                for (int d = 0; d < 256; ++d)
                    t[static_cast<std::size_t>(s * 256 + d)] = static_cast<std::uint8_t>(blit::BlendByte(d, s, w));
        }
        return t;
    };
    struct Case {
        bool timesLevel;
        int level;
        int fourth = 255;
        int mixedBlocks = -1;  // the blocks (i / 16 % 2) with opaque pixels among them
    } const cases[] = {{false, 0},  {true, 1},   {true, 128},      {true, 160},
                       {true, 254}, {true, 255}, {false, 0, 0, 0}, {false, 0, 255, 1}};
    for (const Case& c : cases) {
        const auto opaqueAt = [&](int i) { return i / 16 % 2 == c.mixedBlocks && i % 3 == 0; };
        for (int alpha = 0; alpha < 256; ++alpha) {
            for (int i = 0; i < kPixels; ++i) src[4 * i + 3] = static_cast<std::uint8_t>(opaqueAt(i) ? 255 : alpha);
            dst = start;
            const bool wide = blit::rows::Wide();
            const auto fourth = static_cast<std::uint8_t>(c.fourth);
            const int done = c.timesLevel ? blit::rows::Blend<blit::rows::Weight::SourceAlphaTimesLevel, false>(
                                                wide, dst.data(), src.data(), kPixels, c.level, fourth)
                                          : blit::rows::Blend<blit::rows::Weight::SourceAlpha, false>(
                                                wide, dst.data(), src.data(), kPixels, 0, fourth);
            ASSERT_EQ(done, kPixels);
            const auto weight = [&](int a) { return c.timesLevel ? blit::Mul255(a, c.level) : a; };
            const std::uint8_t* const rowTable = table(weight(alpha)).data();
            const std::uint8_t* const opaqueTable = table(weight(255)).data();
            for (int i = 0; i < kPixels; ++i) {
                const int a = opaqueAt(i) ? 255 : alpha;
                const int w = weight(a);
                const std::uint8_t* expected = a == alpha ? rowTable : opaqueTable;
                bool same = dst[4 * i + 3] == c.fourth;
                for (int ch = 0; ch < 3; ++ch) {
                    const int d = (i % 256 + 85 * ch) & 255, s = (i / 256 + 85 * ch) & 255;
                    same = same && dst[4 * i + ch] == expected[s * 256 + d];
                }
                if (same) continue;
                for (int ch = 0; ch < 3; ++ch) {
                    const int d = (i % 256 + 85 * ch) & 255, s = (i / 256 + 85 * ch) & 255;
                    ASSERT_EQ(dst[4 * i + ch], blit::BlendByte(d, s, w))
                        << "alpha " << a << " level " << c.level << " fourth " << c.fourth << " destination " << d
                        << " source " << s;
                }
                ASSERT_EQ(dst[4 * i + 3], c.fourth) << "alpha " << a << " pixel " << i;
            }
        }
    }
}

// Every colour (24 bits), with the fourth byte running through its values,
// narrowed to 565 and 555 from both channel orders.
TEST_P(VectorRows, NarrowingKeepsTheTopBitsOfEveryColour) {
    ScopedKernelPath path(GetParam());
    if (!path.Available()) GTEST_SKIP() << "the AVX2 rows are off (this processor or MORVEL_KERNELS)";
    constexpr int kPixels = 1 << 24;
    std::vector<std::uint8_t> src(4 * static_cast<std::size_t>(kPixels));
    std::vector<std::uint16_t> dst(kPixels);
    for (int i = 0; i < kPixels; ++i) {
        std::uint8_t* p = &src[4 * static_cast<std::size_t>(i)];
        p[0] = static_cast<std::uint8_t>(i), p[1] = static_cast<std::uint8_t>(i >> 8),
        p[2] = static_cast<std::uint8_t>(i >> 16);
        p[3] = static_cast<std::uint8_t>(i * 7 + (i >> 11));
    }
    const auto check = [&](auto narrow, bool is565, bool redLow) {
        std::fill(dst.begin(), dst.end(), 0xDEAD);
        auto* out = reinterpret_cast<std::uint8_t*>(dst.data());
        ASSERT_EQ(narrow(blit::rows::Wide(), out, src.data(), kPixels), kPixels);
        for (int i = 0; i < kPixels; ++i) {
            const std::uint8_t* p = &src[4 * static_cast<std::size_t>(i)];
            const pixel::Rgba8 c{redLow ? p[0] : p[2], p[1], redLow ? p[2] : p[0], 255};
            const std::uint16_t expected = is565 ? pixel::Narrow565(c) : pixel::Narrow555(c);
            ASSERT_EQ(pixel::Load16(out + 2 * i), expected)
                << (is565 ? "565" : "555") << (redLow ? " red low" : " red high") << " pixel " << i;
        }
    };
    check(blit::rows::Narrow<true, false>, true, false);
    check(blit::rows::Narrow<true, true>, true, true);
    check(blit::rows::Narrow<false, false>, false, false);
    check(blit::rows::Narrow<false, true>, false, true);
}

// Every colour (24 bits), the fourth byte varying, to 24-bit pixels in both
// orders; the row ends off a block, and nothing past the pixels the row says
// it did may be written.
TEST_P(VectorRows, To24KeepsEveryColourByte) {
    ScopedKernelPath path(GetParam());
    if (!path.Available()) GTEST_SKIP() << "the AVX2 rows are off (this processor or MORVEL_KERNELS)";
    constexpr int kPixels = (1 << 24) + 45;
    std::vector<std::uint8_t> src(4 * static_cast<std::size_t>(kPixels)), dst(3 * static_cast<std::size_t>(kPixels));
    for (int i = 0; i < kPixels; ++i) {
        std::uint8_t* p = &src[4 * static_cast<std::size_t>(i)];
        p[0] = static_cast<std::uint8_t>(i), p[1] = static_cast<std::uint8_t>(i >> 8),
        p[2] = static_cast<std::uint8_t>(i >> 16);
        p[3] = static_cast<std::uint8_t>(i * 7 + (i >> 11));
    }
    const auto check = [&](auto to24, bool swap) {
        std::fill(dst.begin(), dst.end(), 0xA5);
        const int done = to24(blit::rows::Wide(), dst.data(), src.data(), kPixels);
        ASSERT_LE(done, kPixels);
        ASSERT_GE(done, kPixels - 31);
        for (int i = 0; i < done; ++i) {
            const std::uint8_t* p = &src[4 * static_cast<std::size_t>(i)];
            const std::uint8_t* q = &dst[3 * static_cast<std::size_t>(i)];
            ASSERT_TRUE(q[0] == p[swap ? 2 : 0] && q[1] == p[1] && q[2] == p[swap ? 0 : 2])
                << (swap ? "swapped" : "same order") << " pixel " << i;
        }
        for (std::size_t b = 3 * static_cast<std::size_t>(done); b < dst.size(); ++b)
            ASSERT_EQ(dst[b], 0xA5) << "byte " << b << " past the " << done << " pixels done";
    };
    check(blit::rows::To24<false>, false);
    check(blit::rows::To24<true>, true);
}

// Every destination word (bit 15 too) with every source word at every
// level, in both 16-bit formats, against the level tables' rows; keyed, a
// source word equal to the key (planted on every eleventh pixel) or to its
// destination word (every seventh) keeps the destination word.
TEST_P(VectorRows, Level16BlendIsTheTablesForEveryWord) {
    ScopedKernelPath path(GetParam());
    if (!path.Available()) GTEST_SKIP() << "the AVX2 rows are off (this processor or MORVEL_KERNELS)";
    constexpr int kPixels = 65536;
    std::vector<std::uint16_t> src(kPixels), dst(kPixels);
    const auto check = [&](auto blend, bool is565, bool keyed) {
        for (int level = 0; level < 256; ++level) {
            // An odd multiplier runs through every source word, paired
            // differently at each level.
            const auto key = static_cast<std::uint16_t>(level * 257 + 99);
            for (int i = 0; i < kPixels; ++i) {
                dst[i] = static_cast<std::uint16_t>(i);
                src[i] = static_cast<std::uint16_t>(i * 40503 + level * 4663);
                if (keyed && i % 7 == 3) src[i] = dst[i];
                if (keyed && i % 11 == 5) src[i] = key;
            }
            auto* out = reinterpret_cast<std::uint8_t*>(dst.data());
            ASSERT_EQ(
                blend(blit::rows::Wide(), out, reinterpret_cast<const std::uint8_t*>(src.data()), kPixels, level, key),
                kPixels);
            const int r = level >> 4;
            for (int i = 0; i < kPixels; ++i) {
                std::uint16_t expected =
                    is565
                        ? static_cast<std::uint16_t>(blit::LevelRow<true>(15 - r)[i] + blit::LevelRow<true>(r)[src[i]])
                        : static_cast<std::uint16_t>(blit::LevelRow<false>(15 - r)[i] +
                                                     blit::LevelRow<false>(r)[src[i]]);
                if (keyed && (src[i] == key || src[i] == i)) expected = static_cast<std::uint16_t>(i);
                ASSERT_EQ(dst[i], expected) << (is565 ? "565" : "555") << (keyed ? " keyed" : "") << " level " << level
                                            << " destination " << i << " source " << src[i];
            }
        }
    };
    check(blit::rows::LevelBlend16<true, false>, true, false);
    check(blit::rows::LevelBlend16<false, false>, false, false);
    check(blit::rows::LevelBlend16<true, true>, true, true);
    check(blit::rows::LevelBlend16<false, true>, false, true);
}

INSTANTIATE_TEST_SUITE_P(Paths, VectorRows, ::testing::Values(KernelPath::Avx2, KernelPath::Avx2Off),
                         [](const auto& info) { return PathName(info.param); });

#endif

}  // namespace
