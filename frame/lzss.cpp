#include "frame/lzss.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

int CLZSS::Decode(const std::uint8_t* source, std::uint32_t sourceSize, smart_ptr<std::uint8_t>& out,
                  std::uint32_t size) {
    if (size == 0) return 1;
    if (out.get()) {
        const std::uint32_t count = out.GetCount();
        if (count < out.GetOffset() || count - out.GetOffset() < size) return 3;
        std::uint8_t* target = out.get() + out.GetOffset();
        return Decode(source, sourceSize, &target, size, false);
    }
    std::uint8_t* buffer = nullptr;
    const int result = Decode(source, sourceSize, &buffer, size, true);
    if (result == 0) out.Reset(buffer, static_cast<int>(size));
    return result;
}

namespace {

// The decoder works on its output alone: the ring always holds the last
// 4096 bytes written, output byte j at ring position (N - F + j) mod N, and
// zeros where nothing has been written yet. A match's ring position is thus
// a distance of 1 to N bytes back from the byte being written.
constexpr unsigned kRing = CLZSS::N;

inline unsigned Distance(unsigned position, std::uint32_t produced) {
    const unsigned write = (kRing - CLZSS::F + produced) & (kRing - 1);
    return ((write - position - 1) & (kRing - 1)) + 1;
}

template <std::size_t Bytes>
inline void Move(std::uint8_t* d, const std::uint8_t* s) {
    std::uint8_t v[Bytes];
    std::memcpy(v, s, Bytes);
    std::memcpy(d, v, Bytes);
}

inline std::uint64_t Load64(const std::uint8_t* p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

template <std::size_t Bytes>
inline void Store(std::uint8_t* d, std::uint64_t v) {
    std::memcpy(d, &v, Bytes);
}

// Multiples of each distance up to 8 (the largest not above 8): a run of
// period `distance` reads the same at offsets that far apart.
constexpr std::uint8_t kStride[9] = {0, 8, 8, 6, 8, 5, 6, 7, 8};

// Bytes 0-7 of a match `distance` (1 to 8) back over its own output: the
// last `distance` bytes before `d`, doubled up.
inline std::uint64_t RepeatedWord(const std::uint8_t* d, unsigned distance) {
    static_assert(std::endian::native == std::endian::little);
    std::uint64_t low = Load64(d - 8) >> (8 * (8 - distance));
    for (unsigned have = distance; have < 8; have *= 2) low |= low << (8 * have);
    return low;
}

// A match reaching `distance` (1 to 8) back over its own output of `length`
// (up to 18) bytes: the `distance` bytes before `d` repeated. Solid colours
// pack to nothing but such matches (distance 3 or 4, length 18), and byte by
// byte they cost most of a picture's unpacking. The pattern is built in a
// register from the 8 bytes already written before `d` and stored 8 bytes at
// a time, never past the match.
inline void RepeatPattern(std::uint8_t* d, unsigned distance, unsigned length) {
    const std::uint64_t low = RepeatedWord(d, distance);
    if (length < 8) {
        if (length >= 4) {
            Store<4>(d, low);
            Store<4>(d + length - 4, low >> (8 * (length - 4)));
        } else {
            Store<2>(d, low);
            d[2] = std::uint8_t(low >> 16);
        }
        return;
    }
    // Bytes 8-15: bytes 8-stride to 15-stride of the match, the first part
    // of them from `low`, the rest the same part again `stride` on.
    const unsigned stride = kStride[distance];
    std::uint64_t high = low;
    if (stride < 8) {
        const std::uint64_t part = low >> (8 * (8 - stride));
        high = part | part << (8 * stride);
    }
    // The 8 bytes from `at` (0 to 8) on.
    auto window = [&](unsigned at) {
        if (at == 0) return low;
        if (at == 8) return high;
        return low >> (8 * at) | high << (64 - 8 * at);
    };
    Store<8>(d, low);
    if (length < 16) {
        Store<8>(d + length - 8, window(length - 8));
        return;
    }
    Store<8>(d + 8, high);
    if (length > 16) Store<8>(d + length - 8, window(length - 8 - stride));
}

// `length` (3 to 18) bytes from `distance` back, written exactly: bytes past
// the match are never touched.
inline void CopyMatchExactly(std::uint8_t* target, std::uint32_t produced, unsigned distance, unsigned length) {
    std::uint8_t* d = target + produced;
    if (distance > produced) {
        // Reaches back before the first byte: the fresh ring's zeros.
        for (unsigned k = 0; k < length; ++k) d[k] = produced + k >= distance ? target[produced + k - distance] : 0;
        return;
    }
    if (distance <= 8 && distance < length && length >= CLZSS::kMinMatch && produced >= 8) {
        RepeatPattern(d, distance, length);
        return;
    }
    const std::uint8_t* s = d - distance;
    for (unsigned k = 0; k < length; ++k) d[k] = s[k];
}

// The unchecked road writes whole 8-byte words and so may write up to this
// many bytes past an item; the items after it write them again.
constexpr std::uint32_t kSpill = 24;
// Room a group needs in the output on the unchecked road: its longest output
// and the spill.
constexpr std::uint32_t kFastOutput = 8 * CLZSS::F + kSpill;
// Packed bytes left (after its flag byte) for a group to take the unchecked
// road: the group's own 16 and three whole groups after it. Those three
// produce at least 24 bytes, every one written exactly or by later groups,
// so a stream that ends early never leaves spilled bytes past its output.
constexpr std::uint32_t kFastInput = 16 + 3 * 17;
static_assert(3 * 8 >= kSpill - 3);

// A run of matches that repeat the same few bytes, unpacked as one fill. A
// flat picture packs to little but matches reaching a pixel or two back (3
// bytes on a 24-bit picture), one after another: each writes the bytes
// `period` back again, so the one after it continues the same pattern, and
// the whole run is that pattern over the run's length. The matches of a run
// are only counted; the fill stores the pattern once the run ends, 16 bytes
// at a time, with nothing read back (reading back the bytes a match before
// has only just stored stalls the processor on every match).
// Bytes [from, produced) of the output are the pattern, not yet stored;
// `word` holds its first 8 bytes. Period 0: no run.
struct PatternRun {
    std::uint64_t word = 0;
    std::uint32_t from = 0;
    unsigned period = 0;
};

// `word` (8 bytes repeating every `period`, 1 to 7) moved on by `r` bytes
// (below the period). Its first bytes are word's last, shifted down; the
// bytes that follow repeat those a stride before them, which word holds too.
inline std::uint64_t Advance(std::uint64_t word, unsigned period, unsigned r) {
    const unsigned back = 8 - kStride[period];
    // Two shifts, as r = 0 would shift by 64.
    return word >> (8 * r) | ((word >> (8 * back)) << (8 * (7 - r)) << 8);
}

#if defined(__SSE2__)
// Multiples of each period up to 7 (the largest not above 16), and 8 % period.
constexpr std::uint8_t kStride16[8] = {0, 16, 16, 15, 16, 15, 12, 14};
constexpr std::uint8_t kEightOn[8] = {0, 0, 0, 2, 0, 3, 2, 1};
#endif

// `n` bytes of the pattern `word` (period 1 to 7) from d on, in whole words
// of it a whole number of periods apart, the last one spilling up to 15
// bytes past them. A run of one or two matches (most runs outside flat
// areas) takes the 8-byte words as they are; longer ones 16 bytes at a time.
inline void Fill(std::uint8_t* d, std::uint32_t n, std::uint64_t word, unsigned period) {
    const unsigned step = kStride[period];
#if defined(__SSE2__)
    if (n > 2 * CLZSS::F) {
        const __m128i pattern = _mm_set_epi64x(static_cast<long long>(Advance(word, period, kEightOn[period])),
                                               static_cast<long long>(word));
        const unsigned step16 = kStride16[period];
        for (std::uint32_t at = 0; at < n; at += step16) _mm_storeu_si128(reinterpret_cast<__m128i*>(d + at), pattern);
        return;
    }
#endif
    for (std::uint32_t at = 0; at < n; at += step) Store<8>(d + at, word);
}

// Stores the run's bytes and ends it.
inline void EndRun(std::uint8_t* target, std::uint32_t produced, PatternRun& run) {
    if (run.period == 0) return;
    Fill(target + run.from, produced - run.from, run.word, run.period);
    run.period = 0;
}

// One group of 8 items on the unchecked road: literals in runs of up to 8
// bytes, moved as one word, matches at least 8 back as three words, and
// matches fewer back as runs of their pattern, all of it spilling into bytes
// the following items write again. A run may go on into the next group.
inline void DecodeGroupFast(const std::uint8_t* source, std::uint32_t& in, std::uint8_t* target,
                            std::uint32_t& produced, unsigned flags, PatternRun& run) {
    unsigned items = 8;
    for (;;) {
        if (flags & 1) {
            EndRun(target, produced, run);
            // The run of literals at the low end of the flags (which hold
            // no bits above the items left).
            const unsigned literals = static_cast<unsigned>(std::countr_one(flags));
            Move<8>(target + produced, source + in);
            produced += literals;
            in += literals;
            items -= literals;
            if (items == 0) return;
            flags >>= literals;
        }
        flags >>= 1;
        --items;
        const unsigned b0 = source[in], b1 = source[in + 1];
        in += 2;
        const unsigned length = (b1 & 0x0Fu) + CLZSS::kMinMatch;
        const unsigned distance = Distance(b0 | ((b1 & 0xF0u) << 4), produced);
        if (distance != run.period) {
            EndRun(target, produced, run);
            std::uint8_t* d = target + produced;
            if (distance >= 8 && distance <= produced) [[likely]] {
                const std::uint8_t* s = d - distance;
                // Each word reads only bytes written before it: distance >= 8.
                Move<8>(d, s);
                Move<8>(d + 8, s + 8);
                Move<8>(d + 16, s + 16);
            } else if (distance <= produced && produced >= 8) {
                // The last `distance` bytes repeated (solid colours): the
                // pattern read once, at the start of a run of such matches.
                run.word = RepeatedWord(d, distance);
                run.from = produced;
                run.period = distance;
            } else {
                CopyMatchExactly(target, produced, distance, length);
            }
        }
        produced += length;
        if (items == 0) return;
    }
}

// Whole groups that go on with a run as a flat area goes on: a flag byte of
// 0 and eight matches of the longest length, each `period` back from where
// it writes. Their 16 bytes are known before they are read, so a group is
// taken by comparing it with them, as two words of four items each: the
// ring positions of the eight matches in 16-bit lanes (4 apart, 18 bytes
// on each), turned into the items' bytes b0 = position & 0xFF, b1 = the
// position's top four bits and the length 15. A group that differs is left
// to DecodeGroupFast.
inline void SkipRunGroups(const std::uint8_t* source, std::uint32_t sourceSize, std::uint32_t& in, std::uint32_t size,
                          std::uint32_t& produced, const PatternRun& run) {
    static_assert(std::endian::native == std::endian::little);
    constexpr std::uint64_t kLanes = 0x0001000100010001, kPosition = 0x0FFF0FFF0FFF0FFF;
    constexpr std::uint64_t kGroup = 8 * CLZSS::F * kLanes;
    constexpr std::uint64_t kLongest = (CLZSS::F - CLZSS::kMinMatch) * kLanes << 8;
    const auto items = [](std::uint64_t position) {
        return (position & 0x00FF00FF00FF00FF) | ((position << 4) & 0xF000F000F000F000) | kLongest;
    };
    const std::uint64_t first = (kRing - CLZSS::F + produced - run.period) & (kRing - 1);
    std::uint64_t low = (first * kLanes + (std::uint64_t{3 * CLZSS::F} << 48 | std::uint64_t{2 * CLZSS::F} << 32 |
                                           std::uint64_t{CLZSS::F} << 16)) &
                        kPosition;
    std::uint64_t high = (low + 4 * CLZSS::F * kLanes) & kPosition;
    while (sourceSize - in > kFastInput && size - produced >= kFastOutput && source[in] == 0 &&
           Load64(source + in + 1) == items(low) && Load64(source + in + 9) == items(high)) {
        in += 1 + 16;
        produced += 8 * CLZSS::F;
        low = (low + kGroup) & kPosition;
        high = (high + kGroup) & kPosition;
    }
}

}  // namespace

int CLZSS::Decode(const std::uint8_t* source, std::uint32_t sourceSize, std::uint8_t** out, std::uint32_t size,
                  bool allocate) {
    if (size == 0) return 1;
    // Owned here until the output is whole, so a failure frees it.
    std::unique_ptr<std::uint8_t[]> owned;
    if (allocate) {
        owned.reset(new std::uint8_t[size]);
        *out = owned.get();
    }
    std::uint8_t* const target = *out;
    std::uint32_t in = 0;
    std::uint32_t produced = 0;
    auto done = [&] {
        static_cast<void>(owned.release());
        consumed_ = in;
        return 0;
    };
    PatternRun run;
    while (in < sourceSize) {
        // Leaves more than a group to read.
        if (run.period != 0) SkipRunGroups(source, sourceSize, in, size, produced, run);
        unsigned flags = source[in++];
        if (sourceSize - in >= kFastInput && size - produced >= kFastOutput) {
            DecodeGroupFast(source, in, target, produced, flags, run);
            continue;
        }
        EndRun(target, produced, run);
        // Near either end: every item checked and written exactly, stopping
        // at `size` even inside a match.
        for (int item = 0; item < 8; ++item, flags >>= 1) {
            if (flags & 1) {
                if (in >= sourceSize) break;
                target[produced++] = source[in++];
            } else {
                if (sourceSize - in < 2) {
                    in = sourceSize;
                    break;
                }
                const unsigned b0 = source[in], b1 = source[in + 1];
                in += 2;
                const unsigned length = std::min<std::uint32_t>((b1 & 0x0Fu) + kMinMatch, size - produced);
                CopyMatchExactly(target, produced, Distance(b0 | ((b1 & 0xF0u) << 4), produced), length);
                produced += length;
            }
            if (produced == size) return done();
        }
    }
    // The packed bytes ended before the output was full.
    if (allocate) *out = nullptr;
    return 2;
}

int CLZSS::Encode(const std::uint8_t* source, smart_ptr<std::uint8_t>& out, std::uint32_t size,
                  std::uint32_t* packedSize) {
    if (out.get()) return Encode(source, nullptr, size, packedSize, false);
    std::uint8_t* buffer = nullptr;
    const int result = Encode(source, &buffer, size, packedSize, true);
    if (result == 0) out.Reset(buffer, static_cast<int>(size - 8));
    return result;
}

int CLZSS::Encode(const std::uint8_t* source, std::uint8_t** out, std::uint32_t size, std::uint32_t* packedSize,
                  bool allocate) {
    if (size < 17) {
        if (allocate && out) *out = nullptr;
        return 1;
    }
    const std::uint32_t limit = size - 8;
    // Owned here until the packed form is whole, so a failure frees it.
    std::unique_ptr<std::uint8_t[]> owned;
    std::uint8_t* target = nullptr;
    if (allocate) {
        owned.reset(new std::uint8_t[limit]);
        target = owned.get();
        *out = target;
    }

    for (int i = N + 1; i <= N + 256; ++i) right_[i] = NIL;
    for (int i = 0; i < N; ++i) parent_[i] = NIL;
    std::memset(ring_, 0, sizeof ring_);

    std::uint8_t group[17];
    group[0] = 0;
    unsigned groupLength = 1;
    unsigned mask = 1;
    std::uint32_t packed = 0;
    bool failed = false;

    int s = 0;
    int r = N - F;
    std::uint32_t in = 0;
    int len = 0;
    for (; len < F && in < size; ++len) ring_[r + len] = source[in++];
    for (int i = 1; i <= F; ++i) InsertNode(r - i);
    InsertNode(r);

    auto flush = [&] {
        packed += groupLength;
        if (packed >= limit) {
            failed = true;
            return;
        }
        if (target) std::memcpy(target + packed - groupLength, group, groupLength);
        group[0] = 0;
        groupLength = 1;
        mask = 1;
    };

    do {
        if (matchLength_ > len) matchLength_ = len;
        if (matchLength_ < kMinMatch) {
            matchLength_ = 1;
            group[0] |= static_cast<std::uint8_t>(mask);
            group[groupLength++] = ring_[r];
        } else {
            group[groupLength++] = static_cast<std::uint8_t>(matchPosition_);
            group[groupLength++] =
                static_cast<std::uint8_t>(((matchPosition_ >> 4) & 0xF0) | (matchLength_ - kMinMatch));
        }
        mask <<= 1;
        if (mask == 0x100) {
            flush();
            if (failed) break;
        }
        const int last = matchLength_;
        int i = 0;
        for (; i < last && in < size; ++i) {
            DeleteNode(s);
            const std::uint8_t c = source[in++];
            ring_[s] = c;
            if (s < F - 1) ring_[s + N] = c;
            s = (s + 1) & (N - 1);
            r = (r + 1) & (N - 1);
            InsertNode(r);
        }
        while (i++ < last) {
            DeleteNode(s);
            s = (s + 1) & (N - 1);
            r = (r + 1) & (N - 1);
            if (--len) InsertNode(r);
        }
    } while (len > 0);

    if (!failed && groupLength > 1) flush();
    if (packedSize) *packedSize = packed;
    if (failed) {
        if (allocate) *out = nullptr;
        return 1;
    }
    static_cast<void>(owned.release());
    return 0;
}

void CLZSS::InsertNode(int r) {
    int cmp = 1;
    const std::uint8_t* key = &ring_[r];
    int p = N + 1 + key[0];
    right_[r] = left_[r] = NIL;
    matchLength_ = 0;
    for (;;) {
        if (cmp >= 0) {
            if (right_[p] != NIL) {
                p = right_[p];
            } else {
                right_[p] = r;
                parent_[r] = p;
                return;
            }
        } else {
            if (left_[p] != NIL) {
                p = left_[p];
            } else {
                left_[p] = r;
                parent_[r] = p;
                return;
            }
        }
        int i = 1;
        for (; i < F; ++i)
            if ((cmp = key[i] - ring_[p + i]) != 0) break;
        if (i > matchLength_) {
            matchPosition_ = p;
            if ((matchLength_ = i) >= F) break;
        }
    }
    // A full match: the new string takes p's place in the tree.
    parent_[r] = parent_[p];
    left_[r] = left_[p];
    right_[r] = right_[p];
    parent_[left_[p]] = r;
    parent_[right_[p]] = r;
    if (right_[parent_[p]] == p)
        right_[parent_[p]] = r;
    else
        left_[parent_[p]] = r;
    parent_[p] = NIL;
}

void CLZSS::DeleteNode(int p) {
    if (parent_[p] == NIL) return;
    int q;
    if (right_[p] == NIL) {
        q = left_[p];
    } else if (left_[p] == NIL) {
        q = right_[p];
    } else {
        q = left_[p];
        if (right_[q] != NIL) {
            do q = right_[q];
            while (right_[q] != NIL);
            right_[parent_[q]] = left_[q];
            parent_[left_[q]] = parent_[q];
            left_[q] = left_[p];
            parent_[left_[p]] = q;
        }
        right_[q] = right_[p];
        parent_[right_[p]] = q;
    }
    parent_[q] = parent_[p];
    if (right_[parent_[p]] == p)
        right_[parent_[p]] = q;
    else
        left_[parent_[p]] = q;
    parent_[p] = NIL;
}
