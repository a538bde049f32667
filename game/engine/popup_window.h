#pragma once
// CScriptSub: the popup window over the story picture. It holds a short list
// of small pictures, oldest first, taken from the popup picture list or the
// popup text list; each appears and vanishes through a transition effect as
// its own level counter (the opacity, 0..255) rises and, once it is closed,
// falls. The script opens and closes items, the state record stores the open
// ones, and the engine updates and draws the window every frame.
//
// The window only reads the lists: their entries, colours and font size are
// set up by whoever hands them over. An item whose entry the list does not
// have (or whose list is missing) is kept but not drawn.

#include <list>

#include "frame/counter.h"
#include "frame/smart_ptr.h"

class CPlaneLoaderEx;
class CScriptSub;
class CSurface;
class CTextLoader;

// One open popup.
class CPopupItem {
public:
    // Kinds.
    enum { kPicture = 0, kText = 1 };

    virtual ~CPopupItem() = default;

    CScriptSub* owner = nullptr;
    // The entry of the picture list (kPicture) or the text list (kText).
    int index = 0;
    int x = 0;
    int y = 0;
    // The opacity; counts up while the item opens and down once it closes.
    CCounter level;
    // The transition effect it appears and vanishes with.
    int effect = 0;
    int kind = kText;
    bool closing = false;
};

class CScriptSub {
public:
    static constexpr int kDefaultCapacity = 16;
    using Items = std::list<smart_ptr<CPopupItem>>;

    CScriptSub() = default;
    CScriptSub(const CScriptSub&) = delete;
    CScriptSub& operator=(const CScriptSub&) = delete;
    // Lets go of the text list, then the picture list, then the items.
    virtual ~CScriptSub();

    // Drops the closed items that have faded out, then steps every item's
    // level one step towards its bound. The target is not drawn on.
    virtual void Update(CSurface* target);
    // Draws every item, oldest first: nothing at a level of 0 or less, the
    // plain picture at 255 or more, and in between the item's transition
    // effect at the level as its phase.
    virtual void Draw(CSurface* target);
    // Opens an item at (x, y) whose level runs from start to end by step;
    // beyond the capacity the oldest item goes.
    virtual void AddPicture(int index, int x, int y, int effect, int start, int end, int step);
    virtual void AddText(int index, int x, int y, int effect, int start, int end, int step);
    // Starts closing the oldest open item of this index and kind with the
    // given effect: 0 done, 1 no such item is open (one already closing does
    // not count).
    virtual int Close(int index, int kind, int effect);
    // Removes every item at once.
    virtual void Clear();

    void SetPictureList(const smart_ptr<CPlaneLoaderEx>& list) { pictures_ = list; }
    void SetTextList(const smart_ptr<CTextLoader>& list) { texts_ = list; }
    const smart_ptr<CPlaneLoaderEx>& GetPictureList() const { return pictures_; }
    const smart_ptr<CTextLoader>& GetTextList() const { return texts_; }
    // The items, oldest first.
    const Items& GetItems() const { return items_; }
    int GetCapacity() const { return capacity_; }

private:
    void Open(int kind, int index, int x, int y, int effect, int start, int end, int step);
    // The item's picture, or null when its list lacks the entry.
    CSurface* PictureOf(const CPopupItem& item, smart_ptr<CSurface>& keep);

    int capacity_ = kDefaultCapacity;
    Items items_;
    smart_ptr<CPlaneLoaderEx> pictures_;
    smart_ptr<CTextLoader> texts_;
};
