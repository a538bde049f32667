#include "graphics/premultiplied_slot.h"

#include <cstdio>
#include <cstdlib>
#include <new>

#include "graphics/kernels/premultiplied_form.h"
#include "graphics/surface_info.h"
#include "platform/diagnostics.h"

PremultipliedSlot::PremultipliedSlot() = default;
PremultipliedSlot::~PremultipliedSlot() = default;

PremultipliedSlot::PremultipliedSlot(const PremultipliedSlot& other) : disabled_(true) { other.Disable(); }

PremultipliedSlot& PremultipliedSlot::operator=(const PremultipliedSlot& other) {
    Disable();
    other.Disable();
    return *this;
}

void PremultipliedSlot::Touch() {
    form_.reset();
    last_ = Fingerprint{};
    uses_ = 0;
    declined_ = false;
}

void PremultipliedSlot::Disable() const {
    disabled_ = true;
    form_.reset();
}

const blit::PremultipliedForm* PremultipliedSlot::For(const CSurfaceInfo& info, bool wholePicture) {
    if (disabled_) return nullptr;
    const Fingerprint now = Fingerprint::Of(info, 0);
    if (form_ && form_->made == now) {
#if defined(MORVEL_CHECK_KEY_RUNS)
        const int row = blit::FirstStaleRow(*form_, info);
        if (row >= 0) {
            char what[200];
            std::snprintf(what, sizeof what,
                          "the weighted colours kept for surface %p (%dx%d) no longer match its pixels at row %d: "
                          "a write reached the pixels without touching the descriptor",
                          static_cast<const void*>(&info), info.width, info.height, row);
            platform::ReportError(what);
            std::abort();
        }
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
    if (declined_ || ++uses_ < 2) return nullptr;
    // The second use of the same pixels: they are likely drawn again.
    auto form = std::unique_ptr<blit::PremultipliedForm>(new (std::nothrow) blit::PremultipliedForm);
    bool made = false;
    try {
        made = form && blit::MakePremultipliedForm(info, form.get());
    } catch (const std::bad_alloc&) {
        made = false;  // no memory for the form: the rows weight each pixel as they go
    }
    if (!made) {
        declined_ = true;
        return nullptr;
    }
    form_ = std::move(form);
    return form_.get();
}
