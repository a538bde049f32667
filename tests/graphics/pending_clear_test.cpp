// A clear put off until the pixels are next used (ClearBeforeNextUse) leaves
// every byte as the clear done at once would have, whatever that first use
// is: a copy that covers the surface, part of it or nothing of it, a copy of
// itself or of a source without pixels, any other blit, an effect, a pixel
// read, the pixels handed out. Each case runs on two surfaces of the same
// random contents, one cleared at once and one with the clear owed, and
// compares their whole memory, guard bytes and row padding included.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "frame/exceptions.h"
#include "graphics/general_effect.h"
#include "graphics/surface_info.h"
#include "test_surface.h"

namespace {

constexpr int kWidth = 24, kHeight = 16;

struct Sources {
    // Members are initialised before this body runs, and the draws come in a fixed order, so two
    // Sources built from equally seeded generators hold the same pixels.
    explicit Sources(std::mt19937& rng) {
        small.Randomize(rng);
        whole.Randomize(rng);
        alpha.Randomize(rng);
        keyed.Randomize(rng);
        keyed.info.colorKey = 0x00112233;
        for (int y = 0; y < keyed.info.height; y += 2)
            for (int x = 0; x < keyed.info.width; ++x) {
                // Even rows become the key: 0x112233 lies in memory as 33 22 11. Byte 3 stays
                // random, and odd rows keep their random pixels.
                std::uint8_t* p = keyed.At(x, y);
                p[0] = 0x33, p[1] = 0x22, p[2] = 0x11;
            }
    }
    TestImage small{Xrgb8888, 9, 5};
    TestImage whole{Xrgb8888, kWidth, kHeight};
    TestImage alpha{Argb8888, 10, 7};
    TestImage keyed{Xrgb8888, 12, 8};
    TestImage empty{Xrgb8888, 4, 4};
};

struct Use {
    std::string name;
    std::function<void(CSurfaceInfo& target, Sources& s)> run;
};

std::uint32_t Copy(CSurfaceInfo& target, const CSurfaceInfo& source, Point at, const Size* size = nullptr,
                   const Rect* srcRect = nullptr, const Rect* clip = nullptr, std::uint32_t op = BltOp_Copy,
                   const void* arg = nullptr) {
    BltParam param;
    param.dstPoint = &at;
    param.dstSize = size;
    param.srcRect = srcRect;
    param.dstClip = clip;
    return target.GeneralBlt(op, &source, &param, arg);
}

const std::vector<Use>& Uses() {
    // Static, so the lambdas can name them without a capture and their addresses stay good on each
    // run.
    static const Size stretch{17, 11};
    static const Rect clip{2, 3, 20, 9};
    static const Rect part{4, 2, 14, 9};
    static const std::uint8_t level[4] = {128, 0, 0, 0};
    static const std::vector<Use> uses = {
        {"a copy over all of it",
         [](CSurfaceInfo& t, Sources& s) {
             // The source is as large as the target, so no pixel of the fill is left to see.
             Copy(t, s.whole.info, {0, 0});
         }},
        {"a copy over part of it",
         [](CSurfaceInfo& t, Sources& s) {
             Copy(t, s.small.info, {5, 4});
         }},
        {"a copy out over its corner",
         [](CSurfaceInfo& t, Sources& s) {
             // The 9 x 5 source loses 4 columns and 2 rows, so 5 x 3 pixels land in the corner and
             // the fill must show in the rest.
             Copy(t, s.small.info, {-4, -2});
         }},
        {"a copy out over its far side",
         [](CSurfaceInfo& t, Sources& s) {
             // Only 24 - 20 = 4 columns and 16 - 13 = 3 rows land.
             Copy(t, s.small.info, {20, 13});
         }},
        {"a copy that misses it",
         [](CSurfaceInfo& t, Sources& s) {
             // Column 24 is the first one outside, so nothing is drawn, yet the clear has to be
             // done by the end of the call.
             Copy(t, s.small.info, {kWidth, 0});
         }},
        {"a stretched copy",
         [](CSurfaceInfo& t, Sources& s) {
             Copy(t, s.small.info, {3, 2}, &stretch);
         }},
        {"a copy held to a clip",
         [](CSurfaceInfo& t, Sources& s) {
             Copy(t, s.whole.info, {0, 0}, nullptr, nullptr, &clip);
         }},
        {"a copy of part of a source",
         [](CSurfaceInfo& t, Sources& s) {
             Copy(t, s.whole.info, {1, 1}, nullptr, &part);
         }},
        {"a converting copy of alpha pixels",
         [](CSurfaceInfo& t, Sources& s) {
             Copy(t, s.alpha.info, {6, 5});
         }},
        {"a copy of itself (refused: its second lock throws)",
         [](CSurfaceInfo& t, Sources&) {
             // The exception must leave the clear done and the target unlocked, as the checks
             // after the run demand.
             EXPECT_THROW(Copy(t, t, {4, 4}, nullptr, &part), CRuntimeException);
         }},
        {"a copy of a source without pixels",
         [](CSurfaceInfo& t, Sources& s) {
             // This alters the source, one reason why each run has a Sources of its own.
             s.empty.info.hasMemory = false;
             Copy(t, s.empty.info, {2, 2});
         }},
        {"a keyed copy",
         [](CSurfaceInfo& t, Sources& s) {
             // Source rows 0, 2, 4 and 6 are key rows, so target rows 3, 5, 7 and 9 show the fill
             // under them.
             Copy(t, s.keyed.info, {3, 3}, nullptr, nullptr, nullptr, BltOp_KeyCopy);
         }},
        {"a blend by level",
         [](CSurfaceInfo& t, Sources& s) {
             Copy(t, s.small.info, {1, 2}, nullptr, nullptr, nullptr, BltOp_LevelBlend, level);
         }},
        {"a copy, then a keyed copy over it",
         [](CSurfaceInfo& t, Sources& s) {
             Copy(t, s.small.info, {5, 4});
             // The clear belongs before the first copy; done again here it would wipe the small
             // picture, which shows through key rows 4 and 6.
             Copy(t, s.keyed.info, {0, 0}, nullptr, nullptr, nullptr, BltOp_KeyCopy);
         }},
        {"a fade", [](CSurfaceInfo& t, Sources&) { t.GeneralEffect(EffectOp_Fade, nullptr, &level[0]); }},
        {"a pixel read",
         [](CSurfaceInfo& t, Sources&) {
             std::uint32_t pixel = 0xDEADBEEF;
             t.ReadPixel(3, 3, &pixel);
             // With fill 0x406080 both bytes are 0x80 and bits[0] becomes 0; a read that came
             // before the clear would mix in a random byte instead.
             t.bits[0] ^= static_cast<std::uint8_t>(pixel);  // what was read shows in the memory
         }},
        {"the pixels handed out",
         [](CSurfaceInfo& t, Sources&) {
             t.HandOutPixels();
             // The first byte of pixel 1 in row 1, written with no lock; a clear still owed at
             // this point would later wipe it.
             t.bits[t.pitch + 4] = 0x5A;
         }},
        {"a settled clear", [](CSurfaceInfo& t, Sources&) { t.SettleClear(); }},
    };
    return uses;
}

TEST(PendingClear, LeavesTheBytesAClearAtOnceLeaves) {
    for (std::uint32_t fill : {0x00000000u, 0x00406080u}) {
        for (const Use& use : Uses()) {
            std::mt19937 rng(7);
            TestImage now(Xrgb8888, kWidth, kHeight, 8), owed(Xrgb8888, kWidth, kHeight, 8);
            now.Randomize(rng);
            // Padding and guard bytes start out equal too, so a stray write on either side shows
            // in the comparison.
            owed.memory = now.memory;
            // Set before either clear is asked for, since both take their colour from the
            // descriptor.
            now.info.fillColor = owed.info.fillColor = fill;
            std::mt19937 sourceRng(11);
            Sources forNow(sourceRng);
            // Seeded again so that the second set of sources equals the first.
            sourceRng.seed(11);
            Sources forOwed(sourceRng);

            ASSERT_EQ(now.info.GeneralEffect(EffectOp_Fill, nullptr, nullptr), 0);
            use.run(now.info, forNow);
            owed.info.ClearBeforeNextUse();
            EXPECT_TRUE(owed.info.IsClearPending());
            use.run(owed.info, forOwed);

            EXPECT_FALSE(owed.info.IsClearPending()) << use.name;
            EXPECT_EQ(owed.memory, now.memory) << use.name << ", fill " << std::hex << fill;
            EXPECT_FALSE(owed.info.locked) << use.name;
        }
    }
}

// Without pixel memory nothing is owed; a clear owed is done once only, and
// pixels drawn after it stay.
TEST(PendingClear, IsOwedOnceAndOnlyWithMemory) {
    CSurfaceInfo none;
    none.ClearBeforeNextUse();
    EXPECT_FALSE(none.IsClearPending());

    TestImage image(Xrgb8888, 4, 4);
    std::mt19937 rng(3);
    image.Randomize(rng);
    image.info.ClearBeforeNextUse();
    image.info.SettleClear();
    image.At(1, 1)[0] = 0x77;
    // Nothing is owed any more, so this call must not fill over the 0x77.
    image.info.SettleClear();
    std::uint32_t pixel = 0;
    ASSERT_EQ(image.info.ReadPixel(1, 1, &pixel), 0);
    EXPECT_EQ(pixel & 0xFF, 0x77u);
    image.info.ClearBeforeNextUse();
    image.info.DropPendingClear();
    EXPECT_FALSE(image.info.IsClearPending());
    // A read does an owed clear first, so finding 0x77 here shows that the drop cancelled it.
    ASSERT_EQ(image.info.ReadPixel(1, 1, &pixel), 0);
    EXPECT_EQ(pixel & 0xFF, 0x77u) << "a dropped clear is never done";
}

}  // namespace
