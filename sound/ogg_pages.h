#pragma once
// The walk over the pages of an Ogg stream, from header to header, that
// tells where its pages end: a file whose pages are followed by something
// else (zeros left by a download cut short, or space set aside for one) is
// read, and handed to the decoder, only as far as its pages go. The decoder
// would otherwise search the whole tail for a last page, for seconds.
// Header-only: the Ogg plug-in walks with it too.

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace ogg_pages {

// The fixed part of a page header; its segment table follows.
inline constexpr std::uint64_t kHeaderBytes = 27;
// How far past a stretch that is no page the walk looks for the next page
// before it takes the pages to have ended.
inline constexpr std::uint64_t kResyncBytes = 64u << 10;

// Where a page's capture pattern "OggS" first stands in data[from, to); `to`
// when nowhere.
inline std::uint64_t FindCapture(const std::uint8_t* data, std::uint64_t from, std::uint64_t to) {
    while (from + 4 <= to) {
        const void* hit = std::memchr(data + from, 'O', static_cast<std::size_t>(to - from - 3));
        if (!hit) break;
        from = static_cast<std::uint64_t>(static_cast<const std::uint8_t*>(hit) - data);
        if (std::memcmp(data + from, "OggS", 4) == 0) return from;
        ++from;
    }
    return to;
}

// Walks the pages of the first `have` bytes of a file of `size`, from `at`
// (0, or where the last walk over the same data stopped) and leaves `at`
// there. Gives the end of the last whole page once the pages have ended (no
// page follows within kResyncBytes, or the file ends); or, more than
// `have`, the bytes the walk needs to go on.
inline std::uint64_t PagesEnd(const std::uint8_t* data, std::uint64_t have, std::uint64_t size, std::uint64_t& at) {
    // What the walk needs next: `end` when the file holds it, else the pages
    // have ended at `at` (a page cut short by the end of the file).
    const auto need = [&](std::uint64_t end) { return end <= size ? end : at; };
    for (;;) {
        if (at == size) return at;
        if (have - at >= 4 && std::memcmp(data + at, "OggS", 4) != 0) {
            // A stretch that is no page: the decoder skips it when a page
            // follows soon enough.
            const std::uint64_t searched = std::min(at + kResyncBytes, size);
            const std::uint64_t next = FindCapture(data, at, std::min(searched, have));
            if (next < std::min(searched, have)) {
                at = next;
                continue;
            }
            if (searched > have) return searched;
            return at;
        }
        if (have - at < kHeaderBytes) return need(at + kHeaderBytes);
        const std::uint64_t segments = data[at + 26];
        const std::uint64_t bodyAt = at + kHeaderBytes + segments;
        if (bodyAt > have) return need(bodyAt);
        std::uint64_t end = bodyAt;
        for (std::uint64_t i = 0; i < segments; ++i) end += data[at + kHeaderBytes + i];
        if (end > have) return need(end);
        at = end;
    }
}

}  // namespace ogg_pages
