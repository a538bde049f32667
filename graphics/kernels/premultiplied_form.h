#pragma once
// The premultiplied form of an 8-bit alpha picture: each pixel's colour
// bytes times its alpha / 255 (truncated, as the saturated add and subtract
// onto a screen without alpha weight them), its fourth byte 0, and per row
// the columns outside which every pixel is clear. An add or subtract of the
// picture is then a saturated byte add or subtract of the form, over the
// row's shown columns only. Made and kept by the descriptor's
// PremultipliedSlot (graphics/premultiplied_slot.h), used by the add and
// subtract kernels (add_sub_kernels.cpp) for unstretched blits.

#include <cstdint>
#include <vector>

#include "graphics/form_slot.h"

namespace blit {

struct PremultipliedForm {
    FormFingerprint made;              // the pixels it describes (key 0)
    std::vector<std::int32_t> begin;   // per row: the first pixel not clear (the width if none)
    std::vector<std::int32_t> end;     // per row: one past the last pixel not clear (0 if none)
    std::vector<std::uint8_t> pixels;  // width * 4 bytes a row, rows one after another

    const std::uint8_t* Row(std::int32_t y) const {
        return pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(made.width) * 4;
    }
};

// The form of info's pixels. False, out unspecified, for a type other than
// Argb8888 and Abgr8888 or an empty picture.
bool MakePremultipliedForm(const CSurfaceInfo& info, PremultipliedForm* out);

// The first row where form no longer describes info (its fingerprint or its
// pixels), -1 when it does.
int FirstStaleRow(const PremultipliedForm& form, const CSurfaceInfo& info);

}  // namespace blit
