// Every way a keyed source's pixels, memory or key can change, each between
// keyed copies that made the source's run form and one that follows: the
// copy after the change must show it, exactly as a copy from a descriptor
// that never had a form.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "graphics/dib_bitmap.h"
#include "graphics/dib_surface.h"
#include "graphics/kernels/key_runs.h"
#include "graphics/morph_blt.h"
#include "image_test_support.h"
#include "test_surface.h"

namespace {

constexpr int kW = 200, kH = 40;
constexpr std::uint16_t kMagenta = 0xF81F, kGreen = 0x07E0;  // the key, a band inside the figure

// An ellipse with half-axes 0.4 * 200 = 80 and 0.45 * 40 = 18 pixels, so its columns run from 20
// to 179 and its rows from 2 to 37. Rows 0, 1, 38 and 39 are key pixels throughout, which the
// cases that write into row 1 count on.
std::uint16_t FigurePixel(int x, int y) {
    const double u = (x + 0.5 - kW / 2.0) / (0.4 * kW), v = (y + 0.5 - kH / 2.0) / (0.45 * kH);
    if (u * u + v * v > 1.0) return kMagenta;
    // The new-key case makes this band the key: row 20 vanishes and the magenta turns visible,
    // with no pixel byte changed.
    if (y == kH / 2) return kGreen;
    // The mask clears bit 15, which the key 0xF81F has set, and bit 10, which kGreen has set, so
    // the pattern can equal neither.
    return static_cast<std::uint16_t>((x * 7 + y * 13) & 0x7BEF);  // never the key
}

// Fills a locked 16-bit descriptor's pixels.
void Paint(CSurfaceInfo& info, std::uint16_t (*pixel)(int, int)) {
    ASSERT_EQ(info.Lock(), 0);
    for (int y = 0; y < info.height; ++y)
        for (int x = 0; x < info.width; ++x) {
            const std::uint16_t v = pixel(x, y);
            std::memcpy(info.PixelAddress(x, y), &v, 2);
        }
    ASSERT_EQ(info.Unlock(), 0);
}

// The keyed copy of source onto a fixed background, and the same through a
// descriptor of the same memory that has never been used (no form).
struct Copies {
    std::vector<std::uint8_t> cached, fresh;
};

// Each call is one more use of source, and the tests count calls to reach the point where a form
// is made. The checks are EXPECTs because an ASSERT cannot stand in a function that returns a
// value.
Copies KeyedCopies(const CSurfaceInfo& source) {
    TestImage a(Rgb565, kW + 4, kH + 4), b(Rgb565, kW + 4, kH + 4);
    // Both destinations start from the same bytes, so pixels the key leaves out compare equal, and
    // so does the two-pixel margin unless a copy strays into it.
    for (std::size_t i = 0; i < a.memory.size(); ++i) a.memory[i] = b.memory[i] = static_cast<std::uint8_t>(i * 31);
    const Point at{2, 2};
    BltParam param;
    param.dstPoint = &at;
    EXPECT_EQ(a.info.GeneralBlt(BltOp_KeyCopy, &source, &param, nullptr), 0u);
    CSurfaceInfo fresh;
    // The fields are set one by one and keyRuns is left as constructed, so no form can come along
    // with them.
    fresh.hasMemory = source.hasMemory;
    fresh.bits = source.bits;
    fresh.pitch = source.pitch;
    fresh.width = source.width;
    fresh.height = source.height;
    fresh.type = source.type;
    fresh.colorKey = source.colorKey;
    EXPECT_EQ(b.info.GeneralBlt(BltOp_KeyCopy, &fresh, &param, nullptr), 0u);
    EXPECT_EQ(fresh.keyRuns.Form(), nullptr);
    return {a.memory, b.memory};
}

// The surfaces take the screen's address, so it is declared first and outlives them. Each case
// gets a World of its own, so no form, key or size carries over.
struct World {
    FakeScreen screen{Rgb565};
    CDIBSurface source{&screen};
    CDIBSurface patch{&screen};  // 20 x 10 of green
    TempFolder folder;
};

struct Case {
    const char* name;
    std::function<void(World&)> write;
};

// Each write has to alter something a keyed copy shows, or the test's EXPECT_NE fails. The blits
// cover columns 3 to 22 of rows 2 to 11, where the figure starts no further left than column 29,
// so key pixels turn green.
const Case kCases[] = {
    {"a blit into it", [](World& w) { ASSERT_EQ(w.source.BltMode0(&w.patch, 3, 2), 0); }},
    {"a keyed blit into it", [](World& w) { ASSERT_EQ(w.source.BltMode1(&w.patch, 3, 2), 0); }},
    {"a clear of a rectangle",
     [](World& w) {
         w.source.SetFillColor(0x0000FF);
         const Rect r{0, 0, 30, 12};
         ASSERT_EQ(w.source.Clear(&r), 0);
     }},
    {"a fade", [](World& w) { ASSERT_EQ(w.source.FadeEffect(128, nullptr), 0); }},
    {"a morph into it",
     [](World& w) {
         const Point from[4] = {{0, 0}, {20, 0}, {20, 10}, {0, 10}}, to[4] = {{0, 0}, {40, 0}, {40, 10}, {0, 10}};
         MorphBltParam m;
         m.srcPoints = from;
         m.dstPoints = to;
         m.pointCount = 4;
         m.srcEndExclusive = 1;
         ASSERT_EQ(w.source.MorphBlt(MorphOp_Copy, w.patch.GetSurfaceInfo(), &m, nullptr), 0);
     }},
    {"a reload from a file",
     [](World& w) {
         // Left half in the old key colour, right half in another, so the ellipse is gone.
         // KeyedCopies takes the key from the descriptor, so both of its copies use whichever key
         // the load leaves.
         std::vector<std::uint32_t> pixels(kW * kH, 0xFF00FF);
         for (int y = 0; y < kH; ++y)
             for (int x = kW / 2; x < kW; ++x) pixels[std::size_t(y * kW + x)] = 0x208040;
         w.folder.Write("p.bmp", MakeBmp(kW, kH, pixels));
         ASSERT_EQ(w.source.Load(w.folder.System("p.bmp")), 0);
     }},
    {"memory made again at the same size", [](World& w) { ASSERT_EQ(w.source.CreateSurface(kW, kH, Rgb565), 0); }},
    {"a resize", [](World& w) { ASSERT_EQ(w.source.Resize(kW, kH / 2), 0); }},
    {"a new key", [](World& w) { ASSERT_EQ(w.source.SetColorKeyRGB(0, 0xFF, 0), 0); }},
    {"a write under a lock",
     [](World& w) {
         CSurfaceInfo* info = w.source.GetSurfaceInfo();
         ASSERT_EQ(info->Lock(), 0);
         // Row 1 held nothing but key pixels, so 50 transparent pixels become 0x1111 and show.
         std::memset(info->PixelAddress(0, 1), 0x11, 2 * 50);
         ASSERT_EQ(info->Unlock(), 0);
     }},
    {"a write through a copy of the descriptor",
     [](World& w) {
         CSurfaceInfo copy = *w.source.GetSurfaceInfo();
         ASSERT_EQ(copy.Lock(), 0);
         // The copy points at the same pixels, so they change with no Lock call on the source's
         // own descriptor.
         std::memset(copy.PixelAddress(0, 1), 0x11, 2 * 50);
         ASSERT_EQ(copy.Unlock(), 0);
     }},
    {"the descriptor pointed at other memory of the same size",
     [](World& w) {
         // Static because info->bits still points here after the lambda returns; a local vector
         // would be gone by the next keyed copy.
         static std::vector<std::uint8_t> other;
         CSurfaceInfo* info = w.source.GetSurfaceInfo();
         other.assign(std::size_t(info->pitch) * kH, 0x22);
         info->bits = other.data();
     }},
};

TEST(KeyRunInvalidation, EveryWriteShowsInTheNextKeyedCopy) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        World w;
        ASSERT_EQ(w.patch.CreateSurface(20, 10, Rgb565), 0);
        Paint(*w.patch.GetSurfaceInfo(), [](int, int) { return kGreen; });
        ASSERT_EQ(w.source.CreateSurface(kW, kH, Rgb565), 0);
        Paint(*w.source.GetSurfaceInfo(), &FigurePixel);
        ASSERT_EQ(w.source.SetColorKeyRGB(0xFF, 0, 0xFF), 0);
        // Taken once and used after the write as well, so the cases that make new memory must
        // leave the descriptor at the same address.
        CSurfaceInfo* info = w.source.GetSurfaceInfo();
        const Copies before = KeyedCopies(*info);
        ASSERT_EQ(before.cached, before.fresh);
        KeyedCopies(*info);  // the second use of the same pixels makes the form
        // Without a form in place before the write, the case would pass without testing anything.
        ASSERT_NE(info->keyRuns.Form(), nullptr);

        c.write(w);
        const Copies after = KeyedCopies(*info);
        EXPECT_EQ(after.cached, after.fresh);
        EXPECT_NE(after.fresh, before.fresh) << "the write changed nothing a keyed copy shows";
        // Whether a form exists after the write is left open; if there is one, no row of it may
        // disagree with the pixels.
        if (info->keyRuns.Form()) {
            EXPECT_EQ(blit::FirstStaleRow(*info->keyRuns.Form(), *info), -1);
        }
        // Once more: a form made after the change is right too.
        const Copies again = KeyedCopies(*info);
        EXPECT_EQ(again.cached, after.fresh);
        const Copies third = KeyedCopies(*info);
        EXPECT_EQ(third.cached, after.fresh);
    }
}

TEST(KeyRunInvalidation, AHandedOutDrawingContextKeepsTheSurfaceWithoutForm) {
    // A context taken before the form would be made writes after it.
    FakeScreen screen(Rgb565);
    CDIBSurface s(&screen);
    ASSERT_EQ(s.CreateSurface(kW, kH, false), 0);  // screen memory: it has a context
    DrawContext* dc = s.GetDC();
    ASSERT_NE(dc, nullptr);
    Paint(*s.GetSurfaceInfo(), &FigurePixel);
    ASSERT_EQ(s.SetColorKeyRGB(0xFF, 0, 0xFF), 0);
    const Copies before = KeyedCopies(*s.GetSurfaceInfo());
    KeyedCopies(*s.GetSurfaceInfo());
    KeyedCopies(*s.GetSurfaceInfo());
    EXPECT_EQ(s.GetSurfaceInfo()->keyRuns.Form(), nullptr);
    // Written straight through the context with no Lock, into the first 50 pixels of row 1, all of
    // them key pixels until now.
    std::memset(dc->bits + dc->pitch, 0x11, 2 * 50);
    s.ReleaseDC(dc);
    const Copies after = KeyedCopies(*s.GetSurfaceInfo());
    EXPECT_EQ(after.cached, after.fresh);
    EXPECT_NE(after.fresh, before.fresh);
}

TEST(KeyRunInvalidation, BitmapsHandingOutTheirMemoryMakeNoForm) {
    // Text and picture planes are drawn through their context or raw memory
    // whenever their holder likes.
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        CDIBitmap plane;
        ASSERT_EQ(plane.CreateSurface(kW, kH, 32, false), 0);
        CSurfaceInfo* info = plane.GetSurfaceInfo();
        info->colorKey = 0;
        // The pointer is fetched before the first copy and kept to the end; the writes through it
        // come with no Lock call.
        std::uint8_t* memory = way == 0 ? plane.GetDC()->bits : way == 1 ? plane.GetBits() : plane.GetBitmap();
        std::memset(memory, 0x40, std::size_t(info->pitch) * 4);  // four rows that show
        TestImage dst(info->type, kW, kH);
        BltParam whole;
        for (int i = 0; i < 3; ++i) ASSERT_EQ(dst.info.GeneralBlt(BltOp_KeyCopy, info, &whole, nullptr), 0u);
        EXPECT_EQ(info->keyRuns.Form(), nullptr);
        std::memset(memory + std::size_t(info->pitch) * 10, 0x40, std::size_t(info->pitch));  // a fifth
        ASSERT_EQ(dst.info.GeneralBlt(BltOp_KeyCopy, info, &whole, nullptr), 0u);
        EXPECT_EQ(dst.At(5, 10)[0], 0x40);
    }
}

TEST(KeyRunInvalidation, FreedWithTheMemory) {
    FakeScreen screen(Rgb565);
    CDIBSurface s(&screen);
    ASSERT_EQ(s.CreateSurface(kW, kH, Rgb565), 0);
    Paint(*s.GetSurfaceInfo(), &FigurePixel);
    ASSERT_EQ(s.SetColorKeyRGB(0xFF, 0, 0xFF), 0);
    KeyedCopies(*s.GetSurfaceInfo());
    KeyedCopies(*s.GetSurfaceInfo());
    ASSERT_NE(s.GetSurfaceInfo()->keyRuns.Form(), nullptr);
    ASSERT_EQ(s.Release(), 0);
    // The descriptor outlives its memory and can be given new pixels, for which the old runs would
    // be wrong.
    EXPECT_EQ(s.GetSurfaceInfo()->keyRuns.Form(), nullptr);
}

}  // namespace
