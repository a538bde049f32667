#pragma once
// KeyRunSlot: what a surface descriptor remembers of its pixels as a keyed
// source, so that repeated keyed copies read only the pixels that show: the
// run form (graphics/kernels/key_runs.h), made on the second keyed copy of
// the whole picture with the same pixels and key (a figure, a button drawn
// again and again) and kept as every FormSlot keeps its form
// (graphics/form_slot.h). A form holds a copy of the shown pixels, so it
// costs up to the picture's own size again; one whose runs would not pay
// over the vector rows (the pixels change from key to non-key too often) is
// not kept.

#include <cstdint>

#include "graphics/form_slot.h"

namespace blit {
struct KeyRunForm;
}

// How the run form is made and checked (key_run_slot.cpp).
struct KeyRunForming {
    using Form = blit::KeyRunForm;
    static constexpr const char* kWhat = "the key runs";
    // False when the type has no keyed copy or the runs would not pay.
    static bool Make(const CSurfaceInfo& info, std::uint32_t key, Form* out);
    static int FirstStaleRow(const Form& form, const CSurfaceInfo& info);
};

extern template class FormSlot<KeyRunForming>;

class KeyRunSlot : public FormSlot<KeyRunForming> {
public:
    // The run form of info's pixels with key (the source's compared part of
    // the packed key), or null when there is none to use (FormSlot::Use).
    const blit::KeyRunForm* For(const CSurfaceInfo& info, std::uint32_t key, bool wholePicture) {
        return Use(info, key, wholePicture);
    }
};
