// The scenario state record's stored form: the checksum and the name key are
// part of the save format (values computed independently of this code), a
// record reads back as it was stored, and every kind of damage leaves the
// record unloaded without writing past its name field or popup table.
#include "game/engine/scenario_state.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

CScenarioState Blank(const std::string& name = "") {
    // The name goes through SetName, so one that does not fit is reported as a test failure.
    // ASSERT_TRUE could not stand here: it leaves the function without a value, which a function
    // returning a record does not allow.
    CScenarioState s;
    EXPECT_TRUE(s.SetName(name));
    return s;
}

// The record is taken by non-const reference because Serialize uses one signature for both
// directions. The bytes are copied out before the stream goes away.
std::vector<std::uint8_t> Store(CScenarioState& s) {
    CSerialize stream;
    stream.Serialize(s);
    return stream.GetBuffer();
}

// Reads a record from the bytes; `consumed` gets the read position.
CScenarioState Load(const std::vector<std::uint8_t>& bytes, bool* failed = nullptr, std::size_t* consumed = nullptr) {
    CSerialize stream;
    stream.GetBuffer() = bytes;
    // From here the same Serialize call reads instead of writes.
    stream.SetStoring(false);
    CScenarioState s;
    // The record does not start blank: a successful read that left the name alone would show up
    // when the names are compared.
    s.SetName("untouched");
    stream.Serialize(s);
    if (failed) *failed = stream.IsFailed();
    if (consumed) *consumed = stream.GetPosition();
    return s;
}

// A record with every field set, two popups and a Shift-JIS name.
CScenarioState Full() {
    // The hyphen also ends the hex escape. A hex digit straight after \xa0 would be taken into it
    // and change the character.
    CScenarioState s = Blank("./scenario/\x82\xa0-1.html");
    s.textPosition = 4321;
    s.bgNumber = 9;
    s.charaId[0] = 3, s.charaId[1] = -1, s.charaId[2] = 12;
    s.slotOrder[0] = 2, s.slotOrder[1] = 0, s.slotOrder[2] = -1;
    s.nameString = 6;
    s.bgmNumber = 11;
    s.bgmLoop = 1;
    // The cast wraps at 256: flag 0 holds 1 and flag 249 holds 1744 - 6 * 256 = 208. As 7 is odd,
    // no two of the 250 flags share a value, so a shifted or swapped flag is noticed.
    for (int i = 0; i < CScenarioState::kStoredVars; ++i) s.flags[i] = static_cast<std::uint8_t>(i * 7 + 1);
    s.popups[0] = {4, 100, 120, 0};
    s.popups[1] = {2, -8, 300, 1};
    s.popupCount = 2;
    return s;
}

void ExpectSame(const CScenarioState& a, const CScenarioState& b) {
    EXPECT_EQ(a.Name(), b.Name());
    EXPECT_EQ(a.textPosition, b.textPosition);
    EXPECT_EQ(a.bgNumber, b.bgNumber);
    EXPECT_EQ(0, std::memcmp(a.charaId, b.charaId, sizeof a.charaId));
    EXPECT_EQ(0, std::memcmp(a.slotOrder, b.slotOrder, sizeof a.slotOrder));
    EXPECT_EQ(a.nameString, b.nameString);
    EXPECT_EQ(a.bgmNumber, b.bgmNumber);
    EXPECT_EQ(a.bgmLoop, b.bgmLoop);
    EXPECT_EQ(0, std::memcmp(a.flags, b.flags, sizeof a.flags));
    // Differing counts end the comparison here, so the loop never sets a used popup against an
    // unused one. ASSERT leaves only this helper; the calling test runs on.
    ASSERT_EQ(a.popupCount, b.popupCount);
    for (int i = 0; i < a.popupCount; ++i) {
        EXPECT_EQ(a.popups[i].index, b.popups[i].index) << i;
        EXPECT_EQ(a.popups[i].x, b.popups[i].x) << i;
        EXPECT_EQ(a.popups[i].y, b.popups[i].y) << i;
        EXPECT_EQ(a.popups[i].kind, b.popups[i].kind) << i;
    }
}

TEST(ScenarioState, ChecksumValuesOfTheFormat) {
    const char* name = "./scenario/1-02.html";
    CScenarioState loop = Blank();
    loop.bgmLoop = 1;
    CScenarioState minusOnes = Blank(name);
    // Three characters, three slot orders and the two numbers below make the eight -1 values of
    // the table entry.
    for (int i = 0; i < 3; ++i) minusOnes.charaId[i] = minusOnes.slotOrder[i] = -1;
    minusOnes.nameString = minusOnes.bgmNumber = -1;
    const struct {
        const char* what;
        CScenarioState state;
        std::uint32_t sum;
    } cases[] = {
        {"all zero", Blank(), 0x5A3C1E72u},
        {"bgmLoop 1", loop, 0x5B3D1F73u},
        {"a name", Blank(name), 0xDFB99BF1u},
        {"a name and eight -1 values", minusOnes, 0x27416309u},
        // Shift-JIS bytes count negative: as unsigned bytes the sum would differ.
        {"one double-byte character", Blank("\x82\xa0"), 0x871EC350u},
    };
    for (const auto& c : cases) EXPECT_EQ(c.state.Checksum(), c.sum) << c.what;
}

TEST(ScenarioState, ChecksumCoversOnlyThePopupsInUse) {
    CScenarioState a = Full();
    CScenarioState b = a;
    b.popups[5] = {1, 2, 3, 4};  // past popupCount
    EXPECT_EQ(a.Checksum(), b.Checksum());
    // Popup 1 is inside the count of 2, so changing its kind from 1 to 0 has to change the sum.
    b.popups[1].kind = 0;
    EXPECT_NE(a.Checksum(), b.Checksum());
}

// Stored names are combined with these bytes by exclusive or, so another key would turn the names
// in existing saves into different text.
TEST(ScenarioState, NameKeyIsFixed) {
    const std::uint8_t keys[] = {0x07, 0xAC, 0x51, 0xF6, 0x9B, 0x40, 0xE5, 0x8A};
    for (std::size_t i = 0; i < sizeof keys; ++i) EXPECT_EQ(CScenarioState::NameKey(i), keys[i]) << i;
}

TEST(ScenarioState, StoredLayout) {
    CScenarioState s = Full();
    const std::vector<std::uint8_t> bytes = Store(s);
    const std::size_t n = s.Name().size();
    // The 300 bytes are 295 ahead of the popups, one for the name's terminator and four for the
    // checksum. Each popup adds four 32-bit values. With the 20-byte name that makes 300 + 32 + 20
    // = 352.
    ASSERT_EQ(bytes.size(), 300 + 16 * 2 + n);
    EXPECT_EQ(bytes[0], 4321 & 0xFF);
    EXPECT_EQ(bytes[1], 4321 >> 8);
    EXPECT_EQ(bytes[12], 0xFF);  // charaId[1] = -1
    EXPECT_EQ(bytes[40], 1);     // bgmLoop
    EXPECT_EQ(bytes[41], 1);     // flag 0
    EXPECT_EQ(bytes[41 + 249], static_cast<std::uint8_t>(249 * 7 + 1));
    EXPECT_EQ(bytes[291], 2);  // popupCount
    EXPECT_EQ(bytes[295], 4);  // popup 0 index
    // Skips popup 0 (16 bytes) and the index of popup 1 (4 bytes) to reach its x at byte 315. The
    // low byte of -8 is 0xF8, as values are stored low byte first.
    EXPECT_EQ(bytes[295 + 16 + 4], static_cast<std::uint8_t>(-8));
    for (std::size_t i = 0; i < n; ++i)
        EXPECT_EQ(bytes[327 + i], static_cast<std::uint8_t>(s.scenarioName[i]) ^ CScenarioState::NameKey(i)) << i;
    // Zero combined with a key byte is the key byte itself, so the end of the name is not a zero
    // in the stored form.
    EXPECT_EQ(bytes[327 + n], CScenarioState::NameKey(n));  // the terminator
    const std::uint32_t sum = s.Checksum();
    // The checksum follows the terminator directly, low byte first and without the name key.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(bytes[328 + n + i], (sum >> (8 * i)) & 0xFF);
}

TEST(ScenarioState, PopupCountsZeroAndSixteen) {
    CScenarioState none = Full();
    none.popupCount = 0;
    EXPECT_EQ(Store(none).size(), 300 + none.Name().size());
    CScenarioState all = Full();
    for (int i = 0; i < 16; ++i) all.popups[i] = {i, i * 10, -i, i % 2};
    all.popupCount = 16;
    const std::vector<std::uint8_t> bytes = Store(all);
    EXPECT_EQ(bytes.size(), 300 + 256 + all.Name().size());
    // Starts as true so that the check below passes only if Load has written the result.
    bool failed = true;
    ExpectSame(Load(bytes, &failed), all);
    EXPECT_FALSE(failed);
}

TEST(ScenarioState, ReadsBackWhatWasStored) {
    CScenarioState s = Full();
    const std::vector<std::uint8_t> bytes = Store(s);
    bool failed = true;
    std::size_t consumed = 0;
    const CScenarioState back = Load(bytes, &failed, &consumed);
    EXPECT_FALSE(failed);
    EXPECT_EQ(consumed, bytes.size());
    EXPECT_FALSE(back.IsUnloaded());
    ExpectSame(back, s);
    // A name of 31 bytes, the most the field holds.
    CScenarioState longest = Blank(std::string(31, 'x'));
    const CScenarioState longBack = Load(Store(longest));
    EXPECT_EQ(longBack.Name(), std::string(31, 'x'));
}

TEST(ScenarioState, NamesThatDoNotFitAreRefused) {
    CScenarioState s = Blank("kept");
    EXPECT_FALSE(s.SetName(std::string(32, 'x')));
    // The explicit length keeps the zero byte inside the string; without it the constructor would
    // stop at "a", a name that fits.
    EXPECT_FALSE(s.SetName(std::string("a\0b", 3)));
    EXPECT_EQ(s.Name(), "kept");
    // A field filled to the end without a terminator stores its first 31 bytes.
    std::memset(s.scenarioName, 'y', sizeof s.scenarioName);
    EXPECT_EQ(Load(Store(s)).Name(), std::string(31, 'y'));
}

TEST(ScenarioState, AnyChangedByteMakesTheRecordUnloaded) {
    CScenarioState s = Full();
    const std::vector<std::uint8_t> bytes = Store(s);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::vector<std::uint8_t> damaged = bytes;
        // Flips one bit in each byte in turn, the checksum's own bytes included. At byte 291 the
        // popup count goes from 2 to 18, past the table; at the terminator the name no longer ends
        // where it did.
        damaged[i] ^= 0x10;
        const CScenarioState back = Load(damaged);
        EXPECT_TRUE(back.IsUnloaded()) << "byte " << i;
        // Full() stores 4321 here, so zero shows that values read before the damage was found are
        // not left in the record.
        EXPECT_EQ(back.textPosition, 0) << "byte " << i;
        EXPECT_GE(back.popupCount, 0);
        EXPECT_LE(back.popupCount, 16);
    }
}

TEST(ScenarioState, DamagedStructureIsUnloadedAndStaysInItsFields) {
    CScenarioState s = Full();
    const std::vector<std::uint8_t> good = Store(s);
    // Overwrites only the four count bytes, low byte first, and leaves the rest as stored for two
    // popups. The cast to unsigned turns -1 into four 0xFF bytes.
    auto withCount = [&](std::int32_t count) {
        std::vector<std::uint8_t> b = good;
        for (int i = 0; i < 4; ++i)
            b.at(291 + i) = static_cast<std::uint8_t>(static_cast<std::uint32_t>(count) >> (8 * i));
        return b;
    };
    // A name that never ends: 40 bytes that unscramble to 'z'.
    std::vector<std::uint8_t> endless(good.begin(), good.begin() + 327);
    // The 327 bytes kept end just before the name. Forty characters are more than the 32-byte
    // field holds, so a reader that waited for the terminator would write past it.
    for (std::size_t i = 0; i < 40; ++i) endless.push_back(static_cast<std::uint8_t>('z' ^ CScenarioState::NameKey(i)));
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"popup count 17", withCount(17)},
        {"popup count -1", withCount(-1)},
        {"popup count huge", withCount(0x7FFFFFFF)},
        {"name without terminator", endless},
        {"empty", {}},
    };
    for (const auto& c : cases) {
        const CScenarioState back = Load(c.bytes);
        EXPECT_TRUE(back.IsUnloaded()) << c.what;
        EXPECT_GE(back.popupCount, 0) << c.what;
        EXPECT_LE(back.popupCount, 16) << c.what;
    }
    // Every shorter prefix of a good record fails as well.
    for (std::size_t size = 0; size < good.size(); ++size) {
        bool failed = false;
        const CScenarioState back = Load(std::vector<std::uint8_t>(good.begin(), good.begin() + size), &failed);
        EXPECT_TRUE(back.IsUnloaded()) << size;
        EXPECT_TRUE(failed) << size;
    }
}

TEST(ScenarioState, StoringHoldsThePopupCountToTheTable) {
    CScenarioState s = Full();
    // The count is brought into 0 to 16 on the way out, and the checksum has to agree with the
    // stored count: 40 comes back as 16 and -3 as 0, both in records that load.
    s.popupCount = 40;
    CScenarioState back = Load(Store(s));
    EXPECT_FALSE(back.IsUnloaded());
    EXPECT_EQ(back.popupCount, 16);
    s.popupCount = -3;
    back = Load(Store(s));
    EXPECT_FALSE(back.IsUnloaded());
    EXPECT_EQ(back.popupCount, 0);
}

}  // namespace
