#pragma once
// Helpers of the transition tests: pictures whose every pixel tells which
// source pixel it is, canvases to draw them on, a check of which source
// pixels landed at their own place, and a surface that records the blits
// asked of it instead of drawing.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>
#include <vector>

#include "graphics/general_blt.h"
#include "graphics/surface.h"
#include "tests/graphics/test_surface.h"

namespace transtest {

// Canvas pixels nothing was drawn on.
inline constexpr std::uint32_t kBackground = 0x000000;
// The colour key of the pictures; no picture pixel has it.
inline constexpr std::uint32_t kKeyColour = 0xFFFFFF;

// The colour of source pixel (i, j): distinct for every pixel of pictures up
// to 4094 x 4094, never kBackground nor kKeyColour.
inline std::uint32_t SourceColour(int i, int j) { return static_cast<std::uint32_t>((j + 1) << 12 | (i + 1)); }

// The 32-bit pixel at (x, y) as stored (B, G, R, A bytes: 0xAARRGGBB).
inline std::uint32_t PixelAt(MemorySurface& s, int x, int y) {
    const std::uint8_t* p = s.At(x, y);
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
inline void SetPixel(MemorySurface& s, int x, int y, std::uint32_t v) {
    std::uint8_t* p = s.At(x, y);
    for (int k = 0; k < 4; ++k) p[k] = static_cast<std::uint8_t>(v >> (8 * k));
}

// A w x h picture of 32-bit type (Xrgb8888, or Argb8888 fully opaque) whose
// pixel (i, j) is SourceColour(i, j), keyed by kKeyColour.
inline std::unique_ptr<MemorySurface> MakePicture(int w, int h, SurfaceType type = Xrgb8888) {
    auto s = std::make_unique<MemorySurface>(type, w, h);
    const std::uint32_t alpha = IsAlphaType(type) ? 0xFF000000u : 0u;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) SetPixel(*s, i, j, alpha | SourceColour(i, j));
    s->SetColorKey(kKeyColour);
    return s;
}

// A w x h Xrgb8888 canvas filled with one colour.
inline std::unique_ptr<MemorySurface> MakeCanvas(int w, int h, std::uint32_t fill = kBackground) {
    auto s = std::make_unique<MemorySurface>(Xrgb8888, w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) SetPixel(*s, i, j, fill);
    return s;
}

struct SourcePixel {
    int i = -1, j = -1;  // -1, -1: not a picture pixel
    bool operator==(const SourcePixel&) const = default;
};

// Which source pixel a canvas pixel shows.
inline SourcePixel SourceAt(MemorySurface& canvas, int x, int y) {
    const std::uint32_t v = PixelAt(canvas, x, y) & 0xFFFFFF;
    if (v == kBackground || v == kKeyColour) return {};
    return {static_cast<int>(v & 0xFFF) - 1, static_cast<int>(v >> 12) - 1};
}

// Checks a picture of w x h drawn at (x0, y0) without displacement: source
// pixel (i, j) must be at (x0 + i, y0 + j) exactly when drawn(i, j), and the
// canvas must show kBackground there otherwise. Pixels of the canvas outside
// the picture's place must be background. Reports the first mismatches.
inline ::testing::AssertionResult DrawnInPlace(MemorySurface& canvas, int w, int h, int x0, int y0,
                                               const std::function<bool(int i, int j)>& drawn) {
    int cw = 0, ch = 0;
    canvas.GetSize(&cw, &ch);
    std::ostringstream errors;
    int count = 0;
    for (int y = 0; y < ch; ++y) {
        for (int x = 0; x < cw; ++x) {
            const int i = x - x0, j = y - y0;
            const bool inside = i >= 0 && j >= 0 && i < w && j < h;
            const bool want = inside && drawn(i, j);
            const std::uint32_t got = PixelAt(canvas, x, y) & 0xFFFFFF;
            const std::uint32_t expected = want ? SourceColour(i, j) : kBackground;
            if (got != expected && count++ < 8) {
                errors << " at (" << x << "," << y << ") source (" << i << "," << j << ") "
                       << (want ? "expected drawn" : "expected background") << ", got 0x" << std::hex << got << std::dec
                       << ";";
            }
        }
    }
    if (count == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << count << " pixel(s) wrong:" << errors.str();
}

// A surface that draws nothing and records every blit and effect asked of
// it. Its size and type are chosen by the test, so it also serves as a
// picture whose type decides mode 3.
class RecordingSurface : public CSurface {
public:
    struct Call {
        char kind = 'b';  // 'b' blit, 'e' effect
        std::uint32_t op = 0;
        Point at;            // destination point of a blit
        bool sized = false;  // a destination size was given
        Size size;
        bool hasRect = false;  // a source rectangle (blit) or rectangle (effect) was given
        Rect rect;
        const Rect* clip = nullptr;
        std::uint32_t value = 0;  // level of level blends, parameter of effects
        const CSurfaceInfo* source = nullptr;
    };

    RecordingSurface(int w = 640, int h = 480, SurfaceType type = Xrgb8888) : w_(w), h_(h) {
        GetSurfaceInfo()->type = type;
    }
    int IsValid() override { return 1; }
    int GetSize(int* w, int* h) override {
        *w = w_, *h = h_;
        return 0;
    }
    int Resize(int w, int h) override {
        w_ = w, h_ = h;
        return 0;
    }
    int CreateSurface(int w, int h, SurfaceType type) override {
        w_ = w, h_ = h;
        GetSurfaceInfo()->type = type;
        return 0;
    }
    int Blt(std::uint32_t op, const CSurfaceInfo* source, const BltParam* param, const void* pParam) override {
        Call c;
        c.op = op;
        if (param->dstPoint) c.at = *param->dstPoint;
        if (param->dstSize) c.sized = true, c.size = *param->dstSize;
        if (param->srcRect) c.hasRect = true, c.rect = *param->srcRect;
        c.clip = param->dstClip;
        c.value = pParam ? *static_cast<const std::uint32_t*>(pParam) : 0;
        c.source = source;
        calls.push_back(c);
        return result;
    }
    int Effect(std::uint32_t op, const Rect* rect, const void* pParam) override {
        Call c;
        c.kind = 'e';
        c.op = op;
        if (rect) c.hasRect = true, c.rect = *rect;
        c.value = pParam ? *static_cast<const std::uint32_t*>(pParam) : 0;
        calls.push_back(c);
        return result;
    }

    std::vector<Call> calls;
    int result = 0;  // what every blit and effect returns

private:
    int w_, h_;
};

}  // namespace transtest

#include "game/transitions/trans_blt.h"

namespace transtest {

// Effect e of src drawn at (x, y) at phase p (0..512, through the
// dispatcher) on a fresh cw x ch canvas.
inline std::unique_ptr<MemorySurface> DrawnCanvas(int e, MemorySurface& src, int x, int y, int p, int cw, int ch,
                                                  int mode = 0, const Rect* clip = nullptr) {
    auto canvas = MakeCanvas(cw, ch);
    CTransBlt::Blt(e, canvas.get(), &src, x, y, p, mode, 128, clip);
    return canvas;
}

// Every canvas pixel outside clip still shows kBackground.
inline ::testing::AssertionResult UntouchedOutside(MemorySurface& canvas, const Rect& clip) {
    int cw = 0, ch = 0;
    canvas.GetSize(&cw, &ch);
    for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw; ++x) {
            const bool inside = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
            if (!inside && (PixelAt(canvas, x, y) & 0xFFFFFF) != kBackground)
                return ::testing::AssertionFailure() << "drawn outside the clip at (" << x << "," << y << ")";
        }
    return ::testing::AssertionSuccess();
}

// The contract of a family of effects, checked the same way for each family.

// Phase 0 draws nothing and phase 256 the whole w x h picture at (x, y) on a
// cw x ch canvas.
inline void ExpectNothingThenWhole(const std::vector<int>& effects, int w, int h, int x, int y, int cw, int ch) {
    for (int effect : effects) {
        SCOPED_TRACE(effect);
        auto picture = MakePicture(w, h);
        auto none = MakeCanvas(cw, ch);
        EXPECT_EQ(CTransBlt::Blt(effect, none.get(), picture.get(), x, y, 0, 0, 255, nullptr), 0);
        EXPECT_TRUE(DrawnInPlace(*none, w, h, x, y, [](int, int) { return false; }));
        auto whole = MakeCanvas(cw, ch);
        EXPECT_EQ(CTransBlt::Blt(effect, whole.get(), picture.get(), x, y, 256, 0, 255, nullptr), 0);
        EXPECT_TRUE(DrawnInPlace(*whole, w, h, x, y, [](int, int) { return true; }));
    }
}

// At the partial phase, every piece drawn from a w x h source uses the
// mode's blit (mode 3 by the source's type), the clip given and the level of
// mode 2, and is a rectangle inside the source. before runs before each draw
// (to seed the generator, say).
inline void ExpectPiecesUseTheModesBlitAndTheClip(const std::vector<int>& effects, int w, int h, int phase,
                                                  const std::function<void()>& before = {}) {
    const Rect clip{1, 2, 30, 40};
    struct Case {
        int mode;
        SurfaceType type;
        std::uint32_t op;
    };
    for (const Case c : {Case{3, Xrgb8888, BltOp_KeyCopy}, Case{3, Argb8888, BltOp_AlphaBlend},
                         Case{2, Xrgb8888, BltOp_LevelBlend}, Case{1, Xrgb8888, BltOp_KeyCopy}}) {
        for (int effect : effects) {
            SCOPED_TRACE(::testing::Message() << "effect " << effect << " mode " << c.mode);
            RecordingSurface dst, src(w, h, c.type);
            if (before) before();
            EXPECT_EQ(CTransBlt::Blt(effect, &dst, &src, 0, 0, phase, c.mode, 77, &clip), 0);
            ASSERT_FALSE(dst.calls.empty());
            for (const auto& call : dst.calls) {
                EXPECT_EQ(call.op, c.op);
                EXPECT_EQ(call.clip, &clip);
                if (c.op == BltOp_LevelBlend) {
                    EXPECT_EQ(call.value, 77u);
                }
                EXPECT_TRUE(call.hasRect);
                EXPECT_FALSE(call.rect.IsEmpty());
                EXPECT_GE(call.rect.left, 0);
                EXPECT_GE(call.rect.top, 0);
                EXPECT_LE(call.rect.right, w);
                EXPECT_LE(call.rect.bottom, h);
            }
        }
    }
}

// A mode outside 0..3 draws nothing, partly or whole.
inline void ExpectModeOutsideTheTableDrawsNothing(const std::vector<int>& effects, int w, int h) {
    for (int effect : effects) {
        for (int phase : {128, 256}) {
            RecordingSurface dst, src(w, h);
            EXPECT_EQ(CTransBlt::Blt(effect, &dst, &src, 0, 0, phase, 4, 255, nullptr), 0) << effect;
            EXPECT_TRUE(dst.calls.empty()) << effect;
        }
    }
}

}  // namespace transtest
