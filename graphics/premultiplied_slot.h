#pragma once
// PremultipliedSlot: what a surface descriptor remembers of an 8-bit alpha
// picture as the source of saturated adds and subtracts onto a screen
// without alpha, which weight each colour by its alpha: the colours already
// weighted (graphics/kernels/premultiplied_form.h), so that an add drawn
// again and again is a plain saturated byte add. The form is made lazily,
// once the same pixels have been the source of two such blits of the whole
// picture; pieces of the picture use a form already made but never make one.
// It costs the picture's own size again, and is forgotten on exactly the
// occasions the key-run form is (graphics/key_run_slot.h): every lock to
// write, Touch(), handing the memory out (which disables the slot for good),
// copying a descriptor, and any change of address, pitch, size or type.
// Builds with MORVEL_CHECK_KEY_RUNS (the sanitizer build) compare the form
// with the pixels before every use and abort on a difference.

#include <memory>

#include "graphics/key_run_slot.h"

class CSurfaceInfo;
namespace blit {
struct PremultipliedForm;
}

class PremultipliedSlot {
public:
    PremultipliedSlot();
    ~PremultipliedSlot();
    // A copy starts empty, and neither descriptor makes a form again.
    PremultipliedSlot(const PremultipliedSlot& other);
    PremultipliedSlot& operator=(const PremultipliedSlot& other);

    // The pixels may have changed: forgets the form and the uses counted.
    void Touch();
    // The pixels may be written behind the descriptor's back from now on.
    void Disable() const;
    bool Disabled() const { return disabled_; }
    // The form in store, if any (it may not fit the pixels any more).
    const blit::PremultipliedForm* Form() const { return form_.get(); }

    // The weighted colours of info's pixels, or null when there are none to
    // use: the slot is disabled, the type has no form, this is the first
    // blit of the whole picture with these pixels, or no blit of the whole
    // picture asked for it (wholePicture false: a piece).
    const blit::PremultipliedForm* For(const CSurfaceInfo& info, bool wholePicture);

private:
    using Fingerprint = KeyRunSlot::Fingerprint;  // the key plays no part: 0
    mutable std::unique_ptr<blit::PremultipliedForm> form_;
    Fingerprint last_;       // the last use counted
    int uses_ = 0;           // blits of the whole of last_ since the slot was touched
    bool declined_ = false;  // no form for last_ (type, or no memory)
    mutable bool disabled_ = false;
};
