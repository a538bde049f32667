// The built-in table as the families fill it, and the effect contract of
// every built-in effect seen through CTransBlt::Blt.

#include <gtest/gtest.h>

#include <map>

#include "game/transitions/trans_blt.h"
#include "game/transitions/trans_effect_table.h"
#include "graphics/general_blt.h"
#include "tests/game/transitions/transition_test_support.h"

namespace {

TEST(EffectTable, EveryNumberHasOneFunctionFromOneFamily) {
    // Counts how many family entries name each number. Indexing a missing key inserts it with 0,
    // so a number no family lists shows up as 0 in the check below.
    std::map<int, int> claims;
    for (const auto* family :
         {&StripEffects(), &DissolveEffects(), &WaveEffects(), &SweepEffects(), &PatternEffects()}) {
        for (const TransEffectEntry& entry : *family) {
            EXPECT_GE(entry.number, 0);
            EXPECT_LT(entry.number, CTransBlt::kEffectCount);
            EXPECT_NE(entry.function, nullptr) << entry.number;
            ++claims[entry.number];
        }
    }
    const TransEffectTable& table = BuiltInTransEffects();
    for (int n = 0; n < CTransBlt::kEffectCount; ++n) {
        EXPECT_NE(table[n], nullptr) << "effect " << n;
        EXPECT_EQ(claims[n], 1) << "effect " << n << " is listed once";
    }
    // Two numbers may share one function; what must be unique is the entry for a number.
    EXPECT_EQ(table[0], table[1]);
    // The loop above has touched each number in range, so the map already holds kEffectCount keys.
    // A larger size can only come from an entry with a number outside the range.
    EXPECT_EQ(static_cast<int>(claims.size()), CTransBlt::kEffectCount);
}

// 13 x 7 picture at (2, 3) on a 20 x 12 canvas.
constexpr int kW = 13, kH = 7, kX = 2, kY = 3;

TEST(EffectContract, Phase256DrawsTheWholePictureAndPhaseZeroNothing) {
    for (int effect = 0; effect < CTransBlt::kEffectCount; ++effect) {
        auto src = transtest::MakePicture(kW, kH);
        for (int mode : {0, 1}) {
            auto canvas = transtest::MakeCanvas(20, 12);
            EXPECT_EQ(CTransBlt::Blt(effect, canvas.get(), src.get(), kX, kY, 256, mode, 255, nullptr), 0);
            EXPECT_TRUE(transtest::DrawnInPlace(*canvas, kW, kH, kX, kY, [](int, int) { return true; }))
                << "effect " << effect;
        }
        // Phases outside 1 to 511 draw nothing but still return 0: they count as a finished call,
        // not as an error.
        for (int phase : {0, -1, 512, 700}) {
            auto canvas = transtest::MakeCanvas(20, 12);
            EXPECT_EQ(CTransBlt::Blt(effect, canvas.get(), src.get(), kX, kY, phase, 1, 255, nullptr), 0);
            EXPECT_TRUE(transtest::DrawnInPlace(*canvas, kW, kH, kX, kY, [](int, int) { return false; }))
                << "effect " << effect << " at " << phase;
        }
    }
}

TEST(EffectContract, WholePictureInModeThreeFollowsTheSourceType) {
    for (int effect = 0; effect < CTransBlt::kEffectCount; ++effect) {
        for (SurfaceType type : {Xrgb8888, Rgb565, Argb565, Argb8888}) {
            // The type varies on the source alone; the destination is the same in all four rounds,
            // so a change of operation can only come from the source.
            transtest::RecordingSurface dst, src(16, 8, type);
            const Rect clip{0, 0, 9, 9};
            CTransBlt::Blt(effect, &dst, &src, 1, 2, 256, 3, 255, &clip);
            ASSERT_EQ(dst.calls.size(), 1u) << effect;
            EXPECT_EQ(dst.calls[0].op, IsAlphaType(type) ? BltOp_AlphaBlend : BltOp_KeyCopy) << effect;
            // Compares addresses: the caller's own clip rectangle has to reach the surface.
            EXPECT_EQ(dst.calls[0].clip, &clip);
            EXPECT_FALSE(dst.calls[0].hasRect);
        }
    }
}

// Under the "none" rule the second half draws nothing; a phase of 257 under
// the other rules draws part of the picture, the same as phase 255 of the
// effect (or its partner) does.
TEST(EffectContract, SecondHalfThroughTheRealTable) {
    // A phase in the second half is mirrored to 512 - phase: 300 becomes 212, 257 becomes 255 and
    // 511 becomes 1. Effect 19 runs itself backwards, while 36, 13, 71 and 38 hand over to another
    // effect, and 12, 0 and 82 draw nothing.
    struct Case {
        int effect, phase, sameAs, samePhase;  // sameAs -1: nothing drawn
    } cases[] = {{12, 300, -1, 0},   {0, 257, -1, 0},    {82, 300, -1, 0},   {36, 300, 37, 212},
                 {13, 300, 16, 212}, {71, 300, 72, 212}, {19, 257, 19, 255}, {38, 511, 39, 1}};
    for (const Case& c : cases) {
        auto src = transtest::MakePicture(kW, kH);
        auto got = transtest::MakeCanvas(20, 12);
        auto want = transtest::MakeCanvas(20, 12);
        CTransBlt::Blt(c.effect, got.get(), src.get(), kX, kY, c.phase, 0, 255, nullptr);
        // For sameAs -1 the wanted canvas stays as MakeCanvas built it, so equality means that the
        // effect left its own canvas untouched.
        if (c.sameAs >= 0) CTransBlt::Blt(c.sameAs, want.get(), src.get(), kX, kY, c.samePhase, 0, 255, nullptr);
        EXPECT_EQ(got->pixels, want->pixels) << c.effect << " at " << c.phase;
    }
}

}  // namespace
