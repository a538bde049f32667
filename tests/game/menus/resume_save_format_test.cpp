// The resume slot's bytes over long and varied histories: a file the game
// wrote before its encoding was made faster loads field for field, the
// record it holds is written again byte for byte, and a long history written
// from the engine's own states is the stored form spelled out field by field.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "game/menus/save_manager.h"
#include "tests/frame/file_test_support.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Reads the text until the closing nullptr, so a table passed here must end with one or the loop
// runs past it. Where one line ends and the next starts has no effect on the bytes, as long as
// each line holds whole pairs of digits.
Bytes FromHex(const char* const* lines) {
    Bytes out;
    for (; *lines; ++lines) {
        const std::string hex = *lines;
        // Testing i + 1 keeps substr on full pairs and is also right for an empty line, where
        // size() - 1 would wrap round to a huge unsigned number.
        for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
            out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return out;
}

// A state unlike its neighbours: values from the seed, a few variables, the
// given popups (as many as `count` asks; the table holds 16) and name.
CScenarioState Varied(int seed, int count, const char* name) {
    // The seed alone decides every number, so VariedResumeRecord can be rebuilt at any time with
    // equal contents. Changing a formula here changes the record that kBefore has to match.
    CScenarioState s;
    s.SetName(name);
    s.textPosition = seed * 977;
    s.bgNumber = seed - 3;
    // One statement joined by a comma, so both arrays are filled on each pass. Seed 2 gives
    // charaId 0, 2, 4 and slotOrder 1, -1, 0; slotOrder is always some order of -1, 0 and 1 for
    // the seeds used here.
    for (int i = 0; i < 3; ++i) s.charaId[i] = seed * (i + 1) - 2, s.slotOrder[i] = (seed + i) % 3 - 1;
    s.nameString = -seed;
    s.bgmNumber = seed * 11;
    s.bgmLoop = static_cast<std::uint8_t>(seed & 1);
    // The stride depends on the seed, so states set different variables and a shifted or swapped
    // block shows up. The cast keeps the low byte: seed 5 at i = 60 gives 301, kept as 45.
    for (int i = 0; i < CScenarioState::kStoredVars; i += 7 + seed)
        s.flags[i] = static_cast<std::uint8_t>(i * seed + 1);
    // The whole table is filled, also past the count, so an encoder that stores too many popups
    // writes visible values and not zeros. Popup 1 of seed 1 is index 2, x -40, y 999, kind 0.
    for (int i = 0; i < CScenarioState::kMaxPopups; ++i)
        s.popups[i] = {seed + i, -40 * i, 1000 * i - seed, (i + seed) % 2};
    // Kept as given, without clamping: 40 and -3 reach the encoder as they are, and it is the
    // encoder that has to bring them into 0 to 16.
    s.popupCount = count;
    return s;
}

// Builds a new record on each call, so a test may alter its copy, as the long history test does.
// It must stay equal to what kBefore holds; any change to a value here breaks the first two tests.
smart_ptr<SaveSlotRecord> VariedResumeRecord() {
    smart_ptr<SaveSlotRecord> r;
    r.AddNew();
    r->serial = 41;
    r->time = {2027, 3, 2, 9, 23, 59, 58, 999};
    r->state = Varied(1, 2, "./scenario/2-11.html");
    // A 31-byte name of double-byte characters, 16 popups, more popups
    // asked for than the table holds, none, fewer than none, an empty name.
    r->stateListA = {Varied(2, 16,
                            "\x82\xa0\x82\xa2\x82\xa4\x82\xa6\x82\xa8\x82\xa9\x82\xab\x82\xad\x82\xaf\x82\xb1"
                            "\x82\xb3\x82\xb5\x82\xb7\x82\xb9\x82\xbb\x61"),
                     Varied(3, 40, "./scenario/1-02.html"), Varied(4, 0, "a")};
    // The second list differs from the first in length as well as in seeds, so lists read in the
    // wrong order fail on their size.
    r->stateListB = {Varied(5, -3, ""), Varied(6, 5, "./scenario/3-01.html")};
    return r;
}

// VariedResumeRecord's file as the game wrote it before its encoding was
// made faster.
const char* const kBefore[] = {"29000000090002001700e7033b003b0003003a00eb0700d1030000feffffffff",
                               "ffffff00000000010000000000000001000000ffffffffffffffff0b00000001",
                               "0100000000000000090000000000000011000000000000001900000000000000",
                               "2100000000000000290000000000000031000000000000003900000000000000",
                               "4100000000000000490000000000000051000000000000005900000000000000",
                               "6100000000000000690000000000000071000000000000007900000000000000",
                               "8100000000000000890000000000000091000000000000009900000000000000",
                               "a100000000000000a900000000000000b100000000000000b900000000000000",
                               "c100000000000000c900000000000000d100000000000000d900000000000000",
                               "e100000000000000e900000000000000f100000000000000f900020000000100",
                               "000000000000ffffffff0100000002000000d8ffffffe7030000000000002983",
                               "2295fe2e84f846bb562cee593c9c3f88cc2aebb0c1e38503000000a2070000ff",
                               "ffffff00000000020000000400000001000000ffffffff00000000feffffff16",
                               "0000000001000000000000000013000000000000000025000000000000000037",
                               "00000000000000004900000000000000005b00000000000000006d0000000000",
                               "0000007f0000000000000000910000000000000000a30000000000000000b500",
                               "00000000000000c70000000000000000d90000000000000000eb000000000000",
                               "0000fd00000000000000000f0000000000000000210000000000000000330000",
                               "0000000000004500000000000000005700000000000000006900000000000000",
                               "007b00000000000000008d00000000000000009f0000000000000000b1000000",
                               "0000000000c30000000000000000d50000000000000000e70000000000001000",
                               "00000200000000000000feffffff0000000003000000d8ffffffe60300000100",
                               "000004000000b0ffffffce070000000000000500000088ffffffb60b00000100",
                               "00000600000060ffffff9e0f0000000000000700000038ffffff861300000100",
                               "00000800000010ffffff6e1700000000000009000000e8feffff561b00000100",
                               "00000a000000c0feffff3e1f0000000000000b00000098feffff262300000100",
                               "00000c00000070feffff0e270000000000000d00000048fefffff62a00000100",
                               "00000e00000020feffffde2e0000000000000f000000f8fdffffc63200000100",
                               "000010000000d0fdffffae3600000000000011000000a8fdffff963a00000100",
                               "0000850cd35419e4672cad7cfbb741c38f1fd55323f76923b76ffd934bd79103",
                               "3c0250f0d3b5730b000000000000010000000400000007000000ffffffff0000",
                               "000001000000fdffffff2100000001010000000000000000001f000000000000",
                               "0000003d0000000000000000005b000000000000000000790000000000000000",
                               "0097000000000000000000b5000000000000000000d3000000000000000000f1",
                               "0000000000000000000f0000000000000000002d0000000000000000004b0000",
                               "000000000000006900000000000000000087000000000000000000a500000000",
                               "0000000000c3000000000000000000e1000000000000000000ff000000000000",
                               "0000001d0000000000000000003b000000000000000000590000000000000000",
                               "007700000000000000000095000000000000000000b3000000000000000000d1",
                               "000000000000000000100000000300000000000000fdffffff01000000040000",
                               "00d8ffffffe50300000000000005000000b0ffffffcd07000001000000060000",
                               "0088ffffffb50b0000000000000700000060ffffff9d0f000001000000080000",
                               "0038ffffff85130000000000000900000010ffffff6d170000010000000a0000",
                               "00e8feffff551b0000000000000b000000c0feffff3d1f0000010000000c0000",
                               "0098feffff25230000000000000d00000070feffff0d270000010000000e0000",
                               "0048fefffff52a0000000000000f00000020feffffdd2e000001000000100000",
                               "00f8fdffffc53200000000000011000000d0fdffffad36000001000000120000",
                               "00a8fdffff953a00000000000029832295fe2e84f846bb562fee583f9c3f88cc",
                               "2aeb800c2f49440f00000100000002000000060000000a000000000000000100",
                               "0000fffffffffcffffff2c0000000001000000000000000000002d0000000000",
                               "000000000059000000000000000000008500000000000000000000b100000000",
                               "000000000000dd00000000000000000000090000000000000000000035000000",
                               "0000000000000061000000000000000000008d00000000000000000000b90000",
                               "0000000000000000e50000000000000000000011000000000000000000003d00",
                               "00000000000000000069000000000000000000009500000000000000000000c1",
                               "00000000000000000000ed000000000000000000001900000000000000000000",
                               "450000000000000000000071000000000000000000009d000000000000000000",
                               "00c9000000000000000000000066ac0177553302000000151300000200000003",
                               "000000080000000d00000001000000ffffffff00000000fbffffff3700000001",
                               "0100000000000000000000003d00000000000000000000007900000000000000",
                               "00000000b50000000000000000000000f100000000000000000000002d000000",
                               "0000000000000000690000000000000000000000a50000000000000000000000",
                               "e100000000000000000000001d00000000000000000000005900000000000000",
                               "00000000950000000000000000000000d100000000000000000000000d000000",
                               "0000000000000000490000000000000000000000850000000000000000000000",
                               "c10000000000000000000000fd00000000000000000000003900000000000000",
                               "00000000750000000000000000000000b10000000000000000000000000007dd",
                               "ac8ee8e616000003000000040000000a00000010000000ffffffff0000000001",
                               "000000faffffff4200000000010000000000000000000000004f000000000000",
                               "0000000000009d000000000000000000000000eb000000000000000000000000",
                               "3900000000000000000000000087000000000000000000000000d50000000000",
                               "0000000000000023000000000000000000000000710000000000000000000000",
                               "00bf0000000000000000000000000d0000000000000000000000005b00000000",
                               "0000000000000000a9000000000000000000000000f700000000000000000000",
                               "00004500000000000000000000000093000000000000000000000000e1000000",
                               "0000000000000000002f0000000000000000000000007d000000000000000000",
                               "000000cb0000050000000600000000000000faffffff0000000007000000d8ff",
                               "ffffe20300000100000008000000b0ffffffca070000000000000900000088ff",
                               "ffffb20b0000010000000a00000060ffffff9a0f00000000000029832295fe2e",
                               "84f846bb562dee583c9c3f88cc2aeb22032147",
                               nullptr};

// A stored state read back holds the popups that were in use.
void ExpectSameState(const CScenarioState& read, const CScenarioState& written, const std::string& where) {
    // Puts the label on every failure below, which is the only way to tell which state of a
    // history went wrong, since the line numbers are the same for all.
    SCOPED_TRACE(where);
    EXPECT_EQ(read.Name(), written.Name());
    EXPECT_EQ(read.textPosition, written.textPosition);
    EXPECT_EQ(read.bgNumber, written.bgNumber);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(read.charaId[i], written.charaId[i]);
        EXPECT_EQ(read.slotOrder[i], written.slotOrder[i]);
    }
    EXPECT_EQ(read.nameString, written.nameString);
    EXPECT_EQ(read.bgmNumber, written.bgmNumber);
    EXPECT_EQ(read.bgmLoop, written.bgmLoop);
    // Compares the variables as one block; a failure tells that some byte differs but not which
    // one.
    EXPECT_EQ(0, std::memcmp(read.flags, written.flags, sizeof read.flags));
    // The written count may be out of range, so the read one is held against UsedPopups(): a state
    // asked for 40 must come back with 16. It is an ASSERT because the loop below takes its bound
    // from this count. It leaves only this function, and the calling test goes on.
    ASSERT_EQ(read.popupCount, written.UsedPopups());
    for (int i = 0; i < read.popupCount; ++i) {
        EXPECT_EQ(read.popups[i].index, written.popups[i].index);
        EXPECT_EQ(read.popups[i].x, written.popups[i].x);
        EXPECT_EQ(read.popups[i].y, written.popups[i].y);
        EXPECT_EQ(read.popups[i].kind, written.popups[i].kind);
    }
}

// Each test gets its own folder and manager. The folder is declared first, so it exists before the
// manager is made and outlasts it. Slot -1 of the manager is the file save/save-1.sav that the
// tests put into the folder.
class ResumeSaveFormat : public ::testing::Test {
protected:
    ScratchFolder folder;
    CSaveManager manager;
};

TEST_F(ResumeSaveFormat, AFileWrittenBeforeLoadsFieldForField) {
    const Bytes before = FromHex(kBefore);
    // The string is built from a range of iterators, not from a C string, because the file is full
    // of zero bytes that would end it early.
    folder.Put("save/save-1.sav", std::string(before.begin(), before.end()));
    const smart_ptr<SaveSlotRecord> read = manager.ReadSlot(-1);
    // Stops the test before the record is dereferenced if the slot did not load.
    ASSERT_TRUE(manager.IsSlotUsed(read));
    const smart_ptr<SaveSlotRecord> written = VariedResumeRecord();
    EXPECT_EQ(read->serial, written->serial);
    // Only two of the time fields are compared here. The others are covered by the next test,
    // where the record read from the file has to encode to the same bytes again.
    EXPECT_EQ(read->time.wYear, written->time.wYear);
    EXPECT_EQ(read->time.wMilliseconds, written->time.wMilliseconds);
    ExpectSameState(read->state, written->state, "shown state");
    // Both sizes are asserted before the loops, which index the two records side by side and would
    // otherwise run past the shorter one.
    ASSERT_EQ(read->stateListA.size(), written->stateListA.size());
    ASSERT_EQ(read->stateListB.size(), written->stateListB.size());
    for (std::size_t i = 0; i < read->stateListA.size(); ++i)
        ExpectSameState(read->stateListA[i], written->stateListA[i], "state history " + std::to_string(i));
    for (std::size_t i = 0; i < read->stateListB.size(); ++i)
        ExpectSameState(read->stateListB[i], written->stateListB[i], "choice history " + std::to_string(i));
}

// Pins the encoder to the fixed bytes, so any change of field order, width, name masking or
// checksum fails here, even one that the reader would follow.
TEST_F(ResumeSaveFormat, TheRecordIsWrittenAsBeforeByteForByte) {
    Bytes bytes;
    ASSERT_TRUE(manager.EncodeSlot(-1, VariedResumeRecord(), bytes));
    EXPECT_EQ(bytes, FromHex(kBefore));
    // Read back and written again, it is the same file.
    folder.Put("save/save-1.sav", std::string(bytes.begin(), bytes.end()));
    Bytes again;
    // The record read back is not identical to the one first written: its popup counts are already
    // clamped, 16 in place of 40 and 0 in place of -3. Equal bytes show that this makes no
    // difference to the file.
    ASSERT_TRUE(manager.EncodeSlot(-1, manager.ReadSlot(-1), again));
    EXPECT_EQ(again, bytes);
}

// The stored form of a state spelled out field by field, as the format
// describes it, with the checksum summed a byte at a time: nothing of the
// game's encoder is used.
void PutLe(Bytes& out, std::uint32_t value, int size) {
    // Lowest byte first, whatever the byte order of the machine: 2027 (0x07EB) with size 2 becomes
    // EB 07. The size must not exceed 4, as a shift by 32 is undefined for this type.
    for (int i = 0; i < size; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Appends one state with its own checksum, which starts from zero on each call. The order of the
// steps is the stored order, so none may be moved.
void SpellOut(Bytes& out, const CScenarioState& s) {
    std::uint32_t sum = 0;
    // Adds the field to the sum as one 32-bit number, not as its four bytes. The sum is unsigned
    // so that it may wrap: a field of -1 adds 0xFFFFFFFF, which takes one away.
    const auto put = [&](std::int32_t v) {
        PutLe(out, static_cast<std::uint32_t>(v), 4);
        sum += static_cast<std::uint32_t>(v);
    };
    for (std::int32_t v : {s.textPosition, s.bgNumber, s.charaId[0], s.charaId[1], s.charaId[2], s.slotOrder[0],
                           s.slotOrder[1], s.slotOrder[2], s.nameString, s.bgmNumber})
        put(v);
    out.push_back(s.bgmLoop);
    sum += s.bgmLoop;
    for (std::uint8_t f : s.flags) {
        out.push_back(f);
        sum += f;
    }
    // The clamped count is what is stored and summed, and it also bounds the loop below: 40 gives
    // 16 popups, -3 gives a zero count and no popups.
    const int count = s.popupCount < 0 ? 0 : s.popupCount > 16 ? 16 : s.popupCount;
    put(count);
    for (int i = 0; i < count; ++i)
        for (std::int32_t v : {s.popups[i].index, s.popups[i].x, s.popups[i].y, s.popups[i].kind}) put(v);
    const std::string name(s.Name().substr(0, 31));
    // The loop runs one step past the name to write its terminating zero, so a name takes 1 to 32
    // bytes. No length is stored beside it.
    for (std::size_t i = 0; i <= name.size(); ++i) {
        const std::uint8_t b = i < name.size() ? static_cast<std::uint8_t>(name[i]) : 0;
        // Each byte is masked with the key for its position, the terminator too, which therefore
        // appears in the file as the bare key byte.
        out.push_back(static_cast<std::uint8_t>(b ^ CScenarioState::NameKey(i)));
        // The sum takes the byte before masking and as a signed value: 0x82 counts as -126, so
        // 0xFFFFFF82 is added. Adding 130 would give another checksum for every double-byte name.
        sum += static_cast<std::uint32_t>(static_cast<std::int8_t>(b));
    }
    // Three rounds spread the low bytes upwards, with bits past the 32nd dropped. A sum of 1
    // becomes 0x101, then 0x10001, then 0x01010101; the final XOR makes it 0x5B3D1F73, stored as
    // 73 1F 3D 5B.
    for (int i = 0; i < 3; ++i) sum ^= sum << 8;
    PutLe(out, sum ^ 0x5A3C1E72u, 4);
}

// A state drawn from the generator: any values, variables of every byte
// (all of them 255 now and then, the largest sum), popup counts from below
// none to above the table, names from empty to 31 bytes with double-byte
// characters.
CScenarioState Drawn(std::mt19937& draw) {
    // Every draw moves the shared generator on, so adding, removing or reordering one changes all
    // later states. The standard fixes the output of mt19937, and plain remainders keep the values
    // the same with every library, which its distributions would not.
    CScenarioState s;
    s.textPosition = static_cast<std::int32_t>(draw());
    // The cast comes before the subtraction, so a remainder of 0 gives a signed -1; the range is
    // -1 to 298.
    s.bgNumber = static_cast<std::int32_t>(draw() % 300) - 1;
    for (int i = 0; i < 3; ++i) {
        s.charaId[i] = static_cast<std::int32_t>(draw());
        s.slotOrder[i] = static_cast<std::int32_t>(draw() % 4) - 1;
    }
    s.nameString = static_cast<std::int32_t>(draw());
    s.bgmNumber = static_cast<std::int32_t>(draw() % 40) - 1;
    s.bgmLoop = static_cast<std::uint8_t>(draw());
    const bool full = draw() % 8 == 0;
    // A full state draws nothing here. In the others about one variable in three gets a random
    // byte and the rest stay zero.
    for (std::uint8_t& f : s.flags) f = full ? 255 : static_cast<std::uint8_t>(draw() % 3 == 0 ? draw() : 0);
    // Braces evaluate their items from left to right, so the four draws always go to the same
    // fields; function arguments would not promise that.
    for (auto& p : s.popups)
        p = {static_cast<std::int32_t>(draw() % 64), static_cast<std::int32_t>(draw()),
             static_cast<std::int32_t>(draw()), static_cast<std::int32_t>(draw() % 2)};
    // The range is -3 to 18, so both ends of the clamping in SpellOut are reached.
    s.popupCount = static_cast<std::int32_t>(draw() % 22) - 3;
    std::string name;
    const std::size_t length = draw() % 32;
    // Ends at exactly the drawn length. A pair is added only when two bytes are left, so no
    // character is cut in half; otherwise one character from '!' to 'z' is added.
    while (name.size() < length)
        if (draw() % 4 == 0 && name.size() + 2 <= length)
            name += "\x82\xa0";
        else
            name += static_cast<char>('!' + draw() % 90);
    // SpellOut takes the name from the state itself, so a name that SetName refused would still
    // match the encoder there. This check is what shows that the drawn names are really in use.
    EXPECT_TRUE(s.SetName(name)) << name;
    return s;
}

TEST_F(ResumeSaveFormat, ALongHistoryIsItsStatesSpelledOutFieldByField) {
    std::mt19937 draw(20270302);
    // Handles as the engine keeps them, some empty (they are not written),
    // and histories longer than any look-ahead, of uneven lengths.
    const auto history = [&](std::size_t length) {
        SaveSlotRecord::History h;
        // An empty handle uses up one draw and no state, about one time in fifty.
        for (std::size_t i = 0; i < length; ++i)
            h.push_back(draw() % 50 == 0 ? smart_ptr<CScenarioState>() : MakeSmart<CScenarioState>(Drawn(draw)));
        return h;
    };
    // The declarators are initialised in order, so the first history always takes its draws before
    // the second.
    const SaveSlotRecord::History states = history(1237), choices = history(389);
    smart_ptr<SaveSlotRecord> record = VariedResumeRecord();
    // The lists are emptied because the expected bytes below hold only the states of the two
    // histories, besides the header and the shown state.
    record->stateListA.clear();
    record->stateListB.clear();
    // The record is given the addresses of these local histories, so they must stay alive and
    // unchanged until the last EncodeSlot.
    record->historyA = &states;
    record->historyB = &choices;

    Bytes expected;
    PutLe(expected, record->serial, 4);
    const platform::LocalTime& t = record->time;
    // Nine values of two bytes, 18 in all, in the stored order and not in the order of the struct.
    // wMinute stands twice in the format; leaving one out would shift everything after it.
    for (std::uint16_t v :
         {t.wDay, t.wDayOfWeek, t.wHour, t.wMilliseconds, t.wMinute, t.wMinute, t.wMonth, t.wSecond, t.wYear})
        PutLe(expected, v, 2);
    expected.push_back(record->cleared);
    SpellOut(expected, record->state);
    for (const SaveSlotRecord::History* h : {&states, &choices}) {
        std::uint32_t count = 0;
        // The count comes before the states, so the handles are gone through twice. Only filled
        // ones count: three handles with one empty give a 2 followed by two states.
        for (const smart_ptr<CScenarioState>& s : *h) count += s ? 1 : 0;
        PutLe(expected, count, 4);
        for (const smart_ptr<CScenarioState>& s : *h)
            if (s) SpellOut(expected, *s);
    }

    // The buffer starts with foreign bytes to show that the encoder replaces its contents;
    // appending would leave 0xEE in front and make the size too large.
    Bytes bytes(100, 0xEE);
    ASSERT_TRUE(manager.EncodeSlot(-1, record, bytes));
    // Must hold before the comparison below, which takes no end for the expected bytes and would
    // read past them if they were shorter.
    ASSERT_EQ(bytes.size(), expected.size());
    // Finds the offset of the first difference, which points to the field at fault; printing two
    // vectors of this length would not.
    const auto differs = std::mismatch(bytes.begin(), bytes.end(), expected.begin());
    EXPECT_TRUE(differs.first == bytes.end()) << "first different byte at " << (differs.first - bytes.begin());
    // The same bytes once more, into the memory of the last ones.
    Bytes again = std::move(bytes);
    ASSERT_TRUE(manager.EncodeSlot(-1, record, again));
    // Compared with the expected bytes, since the earlier buffer has been moved from. This run
    // starts with a buffer already at full size, the first one with a buffer that had to grow.
    EXPECT_EQ(again, expected);
}

}  // namespace
