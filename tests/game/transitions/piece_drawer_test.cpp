// The direct drawing of effect pieces against one blit per piece: every
// built-in effect, every mode, both halves of the phase, 32- and 16-bit
// screens, clipped and unclipped, must leave the same bytes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "frame/crt_random.h"
#include "game/transitions/piece_drawer.h"
#include "game/transitions/trans_blt.h"
#include "game/transitions/trans_effect_table.h"
#include "graphics/kernels/key_runs.h"
#include "tests/graphics/test_surface.h"
#include "transition_test_support.h"

namespace {

// Switches direct drawing for one scope.
class DirectDrawing {
public:
    explicit DirectDrawing(bool on) : previous_(trans::PieceDrawer::SetDirectDrawing(on)) {}
    ~DirectDrawing() { trans::PieceDrawer::SetDirectDrawing(previous_); }

private:
    bool previous_;
};

// Random pixels; every seventh pixel repeats pixel (0, 0), which is the
// colour key, so keyed modes skip some pixels.
std::unique_ptr<MemorySurface> RandomSurface(SurfaceType type, int w, int h, std::uint32_t seed) {
    auto s = std::make_unique<MemorySurface>(type, w, h);
    // The pixels are made once per kind and copied: thousands of draws start
    // from them.
    static std::map<std::tuple<SurfaceType, int, int, std::uint32_t>, std::vector<std::uint8_t>> made;
    auto& pixels = made[{type, w, h, seed}];
    if (pixels.empty()) {
        std::mt19937 rng(seed);
        pixels.resize(s->pixels.size());
        for (auto& b : pixels) b = static_cast<std::uint8_t>(rng());
        const int bytes = GetBytesPerPixel(type);
        for (std::size_t i = 7; i < static_cast<std::size_t>(w * h); i += 7)
            std::memcpy(pixels.data() + i * bytes, pixels.data(), static_cast<std::size_t>(bytes));
    }
    std::copy(pixels.begin(), pixels.end(), s->pixels.begin());
    s->SetColorKeyPos(0, 0);
    return s;
}

struct Pair {
    SurfaceType dst, src;
};

struct Placement {
    int x, y;
    bool clipped;
};

// The canvas after effect e drawn with direct drawing on or off, the game's
// generator seeded the same way.
std::vector<std::uint8_t> Drawn(bool direct, int effect, const Pair& pair, const Placement& at, int mode, int phase) {
    DirectDrawing scope(direct);
    // Wider than one word of coverage, odd sizes so blocks are cut at the edges.
    auto src = RandomSurface(pair.src, 150, 37, 11);
    auto dst = RandomSurface(pair.dst, 170, 50, 12);
    const Rect clip{3, 2, 121, 41};
    crt::Srand(99);
    CTransBlt::Blt(effect, dst.get(), src.get(), at.x, at.y, phase, mode, 140, at.clipped ? &clip : nullptr);
    EXPECT_FALSE(dst->GetSurfaceInfo()->locked);
    EXPECT_FALSE(src->GetSurfaceInfo()->locked);
    return dst->pixels;
}

// The built-in effects' numbers.
std::vector<int> EffectNumbers() {
    std::vector<int> numbers;
    for (int effect = 0; effect < CTransBlt::kEffectCount; ++effect)
        if (BuiltInTransEffects()[effect]) numbers.push_back(effect);
    return numbers;
}

// One test per effect: each draws some thousand pictures twice, which under
// the sanitizers adds up to more than one test should take.
class EveryEffect : public ::testing::TestWithParam<int> {};

TEST_P(EveryEffect, DrawsTheSameBytesAsOneBlitPerPiece) {
    const int effect = GetParam();
    const Pair pairs[] = {{Xrgb8888, Xrgb8888}, {Xrgb8888, Argb8888}, {Rgb565, Argb565}, {Rgb565, Rgb565}};
    const Placement placements[] = {{5, -3, false}, {-7, 4, true}};
    const std::vector<std::uint8_t> untouched = RandomSurface(Xrgb8888, 170, 50, 12)->pixels;
    int changed = 0;
    for (const Pair& pair : pairs) {
        for (const Placement& at : placements) {
            for (int mode = 0; mode <= 3; ++mode) {
                for (int phase : {1, 37, 128, 201, 255, 300, 470}) {
                    const auto perPiece = Drawn(false, effect, pair, at, mode, phase);
                    const auto direct = Drawn(true, effect, pair, at, mode, phase);
                    ASSERT_EQ(direct, perPiece)
                        << "effect " << effect << " mode " << mode << " phase " << phase << " types " << pair.dst << "/"
                        << pair.src << " at " << at.x << "," << at.y;
                    if (pair.dst == Xrgb8888 && direct != untouched) ++changed;
                }
            }
        }
    }
    EXPECT_GT(changed, 0) << "effect " << effect << " never drew";
}

INSTANTIATE_TEST_SUITE_P(PieceDrawer, EveryEffect, ::testing::ValuesIn(EffectNumbers()),
                         [](const auto& info) { return "Effect" + std::to_string(info.param); });

// Pieces in place that overlap, and a displaced piece over gathered ones,
// keep the order of one blit per piece (a level blend shows a pixel drawn
// twice, a copy shows which piece came last).
TEST(PieceDrawer, OverlappingPiecesKeepTheirOrder) {
    for (int mode : {0, 2, 3}) {
        std::vector<std::uint8_t> result[2];
        for (bool direct : {false, true}) {
            DirectDrawing scope(direct);
            auto src = RandomSurface(Argb8888, 90, 20, 5);
            auto dst = RandomSurface(Xrgb8888, 100, 30, 6);
            {
                trans::PieceDrawer draw(dst.get(), src.get(), 2, 3, mode, 100, nullptr);
                draw.InPlace(Rect{0, 0, 70, 10});
                draw.InPlace(Rect{60, 5, 90, 15});  // overlaps the first
                draw.InPlace(Rect{0, 12, 10, 20});  // apart from both
                draw.At(10, 8, Rect{0, 0, 80, 6});  // over what is gathered
                draw.InPlace(Rect{65, 0, 80, 20});  // over the displaced piece
                draw.Stretched(0, 0, Size{30, 9}, Rect{5, 5, 20, 8});
                draw.InPlace(Rect{0, 0, 90, 20});
            }
            EXPECT_FALSE(dst->GetSurfaceInfo()->locked);
            result[direct] = dst->pixels;
        }
        EXPECT_EQ(result[1], result[0]) << "mode " << mode;
    }
}

// A keyed picture's run form, made for copies of the whole picture drawn
// again and again, outlives the transitions that draw the picture in
// pieces, and their pieces never make one: a form made in a transition's
// first frame costs that frame a scan and a copy of the picture.
TEST(PieceDrawer, KeyedPiecesUseTheSourcesKeyRunsButNeverMakeThem) {
    const Rect clip{3, 2, 121, 41};       // pieces across it go through the kernel one by one
    for (int effect : {5, 17, 36, 58}) {  // jittered rows, combs, blinds, scattered blocks
        SCOPED_TRACE(effect);
        auto src = transtest::MakePicture(150, 37);  // no key pixel: one run per row
        auto dst = transtest::MakeCanvas(170, 50);
        CSurfaceInfo* info = src->GetSurfaceInfo();
        const auto transition = [&] {
            crt::Srand(99);
            for (int call = 0; call < 3; ++call) CTransBlt::Blt(effect, dst.get(), src.get(), -7, 4, 128, 1, 0, &clip);
        };
        transition();
        EXPECT_EQ(info->keyRuns.Form(), nullptr);
        for (int i = 0; i < 2; ++i) ASSERT_EQ(dst->BltMode1(src.get(), 0, 0, nullptr, nullptr, nullptr), 0);
        const blit::KeyRunForm* form = info->keyRuns.Form();
        ASSERT_NE(form, nullptr);
        transition();
        EXPECT_EQ(info->keyRuns.Form(), form);
    }
}

}  // namespace
