#include "game/engine/backlog.h"

#include <climits>
#include <iterator>
#include <string>

namespace {

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The byte just past the next "<HR>" (any letter case), or null. A "<" is
// never the second byte of a Shift-JIS character, so a byte-wise search
// cannot start inside one.
const char* PastNextRule(const char* p) {
    for (; *p != '\0'; ++p) {
        if (p[0] == '<' && Upper(p[1]) == 'H' && Upper(p[2]) == 'R' && p[3] == '>') return p + 4;
    }
    return nullptr;
}

}  // namespace

void CBackLog::SetBrowsing(bool on) {
    if (!on) {
        browsing_ = false;
        cursor_ = entries_.end();
        return;
    }
    if (!browsing_) browsing_ = BeginAtNewest();
}

void CBackLog::Clear() {
    entries_.clear();
    cursor_ = entries_.end();
    browsing_ = false;
}

bool CBackLog::BeginAtNewest() {
    cursor_ = entries_.begin();
    return cursor_ != entries_.end();
}

int CBackLog::Older() {
    if (!browsing_ && !BeginAtNewest()) return 1;
    if (std::next(cursor_) == entries_.end()) return 1;
    ++cursor_;
    browsing_ = true;
    return 0;
}

int CBackLog::Newer() {
    if (!browsing_) return 1;
    if (cursor_ == entries_.begin()) return 2;
    --cursor_;
    return cursor_ == entries_.begin() ? 2 : 0;
}

int CBackLog::Scroll(int n) {
    if (!browsing_ && !BeginAtNewest()) return 1;
    for (int i = 0; i < n; ++i) {
        if (std::next(cursor_) == entries_.end()) return 1;
        ++cursor_;
    }
    browsing_ = true;
    return 0;
}

smart_ptr<CTextBufferEx> CBackLog::GetCurrent() const {
    if (!browsing_ || cursor_ == entries_.end()) return {};
    return *cursor_;
}

int CBackLog::Add(const CTextSource* from, const CTextSource* to) {
    if (!enabled_) return 0;
    if (!from || !from->cursor) return 1;
    const char* begin = from->cursor;
    const char* end = nullptr;
    if (to) {
        // Cursors into two texts say nothing of each other's order.
        end = to->cursor;
        if (!end || !from->SharesTextWith(*to) || end < begin) return 1;
    } else {
        end = PastNextRule(begin);
        if (!end) return 1;
    }

    const std::size_t length = static_cast<std::size_t>(end - begin);
    if (length >= static_cast<std::size_t>(INT_MAX)) return 1;
    auto handle = MakeSmart<CTextBufferEx>();
    // The copy holds the message alone, not the scenario it came from.
    handle->state = MakeSmart<CTextSource>(*from);
    handle->state->SetText(std::string(begin, length));

    entries_.push_front(handle);
    // The oldest entries go until the capacity holds again (after a lowered
    // capacity, at once); a cursor on one moves to the next newer entry.
    while (!entries_.empty() && static_cast<long long>(entries_.size()) > capacity_) {
        const auto oldest = std::prev(entries_.end());
        if (cursor_ == oldest) cursor_ = oldest == entries_.begin() ? entries_.end() : std::prev(oldest);
        entries_.erase(oldest);
        if (cursor_ == entries_.end()) browsing_ = false;
    }
    return 0;
}
