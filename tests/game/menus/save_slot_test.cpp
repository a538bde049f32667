// The save slot files: the byte layout pinned by golden files (built from the
// format, not from this code), the lists only in the resume slot, and every
// rule that makes a damaged file read as an empty slot while damage outside
// the checksum keeps a save.
#include "game/menus/save_manager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "tests/frame/file_test_support.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes FromHex(const std::string& hex) {
    Bytes out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

std::string AsString(const Bytes& b) { return std::string(b.begin(), b.end()); }
Bytes AsBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// The golden slot 3: serial 8, 2026-12-12 (Saturday) 15:42:07.123, not
// cleared; text position 1234, background 5, characters 2, -1, 7, slot order
// 0, 2, -1, name string 3, music 4 looping; variables 0 = 1, 46 = 1,
// 100 = 44, 249 = 255; popups {3, 100, 200, picture} and {1, -5, 40, text};
// "./scenario/1-02.html".
const char* const kGoldenSlot3 =
    "080000000c0006000f007b002a002a000c000700ea0700d20400000500000002"
    "000000ffffffff070000000000000002000000ffffffff030000000400000001"
    "0100000000000000000000000000000000000000000000000000000000000000"
    "0000000000000000000000000000010000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000"
    "000000002c000000000000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000"
    "00000000000000000000000000000000000000000000000000ff020000000300"
    "000064000000c80000000000000001000000fbffffff28000000010000002983"
    "2295fe2e84f846bb562fee583f9c3f88cc2aeb9cfddfb9";

// The golden resume slot: the same state with serial 7 and cleared 1, one
// state in the state history (text position 10, nothing shown, no music,
// "./scenario/1-01.html") and an empty choice history.
const char* const kGoldenResume =
    "070000000c0006000f007b002a002a000c000700ea0701d20400000500000002"
    "000000ffffffff070000000000000002000000ffffffff030000000400000001"
    "0100000000000000000000000000000000000000000000000000000000000000"
    "0000000000000000000000000000010000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000"
    "000000002c000000000000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000"
    "00000000000000000000000000000000000000000000000000ff020000000300"
    "000064000000c80000000000000001000000fbffffff28000000010000002983"
    "2295fe2e84f846bb562fee583f9c3f88cc2aeb9cfddfb9010000000a000000ff"
    "ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "ffffff0000000000000000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000"
    "000029832295fe2e84f846bb562fee583c9c3f88cc2aebf19bb9df00000000";

constexpr std::size_t kStateStart = 23;

CScenarioState GoldenState() {
    CScenarioState s;
    s.SetName("./scenario/1-02.html");
    s.textPosition = 1234;
    s.bgNumber = 5;
    s.charaId[0] = 2, s.charaId[1] = -1, s.charaId[2] = 7;
    s.slotOrder[0] = 0, s.slotOrder[1] = 2, s.slotOrder[2] = -1;
    s.nameString = 3;
    s.bgmNumber = 4;
    s.bgmLoop = 1;
    s.flags[0] = 1, s.flags[46] = 1, s.flags[100] = 44, s.flags[249] = 255;
    s.popups[0] = {3, 100, 200, 0};
    s.popups[1] = {1, -5, 40, 1};
    s.popupCount = 2;
    return s;
}

smart_ptr<SaveSlotRecord> GoldenRecord() {
    smart_ptr<SaveSlotRecord> r;
    r.AddNew();
    r->serial = 8;
    r->time = {2026, 12, 6, 12, 15, 42, 7, 123};
    r->state = GoldenState();
    return r;
}

smart_ptr<SaveSlotRecord> GoldenResumeRecord() {
    smart_ptr<SaveSlotRecord> r = GoldenRecord();
    r->serial = 7;
    r->cleared = 1;
    CScenarioState history;
    history.SetName("./scenario/1-01.html");
    history.textPosition = 10;
    for (int i = 0; i < 3; ++i) history.charaId[i] = history.slotOrder[i] = -1;
    history.bgNumber = history.nameString = history.bgmNumber = -1;
    r->stateListA.push_back(history);
    return r;
}

class SaveSlots : public ::testing::Test {
protected:
    ScratchFolder folder;
    CSaveManager manager;

    Bytes File(int slot) const { return AsBytes(folder.Get(FileName(slot))); }
    void Put(int slot, const Bytes& bytes) const { folder.Put(FileName(slot), AsString(bytes)); }
    static std::string FileName(int slot) { return CSaveManager::SlotFileName(slot).substr(2); }
    bool Used(int slot) { return manager.IsSlotUsed(manager.ReadSlot(slot)); }
};

TEST_F(SaveSlots, FileNames) {
    EXPECT_EQ(CSaveManager::SlotFileName(-1), "./save/save-1.sav");
    EXPECT_EQ(CSaveManager::SlotFileName(3), "./save/save03.sav");
    EXPECT_EQ(CSaveManager::SlotFileName(82), "./save/save82.sav");
}

TEST_F(SaveSlots, GoldenFilesAreWrittenByteForByte) {
    ASSERT_TRUE(manager.WriteSlot(3, GoldenRecord()));
    EXPECT_EQ(File(3), FromHex(kGoldenSlot3));
    EXPECT_EQ(File(3).size(), 323u + 16 * 2 + 20);
    ASSERT_TRUE(manager.WriteSlot(-1, GoldenResumeRecord()));
    EXPECT_EQ(File(-1), FromHex(kGoldenResume));
}

TEST_F(SaveSlots, GoldenFilesReadBack) {
    Put(-1, FromHex(kGoldenResume));
    const smart_ptr<SaveSlotRecord> r = manager.ReadSlot(-1);
    ASSERT_TRUE(manager.IsSlotUsed(r));
    EXPECT_TRUE(r->isResumeSlot);
    EXPECT_EQ(r->serial, 7u);
    EXPECT_EQ(r->cleared, 1);
    EXPECT_EQ(r->time.wYear, 2026);
    EXPECT_EQ(r->time.wMonth, 12);
    EXPECT_EQ(r->time.wDay, 12);
    EXPECT_EQ(r->time.wDayOfWeek, 6);
    EXPECT_EQ(r->time.wHour, 15);
    EXPECT_EQ(r->time.wMinute, 42);
    EXPECT_EQ(r->time.wSecond, 7);
    EXPECT_EQ(r->time.wMilliseconds, 123);
    EXPECT_EQ(r->state.Name(), "./scenario/1-02.html");
    EXPECT_EQ(r->state.textPosition, 1234);
    EXPECT_EQ(r->state.charaId[2], 7);
    EXPECT_EQ(r->state.flags[249], 255);
    ASSERT_EQ(r->state.popupCount, 2);
    EXPECT_EQ(r->state.popups[1].x, -5);
    ASSERT_EQ(r->stateListA.size(), 1u);
    EXPECT_EQ(r->stateListA[0].Name(), "./scenario/1-01.html");
    EXPECT_EQ(r->stateListA[0].textPosition, 10);
    EXPECT_TRUE(r->stateListB.empty());
}

TEST_F(SaveSlots, ListsOnlyInTheResumeSlot) {
    smart_ptr<SaveSlotRecord> r = GoldenResumeRecord();
    r->stateListB.push_back(GoldenState());
    ASSERT_TRUE(manager.WriteSlot(5, r));
    EXPECT_FALSE(r->isResumeSlot);
    EXPECT_EQ(File(5).size(), 323u + 32 + 20);
    const smart_ptr<SaveSlotRecord> back = manager.ReadSlot(5);
    ASSERT_TRUE(manager.IsSlotUsed(back));
    EXPECT_TRUE(back->stateListA.empty());
    EXPECT_TRUE(back->stateListB.empty());
    // The resume slot keeps both lists, in order.
    ASSERT_TRUE(manager.WriteSlot(-1, r));
    const smart_ptr<SaveSlotRecord> resume = manager.ReadSlot(-1);
    ASSERT_TRUE(manager.IsSlotUsed(resume));
    ASSERT_EQ(resume->stateListA.size(), 1u);
    ASSERT_EQ(resume->stateListB.size(), 1u);
    EXPECT_EQ(resume->stateListB[0].textPosition, 1234);
    // A resume file read as another slot has bytes left over: empty.
    Put(6, File(-1));
    EXPECT_FALSE(Used(6));
}

TEST_F(SaveSlots, TheSecondMinuteWins) {
    Bytes b = FromHex(kGoldenSlot3);
    b[12] = 10;  // first copy
    b[14] = 20;  // second copy
    Put(3, b);
    const smart_ptr<SaveSlotRecord> r = manager.ReadSlot(3);
    ASSERT_TRUE(manager.IsSlotUsed(r));
    EXPECT_EQ(r->time.wMinute, 20);
}

TEST_F(SaveSlots, DamageOutsideTheChecksumKeepsTheSave) {
    const Bytes golden = FromHex(kGoldenSlot3);
    for (std::size_t i = 0; i < kStateStart; ++i) {
        if (i == 6 || i == 7) continue;  // the day of week: below
        Bytes b = golden;
        b[i] ^= 0x5A;
        SaveSlotRecord r;
        EXPECT_TRUE(ReadSlotRecord(b, false, r)) << "byte " << i;
    }
    // Any day of week other than the clear-data mark keeps it too.
    Bytes b = golden;
    b[6] = 0x34, b[7] = 0x12;
    SaveSlotRecord r;
    EXPECT_TRUE(ReadSlotRecord(b, false, r));
}

TEST_F(SaveSlots, AnyChangedByteOfTheStateEmptiesTheSlot) {
    const Bytes golden = FromHex(kGoldenSlot3);
    for (std::size_t i = kStateStart; i < golden.size(); ++i) {
        Bytes b = golden;
        b[i] ^= 0x01;
        SaveSlotRecord r;
        EXPECT_FALSE(ReadSlotRecord(b, false, r)) << "byte " << i;
        EXPECT_TRUE(r.state.IsUnloaded()) << "byte " << i;
    }
    // One file through the whole road, a byte of the scrambled name.
    Bytes b = golden;
    b[kStateStart + 295 + 32 + 3] ^= 0x40;
    Put(3, b);
    const smart_ptr<SaveSlotRecord> r = manager.ReadSlot(3);
    EXPECT_FALSE(manager.IsSlotUsed(r));
    EXPECT_EQ(r->state.Name(), "***unloaded***");
    EXPECT_EQ(r->state.textPosition, 0);
}

TEST_F(SaveSlots, TheClearDataMarkNeedsTheClearedByte) {
    Bytes b = FromHex(kGoldenSlot3);
    b[6] = 0xFF, b[7] = 0xFF;
    SaveSlotRecord r;
    EXPECT_FALSE(ReadSlotRecord(b, false, r)) << "a damaged day of week must not start a new game";
    b[22] = 1;
    ASSERT_TRUE(ReadSlotRecord(b, false, r));
    EXPECT_TRUE(r.IsClearData());
    EXPECT_EQ(r.cleared, 1);
}

TEST_F(SaveSlots, BrokenFilesAreEmptySlots) {
    const Bytes golden = FromHex(kGoldenResume);
    auto withListCount = [&](std::size_t at, std::int32_t count) {
        Bytes b = golden;
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(count) >> (8 * i));
        return b;
    };
    const std::size_t listA = 375, listB = golden.size() - 4;
    Bytes damagedHistory = golden;
    damagedHistory[listA + 4 + 100] ^= 1;  // a variable of the history's state
    Bytes trailing = golden;
    trailing.push_back(0);
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"history count -1", withListCount(listA, -1)},
        {"history count larger than the file", withListCount(listA, 2)},
        {"history count huge", withListCount(listA, 0x7FFFFFFF)},
        {"choice count 1 with nothing after", withListCount(listB, 1)},
        {"choice count -5", withListCount(listB, -5)},
        {"a damaged history state", damagedHistory},
        {"a byte after the record", trailing},
        {"nothing", {}},
    };
    for (const auto& c : cases) {
        SaveSlotRecord r;
        EXPECT_FALSE(ReadSlotRecord(c.bytes, true, r)) << c.what;
        EXPECT_TRUE(r.state.IsUnloaded()) << c.what;
        EXPECT_TRUE(r.stateListA.empty() && r.stateListB.empty()) << c.what;
        EXPECT_EQ(r.serial, 0u) << c.what;
    }
    // Cut short anywhere.
    for (std::size_t size = 0; size < golden.size(); ++size) {
        SaveSlotRecord r;
        EXPECT_FALSE(ReadSlotRecord(Bytes(golden.begin(), golden.begin() + size), true, r)) << size;
    }
}

TEST_F(SaveSlots, MissingAndOversizedFilesAreEmptySlots) {
    EXPECT_FALSE(Used(4));
    const smart_ptr<SaveSlotRecord> missing = manager.ReadSlot(4);
    EXPECT_EQ(missing->state.Name(), "***unloaded***");
    EXPECT_FALSE(manager.IsSlotUsed(smart_ptr<SaveSlotRecord>()));
    // A file past the size limit is not read at all.
    Bytes huge = FromHex(kGoldenSlot3);
    huge.resize(SaveSlotRecord::kMaxFileSize + 1);
    Put(4, huge);
    EXPECT_FALSE(Used(4));
}

TEST_F(SaveSlots, OnlyLooseFilesInTheSaveFolderAreRead) {
    // A search folder holding a slot file does not fill the slot.
    const auto saved = CFile::SearchPaths;
    folder.Put("elsewhere/save/save07.sav", AsString(FromHex(kGoldenSlot3)));
    CFile::SearchPaths =
        MakeSmart<std::vector<std::string>>(std::initializer_list<std::string>{folder.system() + "elsewhere"});
    EXPECT_FALSE(Used(7));
    CFile::SearchPaths = saved;
    Put(7, FromHex(kGoldenSlot3));
    EXPECT_TRUE(Used(7));
}

TEST_F(SaveSlots, TheFirstSaveMakesTheFolder) {
    EXPECT_EQ(folder.List(), std::vector<std::string>{});
    ASSERT_TRUE(manager.WriteSlot(0, GoldenRecord()));
    EXPECT_EQ(folder.List("save"), std::vector<std::string>{"save00.sav"});
    EXPECT_TRUE(Used(0));
}

TEST_F(SaveSlots, AFailedWriteLeavesTheOldFile) {
    ASSERT_TRUE(manager.WriteSlot(2, GoldenRecord()));
    const Bytes before = File(2);
    // A folder where the file should be: neither attempt can replace it.
    ASSERT_TRUE(manager.WriteSlot(9, GoldenRecord()));
    ASSERT_EQ(::unlink((folder.host() + "/save/save09.sav").c_str()), 0);
    ASSERT_EQ(::mkdir((folder.host() + "/save/save09.sav").c_str(), 0755), 0);
    EXPECT_FALSE(manager.WriteSlot(9, GoldenRecord()));
    // A record too large to read back is not written over a good save.
    smart_ptr<SaveSlotRecord> huge = GoldenResumeRecord();
    huge->stateListA.assign(SaveSlotRecord::kMaxFileSize / 300 + 1, GoldenState());
    EXPECT_FALSE(manager.WriteSlot(-1, huge));
    EXPECT_FALSE(manager.WriteSlot(2, smart_ptr<SaveSlotRecord>()));
    EXPECT_EQ(File(2), before);
    EXPECT_EQ(folder.List("save"), (std::vector<std::string>{"save02.sav", "save09.sav"}));
}

// Slot files whose links lead out of the save folder, as a game folder
// unpacked from an archive may bring them: the load screen reads such a slot
// as empty and a save into it writes nothing, the file out there stays as it
// was, and one line (the same for the read and the write) says so. A link
// to another file of the save folder is read and written through.
TEST_F(SaveSlots, SlotLinksThatLeadOutOfTheSaveFolderAreNeitherReadNorWritten) {
    const Bytes golden = FromHex(kGoldenSlot3);
    folder.Put("elsewhere/outside.sav", AsString(golden));
    folder.Put("save/kept/inside.sav", AsString(golden));
    const struct {
        int slot;
        std::string target;
        bool inside;
    } cases[] = {
        {1, "../elsewhere/outside.sav", false},
        {-1, folder.host() + "/elsewhere/outside.sav", false},
        {2, "kept/inside.sav", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        const std::string link = folder.host() + "/" + FileName(c.slot);
        ASSERT_EQ(::symlink(c.target.c_str(), link.c_str()), 0);
        ::testing::internal::CaptureStderr();
        const bool used = Used(c.slot);
        smart_ptr<SaveSlotRecord> record = c.slot == -1 ? GoldenResumeRecord() : GoldenRecord();
        record->serial = 99;
        const bool written = manager.WriteSlot(c.slot, record);
        EXPECT_EQ(Used(c.slot), c.inside);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(used, c.inside);
        EXPECT_EQ(written, c.inside);
        const std::string line = "morvel: " + FileName(c.slot) +
                                 " is a symbolic link that leads out of the save folder (to \"" + c.target +
                                 "\"): the game neither reads it nor writes through it\n";
        EXPECT_EQ(said, c.inside ? std::string() : line);
        struct stat st;
        ASSERT_EQ(::lstat(link.c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode));
    }
    EXPECT_EQ(folder.Get("elsewhere/outside.sav"), AsString(golden));
    EXPECT_NE(folder.Get("save/kept/inside.sav"), AsString(golden)) << "the link inside was not written through";
    EXPECT_EQ(folder.List("save"), (std::vector<std::string>{"kept", "save-1.sav", "save01.sav", "save02.sav"}));
}

// The game folder renamed while the game runs: the saves go on landing in it
// (the save folder is held open), and no new save/ appears at the old name.
TEST_F(SaveSlots, SavesFollowTheGameFolderWhenItIsRenamed) {
    ASSERT_TRUE(manager.WriteSlot(0, GoldenRecord()));
    const std::string moved = folder.host() + "-moved";
    ASSERT_EQ(::rename(folder.host().c_str(), moved.c_str()), 0);
    struct Back {
        std::string from, to;
        ~Back() { ::rename(from.c_str(), to.c_str()); }
    } back{moved, folder.host()};
    const bool written = manager.WriteSlot(1, GoldenRecord());
    const bool read = Used(0);
    struct stat st;
    const bool oldNameThere = ::stat(folder.host().c_str(), &st) == 0;
    if (oldNameThere) std::system(("rm -rf '" + folder.host() + "'").c_str());
    EXPECT_TRUE(written);
    EXPECT_TRUE(read) << "the slot written before the rename is not found";
    EXPECT_FALSE(oldNameThere) << "a new folder was made at the old name";
    EXPECT_EQ(ScratchFolder::Slurp(moved + "/save/save01.sav"), AsString(FromHex(kGoldenSlot3)));
}

TEST(SaveManagerStart, StaleTemporaryFilesAreRemoved) {
    ScratchFolder folder;
    folder.Put("save/.morvel-write-a1B2c3", "half a save");
    folder.Put("save/save01.sav", "kept");
    CSaveManager manager;
    // The lock file of the claim that let the manager remove it stays.
    EXPECT_EQ(folder.List("save"), (std::vector<std::string>{".morvel-lock", "save01.sav"}));
    EXPECT_EQ(manager.GetSaveCounter(), 0u);
    EXPECT_EQ(manager.GetCleared(), 0);
}

// Another copy of the game holds the folder: what looks like an unfinished
// save may be its save in progress, and stays.
TEST(SaveManagerStart, NothingIsRemovedWhileAnotherCopyHoldsTheFolder) {
    ScratchFolder folder;
    folder.Put("save/.morvel-write-a1B2c3", "a save being written");
    platform::FolderClaim otherCopy;
    ASSERT_EQ(otherCopy.Claim(folder.system() + "save"), platform::FolderClaim::Result::Claimed);
    CSaveManager::RemoveStaleFiles();
    EXPECT_EQ(folder.List("save"), (std::vector<std::string>{".morvel-lock", ".morvel-write-a1B2c3"}));
    otherCopy.Release();
    CSaveManager::RemoveStaleFiles();
    EXPECT_EQ(folder.List("save"), std::vector<std::string>{".morvel-lock"});
}

TEST(SaveManagerStart, OneManagerForTheProcess) {
    const smart_ptr<CSaveManager> first = GetSaveManager();
    ASSERT_TRUE(first);
    EXPECT_EQ(GetSaveManager().get(), first.get());
}

}  // namespace
