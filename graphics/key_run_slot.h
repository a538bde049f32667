#pragma once
// KeyRunSlot: what a surface descriptor remembers of its pixels as a keyed
// source, so that repeated keyed copies read only the pixels that show
// (graphics/kernels/key_runs.h). The run form is made lazily, once the same
// pixels have been the source of two keyed copies of the whole picture (a
// figure, a button drawn again and again); copies of pieces of it use a form
// already made but never make one: a transition draws a picture in pieces
// from its first frame on, and a form made there would cost that frame the
// scan and the copy of the picture. A form holds a copy of the shown pixels,
// so it costs up to the picture's own size again. It is forgotten whenever
// the pixels may have changed:
//   - CSurfaceInfo::Lock() (every lock but LockForReading) forgets it, so
//     every blit, effect, morph, load or other write under a lock does;
//   - owners that make, remake or free a descriptor's memory call Touch();
//   - handing the pixel memory out to be written outside any lock (a drawing
//     context, a raw pointer) disables the slot for good, as does copying a
//     descriptor (two descriptors of one memory could each write it);
//   - each use compares the memory address, pitch, size, type and key the
//     form was made for with the descriptor's own.
// Builds with MORVEL_CHECK_KEY_RUNS (the sanitizer build) compare the form
// with the pixels before every use and abort on a difference.

#include <cstdint>
#include <memory>

#include "graphics/surface_type.h"

class CSurfaceInfo;
namespace blit {
struct KeyRunForm;
}

class KeyRunSlot {
public:
    KeyRunSlot();
    ~KeyRunSlot();
    // A copy starts empty, and neither descriptor makes a form again.
    KeyRunSlot(const KeyRunSlot& other);
    KeyRunSlot& operator=(const KeyRunSlot& other);

    // The pixels may have changed: forgets the form and the uses counted.
    void Touch();
    // The pixels may be written behind the descriptor's back from now on.
    void Disable() const;
    bool Disabled() const { return disabled_; }
    // The form in store, if any (it may not fit the pixels any more).
    const blit::KeyRunForm* Form() const { return form_.get(); }

    // The run form of info's pixels with key (the source's compared part of
    // the packed key), or null when there is none to use: the slot is
    // disabled, this is the first copy of the whole picture with these pixels
    // and key, no copy of the whole picture asked for it (wholePicture false:
    // a piece), or the form would not pay (the pixels change from key to
    // non-key too often).
    const blit::KeyRunForm* For(const CSurfaceInfo& info, std::uint32_t key, bool wholePicture);

    // What a form is made for; equal fingerprints mean the same pixels as
    // long as the slot was not touched.
    struct Fingerprint {
        const std::uint8_t* bits = nullptr;
        std::int32_t pitch = 0, width = 0, height = 0;
        SurfaceType type = FormatQueryFailed;
        std::uint32_t key = 0;
        bool operator==(const Fingerprint&) const = default;
        static Fingerprint Of(const CSurfaceInfo& info, std::uint32_t key);
    };

private:
    mutable std::unique_ptr<blit::KeyRunForm> form_;
    Fingerprint last_;       // the last use counted
    int uses_ = 0;           // copies of the whole of last_ since the slot was touched
    bool declined_ = false;  // last_'s form was made and did not pay
    mutable bool disabled_ = false;
};
