// Row conversion: the supported pairs, their rules (checked against the blit
// model's per-pixel conversion), and the worked examples.

#include "graphics/pixel_line.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

#include "reference_model.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The model of which pairs ConvertLine serves. Sources 4, 5 and 12 reach all ten destinations and
// the six other sources reach two each, so the set holds 3 x 10 + 6 x 2 = 42 pairs. Code 13
// appears only as a destination and 9 not at all.
std::set<std::pair<int, int>> SupportedPairs() {  // (source, destination)
    std::set<std::pair<int, int>> pairs;
    const int wide[] = {3, 4, 5, 6, 7, 8, 10, 11, 12, 13};
    for (int s : {4, 5, 12})
        for (int d : wide) pairs.insert({s, d});
    for (int s : {3, 6, 7, 8, 10, 11}) pairs.insert({s, 5}), pairs.insert({s, 12});
    return pairs;
}

// Takes the destination by value, so the caller's buffer stays as the "before" image and the
// converted copy is returned for comparison. Nothing here checks count against the buffers: both
// must hold that many pixels of their own format.
Bytes Convert(SurfaceType s, const Bytes& src, SurfaceType d, Bytes dst, int count = 1, int* result = nullptr) {
    const int r = CPlaneConverter::ConvertLine(src.data(), s, dst.data(), d, count);
    if (result) *result = r;
    return dst;
}

TEST(ConvertLine, ExactlyTheSupportedPairs) {
    const auto pairs = SupportedPairs();
    EXPECT_EQ(pairs.size(), 42u);
    // The loops run past the codes at both ends, so -1 and 14 must be refused like any other
    // unsupported pair.
    for (int s = -1; s <= 14; ++s) {
        for (int d = -1; d <= 14; ++d) {
            Bytes src(64, 0x5A), dst(64, 0xC3);
            int r = -9;
            // Three pixels need at most 12 bytes, well within the 64 of each buffer.
            const Bytes after = Convert(static_cast<SurfaceType>(s), src, static_cast<SurfaceType>(d), dst, 3, &r);
            const bool supported = pairs.count({s, d}) > 0;
            EXPECT_EQ(r, supported ? 0 : 1) << s << " -> " << d;
            if (!supported) {
                // A refused pair must leave the destination as it was, not merely return 1.
                EXPECT_EQ(after, dst) << s << " -> " << d;
            }
        }
    }
}

TEST(ConvertLine, EveryPairFollowsTheChannelRules) {
    // The fixed seed repeats the same bytes on every run, so a failing pair fails again.
    std::mt19937 rng(5);
    for (const auto& [s, d] : SupportedPairs()) {
        const auto st = static_cast<SurfaceType>(s), dt = static_cast<SurfaceType>(d);
        const int sb = GetBytesPerPixel(st), db = GetBytesPerPixel(dt), n = 13;
        // The eight bytes after the row are random and copied into expected, so a write past pixel
        // 13 shows up as a difference, and so does a touched pad byte inside the row.
        Bytes src(static_cast<std::size_t>(sb * n)), dst(static_cast<std::size_t>(db * n + 8));
        for (auto& b : src) b = static_cast<std::uint8_t>(rng());
        for (auto& b : dst) b = static_cast<std::uint8_t>(rng());
        Bytes expected = dst;
        for (int i = 0; i < n; ++i) {
            std::uint8_t* e = expected.data() + i * db;
            const std::uint8_t* p = src.data() + i * sb;
            // The model cannot serve here, because its Copy decodes and re-encodes and so clears
            // bit 15: 0xFFFF would become 0x7FFF, while the row conversion keeps 0xFFFF. The pad
            // byte e[3] stays as it was.
            if (st == Rgb555 && dt == Argb555) {  // the word as it is, alpha 15
                e[0] = p[0], e[1] = p[1], e[2] = 15;
            } else {
                // Op 0 reads nothing from OpValues, so an empty one is enough.
                ref::ReferencePixel(0, dt, st, e, p, {});
            }
        }
        EXPECT_EQ(Convert(st, src, dt, dst, n), expected) << s << " -> " << d;
    }
}

// 24-bit rows widened to 32 bits go by whole vector blocks where the
// processor allows: every length (each block, and the pixels after the last
// block) gives the per-pixel model's bytes, and nothing is written past the
// row. The source holds exactly the row, so a read past it shows in the
// sanitizer build.
TEST(ConvertLine, WideningRowsOfEveryLength) {
    std::mt19937 rng(11);
    const std::pair<SurfaceType, SurfaceType> pairs[] = {
        {Rgb888, Xrgb8888}, {Rgb888, Xbgr8888}, {Rgb888, Argb8888}, {Rgb888, Abgr8888}, {Bgr888, Argb8888}};
    for (const auto& [st, dt] : pairs) {
        // At n = 0 the source is empty and the 16 spare destination bytes must come back
        // unchanged.
        for (int n = 0; n <= 70; ++n) {
            Bytes src(static_cast<std::size_t>(3 * n)), dst(static_cast<std::size_t>(4 * n + 16));
            for (auto& b : src) b = static_cast<std::uint8_t>(rng());
            for (auto& b : dst) b = static_cast<std::uint8_t>(rng());
            Bytes expected = dst;
            for (int i = 0; i < n; ++i) ref::ReferencePixel(0, dt, st, expected.data() + 4 * i, src.data() + 3 * i, {});
            EXPECT_EQ(Convert(st, src, dt, dst, n), expected) << st << " -> " << dt << ", " << n << " pixels";
        }
    }
}

TEST(ConvertLine, WorkedExamples) {
    // Green 31 widens to 31 x 8 = 248 and narrows to 248 / 4 = 62, so white becomes 0xFFDF rather
    // than 0xFFFF.
    EXPECT_EQ(Convert(Rgb555, {0xFF, 0x7F}, Rgb565, {0, 0}), (Bytes{0xDF, 0xFF}));
    EXPECT_EQ(Convert(Rgb555, {0xFF, 0x7F}, Argb555, {0, 0, 0, 0x42}), (Bytes{0xFF, 0x7F, 15, 0x42}));
    EXPECT_EQ(Convert(Rgb565, {0xFF, 0xFF}, Rgb888, {0, 0, 0}), (Bytes{0xF8, 0xFC, 0xF8}));
    EXPECT_EQ(Convert(Rgb565, {0xFF, 0xFF}, Argb8888, {0, 0, 0, 0}), (Bytes{0xF8, 0xFC, 0xF8, 0xFF}));
    // A 4-bit alpha of 15 widens to 15 x 16 = 240 (0xF0). The line before gets 0xFF because its
    // source has no alpha at all.
    EXPECT_EQ(Convert(Argb565, {0xFF, 0xFF, 15, 0}, Argb8888, {0, 0, 0, 0}), (Bytes{0xF8, 0xFC, 0xF8, 0xF0}));
    // Blue 8 / 8 = 1, green 12 / 4 = 3 and red 16 / 8 = 2 pack to 0x1061, stored low byte first;
    // alpha is 255 / 16 = 15.
    EXPECT_EQ(Convert(Argb8888, {0x08, 0x0C, 0x10, 0xFF}, Argb565, {0, 0, 0, 0}), (Bytes{0x61, 0x10, 15, 0}));
    EXPECT_EQ(Convert(Argb8888, {0x08, 0x0C, 0x10, 0xFF}, Argb555, {0, 0, 0, 0}), (Bytes{0x21, 0x08, 15, 0}));
    EXPECT_EQ(Convert(Argb8888, {1, 2, 3, 4}, Abgr8888, {0, 0, 0, 0}), (Bytes{3, 2, 1, 4}));
    EXPECT_EQ(Convert(Rgb888, {1, 2, 3}, Xrgb8888, {9, 9, 9, 9}), (Bytes{1, 2, 3, 0}));
    EXPECT_EQ(Convert(Rgb555, {0, 0}, Argb565, {9, 9, 9, 0x77}), (Bytes{0, 0, 15, 0x77}));
    int r = -1;
    EXPECT_EQ(Convert(Abgr8888, {1, 2, 3, 4}, Argb8888, {9, 9, 9, 9}, 1, &r), (Bytes{9, 9, 9, 9}));
    EXPECT_EQ(r, 1);
    EXPECT_EQ(Convert(Rgb565, {1, 2}, Rgb565, {9, 9}, 1, &r), (Bytes{9, 9}));
    EXPECT_EQ(r, 1);
    // For a supported pair, a zero or negative count succeeds with 0 and writes nothing; 1 is kept
    // for refused pairs.
    EXPECT_EQ(Convert(Rgb888, {1, 2, 3}, Rgb565, {9, 9}, 0, &r), (Bytes{9, 9}));
    EXPECT_EQ(r, 0);
    EXPECT_EQ(Convert(Rgb888, {1, 2, 3}, Rgb565, {9, 9}, -4, &r), (Bytes{9, 9}));
    EXPECT_EQ(r, 0);
}

}  // namespace
