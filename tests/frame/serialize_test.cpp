/*
 * Checks the byte format of the stream, its round trip, and its behaviour on short or damaged data
 * and in files. The same Serialize calls work in both directions: a storing flag decides whether
 * they append to the buffer or read from it at the position. Most tests store, call
 * SetStoring(false) to rewind with the data kept, then load. A read that runs short sets a failure
 * flag, which SetStoring clears, and later calls stay harmless, so a whole chain can be tested
 * once at the end.
 */
#include "frame/serialize.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "file_test_support.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A record with one of every item, written and read by the same calls.
struct Record : ISerializable {
    std::int32_t i32 = 0;
    std::uint32_t u32 = 0;
    std::uint16_t u16 = 0;
    char c = 0;
    std::uint8_t u8 = 0;
    std::string text;
    std::vector<std::int32_t> ints;
    std::vector<std::uint16_t> words;
    std::vector<std::string> texts;
    std::vector<char> chars;
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint32_t> dwords;

    // The order of these calls is the format, since nothing in the bytes names an item. Keep
    // dwords last: the truncation test relies on every cut damaging it.
    void Serialize(CSerialize& s) override {
        s.Serialize(i32).Serialize(u32).Serialize(u16).Serialize(c).Serialize(u8).Serialize(text);
        s.Serialize(ints).Serialize(words).Serialize(texts).Serialize(chars).Serialize(bytes).Serialize(dwords);
    }
    bool operator==(const Record& o) const {
        return i32 == o.i32 && u32 == o.u32 && u16 == o.u16 && c == o.c && u8 == o.u8 && text == o.text &&
               ints == o.ints && words == o.words && texts == o.texts && chars == o.chars && bytes == o.bytes &&
               dwords == o.dwords;
    }
};

Record Filled() {
    Record r;
    // Negative and top-bit values make a wrong sign or width show up after loading.
    r.i32 = -2;
    r.u32 = 0x01020304;
    r.u16 = 0xBEEF;
    r.c = 'q';
    r.u8 = 0xFF;
    // Must hold no zero byte, because a string is stored without a length and a 0 marks its end.
    r.text = "日本語";
    r.ints = {1, -1};
    r.words = {7};
    r.texts = {"", "ab"};
    r.chars = {'x', 'y'};
    r.bytes = {0, 255};
    r.dwords = {0xFFFFFFFF};
    return r;
}

TEST(Serialize, ValuesAreLittleEndianAndStringsEndInZero) {
    CSerialize s;
    // 258 is 0x0102, so the low byte 02 comes first, then 01 and two zeros.
    std::int32_t v = 258;
    std::string ab = "ab";
    s.Serialize(v).Serialize(ab);
    EXPECT_EQ(s.GetBuffer(), (Bytes{0x02, 0x01, 0x00, 0x00, 0x61, 0x62, 0x00}));
}

TEST(Serialize, ByteFormOfEveryItem) {
    CSerialize s;
    Record r = Filled();
    // A single ASCII letter keeps the expected bytes independent of how the longer text is
    // encoded.
    r.text = "A";
    s.Serialize(r);
    // Each vector starts with a four-byte count. Strings inside one still carry their own ending
    // 0, so {"", "ab"} becomes the count 2, then 00, then 'a' 'b' 00.
    const Bytes expected = {
        0xFE, 0xFF, 0xFF, 0xFF,                                                  // i32 -2
        0x04, 0x03, 0x02, 0x01,                                                  // u32
        0xEF, 0xBE,                                                              // u16
        'q',  0xFF,                                                              // char, byte
        'A',  0x00,                                                              // string
        0x02, 0,    0,    0,    0x01, 0,    0,    0,    0xFF, 0xFF, 0xFF, 0xFF,  // ints
        0x01, 0,    0,    0,    0x07, 0x00,                                      // words
        0x02, 0,    0,    0,    0x00, 'a',  'b',  0x00,                          // texts
        0x02, 0,    0,    0,    'x',  'y',                                       // chars
        0x02, 0,    0,    0,    0x00, 0xFF,                                      // bytes
        0x01, 0,    0,    0,    0xFF, 0xFF, 0xFF, 0xFF,                          // dwords
    };
    EXPECT_EQ(s.GetBuffer(), expected);
}

TEST(Serialize, RecordRoundTripsThroughTheSameCalls) {
    CSerialize s;
    Record out = Filled();
    s.Serialize(out);
    s.SetStoring(false);
    Record in;
    in.ints = {9, 9, 9, 9};  // loading replaces what was there
    s.Serialize(in);
    EXPECT_EQ(in, out);
    EXPECT_FALSE(s.IsFailed());
    // Ending exactly at the end shows that loading used as many bytes as storing wrote.
    EXPECT_EQ(s.GetPosition(), s.GetBuffer().size());
}

TEST(Serialize, EmptyStringVectorIsFourZeroBytes) {
    CSerialize s;
    std::vector<std::string> none;
    s.Serialize(none);
    EXPECT_EQ(s.GetBuffer(), (Bytes{0, 0, 0, 0}));
    s.SetStoring(false);
    // Starts with an entry so that a load which changes nothing would be noticed.
    std::vector<std::string> back = {"old"};
    s.Serialize(back);
    EXPECT_TRUE(back.empty());
    EXPECT_FALSE(s.IsFailed());
}

TEST(Serialize, SetStoringRewindsAndEmptiesOnlyForStoring) {
    CSerialize s;
    std::int32_t v = 5;
    s.Serialize(v);
    s.SetStoring(false);
    EXPECT_FALSE(s.IsStoring());
    EXPECT_EQ(s.GetPosition(), 0u);
    EXPECT_EQ(s.GetBuffer().size(), 4u);
    std::int32_t back = 0;
    s.Serialize(back);
    EXPECT_EQ(back, 5);

    s.SetMode(true);  // direction only
    EXPECT_TRUE(s.IsStoring());
    // Reading the four-byte value moved the position to 4, and SetMode leaves it there.
    EXPECT_EQ(s.GetPosition(), 4u);
    EXPECT_EQ(s.GetBuffer().size(), 4u);

    s.SetStoring(true);
    EXPECT_TRUE(s.GetBuffer().empty());
    EXPECT_EQ(s.GetPosition(), 0u);

    // The flag is handed out by reference, so this assignment turns the stream to loading without
    // touching data or position.
    s.GetStoringFlag() = false;
    EXPECT_FALSE(s.IsStoring());
    s.Clear();
    EXPECT_TRUE(s.IsStoring());
    EXPECT_TRUE(s.GetBuffer().empty());
}

TEST(Serialize, NestedStreamCarriesDataFlagAndPosition) {
    CSerialize inner;
    std::uint8_t b = 0xAB;
    inner.Serialize(b);
    inner.SetStoring(false);
    inner.GetPosition() = 1;

    CSerialize outer;
    outer.Serialize(inner);
    // A nested stream is stored as a four-byte length (1), its data (AB), one byte for the flag
    // (0, loading) and a four-byte position (1).
    EXPECT_EQ(outer.GetBuffer(), (Bytes{0x01, 0, 0, 0, 0xAB, 0x00, 0x01, 0, 0, 0}));

    outer.SetStoring(false);
    CSerialize back;
    outer.Serialize(back);
    EXPECT_EQ(back.GetBuffer(), (Bytes{0xAB}));
    EXPECT_FALSE(back.IsStoring());
    EXPECT_EQ(back.GetPosition(), 1u);
}

TEST(Serialize, StoringAStreamIntoItselfUsesItsDataBefore) {
    CSerialize s;
    std::uint8_t b = 7;
    s.Serialize(b);
    s.Serialize(s);
    // The first 7 is the old data. The nested copy follows: length 1, the byte 7, flag 1 for
    // storing, position 0. Taking the length or data after appending had begun would count the new
    // bytes too.
    EXPECT_EQ(s.GetBuffer(), (Bytes{7, 0x01, 0, 0, 0, 7, 0x01, 0, 0, 0, 0}));
}

TEST(Serialize, AssignCopiesEverything) {
    CSerialize a;
    std::uint16_t w = 1;
    a.Serialize(w);
    a.SetStoring(false);
    // Reads the value back so the position becomes 2, unlike that of a fresh stream.
    a.Serialize(w);
    CSerialize b;
    b.Assign(a);
    EXPECT_EQ(b.GetBuffer(), a.GetBuffer());
    EXPECT_FALSE(b.IsStoring());
    EXPECT_EQ(b.GetPosition(), 2u);
}

// Every cut of a complete record must load without reading past the end,
// report the failure, and fill what was missing with zero or empty.
TEST(Serialize, TruncatedStreamFailsAtEveryCut) {
    CSerialize full;
    Record out = Filled();
    full.Serialize(out);
    const Bytes bytes = full.GetBuffer();
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        CSerialize s;
        s.GetBuffer().assign(bytes.begin(), bytes.begin() + cut);
        s.SetStoring(false);
        // Starts filled, so items left over from before the load would be seen.
        Record in = Filled();
        s.Serialize(in);
        EXPECT_TRUE(s.IsFailed()) << "cut " << cut;
        EXPECT_LE(s.GetPosition(), cut) << "cut " << cut;
        EXPECT_TRUE(in.dwords.empty()) << "cut " << cut;  // the last item is always cut
    }
}

TEST(Serialize, ReadsPastTheEndYieldZeroAndEmpty) {
    CSerialize s;
    s.GetBuffer() = {0x11, 0x22, 'a', 'b'};  // no terminating 0
    s.SetMode(false);
    std::int32_t v = 99;
    s.Serialize(v);  // needs 4 bytes: has them
    // The bytes 11 22 61 62 are read low byte first, 'a' being 0x61 and 'b' 0x62.
    EXPECT_EQ(v, 0x62612211);
    EXPECT_FALSE(s.IsFailed());
    s.Serialize(v);
    EXPECT_EQ(v, 0);
    EXPECT_TRUE(s.IsFailed());

    s.SetStoring(false);
    EXPECT_FALSE(s.IsFailed());
    std::uint16_t w = 0;
    std::string text = "keep?";
    // The first two bytes go to w. The string then finds 'a' 'b' but no 0, so it comes out empty
    // and the position stops at the end, 4.
    s.Serialize(w).Serialize(text);
    EXPECT_EQ(w, 0x2211);
    EXPECT_EQ(text, "");  // unterminated: not taken
    EXPECT_TRUE(s.IsFailed());
    EXPECT_EQ(s.GetPosition(), 4u);
}

TEST(Serialize, HugeCountIsLimitedToTheBytesLeft) {
    struct Case {
        Bytes data;
        std::size_t ints, strings;
    };
    // The counts claim 0xFFFFFFFF and 0x80000000 items. Three bytes hold no whole int32 and six
    // hold one. A string needs at least its ending 0, so the bytes left are also the upper limit
    // for strings.
    const Case cases[] = {
        {{0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3}, 0, 3},
        {{0x00, 0x00, 0x00, 0x80, 1, 0, 0, 0, 2, 0}, 1, 6},
    };
    for (const Case& c : cases) {
        CSerialize s;
        s.GetBuffer() = c.data;
        s.SetStoring(false);
        std::vector<std::int32_t> ints;
        s.Serialize(ints);
        EXPECT_EQ(ints.size(), c.ints);
        EXPECT_TRUE(s.IsFailed());

        // Rewinds the same data and clears the failure, so the next check cannot pass on the old
        // flag.
        s.SetStoring(false);
        std::vector<std::string> strings;
        s.Serialize(strings);
        EXPECT_LE(strings.size(), c.strings);
        EXPECT_TRUE(s.IsFailed());
        EXPECT_LE(s.GetPosition(), c.data.size());
    }
}

TEST(Serialize, PositionBeyondTheDataFailsCleanly) {
    CSerialize s;
    s.GetBuffer() = {1, 2};
    s.SetMode(false);
    // Size minus position would wrap to a huge unsigned number here, so the bounds test must cope
    // with a position past the end.
    s.GetPosition() = 100;
    std::uint8_t b = 9;
    std::string text = "x";
    CSerialize nested;
    nested.GetBuffer() = {5};
    s.Serialize(b).Serialize(text).Serialize(nested);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(text, "");
    EXPECT_TRUE(nested.GetBuffer().empty());
    EXPECT_TRUE(s.IsFailed());
}

}  // namespace

namespace {

TEST(SerializeFile, SavedStreamLoadsBackForReading) {
    ScratchFolder dir;
    CSerialize out;
    Record record = Filled();
    out.SetStoring(true);
    out.Serialize(record);
    ASSERT_EQ(out.Save("slot1.dat"), 0);
    // The file holds the buffer alone; flag and position are not saved.
    EXPECT_EQ(dir.Get("slot1.dat"), std::string(out.GetBuffer().begin(), out.GetBuffer().end()));

    CSerialize in;
    ASSERT_EQ(in.Load("slot1.dat"), 0);
    EXPECT_TRUE(in.IsStoring());  // direction and position are the caller's
    in.SetStoring(false);
    Record back;
    in.Serialize(back);
    EXPECT_EQ(back, record);
    EXPECT_FALSE(in.IsFailed());
}

TEST(SerializeFile, EmptyStreamMakesAnEmptyFile) {
    ScratchFolder dir;
    CSerialize empty;
    ASSERT_EQ(empty.Save("empty.dat"), 0);
    EXPECT_EQ(dir.Get("empty.dat"), "");
    CSerialize in;
    in.GetBuffer() = {1, 2, 3};
    in.SetMode(false);
    in.GetPosition() = 2;
    ASSERT_EQ(in.Load("empty.dat"), 0);
    EXPECT_TRUE(in.GetBuffer().empty());
    EXPECT_FALSE(in.IsStoring());
    // The position now lies past the empty data, so a caller has to rewind before reading a newly
    // loaded stream.
    EXPECT_EQ(in.GetPosition(), 2u);
}

TEST(SerializeFile, MissingFileKeepsTheDataAndReportsTheCode) {
    ScratchFolder dir;
    CSerialize in;
    in.GetBuffer() = {9};
    EXPECT_EQ(in.Load("nothing.dat"), 1);
    EXPECT_EQ(in.GetBuffer(), (Bytes{9}));
}

}  // namespace
