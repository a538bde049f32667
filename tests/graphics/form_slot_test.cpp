// The life of a form a descriptor keeps of its pixels, the same for every
// slot: made on the second use of the whole picture, never by pieces,
// forgotten or disabled by everything that may change the pixels, not made
// again for the same pixels once it could not be made, and, in the sanitizer
// build, checked against the pixels before every use.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <new>

#include "graphics/kernels/key_runs.h"
#include "graphics/kernels/premultiplied_form.h"
#include "graphics/surface_info.h"
#include "test_surface.h"

namespace {

// The key-run slot over a 16-bit figure: the left half the key, the right
// half one run a row.
struct KeyRunsOf {
    static constexpr SurfaceType kType = Rgb565, kOtherType = Rgb555;
    static constexpr int kW = 256, kH = 16;
    static constexpr std::uint16_t kKey = 0xF81F;
    static void Paint(TestImage& image) {
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const std::uint16_t v = x < kW / 2 ? kKey : static_cast<std::uint16_t>((x * 7 + y * 13) & 0x7BEF);
                std::memcpy(image.At(x, y), &v, 2);
            }
    }
    static const void* Use(CSurfaceInfo& info, bool whole) { return info.keyRuns.For(info, kKey, whole); }
    static const void* Kept(const CSurfaceInfo& info) { return info.keyRuns.Form(); }
};

// The premultiplied slot over an 8-bit alpha picture, every pixel at least
// half opaque.
struct WeightedColoursOf {
    static constexpr SurfaceType kType = Argb8888, kOtherType = Abgr8888;
    static constexpr int kW = 64, kH = 16;
    static void Paint(TestImage& image) {
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                std::uint8_t* p = image.At(x, y);
                p[0] = static_cast<std::uint8_t>(x * 5), p[1] = static_cast<std::uint8_t>(y * 9);
                p[2] = static_cast<std::uint8_t>(x + y), p[3] = static_cast<std::uint8_t>(0x80 | (x * 3));
            }
    }
    static const void* Use(CSurfaceInfo& info, bool whole) { return info.premultiplied.For(info, whole); }
    static const void* Kept(const CSurfaceInfo& info) { return info.premultiplied.Form(); }
};

template <class Of>
class FormSlots : public ::testing::Test {
protected:
    FormSlots() { Of::Paint(image); }
    // The form made by two uses of the whole picture.
    const void* MakeForm() {
        EXPECT_EQ(Of::Use(image.info, true), nullptr) << "a one-off blit pays for a form";
        EXPECT_EQ(Of::Kept(image.info), nullptr);
        const void* form = Of::Use(image.info, true);
        EXPECT_NE(form, nullptr);
        EXPECT_EQ(Of::Kept(image.info), form);
        return form;
    }
    TestImage image{Of::kType, Of::kW, Of::kH};
};

using Slots = ::testing::Types<KeyRunsOf, WeightedColoursOf>;
TYPED_TEST_SUITE(FormSlots, Slots);

TYPED_TEST(FormSlots, PiecesUseAFormButNeverMakeOne) {
    using Of = TypeParam;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Of::Use(this->image.info, false), nullptr);
    EXPECT_EQ(Of::Kept(this->image.info), nullptr);
    const void* form = this->MakeForm();
    EXPECT_EQ(Of::Use(this->image.info, false), form);
    EXPECT_EQ(Of::Use(this->image.info, true), form);
}

TYPED_TEST(FormSlots, EverythingThatMayChangeThePixelsDropsTheForm) {
    using Of = TypeParam;
    struct Event {
        const char* name;
        std::function<void(CSurfaceInfo&, TestImage& other)> happen;
        bool disables;  // no form is made from then on
    };
    const Event events[] = {
        {"Touch", [](CSurfaceInfo& info, TestImage&) { info.Touch(); }, false},
        {"a lock to write",
         [](CSurfaceInfo& info, TestImage&) {
             ASSERT_EQ(info.Lock(), 0);
             ASSERT_EQ(info.Unlock(), 0);
         },
         false},
        {"the pixels handed out", [](CSurfaceInfo& info, TestImage&) { info.HandOutPixels(); }, true},
        {"a copy of the descriptor", [](CSurfaceInfo& info, TestImage&) { const CSurfaceInfo copy = info; }, true},
        {"the descriptor assigned to another", [](CSurfaceInfo& info, TestImage& other) { other.info = info; }, true},
        {"other memory of the same size", [](CSurfaceInfo& info, TestImage& other) { info.bits = other.info.bits; },
         false},
        {"another pitch", [](CSurfaceInfo& info, TestImage&) { info.pitch -= info.GetBytesPerPixel(); }, false},
        {"a narrower width", [](CSurfaceInfo& info, TestImage&) { info.width -= 1; }, false},
        {"a smaller height", [](CSurfaceInfo& info, TestImage&) { info.height -= 1; }, false},
        {"another type", [](CSurfaceInfo& info, TestImage&) { info.type = Of::kOtherType; }, false},
    };
    for (const Event& e : events) {
        SCOPED_TRACE(e.name);
        TestImage image(Of::kType, Of::kW, Of::kH), other(Of::kType, Of::kW, Of::kH);
        Of::Paint(image);
        Of::Paint(other);
        ASSERT_EQ(Of::Use(image.info, true), nullptr);
        const void* form = Of::Use(image.info, true);
        ASSERT_NE(form, nullptr);
        e.happen(image.info, other);
        EXPECT_EQ(Of::Use(image.info, true), nullptr) << "the form outlived the change";
        EXPECT_EQ(Of::Kept(image.info), nullptr);
        // Counted again from the change on: the next use of the whole makes
        // a form that fits the pixels as they are now, unless the slot is
        // disabled for good.
        for (int i = 0; i < 2; ++i) EXPECT_EQ(Of::Use(image.info, true) != nullptr, !e.disables) << i;
        EXPECT_EQ(image.info.keyRuns.Disabled(), e.disables);
        EXPECT_EQ(image.info.premultiplied.Disabled(), e.disables);
    }
}

#if defined(MORVEL_CHECK_PIXEL_FORMS)
template <class Of>
class FormSlotsDeathTest : public FormSlots<Of> {};
TYPED_TEST_SUITE(FormSlotsDeathTest, Slots);

TYPED_TEST(FormSlotsDeathTest, AWriteBehindTheDescriptorAbortsTheNextUse) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    using Of = TypeParam;
    this->MakeForm();
    this->image.At(3, 5)[0] ^= 0x40;
    EXPECT_DEATH(Of::Use(this->image.info, false), "kept for surface .* no longer match its pixels at row 5");
}
#endif

// A form whose making fails as asked, and counts its attempts.
struct FailingForming {
    struct Form {
        FormFingerprint made;
    };
    static constexpr const char* kWhat = "the test form";
    enum class How { Made, Declined, NoMemory };
    static inline How how = How::Made;
    static inline int attempts = 0;
    static bool Make(const CSurfaceInfo& info, std::uint32_t key, Form* out) {
        ++attempts;
        if (how == How::NoMemory) throw std::bad_alloc();
        out->made = FormFingerprint::Of(info, key);
        return how == How::Made;
    }
    static int FirstStaleRow(const Form&, const CSurfaceInfo&) { return -1; }
};

class FailingSlot : public FormSlot<FailingForming> {
public:
    using FormSlot::Use;
};

TEST(FormSlot, AFormThatCannotBeMadeFailsNoBlitAndIsNotTriedAgainForTheSamePixels) {
    for (FailingForming::How how : {FailingForming::How::Declined, FailingForming::How::NoMemory}) {
        SCOPED_TRACE(how == FailingForming::How::Declined ? "declined" : "no memory");
        TestImage image(Rgb565, 8, 4);
        FailingSlot slot;
        FailingForming::how = how;
        FailingForming::attempts = 0;
        EXPECT_EQ(slot.Use(image.info, 7, true), nullptr);
        EXPECT_EQ(FailingForming::attempts, 0);
        for (int i = 0; i < 4; ++i) {
            const FailingForming::Form* form = nullptr;
            EXPECT_NO_THROW(form = slot.Use(image.info, 7, true));
            EXPECT_EQ(form, nullptr);
        }
        EXPECT_EQ(FailingForming::attempts, 1) << "tried again for the same pixels";
        // The pixels changed: tried again on their second use.
        FailingForming::how = FailingForming::How::Made;
        slot.Touch();
        EXPECT_EQ(slot.Use(image.info, 7, true), nullptr);
        EXPECT_NE(slot.Use(image.info, 7, true), nullptr);
        EXPECT_EQ(FailingForming::attempts, 2);
        // So with another key (and so with any other fingerprint).
        FailingForming::how = how;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(slot.Use(image.info, 9, true), nullptr);
        EXPECT_EQ(FailingForming::attempts, 3);
        EXPECT_EQ(slot.Form(), nullptr);
    }
}

}  // namespace
