#include "frame/lzss.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Packs with the allocating form; empty when the encoder declines.
Bytes Pack(const Bytes& input, int* result = nullptr) {
    auto lzss = std::make_unique<CLZSS>();
    std::uint8_t* out = nullptr;
    std::uint32_t packed = 0;
    const int r = lzss->Encode(input.data(), &out, static_cast<std::uint32_t>(input.size()), &packed, true);
    if (result) *result = r;
    if (r != 0) {
        EXPECT_EQ(out, nullptr);
        return {};
    }
    Bytes bytes(out, out + packed);
    delete[] out;
    return bytes;
}

Bytes Unpack(const Bytes& packed, std::uint32_t size, int* result = nullptr) {
    auto lzss = std::make_unique<CLZSS>();
    std::uint8_t* out = nullptr;
    const int r = lzss->Decode(packed.data(), static_cast<std::uint32_t>(packed.size()), &out, size, true);
    if (result) *result = r;
    if (r != 0) return {};
    Bytes bytes(out, out + size);
    delete[] out;
    return bytes;
}

TEST(Lzss, KnownStreams) {
    const struct {
        const char* what;
        Bytes input;
        Bytes packed;
    } cases[] = {
        // One flag byte and six matches of the zeros already in the ring.
        {"100 zeros", Bytes(100, 0), {0x00, 0xDC, 0xFF, 0xFF, 0xFF, 0x11, 0x0F, 0x23, 0x0F, 0x35, 0x0F, 0x47, 0x07}},
        {"17 zeros", Bytes(17, 0), {0x00, 0xDC, 0xFE}},
        {"ABC x 9",
         [] {
             Bytes b;
             for (int i = 0; i < 9; ++i) b.insert(b.end(), {'A', 'B', 'C'});
             return b;
         }(),
         {0x07, 'A', 'B', 'C', 0xEE, 0xFF, 0xF7, 0xF3}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Pack(c.input), c.packed) << c.what;
        EXPECT_EQ(Unpack(c.packed, static_cast<std::uint32_t>(c.input.size())), c.input) << c.what;
    }
}

TEST(Lzss, EncoderDeclinesShortAndIncompressibleInput) {
    int result = 0;
    Pack(Bytes(16, 0), &result);
    EXPECT_EQ(result, 1);
    Bytes noise(4096);
    std::mt19937 random(7);
    for (auto& b : noise) b = static_cast<std::uint8_t>(random());
    Pack(noise, &result);
    EXPECT_EQ(result, 1);
    // Without allocation only the size is computed.
    auto lzss = std::make_unique<CLZSS>();
    const Bytes zeros(100, 0);
    std::uint32_t packed = 0;
    EXPECT_EQ(lzss->Encode(zeros.data(), nullptr, 100, &packed, false), 0);
    EXPECT_EQ(packed, 13u);
}

TEST(Lzss, RoundTripsVariedData) {
    std::mt19937 random(11);
    for (std::uint32_t size : {50u, 100u, 4095u, 4096u, 4097u, 20000u, 300000u}) {
        Bytes input(size);
        // Text-like data with repeats near and far, so the tree is exercised.
        for (std::uint32_t i = 0; i < size; ++i)
            input[i] = (i > 5000 && random() % 3 == 0) ? input[i - 5000 + random() % 100]
                       : (random() % 8 == 0)           ? static_cast<std::uint8_t>(random() % 4)
                                                       : static_cast<std::uint8_t>('a' + i % 7);
        int result = 0;
        const Bytes packed = Pack(input, &result);
        ASSERT_EQ(result, 0) << size;
        EXPECT_LT(packed.size(), size - 8);
        EXPECT_EQ(Unpack(packed, size), input) << size;
    }
}

TEST(Lzss, DecodingStopsAtTheRequestedSizeEvenInsideAMatch) {
    const Bytes packed = {0x00, 0xDC, 0xFF, 0xFF, 0xFF, 0x11, 0x0F, 0x23, 0x0F, 0x35, 0x0F, 0x47, 0x07};
    EXPECT_EQ(Unpack(packed, 25), Bytes(25, 0));
    // A literal, then a match at the position just written, length 18:
    // the match overlaps its own output and repeats the byte.
    const Bytes overlap = {0x01, 'x', 0xEE, 0xFF};
    EXPECT_EQ(Unpack(overlap, 19), Bytes(19, 'x'));
}

TEST(Lzss, TruncatedStreamsFailInsteadOfReadingOn) {
    const Bytes packed = {0x00, 0xDC, 0xFF, 0xFF, 0xFF, 0x11, 0x0F, 0x23, 0x0F, 0x35, 0x0F, 0x47, 0x07};
    for (std::size_t cut = 0; cut < packed.size(); ++cut) {
        int result = 0;
        Unpack(Bytes(packed.begin(), packed.begin() + static_cast<long>(cut)), 100, &result);
        EXPECT_EQ(result, 2) << cut;
    }
    int result = 0;
    Unpack(packed, 0, &result);
    EXPECT_EQ(result, 1);
}

// The decoder as the format reads: a 4096-byte ring of zeros, written from
// position 4078 on, every output byte also stored in it.
int RingDecode(const Bytes& packed, std::uint8_t* out, std::uint32_t size) {
    std::uint8_t ring[4096] = {};
    unsigned r = 4078;
    std::uint32_t in = 0, produced = 0;
    for (;;) {
        if (in >= packed.size()) return 2;
        unsigned flags = packed[in++];
        for (int item = 0; item < 8; ++item, flags >>= 1) {
            if (flags & 1) {
                if (in >= packed.size()) return 2;
                out[produced++] = ring[r] = packed[in++];
                r = (r + 1) % 4096;
                if (produced == size) return 0;
            } else {
                if (packed.size() - in < 2) return 2;
                unsigned position = packed[in] | (packed[in + 1] & 0xF0) << 4;
                const unsigned length = (packed[in + 1] & 0x0F) + 3;
                in += 2;
                for (unsigned k = 0; k < length; ++k) {
                    out[produced++] = ring[r] = ring[position];
                    position = (position + 1) % 4096;
                    r = (r + 1) % 4096;
                    if (produced == size) return 0;
                }
            }
        }
    }
}

// Streams no encoder writes, decoded into a buffer already holding other
// bytes: matches into the fresh ring's zeros, across its start, overlapping
// their own output at every distance, exactly 4096 back; sizes that end the
// output inside a match; input cut inside a group. The result and every
// byte of the buffer (those past a failure included) match the ring.
TEST(Lzss, ArbitraryStreamsDecodeAsTheRingReads) {
    std::mt19937 random(21);
    auto lzss = std::make_unique<CLZSS>();
    for (int round = 0; round < 300; ++round) {
        Bytes packed;
        const int groups = 1 + static_cast<int>(random() % (round < 200 ? 40 : 800));
        const unsigned literalOdds = random() % 4;  // 0: every item a match
        for (int g = 0; g < groups; ++g) {
            unsigned flags = 0;
            const std::size_t flagAt = packed.size();
            packed.push_back(0);
            for (int item = 0; item < 8; ++item) {
                if (random() % 4 < literalOdds) {
                    flags |= 1u << item;
                    packed.push_back(static_cast<std::uint8_t>(random()));
                } else {
                    // Positions near the write position (short and
                    // overlapping distances) as often as anywhere.
                    const unsigned position = random() % 2 ? random() % 4096 : (4078 + random() % 400) % 4096;
                    packed.push_back(static_cast<std::uint8_t>(position));
                    packed.push_back(static_cast<std::uint8_t>((position >> 4 & 0xF0) | random() % 16));
                }
            }
            packed[flagAt] = static_cast<std::uint8_t>(flags);
        }
        if (round % 3 == 0) packed.resize(packed.size() - random() % std::min<std::size_t>(packed.size(), 20));
        const std::uint32_t size = 1 + static_cast<std::uint32_t>(random() % (groups * 8 * 18 + 40));
        Bytes expected(size + 64, 0xA5), actual(size + 64, 0xA5);
        const int want = RingDecode(packed, expected.data(), size);
        std::uint8_t* target = actual.data();
        ASSERT_EQ(lzss->Decode(packed.data(), static_cast<std::uint32_t>(packed.size()), &target, size, false), want)
            << round;
        ASSERT_EQ(actual, expected) << round;
    }
}

// A match reaching back over its own output repeats the bytes before it,
// at every distance such a match can have and every length, after a few
// bytes or many, with the rest of the stream far enough off that the
// decoder takes its unchecked road; nothing past the output is written.
TEST(Lzss, MatchesOverlappingTheirOwnOutputRepeatTheBytesBefore) {
    auto lzss = std::make_unique<CLZSS>();
    for (unsigned distance = 1; distance <= 17; ++distance)
        for (unsigned length = distance + 1; length <= 18; ++length)
            for (unsigned before : {distance, 9u, 16u}) {
                if (before < distance) continue;
                // Items: `before` literals, the match, then 180 literals.
                struct Item {
                    bool literal;
                    std::uint8_t a, b;
                };
                std::vector<Item> items;
                for (unsigned i = 0; i < before; ++i) items.push_back({true, std::uint8_t(0x10 + i * 7), 0});
                const unsigned position = (4078 + before - distance) % 4096;
                items.push_back({false, std::uint8_t(position), std::uint8_t((position >> 4 & 0xF0) | (length - 3))});
                for (unsigned i = 0; i < 180; ++i) items.push_back({true, std::uint8_t(0xC0 ^ i), 0});
                Bytes packed;
                for (std::size_t at = 0; at < items.size(); at += 8) {
                    const std::size_t flagAt = packed.size();
                    packed.push_back(0);
                    for (std::size_t k = 0; k < 8 && at + k < items.size(); ++k) {
                        const Item& item = items[at + k];
                        if (item.literal) packed[flagAt] |= std::uint8_t(1u << k);
                        packed.push_back(item.a);
                        if (!item.literal) packed.push_back(item.b);
                    }
                }
                const std::uint32_t size = before + length + 180;
                Bytes expected(size + 32, 0xA5), actual(size + 32, 0xA5);
                ASSERT_EQ(RingDecode(packed, expected.data(), size), 0);
                for (unsigned k = 0; k < length; ++k)
                    ASSERT_EQ(expected[before + k], expected[before - distance + k % distance]);
                std::uint8_t* target = actual.data();
                ASSERT_EQ(lzss->Decode(packed.data(), std::uint32_t(packed.size()), &target, size, false), 0);
                EXPECT_EQ(actual, expected) << "distance " << distance << ", length " << length << ", after " << before;
            }
}

// Items written one by one into groups, matches given by their distance
// back from where they write.
class StreamWriter {
public:
    void Literal(std::uint8_t byte) {
        Item(true);
        packed_.push_back(byte);
        ++produced_;
    }
    void Match(unsigned distance, unsigned length) {
        Item(false);
        const unsigned position = (4078 + produced_ - distance) % 4096;
        packed_.push_back(static_cast<std::uint8_t>(position));
        packed_.push_back(static_cast<std::uint8_t>((position >> 4 & 0xF0) | (length - 3)));
        produced_ += length;
    }
    const Bytes& Packed() const { return packed_; }
    std::uint32_t Produced() const { return produced_; }

private:
    void Item(bool literal) {
        if (items_ % 8 == 0) flagAt_ = packed_.size(), packed_.push_back(0);
        if (literal) packed_[flagAt_] |= static_cast<std::uint8_t>(1u << items_ % 8);
        ++items_;
    }
    Bytes packed_;
    std::size_t flagAt_ = 0;
    unsigned items_ = 0;
    std::uint32_t produced_ = 0;
};

// Flat areas: long runs of matches repeating the last few bytes (whole
// groups of the longest matches among them, and runs that start and end
// inside groups), at every short distance and a few longer ones, broken by
// shorter matches of the same distance, matches of another distance and
// literals; the output ending inside a run, at its end, or the stream cut
// short in one. The result and every byte of the buffer (those past a
// failure included) match the ring.
TEST(Lzss, RunsOfMatchesRepeatingTheLastBytesDecodeAsTheRingReads) {
    std::mt19937 random(33);
    auto lzss = std::make_unique<CLZSS>();
    for (unsigned period = 1; period <= 12; ++period) {
        for (int round = 0; round < 40; ++round) {
            StreamWriter stream;
            const unsigned lead = round % 4 == 0 ? period : period + random() % 12;
            for (unsigned i = 0; i < lead; ++i) stream.Literal(static_cast<std::uint8_t>(random()));
            const int runs = 1 + static_cast<int>(random() % 6);
            for (int r = 0; r < runs; ++r) {
                const unsigned matches = static_cast<unsigned>(random() % (round < 20 ? 40 : 400));
                for (unsigned m = 0; m < matches; ++m) {
                    const unsigned odds = random() % 64;
                    if (odds == 0)
                        stream.Match(period, 3 + random() % 15);
                    else if (odds == 1)
                        stream.Match(1 + random() % 4096, 3 + random() % 16);
                    else if (odds == 2)
                        stream.Literal(static_cast<std::uint8_t>(random()));
                    else
                        stream.Match(period, 18);
                }
                // Another pattern between runs.
                for (unsigned i = random() % 10; i > 0; --i) stream.Literal(static_cast<std::uint8_t>(random()));
                if (random() % 2) stream.Match(1 + random() % 8, 3 + random() % 16);
            }
            // Whole; the output cut anywhere; the stream cut at each of 17
            // places in a row, so at every place within a group.
            std::vector<std::pair<Bytes, std::uint32_t>> variants{{stream.Packed(), stream.Produced()}};
            variants.emplace_back(stream.Packed(), 1 + static_cast<std::uint32_t>(random() % stream.Produced()));
            const std::size_t cut = random() % stream.Packed().size();
            for (std::size_t at = cut; at < std::min(cut + 17, stream.Packed().size()); ++at)
                variants.emplace_back(Bytes(stream.Packed().begin(), stream.Packed().begin() + at), stream.Produced());
            for (const auto& [packed, size] : variants) {
                Bytes expected(size + 64, 0xA5), actual(size + 64, 0xA5);
                const int want = RingDecode(packed, expected.data(), size);
                std::uint8_t* target = actual.data();
                ASSERT_EQ(lzss->Decode(packed.data(), static_cast<std::uint32_t>(packed.size()), &target, size, false),
                          want)
                    << "period " << period << ", round " << round << ", size " << size << " of " << packed.size();
                ASSERT_EQ(actual, expected)
                    << "period " << period << ", round " << round << ", size " << size << " of " << packed.size();
            }
        }
    }
}

TEST(Lzss, HandleFormsAllocateOrCheckTheBuffer) {
    auto lzss = std::make_unique<CLZSS>();
    const Bytes zeros(100, 7);
    smart_ptr<std::uint8_t> packed;
    std::uint32_t packedSize = 0;
    ASSERT_EQ(lzss->Encode(zeros.data(), packed, 100, &packedSize), 0);
    ASSERT_TRUE(packed.get());
    smart_ptr<std::uint8_t> out;
    ASSERT_EQ(lzss->Decode(packed.get(), packedSize, out, 100), 0);
    EXPECT_EQ(out.GetCount(), 100u);
    EXPECT_EQ(Bytes(out.get(), out.get() + 100), zeros);
    // Into a buffer already held: it must have room.
    smart_ptr<std::uint8_t> small;
    small.Reset(new std::uint8_t[50], 50);
    EXPECT_EQ(lzss->Decode(packed.get(), packedSize, small, 100), 3);
    EXPECT_EQ(lzss->Decode(packed.get(), packedSize, small, 50), 0);
    EXPECT_EQ(Bytes(small.get(), small.get() + 50), Bytes(50, 7));
    // A held buffer makes Encode compute the size only.
    std::uint32_t again = 0;
    EXPECT_EQ(lzss->Encode(zeros.data(), small, 100, &again), 0);
    EXPECT_EQ(again, packedSize);
    EXPECT_EQ(small.GetCount(), 50u);
}

}  // namespace
