/*
 * Checks the 16-step blend tables and the cross-fade of two pictures into a destination surface.
 * Random fills surfaces from a seeded generator, Expected works out the result of one Case pixel
 * by pixel, and the main test compares that, byte for byte, with what BlendSurface16 leaves in the
 * destination. The remaining tests look more closely at level 0 and column 640, then at refused
 * formats, a null source and shared surfaces.
 */
#include "game/transitions/blend16.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>

#include "graphics/blend_tables.h"
#include "tests/graphics/test_surface.h"

namespace {

TEST(Blend16Tables, HoldTheWeightedMeanInSixteenths) {
    InitBlend16Tables();
    // k stops at 15, so the second value never gets full weight: 31 * 15 / 16 = 29.06 is stored as
    // 29. In the same way 63 * 8 / 16 = 31.5 becomes 31.
    EXPECT_EQ(BlendTable5[15][0][31], 29);
    EXPECT_EQ(BlendTable6[8][0][63], 31);
    for (int k = 0; k < 16; ++k) {
        for (int a = 0; a < 64; ++a) {
            for (int b = 0; b < 64; ++b) {
                const int mean = (a * (16 - k) + b * k) / 16;
                if (k == 0) {
                    ASSERT_EQ(BlendTable6[k][a][b], a);
                }
                ASSERT_EQ(BlendTable6[k][a][b], mean) << k << " " << a << " " << b;
                if (a < 32 && b < 32) {
                    ASSERT_EQ(BlendTable5[k][a][b], mean) << k << " " << a << " " << b;
                }
            }
        }
    }
}

// One cross-fade to try. Both pictures are centred on centreX, rows run from top up to but not
// including bottom, and level moves the weight from the first picture at 0 to the second at 255.
// The table below fills the fields by position, so their order matters.
struct Case {
    const char* name;
    int fromW, fromH, toW, toH;
    SurfaceType dstType;
    int dstW, dstH;
    int level, centreX, top, bottom;
    SurfaceType srcType = Argb8888;
    bool draws = true;  // false: nothing of the pictures lies on the rows and columns asked
};

// Random pictures; 16-bit sources get a 4-bit alpha (mostly opaque) with
// noise in the unused bits around it.
std::unique_ptr<MemorySurface> Random(SurfaceType type, int w, int h, std::mt19937& rng) {
    auto s = std::make_unique<MemorySurface>(type, w, h);
    for (auto& b : s->pixels) b = static_cast<std::uint8_t>(rng());
    if (type == Argb565 || type == Argb555) {
        // Four of the seven picks are 15, so opaque pairs mix with partly and fully transparent
        // pixels, and both 16-bit branches of Expected get used.
        static const int alphas[] = {15, 15, 15, 15, 7, 0, 3};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                std::uint8_t* p = s->At(x, y);
                p[2] = static_cast<std::uint8_t>((p[2] & 0xF0) | alphas[rng() % 7]);
            }
    }
    if (type == Xrgb8888)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) s->At(x, y)[3] = 0;
    return s;
}

// The cross-fade worked out per destination pixel from which pictures cover
// it, written independently of the drawing code.
std::vector<std::uint8_t> Expected(const Case& c, MemorySurface& from, MemorySurface& to, MemorySurface& dst) {
    MemorySurface out(c.dstType, c.dstW, c.dstH);
    out.pixels = dst.pixels;
    const int bytes = GetBytesPerPixel(c.dstType);
    const bool sixteen = bytes == 2;
    const bool is565 = c.dstType == Rgb565;
    const int limit = std::min(640, c.dstW);
    // Halves are rounded down, so an odd width loses its last column: 17 pixels centred on 20
    // cover 12 to 27, which is 16. The sums use long long because a centre of INT_MAX or INT_MIN
    // would overflow an int.
    const auto covers = [&](int w, int x) {
        const long long l = std::clamp<long long>(static_cast<long long>(c.centreX) - w / 2, 0, limit);
        const long long r = std::clamp<long long>(static_cast<long long>(c.centreX) + w / 2, 0, limit);
        return x >= l && x < r;
    };
    // Counts from the unclamped left edge, so a picture cut at the left starts inside: width 30 at
    // centre 3 begins at -12, and destination column 0 shows source column 12.
    const auto column = [&](int w, int x) { return static_cast<int>(x - (static_cast<long long>(c.centreX) - w / 2)); };
    const auto word = [](const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); };
    const auto put = [](std::uint8_t* p, int v) { p[0] = std::uint8_t(v), p[1] = std::uint8_t(v >> 8); };
    // The alpha is the low four bits of the third byte. Even weight 255 gives only 15 * 255 >> 8 =
    // 14, which leaves the destination one level, since the two table levels add up to 15.
    const auto one16 = [&](std::uint8_t* d, const std::uint8_t* s, int weight) {
        const int a = ((s[2] & 15) * weight) >> 8;
        auto& table = is565 ? Level565Table : Level555Table;
        put(d, table[a][word(s)] + table[15 - a][word(d)]);
    };
    // The shorter picture ends the blend for both: heights 6 and 5 with a bottom of 480 give rows
    // 0 to 4.
    const int endRow = std::min({c.bottom, c.fromH, c.toH, c.dstH});
    for (int y = std::max(c.top, 0); y < endRow; ++y) {
        for (int x = 0; x < c.dstW; ++x) {
            const bool f = covers(c.fromW, x), t = covers(c.toW, x);
            if (!f && !t) continue;
            std::uint8_t* d = out.At(x, y);
            const std::uint8_t* fp = f ? from.At(column(c.fromW, x), y) : nullptr;
            const std::uint8_t* tp = t ? to.At(column(c.toW, x), y) : nullptr;
            if (!sixteen) {
                // An absent picture weighs 0 and leaves its share to the destination. With both
                // opaque at level 128 the weights are 126 and 127, so the destination keeps 2 of
                // 255.
                const int w1 = fp ? (fp[3] * (255 - c.level)) >> 8 : 0;
                const int w2 = tp ? (tp[3] * c.level) >> 8 : 0;
                for (int ch = 0; ch < 3; ++ch) {
                    const int sum = (fp ? fp[ch] * w1 : 0) + (tp ? tp[ch] * w2 : 0) + d[ch] * (255 - w1 - w2);
                    // The weights total 255 but the shift divides by 256, so a covered pixel
                    // darkens slightly even where both alphas are 0: 100 becomes 99.
                    d[ch] = std::uint8_t(sum >> 8);
                }
            } else if (fp && tp && (fp[2] & 15) == 15 && (tp[2] & 15) == 15) {
                // Two opaque pixels are mixed without the destination. Level 200 gives k = 3000 /
                // 255 = 11, and level 255 gives 15, so a sixteenth of the first picture remains
                // even then.
                const int k = c.level * 15 / 255;
                const auto mix = [k](int a, int b) { return (a * (16 - k) + b * k) / 16; };
                const int a = word(fp), b = word(tp);
                if (is565)
                    put(d, mix(a >> 11, b >> 11) << 11 | mix(a >> 5 & 63, b >> 5 & 63) << 5 | mix(a & 31, b & 31));
                else
                    put(d, mix(a >> 10 & 31, b >> 10 & 31) << 10 | mix(a >> 5 & 31, b >> 5 & 31) << 5 |
                               mix(a & 31, b & 31));
            } else {
                // The order matters: the second picture is blended over the result of the first,
                // because one16 reads the destination pixel back.
                if (fp) one16(d, fp, 255 - c.level);
                if (tp) one16(d, tp, c.level);
            }
        }
    }
    return out.pixels;
}

const Case kCases[] = {
    {"from wider", 30, 10, 17, 10, Xrgb8888, 48, 10, 100, 20, 2, 8},
    {"to wider", 9, 10, 25, 10, Xrgb8888, 40, 10, 200, 12, 0, 10},
    {"level 0", 21, 6, 14, 6, Xrgb8888, 30, 6, 0, 15, 0, 6},
    {"level 255", 21, 6, 14, 6, Xrgb8888, 30, 6, 255, 15, 0, 6},
    {"cut at the left", 30, 5, 20, 5, Xrgb8888, 30, 5, 90, 3, 0, 5},
    {"wider than 640", 800, 3, 700, 3, Xrgb8888, 700, 3, 128, 400, 0, 3},
    {"rows beyond the pictures", 20, 6, 16, 5, Xrgb8888, 40, 12, 60, 20, -3, 480},
    {"destination narrower than the span", 30, 4, 12, 4, Xrgb8888, 10, 4, 77, 8, 0, 4},
    {"alpha destination", 19, 4, 11, 4, Argb8888, 24, 4, 140, 12, 0, 4},
    {"24-bit destination", 19, 4, 11, 4, Rgb888, 24, 4, 140, 12, 1, 4},
    {"16-bit 565", 26, 8, 15, 8, Rgb565, 40, 8, 128, 18, 0, 8, Argb565},
    {"16-bit 555", 15, 8, 26, 8, Rgb555, 40, 8, 40, 18, 2, 7, Argb555},
    {"16-bit level 255", 26, 4, 15, 4, Rgb565, 40, 4, 255, 18, 0, 4, Argb565},
    // Spans long enough for the eight-pixel rows and their leftovers.
    {"16-bit 565 long spans", 90, 6, 61, 6, Rgb565, 120, 6, 200, 60, 0, 6, Argb565},
    {"16-bit 555 long spans, to wider", 45, 6, 97, 6, Rgb555, 130, 6, 77, 62, 0, 6, Argb555},
    {"16-bit level 0, long spans", 83, 3, 64, 3, Rgb565, 100, 3, 0, 45, 0, 3, Argb565},
    {"16-bit 555 level 255, long spans", 70, 3, 50, 3, Rgb555, 100, 3, 255, 45, 0, 3, Argb555},
    {"centre far right", 30, 4, 20, 4, Xrgb8888, 40, 4, 128, INT_MAX, 0, 4, Argb8888, false},
    {"centre far left", 30, 4, 20, 4, Xrgb8888, 40, 4, 128, INT_MIN, 0, 4, Argb8888, false},
    {"rows reversed", 30, 4, 20, 4, Xrgb8888, 40, 4, 128, 20, 3, 1, Argb8888, false},
};

TEST(BlendSurface16, MatchesTheCrossFadeWorkedOutPerPixel) {
    std::mt19937 rng(99);
    for (const Case& c : kCases) {
        auto from = Random(c.srcType, c.fromW, c.fromH, rng);
        auto to = Random(c.srcType, c.toW, c.toH, rng);
        auto dst = Random(c.dstType, c.dstW, c.dstH, rng);
        const auto expected = Expected(c, *from, *to, *dst);
        const auto before = dst->pixels;
        BlendSurface16(from.get(), to.get(), dst.get(), static_cast<std::uint8_t>(c.level), c.centreX, c.top, c.bottom);
        EXPECT_EQ(dst->pixels, expected) << c.name;
        // Shows that a case meant to draw really changes the destination, so that it cannot pass
        // on an untouched picture.
        EXPECT_EQ(expected != before, c.draws) << c.name;
    }
}

TEST(BlendSurface16, LevelZeroShowsOnlyFromAndColumnsPast640StayUntouched) {
    std::mt19937 rng(3);
    auto from = Random(Argb8888, 800, 3, rng);
    // Two unrelated second pictures: equal results show that this picture has no say at level 0.
    auto toA = Random(Argb8888, 700, 3, rng);
    auto toB = Random(Argb8888, 700, 3, rng);
    auto dstA = Random(Xrgb8888, 700, 3, rng);
    auto dstB = std::make_unique<MemorySurface>(Xrgb8888, 700, 3);
    dstB->pixels = dstA->pixels;
    const auto before = dstA->pixels;
    BlendSurface16(from.get(), toA.get(), dstA.get(), 0, 400, 0, 3);
    BlendSurface16(from.get(), toB.get(), dstB.get(), 0, 400, 0, 3);
    EXPECT_EQ(dstA->pixels, dstB->pixels);
    for (int y = 0; y < 3; ++y) {
        EXPECT_TRUE(std::equal(dstA->At(640, y), dstA->At(640, y) + 60 * 4, before.begin() + (y * 700 + 640) * 4));
        EXPECT_FALSE(std::equal(dstA->At(0, y), dstA->At(0, y) + 640 * 4, before.begin() + y * 700 * 4));
    }
}

TEST(BlendSurface16, SurfacesOfOtherPixelSizesAreLeftAlone) {
    std::mt19937 rng(5);
    struct Kinds {
        SurfaceType src, dst;
    } kinds[] = {{Rgb565, Rgb565}, {Rgb888, Xrgb8888}, {Argb8888, Pal8}, {Argb8888, FormatQueryFailed}};
    for (const Kinds& k : kinds) {
        auto from = Random(k.src, 20, 4, rng);
        auto to = Random(k.src, 10, 4, rng);
        auto dst = std::make_unique<MemorySurface>(k.dst, 30, 4);
        for (auto& b : dst->pixels) b = static_cast<std::uint8_t>(rng());
        const auto before = dst->pixels;
        BlendSurface16(from.get(), to.get(), dst.get(), 128, 15, 0, 4);
        EXPECT_EQ(dst->pixels, before) << k.src << " into " << k.dst;
    }
    // Nothing is compared here; the call with a null first picture only has to return.
    auto pic = Random(Argb8888, 4, 4, rng);
    BlendSurface16(nullptr, pic.get(), pic.get(), 1, 2, 0, 4);
}

// The same picture as both sources and the destination: one lock each time,
// and the surfaces are unlocked afterwards.
TEST(BlendSurface16, SharedSurfacesAreLockedOnceAndReleased) {
    std::mt19937 rng(8);
    auto pic = Random(Argb8888, 8, 4, rng);
    auto dst = Random(Xrgb8888, 8, 4, rng);
    // The sources are shared first, then the destination as well. The lock flags are what is
    // checked, not the pixels.
    BlendSurface16(pic.get(), pic.get(), dst.get(), 128, 4, 0, 4);
    BlendSurface16(pic.get(), pic.get(), pic.get(), 128, 4, 0, 4);
    EXPECT_FALSE(pic->GetSurfaceInfo()->locked);
    EXPECT_FALSE(dst->GetSurfaceInfo()->locked);
}

}  // namespace
