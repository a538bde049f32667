/*
 * Forwards the slot's making and checking of forms to the blit kernels, and instantiates the slot
 * template for them.
 */
#include "graphics/premultiplied_slot.h"

#include "graphics/kernels/premultiplied_form.h"

bool PremultipliedForming::Make(const CSurfaceInfo& info, std::uint32_t, Form* out) {
    return blit::MakePremultipliedForm(info, out);
}

int PremultipliedForming::FirstStaleRow(const Form& form, const CSurfaceInfo& info) {
    return blit::FirstStaleRow(form, info);
}

template class FormSlot<PremultipliedForming>;
