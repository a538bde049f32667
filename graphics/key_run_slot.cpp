/*
 * Forwards the making and checking of run forms to the blit kernels, and holds the slot template's
 * one explicit instantiation.
 */
#include "graphics/key_run_slot.h"

#include "graphics/kernels/key_runs.h"

bool KeyRunForming::Make(const CSurfaceInfo& info, std::uint32_t key, Form* out) {
    return blit::MakeKeyRunForm(info, key, blit::KeyRunLimit(info), out);
}

int KeyRunForming::FirstStaleRow(const Form& form, const CSurfaceInfo& info) { return blit::FirstStaleRow(form, info); }

template class FormSlot<KeyRunForming>;
