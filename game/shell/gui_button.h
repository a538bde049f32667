#pragma once
// CGUIButton: a clickable picture. It draws one of the pictures of a plane
// list according to a word of state flags, tests whether a point lies on it,
// and records the clicks its frame delivers.
//
// The flag word is made of the bits of button_flag below; a word of 0 hides
// the button, which is then never hit.
//
// A derived button changes what it shows through one hook, SyncAlternate,
// which runs before every look is chosen (the message window's marks take
// their alternate flag from their owner there). GetStatePlane only answers
// the look chosen; it is no hook.
//
// The pictures are the button's own once it has them: it takes each look
// from the list the first time it shows or hit-tests it, and keeps it until
// it is given another list or base. A hit test never waits for a list to
// load a picture again, and the list never lets go of a picture a button
// keeps (CLoadCache::IsEntryHeld).
//
// Many buttons are keyed canvases of nearly the whole screen with a small
// shown part. Of such a look (a keyed picture whose pixels other than the
// key fit a box under half its area) the button keeps a copy of just that
// box, with the same type and key, and lets the list's full picture go:
// what it draws and hits is the same, as a key pixel is never drawn.

#include <array>
#include <cstdint>

#include "frame/counter.h"
#include "game/shell/gui_parts.h"
#include "graphics/plane.h"

class CPlaneLoaderEx;

namespace button_flag {

inline constexpr std::uint32_t kNormal = 0x01;         // the normal look: base, base + 1 pressed
inline constexpr std::uint32_t kAlternatePair = 0x02;  // base + 2 and + 3 while the alternate flag is set
inline constexpr std::uint32_t kPixelHit = 0x04;       // hit by the picture's pixels where the surface offers them
inline constexpr std::uint32_t kClickOnPress = 0x08;   // a bit-1 press inside is a click at once
inline constexpr std::uint32_t kBlinking = 0x10;       // disabled (no clicks) and blinking
// Either bit shows the fixed picture base + picture offset.
inline constexpr std::uint32_t kFixed = 0x20;
inline constexpr std::uint32_t kFixedToo = 0x40;
inline constexpr std::uint32_t kAnyFixed = kFixed | kFixedToo;

}  // namespace button_flag

class CGUIButton : public IGUIEventPart {
public:
    CGUIButton();

    void ResetEvents() override;
    void OnBit0Click() override;
    void OnBit1Click() override;
    void OnBit1Down() override;
    bool HitTest(int x, int y) override;
    int Draw(CPlane* target, int x, int y, bool pressed, bool hover) override;
    bool IsClicked() override { return clicked_; }
    bool IsBit0Clicked() override { return bit0Clicked_; }

    // A null list keeps the current one; the base is always taken.
    virtual void SetPlanes(CPlaneLoaderEx* planes, int base);
    // Setting a word with kBlinking starts the blinking from its beginning.
    virtual void SetFlags(std::uint32_t flags);
    virtual std::uint32_t GetFlags() { return flags_; }
    virtual void SetAlternate(bool alternate) { alternate_ = alternate; }
    virtual bool IsAlternate() { return alternate_; }
    virtual void SetAnimationEnd(int end) { animation_.end = end; }
    virtual void SetPictureOffset(int offset);
    virtual int GetPictureOffset() { return pictureOffset_; }
    // The full picture shown for the pressed or released look (the list's,
    // when the button keeps only its shown box); an empty plane without a
    // list. A look the list lacks is reported once and shows the base
    // picture, or nothing when the list lacks that too.
    CPlane GetStatePlane(bool pressed);
    virtual void OnClickHook() {}
    virtual void OnBit0ClickHook() {}

    int GetBase() const { return base_; }

protected:
    // Called before a look is chosen: a button whose alternate flag follows
    // its owner takes it here.
    virtual void SyncAlternate() {}

private:
    // A picture of the list the button keeps: its index, and the plane.
    // A cropped look holds the shown box of the picture at `offset`, and
    // `fullWidth` x `fullHeight` is the picture's size.
    struct Look {
        int index = -1;
        CPlane plane{smart_ptr<CSurface>()};
        bool cropped = false;
        int offsetX = 0;
        int offsetY = 0;
        int fullWidth = 0;
        int fullHeight = 0;
    };

    // Clicks count unless the button is hidden, clicks on press or is disabled.
    bool TakesReleaseClicks() const {
        return flags_ != 0 && (flags_ & (button_flag::kClickOnPress | button_flag::kBlinking)) == 0;
    }
    // Entry `index` of the list: the kept look, or the list's picture, kept
    // from now on (cropped where that pays). Null when the button has no
    // room for it; `spare` then holds the list's picture.
    const Look* LookAt(int index, Look& spare);
    // The list index of the pressed or released look, or -1 (SyncAlternate
    // first; a missing look reported).
    int StateIndex(bool pressed);
    // The look shown for the pressed or released state; null without one.
    const Look* StateLook(bool pressed, Look& spare);
    void DropLooks();

    CPlaneLoaderEx* planes_ = nullptr;
    std::int32_t base_ = 0;
    std::uint32_t flags_ = button_flag::kNormal;
    bool alternate_ = false;
    bool clicked_ = false;
    bool bit0Clicked_ = false;
    CCounter animation_;
    std::int32_t pictureOffset_ = 0;
    // Base + offset and the two pairs at most; the list's generation when
    // they were taken.
    std::array<Look, 5> looks_;
    std::uint32_t looksGeneration_ = 0;
};
