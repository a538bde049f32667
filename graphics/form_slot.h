#pragma once
// FormSlot: what a surface descriptor remembers of its pixels in a derived
// form that a kernel reads instead of them when the same picture is drawn
// again and again (the key runs of a keyed source, key_run_slot.h; the
// weighted colours of an alpha source, premultiplied_slot.h). Each slot is
// this template with a Forming that says how its form is made and checked;
// everything else is the same for every form:
//   - the form is made lazily, on the second use of the same pixels as the
//     source of a blit of the whole picture; blits of pieces of it use a
//     form already made but never make one (a transition draws a picture in
//     pieces from its first frame on, and a form made there would cost that
//     frame the scan and the copy of the picture);
//   - a form costs up to the picture's own size again, and one that could
//     not be made (the pixels do not suit it, or there is no memory for it)
//     is not tried again for the same pixels: the blit draws from the pixels;
//   - it is forgotten whenever the pixels may have changed:
//     CSurfaceInfo::Lock() (every lock but LockForReading) and Touch() (the
//     memory made, remade or freed) forget it; handing the pixel memory out
//     to be written outside any lock (a drawing context, a raw pointer)
//     disables the slot for good, as does copying a descriptor (two
//     descriptors of one memory could each write it); each use compares the
//     memory address, pitch, size, type and key the form was made for with
//     the descriptor's own;
//   - builds with MORVEL_CHECK_PIXEL_FORMS (the sanitizer build) compare the
//     form with the pixels before every use and abort on a difference: a
//     write that reached the pixels without touching the descriptor.
//
// A Forming has
//   using Form = ...;  // holding a FormFingerprint `made`
//   static constexpr const char* kWhat;  // the form in the abort's message
//   static bool Make(const CSurfaceInfo&, std::uint32_t key, Form*);
//   static int FirstStaleRow(const Form&, const CSurfaceInfo&);  // -1 none
// Its slot's file explicitly instantiates FormSlot<Forming> where Form is
// complete; its header declares that instantiation extern, so that the
// descriptor, included nearly everywhere, needs only Form's name.

#include <cstdint>
#include <memory>
#include <new>

#include "graphics/surface_type.h"

class CSurfaceInfo;

// What a form is made for; equal fingerprints mean the same pixels as long
// as the slot was not touched. key is 0 for a form that does not depend on
// a key.
struct FormFingerprint {
    const std::uint8_t* bits = nullptr;
    std::int32_t pitch = 0, width = 0, height = 0;
    SurfaceType type = FormatQueryFailed;
    std::uint32_t key = 0;
    bool operator==(const FormFingerprint&) const = default;
    static FormFingerprint Of(const CSurfaceInfo& info, std::uint32_t key);
};

// Reports that what (the form) kept for info no longer matches its pixels
// at row, and aborts (form_slot.cpp).
[[noreturn]] void AbortOnStaleForm(const char* what, const CSurfaceInfo& info, int row);

template <class Forming>
class FormSlot {
public:
    FormSlot();
    ~FormSlot();
    // A copy starts empty, and neither descriptor makes a form again.
    FormSlot(const FormSlot& other);
    FormSlot& operator=(const FormSlot& other);

    // The pixels may have changed: forgets the form and the uses counted.
    void Touch();
    // The pixels may be written behind the descriptor's back from now on.
    void Disable() const;
    bool Disabled() const { return disabled_; }
    // The form in store, if any (it may not fit the pixels any more).
    const typename Forming::Form* Form() const { return form_.get(); }

protected:
    // The form of info's pixels with key, or null when there is none to
    // use: the slot is disabled, this is the first blit of the whole picture
    // with these pixels and key, no blit of the whole picture asked for it
    // (wholePicture false: a piece), or the form could not be made.
    const typename Forming::Form* Use(const CSurfaceInfo& info, std::uint32_t key, bool wholePicture);

private:
    // Whole-picture blits of the same pixels that make a form: the second.
    static constexpr int kUsesToMake = 2;

    mutable std::unique_ptr<typename Forming::Form> form_;
    FormFingerprint last_;   // the last use counted
    int uses_ = 0;           // blits of the whole of last_ since the slot was touched
    bool declined_ = false;  // last_'s form could not be made
    mutable bool disabled_ = false;
};

template <class Forming>
FormSlot<Forming>::FormSlot() = default;

template <class Forming>
FormSlot<Forming>::~FormSlot() = default;

template <class Forming>
FormSlot<Forming>::FormSlot(const FormSlot& other) : disabled_(true) {
    other.Disable();
}

template <class Forming>
FormSlot<Forming>& FormSlot<Forming>::operator=(const FormSlot& other) {
    Disable();
    other.Disable();
    return *this;
}

template <class Forming>
void FormSlot<Forming>::Touch() {
    form_.reset();
    last_ = FormFingerprint{};
    uses_ = 0;
    declined_ = false;
}

template <class Forming>
void FormSlot<Forming>::Disable() const {
    disabled_ = true;
    form_.reset();
}

template <class Forming>
const typename Forming::Form* FormSlot<Forming>::Use(const CSurfaceInfo& info, std::uint32_t key, bool wholePicture) {
    if (disabled_) return nullptr;
    const FormFingerprint now = FormFingerprint::Of(info, key);
    if (form_ && form_->made == now) {
#if defined(MORVEL_CHECK_PIXEL_FORMS)
        const int row = Forming::FirstStaleRow(*form_, info);
        if (row >= 0) AbortOnStaleForm(Forming::kWhat, info, row);
#endif
        return form_.get();
    }
    form_.reset();
    if (!wholePicture) return nullptr;
    if (now != last_) {
        last_ = now;
        uses_ = 0;
        declined_ = false;
    }
    if (declined_ || ++uses_ < kUsesToMake) return nullptr;
    // The second use of the same pixels: they are likely drawn again.
    using Made = typename Forming::Form;
    auto form = std::unique_ptr<Made>(new (std::nothrow) Made);
    bool made = false;
    try {
        made = form && Forming::Make(info, key, form.get());
    } catch (const std::bad_alloc&) {
        made = false;  // no memory for the form: the blit reads the pixels
    }
    if (!made) {
        declined_ = true;
        return nullptr;
    }
    form_ = std::move(form);
    return form_.get();
}
