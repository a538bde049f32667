#pragma once
// The walk over the pages of an Ogg stream, from page to page, that tells
// where its pages end: a file whose pages are followed by something else
// (zeros left by a download cut short, or space set aside for one) is read,
// and handed to the decoder, only as far as its pages go. The decoder would
// otherwise search the whole tail for a last page, for seconds.
//
// A page counts only where the decoder would take it: version 0, and its
// checksum right. Anything else is a stretch that is no page, which the
// decoder skips when a page follows soon enough; the walk looks for one
// within kResyncBytes of the end of the last page it took, and the pages end
// there when none stands. A tail that only looks like pages (the capture
// pattern planted in zeros, headers that claim bodies they do not hold) ends
// the walk at once instead of being walked to its end.
// Header-only: the Ogg plug-in walks with it too.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace ogg_pages {

// The fixed part of a page header; its segment table follows.
inline constexpr std::uint64_t kHeaderBytes = 27;
// Where a page keeps its checksum, and its number of segments.
inline constexpr std::uint64_t kChecksumAt = 22;
inline constexpr std::uint64_t kSegmentsAt = 26;
// How far past the end of the last page the walk looks for the next page
// before it takes the pages to have ended.
inline constexpr std::uint64_t kResyncBytes = 64u << 10;
// How many capture patterns a stretch that is no page may hold that start
// no page before the pages are taken to have ended: each costs the checksum
// of up to 64 kB it claims.
inline constexpr int kMostFalseCaptures = 64;
// Header type flags: the first page of a logical stream.
inline constexpr std::uint8_t kFirstPageFlag = 0x02;

namespace detail {

// CRC-32 of polynomial 0x04C11DB7, most significant bit first, eight bytes a
// step: table k gives a byte's share k bytes before the end of a step.
inline constexpr std::array<std::array<std::uint32_t, 256>, 8> kCrcTables = [] {
    std::array<std::array<std::uint32_t, 256>, 8> tables{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t r = i << 24;
        for (int bit = 0; bit < 8; ++bit) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
        tables[0][i] = r;
    }
    for (std::size_t k = 1; k < 8; ++k)
        for (std::uint32_t i = 0; i < 256; ++i)
            tables[k][i] = (tables[k - 1][i] << 8) ^ tables[0][tables[k - 1][i] >> 24];
    return tables;
}();

inline std::uint32_t LoadBig32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | static_cast<std::uint32_t>(p[3]);
}
// A page stores its checksum least significant byte first.
inline std::uint32_t LoadLittle32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[3]) << 24 | static_cast<std::uint32_t>(p[2]) << 16 |
           static_cast<std::uint32_t>(p[1]) << 8 | static_cast<std::uint32_t>(p[0]);
}

}  // namespace detail

// The page checksum of `n` bytes, continued from `crc` (0 to start).
inline std::uint32_t Checksum(std::uint32_t crc, const std::uint8_t* data, std::uint64_t n) {
    const auto& t = detail::kCrcTables;
    for (; n >= 8; n -= 8, data += 8) {
        const std::uint32_t a = crc ^ detail::LoadBig32(data);
        const std::uint32_t b = detail::LoadBig32(data + 4);
        crc = t[7][a >> 24] ^ t[6][(a >> 16) & 0xFF] ^ t[5][(a >> 8) & 0xFF] ^ t[4][a & 0xFF] ^ t[3][b >> 24] ^
              t[2][(b >> 16) & 0xFF] ^ t[1][(b >> 8) & 0xFF] ^ t[0][b & 0xFF];
    }
    for (; n > 0; --n, ++data) crc = (crc << 8) ^ t[0][(crc >> 24) ^ *data];
    return crc;
}

// The checksum a page of `bytes` bytes should carry: that of the page with
// its checksum field zeroed.
inline std::uint32_t PageChecksum(const std::uint8_t* page, std::uint64_t bytes) {
    static constexpr std::uint8_t kZeros[4] = {0, 0, 0, 0};
    std::uint32_t crc = Checksum(0, page, kChecksumAt);
    crc = Checksum(crc, kZeros, 4);
    return Checksum(crc, page + kChecksumAt + 4, bytes - kChecksumAt - 4);
}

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

// What a walk has found so far, and where it stands; a walk goes on from it
// when more of the same bytes are at hand.
struct Walk {
    // The end of the last page taken: where the pages end so far.
    std::uint64_t at = 0;
    // Where the search for a page after a stretch that is no page goes on,
    // and the capture patterns it found there that start no page.
    std::uint64_t searched = 0;
    int falseCaptures = 0;
    // Whether the pages have ended at `at`.
    bool ended = false;
    // The pages taken, and the links of a chained stream among them: each
    // link starts with first pages after pages that are not.
    std::uint64_t pages = 0;
    std::uint64_t links = 0;
    // Where the last page taken starts.
    std::uint64_t lastPage = 0;
    bool lastWasFirst = false;
    // Of the pages taken, their places and checksums: what the pages are,
    // told apart without reading them again.
    std::uint64_t fingerprint = 0xCBF29CE484222325u;
};

// What stands at `from` in the first `have` bytes of a file of `size`: a
// page the decoder takes (its end, at most `have`), none (0), or more than
// `have`: the bytes needed to tell. `verify`: whether its checksum is
// checked (bytes judged before may be walked without).
inline std::uint64_t PageAt(const std::uint8_t* data, std::uint64_t have, std::uint64_t size, std::uint64_t from,
                            bool verify) {
    // A page the file cuts short is none.
    const auto need = [&](std::uint64_t end) { return end <= size ? end : 0; };
    if (have - from < kHeaderBytes) return need(from + kHeaderBytes);
    if (std::memcmp(data + from, "OggS", 4) != 0 || data[from + 4] != 0) return 0;
    const std::uint64_t segments = data[from + kSegmentsAt];
    const std::uint64_t bodyAt = from + kHeaderBytes + segments;
    if (bodyAt > have) return need(bodyAt);
    std::uint64_t end = bodyAt;
    for (std::uint64_t i = 0; i < segments; ++i) end += data[from + kHeaderBytes + i];
    if (end > have) return need(end);
    if (verify && PageChecksum(data + from, end - from) != detail::LoadLittle32(data + from + kChecksumAt)) return 0;
    return end;
}

// Walks the pages of the first `have` bytes of a file of `size`, from where
// `walk` stands (a new Walk, or the one the last walk over the same data
// left) and leaves it where it stopped. Gives the end of the last page once
// the pages have ended (no page follows within kResyncBytes, or the file
// ends); or, more than `have`, the bytes the walk needs to go on. `verify`:
// as for PageAt.
inline std::uint64_t PagesEnd(const std::uint8_t* data, std::uint64_t have, std::uint64_t size, Walk& walk,
                              bool verify = true) {
    for (;;) {
        if (walk.ended || walk.at == size) return walk.at;
        std::uint64_t from = walk.at;
        if (walk.searched > walk.at) {
            // Within a stretch that is no page: the next capture pattern
            // within reach of the last page's end.
            const std::uint64_t reach = std::min(walk.at + kResyncBytes, size);
            from = FindCapture(data, walk.searched, std::min(reach, have));
            if (from == std::min(reach, have)) {
                if (reach > have) {
                    walk.searched = std::max(walk.searched, have >= 3 ? have - 3 : 0);
                    return reach;
                }
                walk.ended = true;
                return walk.at;
            }
        }
        const std::uint64_t end = PageAt(data, have, size, from, verify);
        if (end > have) {
            walk.searched = std::max(walk.searched, from);
            return end;
        }
        if (end == 0) {
            if (from > walk.at && ++walk.falseCaptures > kMostFalseCaptures) {
                walk.ended = true;
                return walk.at;
            }
            walk.searched = from + 1;
            continue;
        }
        const bool first = (data[from + 5] & kFirstPageFlag) != 0;
        if (first && !walk.lastWasFirst) ++walk.links;
        walk.lastWasFirst = first;
        ++walk.pages;
        for (const std::uint64_t part : {from, std::uint64_t(detail::LoadLittle32(data + from + kChecksumAt))}) {
            walk.fingerprint ^= part;
            walk.fingerprint *= 0x100000001B3u;
        }
        walk.lastPage = from;
        walk.at = end;
        walk.searched = 0;
        walk.falseCaptures = 0;
    }
}

}  // namespace ogg_pages
