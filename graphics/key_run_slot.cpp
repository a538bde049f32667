#include "graphics/key_run_slot.h"

#include <cstdio>
#include <cstdlib>
#include <new>

#include "graphics/kernels/key_runs.h"
#include "graphics/surface_info.h"
#include "platform/diagnostics.h"

KeyRunSlot::KeyRunSlot() = default;
KeyRunSlot::~KeyRunSlot() = default;

KeyRunSlot::KeyRunSlot(const KeyRunSlot& other) : disabled_(true) { other.Disable(); }

KeyRunSlot& KeyRunSlot::operator=(const KeyRunSlot& other) {
    Disable();
    other.Disable();
    return *this;
}

KeyRunSlot::Fingerprint KeyRunSlot::Fingerprint::Of(const CSurfaceInfo& info, std::uint32_t key) {
    return Fingerprint{info.bits, info.pitch, info.width, info.height, info.type, key};
}

void KeyRunSlot::Touch() {
    form_.reset();
    last_ = Fingerprint{};
    uses_ = 0;
    declined_ = false;
}

void KeyRunSlot::Disable() const {
    disabled_ = true;
    form_.reset();
}

const blit::KeyRunForm* KeyRunSlot::For(const CSurfaceInfo& info, std::uint32_t key, bool wholePicture) {
    if (disabled_) return nullptr;
    const Fingerprint now = Fingerprint::Of(info, key);
    if (form_ && form_->made == now) {
#if defined(MORVEL_CHECK_KEY_RUNS)
        const int row = blit::FirstStaleRow(*form_, info);
        if (row >= 0) {
            char what[200];
            std::snprintf(what, sizeof what,
                          "the key runs kept for surface %p (%dx%d) no longer match its pixels at row %d: "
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
    // The second use of the same pixels and key: they are likely drawn again.
    auto form = std::unique_ptr<blit::KeyRunForm>(new (std::nothrow) blit::KeyRunForm);
    bool made = false;
    try {
        made = form && blit::MakeKeyRunForm(info, key, blit::KeyRunLimit(info), form.get());
    } catch (const std::bad_alloc&) {
        made = false;  // no memory for the form: the vector rows do without
    }
    if (!made) {
        declined_ = true;
        return nullptr;
    }
    form_ = std::move(form);
    return form_.get();
}
