#pragma once
// CGUIButton: a clickable picture. It draws one of the pictures of a plane
// list according to a word of state flags, tests whether a point lies on it,
// and records the clicks its frame delivers.
//
// Flags: 0 hidden and never hit; 0x01 the normal look; 0x02 the alternate
// pair of pictures while the alternate flag is set; 0x04 hit test by the
// picture's pixels where the surface offers one; 0x08 a bit-1 press inside is
// a click at once; 0x10 disabled (no clicks) and blinking; 0x20 and 0x40 the
// fixed picture base + picture offset.
//
// The pictures are the button's own once it has them: it asks for the looks
// its flags may show as it is given its list, base and flags (decoded off
// the drawing thread where that thread has a picture prefetcher), takes each
// from the list the first time it shows or hit-tests it, and keeps it until
// it is given another list or base. A hit test never waits for a list to
// load a picture again, and the list never lets go of a picture a button
// keeps (CLoadCache::IsEntryHeld).

#include <array>
#include <cstdint>

#include "frame/counter.h"
#include "game/shell/gui_parts.h"
#include "graphics/plane.h"

class CPlaneLoaderEx;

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
    // Setting a word with 0x10 starts the blinking from its beginning.
    virtual void SetFlags(std::uint32_t flags);
    virtual std::uint32_t GetFlags() { return flags_; }
    virtual void SetAlternate(bool alternate) { alternate_ = alternate; }
    virtual bool IsAlternate() { return alternate_; }
    virtual void SetAnimationEnd(int end) { animation_.end = end; }
    virtual void SetPictureOffset(int offset);
    virtual int GetPictureOffset() { return pictureOffset_; }
    // The picture shown for the pressed or released look; an empty plane
    // without a list. A look the list lacks is reported once and shows the
    // base picture, or nothing when the list lacks that too.
    virtual CPlane GetStatePlane(bool pressed);
    virtual void OnClickHook() {}
    virtual void OnBit0ClickHook() {}

    int GetBase() const { return base_; }

private:
    // A picture of the list the button keeps: its index, and the plane.
    struct Look {
        int index = -1;
        CPlane plane{smart_ptr<CSurface>()};
    };

    // Clicks count unless the button is hidden, clicks on press or is disabled.
    bool TakesReleaseClicks() const { return flags_ != 0 && (flags_ & 0x18) == 0; }
    // Asks the list for the looks the flags may show that are not kept.
    void AskForLooks();
    // Entry `index` of the list: the kept picture, or the list's, kept from
    // now on.
    CPlane LookAt(int index);
    void DropLooks();

    CPlaneLoaderEx* planes_ = nullptr;
    std::int32_t base_ = 0;
    std::uint32_t flags_ = 1;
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
