#pragma once
// PremultipliedSlot: what a surface descriptor remembers of an 8-bit alpha
// picture as the source of saturated adds and subtracts onto a screen
// without alpha, which weight each colour by its alpha: the colours already
// weighted (graphics/kernels/premultiplied_form.h), so that an add drawn
// again and again is a plain saturated byte add. Made on the second such
// blit of the whole picture with the same pixels and kept as every FormSlot
// keeps its form (graphics/form_slot.h); it costs the picture's own size
// again.

#include <cstdint>

#include "graphics/form_slot.h"

namespace blit {
struct PremultipliedForm;
}

// How the weighted colours are made and checked (premultiplied_slot.cpp).
// They do not depend on a key: the slot passes 0.
struct PremultipliedForming {
    using Form = blit::PremultipliedForm;
    static constexpr const char* kWhat = "the weighted colours";
    // False for a type other than the two 8-bit alpha ones.
    static bool Make(const CSurfaceInfo& info, std::uint32_t key, Form* out);
    static int FirstStaleRow(const Form& form, const CSurfaceInfo& info);
};

extern template class FormSlot<PremultipliedForming>;

class PremultipliedSlot : public FormSlot<PremultipliedForming> {
public:
    // The weighted colours of info's pixels, or null when there are none to
    // use (FormSlot::Use; the type has none either).
    const blit::PremultipliedForm* For(const CSurfaceInfo& info, bool wholePicture) {
        return Use(info, 0, wholePicture);
    }
};
