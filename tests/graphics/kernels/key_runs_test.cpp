// Keyed copies through a source's run form: byte for byte the reference
// model's result for every kind of pair, source rectangle, offset and clip;
// when a form is made and kept; and the check that finds a form its pixels
// no longer match.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>

#include "../test_surface.h"
#include "graphics/general_blt.h"
#include "graphics/kernels/key_runs.h"
#include "graphics/surface_info.h"
#include "kernel_path.h"
#include "reference_model.h"

namespace {

enum class Layout {
    Figure,   // key outside an ellipse: one run per row at most
    Stripes,  // key in columns [0, 50) and [150, 200): two runs per row
    Solid,    // no key pixel
    AllKey,   // nothing but key pixels
    Short,    // alternating runs of n key and n other pixels (n: PaintKeyed's run)
};

bool IsKeyAt(Layout layout, int x, int y, int w, int h, int run = 16) {
    switch (layout) {
        case Layout::Figure: {
            const double u = (x + 0.5 - w / 2.0) / (0.4 * w), v = (y + 0.5 - h / 2.0) / (0.45 * h);
            return u * u + v * v > 1.0;
        }
        case Layout::Stripes: return x % 150 < 50;
        case Layout::Solid: return false;
        case Layout::AllKey: return true;
        case Layout::Short: return (x / run) % 2 == 0;
    }
    return false;
}

// Bytes of a pixel the key compare does not read.
int ComparedBytes(SurfaceType t) {
    if (t == Argb565 || t == Argb555) return 2;
    if (t == Argb8888 || t == Abgr8888) return 3;
    return GetBytesPerPixel(t);
}

// Random pixels, key pixels where the layout has them (their uncompared
// bytes random), and pixels one bit off the key among the others. Returns
// the descriptor's key, 0xAARRGGBB.
std::uint32_t PaintKeyed(TestImage& img, Layout layout, std::mt19937& rng, int run = 16) {
    const SurfaceType t = img.info.type;
    const int bpp = GetBytesPerPixel(t), compared = ComparedBytes(t);
    img.Randomize(rng);
    std::uint8_t key[4] = {};
    std::copy(img.At(0, 0), img.At(0, 0) + bpp, key);
    if (t == Xrgb8888 || t == Xbgr8888) key[3] = 0;   // every writer keeps it 0
    if (t == Rgb555 || t == Argb555) key[1] &= 0x7F;  // as the descriptor's key packs
    for (int y = 0; y < img.info.height; ++y) {
        for (int x = 0; x < img.info.width; ++x) {
            std::uint8_t* p = img.At(x, y);
            if (t == Xrgb8888 || t == Xbgr8888) p[3] = 0;
            if (IsKeyAt(layout, x, y, img.info.width, img.info.height, run)) {
                std::copy(key, key + compared, p);
            } else if (rng() % 8 == 0) {
                std::copy(key, key + compared, p);
                p[rng() % compared] ^= static_cast<std::uint8_t>(1u << (rng() % 8));
            }
        }
    }
    TestImage probe(t, 1, 1);
    std::copy(key, key + bpp, probe.At(0, 0));
    std::uint32_t colorKey = 0;
    EXPECT_EQ(probe.info.ReadPixel(0, 0, &colorKey), 0);
    img.info.colorKey = colorKey;
    return colorKey;
}

// Two keyed copies of the whole source into a small scratch surface: the
// second makes the form.
void UseTwice(const CSurfaceInfo& src, SurfaceType dt) {
    TestImage scratch(dt, 8, 8);
    BltParam whole;
    for (int i = 0; i < 2; ++i) ASSERT_EQ(scratch.info.GeneralBlt(BltOp_KeyCopy, &src, &whole, nullptr), 0u);
}

struct Case {
    const char* name;
    SurfaceType dst, src;
    Layout layout;
    int padding;
    bool bottomUp;
    Point point;
    std::optional<Rect> srcRect, clip;
};

constexpr int kW = 300, kH = 24;

const Case kCases[] = {
    {"565 figure whole", Rgb565, Rgb565, Layout::Figure, 0, false, {0, 0}, {}, {}},
    {"xrgb figure whole, padded rows", Xrgb8888, Xrgb8888, Layout::Figure, 3, false, {0, 0}, {}, {}},
    {"argb stripes whole, moved right", Argb8888, Argb8888, Layout::Stripes, 0, false, {1, 0}, {}, {}},
    {"565 stripes sub-rectangle", Rgb565, Rgb565, Layout::Stripes, 2, false, {5, 2}, Rect{37, 3, 260, 21}, {}},
    {"xrgb figure cut at left and top", Xrgb8888, Xrgb8888, Layout::Figure, 0, false, {-30, -4}, {}, {}},
    {"xrgb figure whole rows cut at top and bottom",
     Xrgb8888,
     Xrgb8888,
     Layout::Figure,
     1,
     false,
     {2, 1},
     Rect{0, 5, 300, 19},
     {}},
    {"565 stripes whole rows, bottom-up, from row 7", Rgb565, Rgb565, Layout::Stripes, 0, true, {0, -7}, {}, {}},
    {"argb from rgb888 figure whole rows cut at top", Argb8888, Rgb888, Layout::Figure, 0, false, {0, -9}, {}, {}},
    {"xrgb figure's last row alone, all key",
     Xrgb8888,
     Xrgb8888,
     Layout::Figure,
     0,
     false,
     {0, 0},
     Rect{0, 23, 300, 24},
     {}},
    {"xrgb stripes clipped, bottom-up", Xrgb8888, Xrgb8888, Layout::Stripes, 4, true, {0, 0}, {}, Rect{10, 2, 170, 18}},
    {"argb figure right half", Argb8888, Argb8888, Layout::Figure, 0, false, {1, 1}, Rect{120, 0, 300, 24}, {}},
    {"argb565 stripes cut at right", Argb565, Argb565, Layout::Stripes, 0, false, {250, 0}, {}, {}},
    {"xrgb from argb figure", Xrgb8888, Argb8888, Layout::Figure, 0, false, {3, 0}, {}, {}},
    {"argb from rgb888 stripes", Argb8888, Rgb888, Layout::Stripes, 3, false, {0, 3}, {}, {}},
    {"rgb888 from argb figure sub-rectangle",
     Rgb888,
     Argb8888,
     Layout::Figure,
     0,
     false,
     {2, 2},
     Rect{90, 2, 231, 20},
     {}},
    {"565 from argb565 figure", Rgb565, Argb565, Layout::Figure, 0, true, {0, 0}, {}, {}},
    {"bgr888 stripes bottom-up", Bgr888, Bgr888, Layout::Stripes, 1, true, {0, 0}, {}, Rect{0, 0, 149, 30}},
    {"555 without key pixels", Rgb555, Rgb555, Layout::Solid, 0, false, {7, 1}, Rect{3, 0, 299, 23}, {}},
    {"xbgr all key", Xbgr8888, Xbgr8888, Layout::AllKey, 0, false, {0, 0}, {}, {}},
    {"abgr from xbgr runs cut at a run's edges",
     Abgr8888,
     Xbgr8888,
     Layout::Stripes,
     0,
     false,
     {0, 0},
     Rect{50, 0, 180, 24},
     {}},
};

class KeyRuns : public ::testing::TestWithParam<KernelPath> {};

TEST_P(KeyRuns, CopiesThroughTheFormMatchTheModel) {
    ScopedKernelPath path(GetParam());
    if (!path.Available()) GTEST_SKIP() << "the AVX2 rows are off (this processor or MORVEL_KERNELS)";
    std::mt19937 rng(4242);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        TestImage src(c.src, kW, kH, c.padding, c.bottomUp);
        const std::uint32_t colorKey = PaintKeyed(src, c.layout, rng);
        UseTwice(src.info, c.dst);
        const blit::KeyRunForm* form = src.info.keyRuns.Form();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(blit::FirstStaleRow(*form, src.info), -1);

        TestImage dstA(c.dst, kW + 20, kH + 6, 2);
        dstA.Randomize(rng);
        TestImage dstB(c.dst, kW + 20, kH + 6, 2);
        dstB.memory = dstA.memory;
        BltParam param;
        param.dstPoint = &c.point;
        param.srcRect = c.srcRect ? &*c.srcRect : nullptr;
        param.dstClip = c.clip ? &*c.clip : nullptr;
        ASSERT_EQ(dstA.info.GeneralBlt(BltOp_KeyCopy, &src.info, &param, nullptr), 0u);
        EXPECT_EQ(src.info.keyRuns.Form(), form) << "the copy did not go through the form";
        ref::OpValues values;
        values.colorKey = colorKey;
        ref::ReferenceBlt(BltOp_KeyCopy, dstB.info, src.info, param, values);
        ASSERT_EQ(dstA.memory, dstB.memory);
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, KeyRuns, ::testing::Values(KernelPath::Avx2, KernelPath::Avx2Off),
                         [](const auto& info) { return PathName(info.param); });

TEST(KeyRunForm, MadeOnTheSecondUseOfTheSamePixelsAndKept) {
    std::mt19937 rng(7);
    TestImage src(Rgb565, kW, kH);
    PaintKeyed(src, Layout::Figure, rng);
    TestImage dst(Rgb565, kW, kH);
    BltParam whole;
    ASSERT_EQ(dst.info.GeneralBlt(BltOp_KeyCopy, &src.info, &whole, nullptr), 0u);
    EXPECT_EQ(src.info.keyRuns.Form(), nullptr) << "a one-off copy pays for a form";
    ASSERT_EQ(dst.info.GeneralBlt(BltOp_KeyCopy, &src.info, &whole, nullptr), 0u);
    const blit::KeyRunForm* form = src.info.keyRuns.Form();
    ASSERT_NE(form, nullptr);
    // Reading the source keeps the form: a pixel read, a plain copy from
    // it, a morph from it.
    std::uint32_t pixel = 0;
    ASSERT_EQ(src.info.ReadPixel(5, 5, &pixel), 0);
    ASSERT_EQ(dst.info.GeneralBlt(BltOp_Copy, &src.info, &whole, nullptr), 0u);
    const Point corners[4] = {{0, 0}, {kW, 0}, {kW, kH}, {0, kH}};
    MorphBltParam morph;
    morph.srcPoints = corners;
    morph.dstPoints = corners;
    morph.pointCount = 4;
    morph.srcEndExclusive = 1;
    ASSERT_EQ(dst.info.MorphBlt(MorphOp_KeyCopy, &src.info, &morph, nullptr), 0u);
    EXPECT_EQ(src.info.keyRuns.Form(), form);
    // A blit into it, a lock for writing, a touch drop it.
    ASSERT_EQ(src.info.GeneralBlt(BltOp_Copy, &dst.info, &whole, nullptr), 0u);
    EXPECT_EQ(src.info.keyRuns.Form(), nullptr);
}

TEST(KeyRunForm, OnlyCopiesOfTheWholePictureMakeIt) {
    // Pieces (a transition's) never do, however many; a source rectangle
    // holding the whole picture, or more, counts as the whole.
    std::mt19937 rng(13);
    TestImage src(Xrgb8888, kW, kH);
    PaintKeyed(src, Layout::Figure, rng);
    TestImage dst(Xrgb8888, kW, kH);
    const Rect pieces[] = {{0, 0, kW, kH - 1}, {1, 0, kW, kH}, {0, 0, kW / 2, kH}, {10, 3, 40, 9}};
    for (int round = 0; round < 3; ++round) {
        for (const Rect& piece : pieces) {
            BltParam param;
            param.srcRect = &piece;
            ASSERT_EQ(dst.info.GeneralBlt(BltOp_KeyCopy, &src.info, &param, nullptr), 0u);
        }
    }
    EXPECT_EQ(src.info.keyRuns.Form(), nullptr);
    const Rect beyond{-4, -4, kW + 4, kH + 4};
    BltParam param;
    param.srcRect = &beyond;
    for (int i = 0; i < 2; ++i) ASSERT_EQ(dst.info.GeneralBlt(BltOp_KeyCopy, &src.info, &param, nullptr), 0u);
    EXPECT_NE(src.info.keyRuns.Form(), nullptr);
}

TEST(KeyRunForm, HoldsTheShownPixelsAndLittleBeside) {
    std::mt19937 rng(8);
    TestImage src(Rgb565, 640, 480);
    PaintKeyed(src, Layout::Figure, rng);
    UseTwice(src.info, Rgb565);
    const blit::KeyRunForm* form = src.info.keyRuns.Form();
    ASSERT_NE(form, nullptr);
    EXPECT_LE(form->runs.size(), 480u * 3);  // the figure, and pixels one bit off the key inside it
    // The runs' pixels packed one after another, as the picture holds them.
    std::size_t shown = 0;
    for (int y = 0; y < 480; ++y)
        for (std::uint32_t i = form->rowStart[std::size_t(y)]; i < form->rowStart[std::size_t(y) + 1]; ++i) {
            const blit::KeyRun& run = form->runs[i];
            ASSERT_EQ(run.at, shown) << "row " << y;
            const std::size_t bytes = std::size_t(run.end - run.begin) * 2;
            ASSERT_TRUE(std::equal(src.At(run.begin, y), src.At(run.begin, y) + bytes, form->pixels.begin() + run.at))
                << "row " << y;
            shown += bytes;
        }
    EXPECT_EQ(form->pixels.size(), shown);
    EXPECT_LT(shown, std::size_t(640 * 480 * 2) * 2 / 3);  // the key pixels are left out
    const std::size_t index = form->runs.size() * sizeof(blit::KeyRun) + form->rowStart.size() * 4;
    EXPECT_LT(index * 20, shown) << index;
}

// A form is kept only where its runs beat the vector rows, which take twice
// the instructions a block on the SSE2 path as on the AVX2 one: on rows of 320
// four-byte pixels in alternating runs of n key and n other pixels, from 32
// pixels on with AVX2 and from 16 on with SSE2. Shorter runs are not scanned
// again while the pixels stay as they are, and the copy is the model's
// either way.
TEST(KeyRunForm, ShortRunsKeepTheVectorRows) {
    struct Case {
        KernelPath path;
        int run;
        bool kept;
    };
    const Case cases[] = {{KernelPath::Avx2, 16, false},
                          {KernelPath::Avx2, 32, true},
                          {KernelPath::Avx2Off, 8, false},
                          {KernelPath::Avx2Off, 16, true}};
    constexpr int kWide = 320;
    for (const Case& c : cases) {
        ScopedKernelPath path(c.path);
        if (!path.Available()) continue;
        SCOPED_TRACE(PathName(c.path) + ", runs of " + std::to_string(c.run));
        std::mt19937 rng(9);
        TestImage src(Xrgb8888, kWide, kH);
        const std::uint32_t colorKey = PaintKeyed(src, Layout::Short, rng, c.run);
        for (int i = 0; i < 3; ++i) UseTwice(src.info, Xrgb8888);
        EXPECT_EQ(src.info.keyRuns.Form() != nullptr, c.kept);
        TestImage dstA(Xrgb8888, kWide, kH), dstB(Xrgb8888, kWide, kH);
        dstA.Randomize(rng);
        dstB.memory = dstA.memory;
        BltParam whole;
        ASSERT_EQ(dstA.info.GeneralBlt(BltOp_KeyCopy, &src.info, &whole, nullptr), 0u);
        ref::OpValues values;
        values.colorKey = colorKey;
        ref::ReferenceBlt(BltOp_KeyCopy, dstB.info, src.info, whole, values);
        EXPECT_EQ(dstA.memory, dstB.memory);
    }
}

TEST(KeyRunForm, StretchedCopiesAndOtherKeyedOpsLeaveItAlone) {
    std::mt19937 rng(10);
    TestImage src(Rgb565, kW, kH);
    PaintKeyed(src, Layout::Figure, rng);
    TestImage dst(Rgb565, 2 * kW, 2 * kH);
    const Size twice{2 * kW, 2 * kH};
    BltParam stretched;
    stretched.dstSize = &twice;
    for (int i = 0; i < 3; ++i) ASSERT_EQ(dst.info.GeneralBlt(BltOp_KeyCopy, &src.info, &stretched, nullptr), 0u);
    BltParam whole;
    for (int i = 0; i < 3; ++i) ASSERT_EQ(dst.info.GeneralBlt(BltOp_KeyAdd, &src.info, &whole, nullptr), 0u);
    EXPECT_EQ(src.info.keyRuns.Form(), nullptr);
}

TEST(KeyRunForm, StaleRowsAreFound) {
    // What the sanitizer build checks before every use: a write that
    // reached the pixels without touching the descriptor.
    std::mt19937 rng(11);
    TestImage src(Rgb565, kW, kH);
    PaintKeyed(src, Layout::Figure, rng);
    UseTwice(src.info, Rgb565);
    const blit::KeyRunForm* form = src.info.keyRuns.Form();
    ASSERT_NE(form, nullptr);
    std::uint8_t* corner = src.At(1, 17);  // a key pixel
    corner[0] ^= 0x40;
    EXPECT_EQ(blit::FirstStaleRow(*form, src.info), 17);
    corner[0] ^= 0x40;
    EXPECT_EQ(blit::FirstStaleRow(*form, src.info), -1);
    // A shown pixel changed to another shown colour: the runs still fit, the
    // copy of their pixels does not.
    std::uint8_t* middle = src.At(kW / 2, 21);
    ASSERT_FALSE(IsKeyAt(Layout::Figure, kW / 2, 21, kW, kH));
    const std::uint8_t was = middle[1];
    middle[1] = static_cast<std::uint8_t>(was ^ 0x80);
    ASSERT_FALSE(std::equal(middle, middle + 2, src.At(0, 0))) << "still not the key";
    EXPECT_EQ(blit::FirstStaleRow(*form, src.info), 21);
    middle[1] = was;
    EXPECT_EQ(blit::FirstStaleRow(*form, src.info), -1);
    src.info.colorKey ^= 0x080000;
    EXPECT_EQ(blit::FirstStaleRow(*form, src.info), -1) << "the key is the form's, not the descriptor's";
    src.info.pitch += 2;
    EXPECT_EQ(blit::FirstStaleRow(*form, src.info), 0);
}

#if defined(MORVEL_CHECK_PIXEL_FORMS)
TEST(KeyRunFormDeathTest, AWriteBehindTheDescriptorAbortsTheNextUse) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::mt19937 rng(12);
    TestImage src(Rgb565, kW, kH);
    PaintKeyed(src, Layout::Figure, rng);
    UseTwice(src.info, Rgb565);
    ASSERT_NE(src.info.keyRuns.Form(), nullptr);
    src.At(1, 17)[0] ^= 0x40;
    TestImage dst(Rgb565, kW, kH);
    BltParam whole;
    EXPECT_DEATH(dst.info.GeneralBlt(BltOp_KeyCopy, &src.info, &whole, nullptr),
                 "no longer match its pixels at row 17");
}
#endif

}  // namespace
