/*
 * Identifies the pixels a derived form was made from, and ends the program when a kept form
 * disagrees with them.
 */
#include "graphics/form_slot.h"

#include <cstdio>
#include <cstdlib>

#include "graphics/surface_info.h"
#include "platform/diagnostics.h"

// Records the address, not the contents: writing in place leaves the fingerprint equal, so the
// slot must be touched.
FormFingerprint FormFingerprint::Of(const CSurfaceInfo& info, std::uint32_t key) {
    return FormFingerprint{info.bits, info.pitch, info.width, info.height, info.type, key};
}

void AbortOnStaleForm(const char* what, const CSurfaceInfo& info, int row) {
    char message[256];
    std::snprintf(message, sizeof message,
                  "%s kept for surface %p (%dx%d) no longer match its pixels at row %d: "
                  "a write reached the pixels without touching the descriptor",
                  what, static_cast<const void*>(&info), info.width, info.height, row);
    platform::ReportError(message);
    std::abort();
}
