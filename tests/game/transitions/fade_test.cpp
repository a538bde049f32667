/*
 * Drives the fades the way a caller does: create one by id, optionally capture a plane, then apply
 * a phase to a plane and look at the pixels. Grey fades and the empty fade need nothing but the
 * plane, whereas the cross fade must have captured a picture before it can blend. The tests that
 * create planes of their own first bind a fake screen to the thread and release it at the end. The
 * screen shake draws from the shared generator, so its tests seed it and replay the same numbers.
 * Recording and counting surfaces show what a fade asked for where pixels alone would not.
 */
#include "game/transitions/fade.h"

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

#include "frame/crt_random.h"
#include "graphics/plane.h"
#include "tests/game/transitions/transition_test_support.h"
#include "tests/graphics/image_test_support.h"

using transtest::PixelAt;
using transtest::RecordingSurface;
using transtest::SetPixel;

namespace {

// The surfaces passed in are locals or belong to a unique_ptr, so the plane merely borrows them.
// The surface has to outlive the plane.
CPlane PlaneOf(CSurface* surface) { return CPlane(borrow(surface)); }

// A plane whose pixel (x, y) is a colour of its own.
std::unique_ptr<MemorySurface> PatternPlane(int w, int h, std::uint32_t salt = 0) {
    auto s = std::make_unique<MemorySurface>(Xrgb8888, w, h);
    // XOR with one salt maps different colours to different colours, so the pixels stay as
    // distinguishable as SourceColour makes them.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) SetPixel(*s, x, y, (transtest::SourceColour(x, y) ^ salt) & 0xFFFFFF);
    return s;
}

TEST(FadeCreate, IdsGiveTheirClasses) {
    FakeScreen screen(Xrgb8888);
    CPlaneFactory::BindToThread(&screen);
    // Beside the four ids with a fade of their own, the list probes their neighbours and a
    // negative id: an unknown id yields a CFadeNone object, not null.
    struct Case {
        int id;
        const std::type_info& type;
    } cases[] = {
        {0, typeid(CGreyFade5)},  {1, typeid(CGreyFade4)}, {7, typeid(CCrossFade)}, {200, typeid(CFade16)},
        {2, typeid(CFadeNone)},   {6, typeid(CFadeNone)},  {8, typeid(CFadeNone)},  {199, typeid(CFadeNone)},
        {201, typeid(CFadeNone)}, {-1, typeid(CFadeNone)},
    };
    CFadeFactory factory;
    for (const Case& c : cases) {
        // Create returns a raw pointer that the caller has to delete. The typeid below is taken of
        // the object, not the pointer, and so names the class actually made.
        std::unique_ptr<CFade> fade(CFade::Create(c.id));
        ASSERT_NE(fade, nullptr);
        EXPECT_EQ(typeid(*fade), c.type) << c.id;
        std::unique_ptr<CFade> made(factory.Create(c.id));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(typeid(*made), c.type) << c.id;
    }
    CThreadLocalPlaneFactory.ReleaseThread();
}

TEST(FadeNone, DrawsNothingAtAnyPhase) {
    for (int id : {2, 201}) {
        std::unique_ptr<CFade> fade(CFade::Create(id));
        RecordingSurface surface;
        CPlane plane = PlaneOf(&surface);
        for (int phase : {-1, 0, 1, 128, 255, 256}) fade->Apply(plane, phase);
        fade->Capture(plane);
        EXPECT_TRUE(surface.calls.empty()) << id;
    }
}

TEST(GreyFade, PartialPhasesSubtractOrAddTheGreyOverTheWholePlane) {
    // The phase is the grey level applied to each channel, and channels saturate separately. With
    // id 0 at 200 (0xC8), 0x40 and 0xC0 stop at 0 and 0xFF leaves 0x37; with id 1, 0x40 + 0xC8
    // exceeds 0xFF and stops there.
    struct Case {
        int id, phase;
        std::uint32_t before, after;
    } cases[] = {
        {0, 16, 0x808080, 0x707070}, {0, 200, 0x40C0FF, 0x000037}, {0, 254, 0x123456, 0x000000},
        {1, 16, 0x808080, 0x909090}, {1, 200, 0x40C0FF, 0xFFFFFF}, {1, 1, 0x000000, 0x010101},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CFade> fade(CFade::Create(c.id));
        MemorySurface surface(Xrgb8888, 5, 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) SetPixel(surface, x, y, c.before);
        fade->Apply(PlaneOf(&surface), c.phase);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(PixelAt(surface, x, y) & 0xFFFFFF, c.after) << c.id << " phase " << c.phase;
    }
}

TEST(GreyFade, FromPhase255ThePlaneIsBlackAndItsFillColourKept) {
    // Id 1 brightens up to phase 254, yet from 255 on it ends in black just as id 0 does.
    for (int id : {0, 1}) {
        for (int phase : {255, 256, 1000}) {
            std::unique_ptr<CFade> fade(CFade::Create(id));
            auto surface = PatternPlane(6, 4);
            // The fill colour is state of the caller's surface. A nonzero value shows whether a
            // fade that changes it for its black fill puts it back.
            surface->SetFillColor(0x123456);
            fade->Apply(PlaneOf(surface.get()), phase);
            EXPECT_EQ(surface->GetFillColor(), 0x123456u);
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 6; ++x) EXPECT_EQ(PixelAt(*surface, x, y) & 0xFFFFFF, 0u) << id << " " << phase;
        }
    }
}

TEST(GreyFade, NoPhaseBelowOneTouchesThePlane) {
    for (int id : {0, 1}) {
        std::unique_ptr<CFade> fade(CFade::Create(id));
        RecordingSurface surface;
        // Phases of 0 and below must not even issue a call, which the recording surface would show
        // although the pixels stayed equal.
        for (int phase : {0, -1, -300}) fade->Apply(PlaneOf(&surface), phase);
        fade->Capture(PlaneOf(&surface));
        EXPECT_TRUE(surface.calls.empty());
    }
}

class ScreenFixture : public ::testing::Test {
protected:
    // The member screen is constructed before this body runs and destroyed after the destructor's
    // body, so the thread is never bound to a screen that no longer exists.
    ScreenFixture() { CPlaneFactory::BindToThread(&screen); }
    ~ScreenFixture() override { CThreadLocalPlaneFactory.ReleaseThread(); }

    // A 640 x 480 screen-format plane filled with a pattern.
    CPlane Pattern(std::uint32_t salt) {
        CPlane plane;
        plane->Resize(640, 480);
        CSurfaceInfo* info = plane->GetSurfaceInfo();
        for (int y = 0; y < 480; ++y) {
            // Rows are written as 32-bit pixels, which fits because the screen is Xrgb8888. The
            // address is asked for on each row, so no assumption is made about the distance
            // between rows.
            auto* row = reinterpret_cast<std::uint32_t*>(info->PixelAddress(0, y));
            for (int x = 0; x < 640; ++x) row[x] = (transtest::SourceColour(x, y) ^ salt) & 0xFFFFFF;
        }
        return plane;
    }
    static std::uint32_t At(const CPlane& plane, int x, int y) {
        return *reinterpret_cast<const std::uint32_t*>(plane->GetSurfaceInfo()->PixelAddress(x, y)) & 0xFFFFFF;
    }

    FakeScreen screen{Xrgb8888};
};

using CrossFade = ScreenFixture;

TEST_F(CrossFade, BlendsTheCapturedPictureOverThePlane) {
    std::unique_ptr<CFade> fade(CFade::Create(7));
    CPlane captured = Pattern(0x000000);
    fade->Capture(captured);
    CPlane plane = Pattern(0xA5A5A5);
    // Phase 0 and a negative phase leave the plane alone. The captured picture has salt 0, so an
    // untouched pixel equals the captured one XOR 0xA5A5A5.
    fade->Apply(plane, 0);
    fade->Apply(plane, -4);
    for (int y = 0; y < 480; y += 37)
        for (int x = 0; x < 640; x += 41) ASSERT_EQ(At(plane, x, y), At(captured, x, y) ^ 0xA5A5A5);

    // Part way: every channel lies between the plane's and the snapshot's,
    // near the weighted mean.
    CPlane half = Pattern(0xA5A5A5);
    // Weights are 192 and 255 - 192 = 63. For a captured channel of 0 the plane holds 0xA5 = 165,
    // and 165 * 63 / 255 gives 40, so 38 to 42 pass. The still unchanged plane serves as the
    // picture before the blend.
    fade->Apply(half, 192);
    for (int y = 0; y < 480; y += 37) {
        for (int x = 1; x < 640; x += 41) {
            for (int shift : {0, 8, 16}) {
                const int s = (At(captured, x, y) >> shift) & 0xFF;
                const int p = (At(plane, x, y) >> shift) & 0xFF;
                const int got = (At(half, x, y) >> shift) & 0xFF;
                EXPECT_NEAR(got, (s * 192 + p * 63) / 255, 2) << x << "," << y;
            }
        }
    }

    // This overwrites the plane, so it has to follow the half-way comparison. At 255 the result is
    // the snapshot exactly, with no rounding tolerance.
    fade->Apply(plane, 255);
    for (int y = 0; y < 480; y += 7)
        for (int x = 0; x < 640; x += 3) ASSERT_EQ(At(plane, x, y), At(captured, x, y));
}

// A plane that counts the copies of itself it is asked to make.
class CountingSurface : public MemorySurface {
public:
    using MemorySurface::MemorySurface;
    // Hands out a 1 x 1 surface on purpose: the fade has to give it the plane's size itself, and
    // the first shake test reads that size back.
    void CreateNew(smart_ptr<CSurface>& out) override {
        ++made;
        out = MakeSmart<MemorySurface>(Xrgb8888, 1, 1);
        last = out.get();
    }
    int made = 0;
    // Does not own the surface. It may be read only while the receiver of CreateNew still holds
    // it, so the fade must be alive.
    CSurface* last = nullptr;
};

TEST(ScreenShake, MakesItsSurfaceOnTheFirstDrawButDrawsNothingFrom255) {
    std::unique_ptr<CFade> fade(CFade::Create(200));
    CountingSurface surface(Xrgb8888, 640, 480);
    CPlane plane = PlaneOf(&surface);
    const std::vector<std::uint8_t> before = surface.pixels;
    crt::Srand(5);
    fade->Apply(plane, 255);
    fade->Apply(plane, 400);
    EXPECT_EQ(surface.made, 1);
    int w = 0, h = 0;
    surface.last->GetSize(&w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    EXPECT_EQ(surface.pixels, before);
    // Takes the first number after seed 5, seeds again and applies the fade. If the fade drew a
    // number, the next one would no longer be this one.
    crt::Srand(5);
    const int next = crt::Rand();
    crt::Srand(5);
    fade->Apply(plane, 255);
    EXPECT_EQ(crt::Rand(), next) << "no random number is drawn at 255";
}

TEST(ScreenShake, MovesThePictureByTwoRandomOffsetsHorizontalFirst) {
    for (std::uint32_t seed : {1u, 2u, 77u, 12345u}) {
        // The expected offsets ignore the phase: the shake is as strong at 0 as at 254 and does
        // not die away.
        for (int phase : {0, 128, 254}) {
            std::unique_ptr<CFade> fade(CFade::Create(200));
            CountingSurface surface(Xrgb8888, 640, 480);
            for (int y = 0; y < 480; ++y)
                for (int x = 0; x < 640; ++x) SetPixel(surface, x, y, transtest::SourceColour(x, y));
            crt::Srand(seed);
            // Each offset is -15 to 14. Two separate statements fix the order of the draws,
            // horizontal first.
            const int dx = crt::Rand() % 30 - 15;
            const int dy = crt::Rand() % 30 - 15;
            crt::Srand(seed);
            fade->Apply(PlaneOf(&surface), phase);
            EXPECT_EQ(surface.made, 1);
            int wrong = 0;
            for (int y = 0; y < 480; ++y) {
                for (int x = 0; x < 640; ++x) {
                    const int sx = x - dx, sy = y - dy;
                    // Pixels the moved picture does not cover keep their old content. With dx = 3,
                    // columns 0 to 2 stay as they were and column 3 shows column 0.
                    const bool moved = sx >= 0 && sy >= 0 && sx < 640 && sy < 480;
                    const std::uint32_t want = moved ? transtest::SourceColour(sx, sy) : transtest::SourceColour(x, y);
                    wrong += (PixelAt(surface, x, y) & 0xFFFFFF) != want;
                }
            }
            EXPECT_EQ(wrong, 0) << "seed " << seed << " dx " << dx << " dy " << dy;
        }
    }
}

}  // namespace
