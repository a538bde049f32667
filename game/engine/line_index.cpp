/*
 * Collects LF offsets in ascending order, then counts those before the asked offset; LineOf,
 * though const, fills the cache that SetText empties.
 */
#include "game/engine/line_index.h"

#include <algorithm>
#include <cstring>

void LineIndex::SetText(std::string_view text) {
    text_ = text;
    // Swapping with a temporary frees the old storage, which clear() would keep.
    std::vector<std::uint32_t>().swap(ends_);
    found_ = false;
    scanned_ = 0;
}

std::size_t LineIndex::LineOf(std::size_t offset) const {
    if (offset >= text_.size() || text_.size() > UINT32_MAX) return 0;
    if (!found_) {
        const char* begin = text_.data();
        const char* end = begin + text_.size();
        for (const char* p = begin; (p = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p))));)
            ends_.push_back(std::uint32_t(p++ - begin));
        scanned_ += text_.size();
        found_ = true;
    }
    return 1 + std::size_t(std::lower_bound(ends_.begin(), ends_.end(), std::uint32_t(offset)) - ends_.begin());
}
