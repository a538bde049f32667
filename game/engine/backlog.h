#pragma once
// CBackLog: the messages the player has already seen, newest first, so that
// the backlog view can lay an old message out again. Each entry keeps its
// own copy of the message's markup and the text state that was in force when
// the message began (fonts, colours, alignment), pointed at that copy, so
// the entry stays readable after the scenario it came from is gone.
//
// The cursor is the view's place in the list. The newest entry is the
// message on screen, so the view starts one entry older. The cursor always
// names a stored entry while browsing: dropping the oldest entry under it
// moves it to the entry that is now the oldest.

#include <list>

#include "frame/smart_ptr.h"
#include "game/engine/text_source.h"

// One stored message.
class CTextBufferEx {
public:
    virtual ~CTextBufferEx() = default;

    // The message's bytes, ending in a 0 byte: the state's own text.
    const char* Text() const { return state ? state->start : nullptr; }
    // The state at the message's start, holding a copy of the message alone.
    smart_ptr<CTextSource> state;
};

class CBackLog {
public:
    static constexpr int kDefaultCapacity = 100;

    CBackLog() = default;
    CBackLog(const CBackLog&) = delete;
    CBackLog& operator=(const CBackLog&) = delete;
    virtual ~CBackLog() = default;

    // Disabled, Add stores nothing.
    virtual void SetEnabled(bool on) { enabled_ = on; }
    // Entering browsing starts at the newest entry; leaving it forgets the
    // cursor.
    virtual void SetBrowsing(bool on);
    // The most entries kept. A lower capacity takes effect at the next Add,
    // which drops the oldest entries down to it.
    virtual void SetCapacity(int n) { capacity_ = n; }
    virtual bool IsEnabled() const { return enabled_; }
    virtual bool IsBrowsing() const { return browsing_; }
    virtual int GetCapacity() const { return capacity_; }
    // Drops every entry and leaves browsing.
    virtual void Clear();
    // One entry towards older messages: 0 moved (browsing from now on), 1
    // nothing older.
    virtual int Older();
    // One entry towards newer messages: 0 moved, 2 the cursor is (now) at the
    // newest entry, 1 not browsing.
    virtual int Newer();
    // n entries towards older messages: 0 moved n entries (browsing from now
    // on), 1 the oldest entry came first (the cursor stops there; browsing is
    // left as it was).
    virtual int Scroll(int n);
    // The entry at the cursor; an empty handle when not browsing.
    virtual smart_ptr<CTextBufferEx> GetCurrent() const;
    // Stores the message that runs from from's cursor to to's cursor, or with
    // to null up to and including the next "<HR>" (in any letter case). 0
    // stored (or disabled), 1 nothing stored: no "<HR>" follows, a missing
    // text, or to before from.
    virtual int Add(const CTextSource* from, const CTextSource* to);

    // Number of stored entries.
    int GetCount() const { return static_cast<int>(entries_.size()); }

private:
    using Entries = std::list<smart_ptr<CTextBufferEx>>;

    // Browsing starts at the newest entry; false when there is none.
    bool BeginAtNewest();

    Entries entries_;
    Entries::iterator cursor_ = entries_.end();
    bool enabled_ = true;
    bool browsing_ = false;
    int capacity_ = kDefaultCapacity;
};
