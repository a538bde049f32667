#include "game/shell/system_data.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "frame/event.h"
#include "game/shell/game_data.h"
#include "platform/clock.h"
#include "tests/frame/file_test_support.h"

namespace {

std::string LittleEndian(std::int32_t v) {
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i) out[i] = static_cast<char>(static_cast<std::uint32_t>(v) >> (8 * i));
    return out;
}

std::int32_t ValueAt(const std::string& bytes, int index) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[4 * index + i]);
    return static_cast<std::int32_t>(v);
}

class SystemDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        flags = MakeSmart<CFlagTable>();
        vars = MakeSmart<CVarTable>();
        data.SetFlagTable(flags);
        data.SetVarTable(vars);
    }
    CGameVars& gv() { return *data.GetGameVars(); }

    ScratchFolder folder;
    CGameData data;
    smart_ptr<CFlagTable> flags;
    smart_ptr<CVarTable> vars;
};

TEST_F(SystemDataTest, FirstSaveMakesTheFolderAndWritesEveryFlag) {
    gv().SetDefaultSettings();
    gv().SetFlag(4095, -2);
    ASSERT_TRUE(gv().IsChanged());
    ASSERT_EQ(SaveSystemData(gv(), *flags), 0);
    EXPECT_FALSE(gv().IsChanged());

    const std::string bytes = folder.Get("save/morvel.sav");
    ASSERT_EQ(bytes.size(), kSystemDataSize);
    EXPECT_EQ(ValueAt(bytes, 128), 1);
    EXPECT_EQ(ValueAt(bytes, 102), 50);
    EXPECT_EQ(ValueAt(bytes, 103), 75);
    EXPECT_EQ(ValueAt(bytes, 104), 100);
    EXPECT_EQ(ValueAt(bytes, 4095), -2);
    EXPECT_EQ(ValueAt(bytes, 0), 0);
}

TEST_F(SystemDataTest, SavedFlagsLoadBack) {
    gv().SetFlag(7, 123456);
    gv().SetFlag(4000, -1);
    ASSERT_EQ(SaveSystemData(gv(), *flags), 0);
    flags->Clear();
    ASSERT_EQ(LoadSystemData(*flags), SystemDataRead::kLoaded);
    EXPECT_EQ(gv().GetFlag(7), 123456);
    EXPECT_EQ(gv().GetFlag(4000), -1);
    EXPECT_EQ(gv().GetFlag(128), 1);
}

TEST_F(SystemDataTest, MissingFileLeavesTheFlags) {
    gv().SetFlag(5, 9);
    EXPECT_EQ(LoadSystemData(*flags), SystemDataRead::kMissing);
    folder.Put("save/keep", "");
    EXPECT_EQ(LoadSystemData(*flags), SystemDataRead::kMissing);
    EXPECT_EQ(gv().GetFlag(5), 9);
}

// The file's length decides which flags it gives: only whole values inside
// the file, and never more than 4096.
TEST_F(SystemDataTest, FileLengthDecidesWhichFlagsLoad) {
    struct Case {
        std::size_t values;
        std::size_t extraBytes;
        int firstKept;  // first flag that keeps its earlier value
    };
    const Case cases[] = {{0, 0, 0},       {0, 3, 0},       {2, 2, 2},      {100, 0, 100},
                          {4095, 1, 4095}, {4096, 0, 4096}, {4097, 8, 4096}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values);
        std::string bytes;
        for (std::size_t i = 0; i < c.values; ++i) bytes += LittleEndian(1000 + static_cast<int>(i));
        bytes += std::string(c.extraBytes, '\x7f');
        folder.Put("save/morvel.sav", bytes);
        for (int i = 0; i < kTableSize; ++i) flags->At(i) = -5;
        ASSERT_EQ(LoadSystemData(*flags), SystemDataRead::kLoaded);
        for (int i = 0; i < kTableSize; ++i) {
            const int expected = i < c.firstKept ? 1000 + i : -5;
            if (flags->At(i) != expected) {
                ADD_FAILURE() << "flag " << i << " is " << flags->At(i) << ", expected " << expected;
                break;
            }
        }
    }
}

// A write that cannot be done sets the changed mark again; the writer waits
// before trying again and then writes once the obstacle is gone. (Each frame
// here waits for the writer's thread, so that what a frame handed over has
// been tried before the next.)
TEST_F(SystemDataTest, FailedWriteKeepsTheMarkAndIsRetriedLater) {
    folder.Put("save", "a file where the folder belongs");
    gv().SetFlag(20, 1);
    CSystemDataWriter writer;
    writer.OnFrame(gv(), *flags);
    EXPECT_EQ(writer.Flush(gv()), 1);
    EXPECT_TRUE(gv().IsChanged());
    EXPECT_EQ(writer.GetRetryWait(), CSystemDataWriter::kRetryFrames);
    EXPECT_EQ(folder.Get("save"), "a file where the folder belongs");

    ASSERT_EQ(::unlink((folder.host() + "/save").c_str()), 0);
    for (int frame = 0; frame < CSystemDataWriter::kRetryFrames; ++frame) {
        writer.OnFrame(gv(), *flags);
        writer.Flush(gv());
    }
    EXPECT_EQ(folder.Get("save/morvel.sav"), "<missing>") << "tried again before the wait was over";
    EXPECT_TRUE(gv().IsChanged());

    writer.OnFrame(gv(), *flags);
    EXPECT_EQ(writer.Flush(gv()), 0);
    EXPECT_FALSE(gv().IsChanged());
    EXPECT_EQ(writer.GetRetryWait(), 0);
    const std::string bytes = folder.Get("save/morvel.sav");
    ASSERT_EQ(bytes.size(), kSystemDataSize);
    EXPECT_EQ(ValueAt(bytes, 20), 1);
}

TEST_F(SystemDataTest, WriterIsIdleWithoutAChange) {
    CSystemDataWriter writer;
    writer.OnFrame(gv(), *flags);
    writer.Flush(gv());
    EXPECT_EQ(folder.Get("save/morvel.sav"), "<missing>");
}

// The frame hands the table over and goes on: while the disk holds the
// first write, frames go on changing flags, and each of them returns with
// the write still held. Of the tables handed over meanwhile only the newest
// is written after it.
TEST_F(SystemDataTest, TheFrameGoesOnWhileTheDiskHoldsTheWrite) {
    CEvent writing, release;
    std::vector<std::int32_t> written;  // flag 20 of each table written
    std::atomic<bool> heldUntilReleased{true};
    smart_ptr<CSaveFileWriter> files = MakeSystemDataFileWriter(
        [&](const CSaveFolder* to, const std::string& name, const std::vector<std::uint8_t>& bytes) {
            if (written.empty()) {
                writing.SetEvent();
                // Bounded, so that a frame that waited for this write fails
                // the test instead of holding it for ever.
                if (release.Wait(20000) != 0) heldUntilReleased = false;
            }
            written.push_back(ValueAt(std::string(bytes.begin(), bytes.end()), 20));
            return WriteSystemDataImage(to, name, bytes);
        });
    CSystemDataWriter writer(files);
    gv().SetFlag(20, 1);
    writer.OnFrame(gv(), *flags);
    ASSERT_EQ(writing.Wait(20000), 0) << "the write never started";
    for (int v = 2; v <= 5; ++v) {
        gv().SetFlag(20, v);
        writer.OnFrame(gv(), *flags);
        EXPECT_FALSE(gv().IsChanged()) << "the table was not taken";
    }
    EXPECT_EQ(folder.Get("save/morvel.sav"), "<missing>") << "a frame waited for the disk";
    release.SetEvent();
    EXPECT_EQ(writer.Flush(gv()), 0);
    EXPECT_TRUE(heldUntilReleased.load()) << "a frame waited for the disk";
    EXPECT_EQ(written, (std::vector<std::int32_t>{1, 5}));
    EXPECT_EQ(files->GetDroppedCount(), 3u);
    const std::string bytes = folder.Get("save/morvel.sav");
    ASSERT_EQ(bytes.size(), kSystemDataSize);
    EXPECT_EQ(ValueAt(bytes, 20), 5);
    EXPECT_EQ(ValueAt(bytes, 128), 1);
}

// A table handed over shortly after the last write waits for the writer's
// interval; the end of the run does not: its save is on disk when it
// returns, the newest table, with the changes not yet handed over.
TEST_F(SystemDataTest, TheEndOfARunWritesTheNewestTableAtOnce) {
    CSystemDataWriter writer(MakeSystemDataFileWriter());
    gv().SetFlag(20, 1);
    writer.OnFrame(gv(), *flags);
    EXPECT_EQ(writer.Flush(gv()), 0);
    gv().SetFlag(20, 2);
    writer.OnFrame(gv(), *flags);
    gv().SetFlag(20, 3);
    EXPECT_EQ(writer.Save(gv(), *flags), 0);
    const std::string bytes = folder.Get("save/morvel.sav");
    ASSERT_EQ(bytes.size(), kSystemDataSize);
    EXPECT_EQ(ValueAt(bytes, 20), 3);
    EXPECT_FALSE(gv().IsChanged());
}

// A later write replaces the file whole and never leaves a partial one.
TEST_F(SystemDataTest, RewriteReplacesTheOldFile) {
    folder.Put("save/morvel.sav", std::string(20000, '\x11'));
    gv().SetFlag(1, 2);
    ASSERT_EQ(SaveSystemData(gv(), *flags), 0);
    const std::string bytes = folder.Get("save/morvel.sav");
    ASSERT_EQ(bytes.size(), kSystemDataSize);
    EXPECT_EQ(ValueAt(bytes, 1), 2);
    EXPECT_EQ(ValueAt(bytes, 4095), 0);
}

// A save finds the file already holding the table (each start marks the data
// changed by setting the settings again before loading them): the file is left
// as it is, with no new file renamed over it. Any other file is replaced.
TEST_F(SystemDataTest, AFileHoldingTheTableAlreadyIsNotWrittenAgain) {
    gv().SetFlag(7, 5);
    ASSERT_EQ(SaveSystemData(gv(), *flags), 0);
    const std::string image = folder.Get("save/morvel.sav");
    ASSERT_EQ(image.size(), kSystemDataSize);
    auto withValue = [&image](int index, std::int32_t v) {
        std::string bytes = image;
        bytes.replace(4 * index, 4, LittleEndian(v));
        return bytes;
    };
    const struct Case {
        const char* name;
        std::string held;
        bool replaced;
    } cases[] = {
        {"the same bytes", image, false},
        {"one flag differs", withValue(7, 6), true},
        {"only the written mark (flag 128) is clear", withValue(128, 0), true},
        {"one value short", image.substr(0, kSystemDataSize - 4), true},
        {"longer", image + LittleEndian(1), true},
        {"empty", "", true},
    };
    const std::string path = folder.host() + "/save/morvel.sav";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::unlink(path.c_str());
        folder.Put("save/morvel.sav", c.held);
        struct stat before;
        ASSERT_EQ(::stat(path.c_str(), &before), 0);
        gv().SetFlag(7, 6);
        gv().SetFlag(7, 5);
        ASSERT_TRUE(gv().IsChanged());
        EXPECT_EQ(SaveSystemData(gv(), *flags), 0);
        EXPECT_FALSE(gv().IsChanged());
        EXPECT_EQ(folder.Get("save/morvel.sav"), image);
        struct stat after;
        ASSERT_EQ(::stat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino != before.st_ino, c.replaced);
    }
}

class StillClock : public platform::Clock {
public:
    StillClock() { platform::InstallClock(this); }
    ~StillClock() override { platform::InstallClock(nullptr); }
    std::uint32_t NowMs() override { return now; }
    void SleepMs(std::uint32_t ms) override { now += ms; }
    std::uint32_t now = 5000;
};

int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// A save folder the game cannot write is said on stderr at the first failure,
// then at most once a minute, while the writer keeps trying.
TEST_F(SystemDataTest, FailedWritesAreReportedOnceAMinute) {
    StillClock clock;
    folder.Put("save", "a file where the folder belongs");
    gv().SetFlag(20, 1);
    CSystemDataWriter writer;
    const struct {
        std::uint32_t at;
        int reports;
    } tries[] = {{5000, 1}, {6000, 0}, {64999, 0}, {65000, 1}, {65001, 0}, {130000, 1}};
    for (const auto& t : tries) {
        SCOPED_TRACE(t.at);
        clock.now = t.at;
        ::testing::internal::CaptureStderr();
        EXPECT_NE(writer.Save(gv(), *flags), 0);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(Lines(said), t.reports) << said;
        if (t.reports) {
            EXPECT_NE(said.find(folder.host() + "/save/morvel.sav: the system data cannot be saved"), std::string::npos)
                << said;
        }
    }
    // Once the obstacle is gone the next try writes, silently.
    ASSERT_EQ(::unlink((folder.host() + "/save").c_str()), 0);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(writer.Save(gv(), *flags), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(gv().IsChanged());
}

// A system data file that is a symbolic link to another file of the save
// folder is written at the link's target; the link stays.
TEST_F(SystemDataTest, ALinkInsideTheSaveFolderIsWrittenThrough) {
    folder.Put("save/kept/flags.bin", "old");
    ASSERT_EQ(::symlink("kept/flags.bin", (folder.host() + "/save/morvel.sav").c_str()), 0);
    gv().SetFlag(9, 99);
    ASSERT_EQ(SaveSystemData(gv(), *flags), 0);
    struct stat st;
    ASSERT_EQ(::lstat((folder.host() + "/save/morvel.sav").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    const std::string bytes = folder.Get("save/kept/flags.bin");
    ASSERT_EQ(bytes.size(), kSystemDataSize);
    EXPECT_EQ(ValueAt(bytes, 9), 99);
    flags->Clear();
    ASSERT_EQ(LoadSystemData(*flags), SystemDataRead::kLoaded);
    EXPECT_EQ(gv().GetFlag(9), 99);
}

// A system data file whose link leads out of the save folder (a game folder
// unpacked from an archive may bring one along) is neither read nor written
// through: the file out there stays as it was, the link stays, and one line
// says so for the read and the write together.
TEST_F(SystemDataTest, ALinkOutOfTheSaveFolderIsNeitherReadNorWritten) {
    const std::string outside = folder.host() + "/elsewhere/flags.bin";
    for (const std::string& target : {std::string("../elsewhere/flags.bin"), outside}) {
        SCOPED_TRACE(target);
        std::string held(kSystemDataSize, '\0');
        held.replace(4 * 9, 4, LittleEndian(7));
        folder.Put("elsewhere/flags.bin", held);
        folder.Put("save/keep", "");
        const std::string link = folder.host() + "/save/morvel.sav";
        ::unlink(link.c_str());
        ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
        gv().SetFlag(9, 99);
        ::testing::internal::CaptureStderr();
        std::string why = "untouched";
        EXPECT_EQ(LoadSystemData(*flags, &why), SystemDataRead::kRefused);
        EXPECT_EQ(why, "") << "the read was said already";
        EXPECT_EQ(gv().GetFlag(9), 99) << "a value was taken from outside";
        EXPECT_EQ(SaveSystemData(gv(), *flags), kSystemDataLeftFolder);
        EXPECT_EQ(SaveSystemData(gv(), *flags), kSystemDataLeftFolder);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(said, "morvel: save/morvel.sav is a symbolic link that leads out of the save folder (to \"" + target +
                            "\"): the game neither reads it nor writes through it\n");
        EXPECT_EQ(folder.Get("elsewhere/flags.bin"), held);
        struct stat st;
        ASSERT_EQ(::lstat(link.c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode));
        EXPECT_EQ(folder.List("save"), (std::vector<std::string>{"keep", "morvel.sav"})) << "a new file was left";
    }
}

// save/ itself may be the player's link to a folder elsewhere (another disk):
// the system data is read from there and written there, the link stays, and
// where the saves are is said once.
TEST_F(SystemDataTest, TheSaveFolderMayBeALinkToAFolderElsewhere) {
    std::string held(kSystemDataSize, '\0');
    held.replace(4 * 1234, 4, LittleEndian(1));  // a picture seen
    held.replace(4 * 103, 4, LittleEndian(40));  // the music's volume
    folder.Put("disk/saves/morvel.sav", held);
    ASSERT_EQ(::symlink((folder.host() + "/disk/saves").c_str(), (folder.host() + "/save").c_str()), 0);
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(LoadSystemData(*flags), SystemDataRead::kLoaded);
    EXPECT_EQ(gv().GetFlag(1234), 1);
    EXPECT_EQ(gv().GetFlag(103), 40);
    gv().SetFlag(1500, 1);
    ASSERT_EQ(SaveSystemData(gv(), *flags), 0);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "morvel: the saves are in " + folder.host() +
                        "/disk/saves (save/ in the game folder is a symbolic link to it)\n");
    const std::string bytes = folder.Get("disk/saves/morvel.sav");
    ASSERT_EQ(bytes.size(), kSystemDataSize);
    EXPECT_EQ(ValueAt(bytes, 1234), 1);
    EXPECT_EQ(ValueAt(bytes, 1500), 1);
    struct stat st;
    ASSERT_EQ(::lstat((folder.host() + "/save").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

// A read that is refused never leads to the defaults written over the file
// it refused. save/ is the player's link to a disk that is not mounted when
// the game starts: nothing is read, and once the disk is there, the writer
// still leaves the file on it as it is, for the whole run.
TEST_F(SystemDataTest, AFileTheLoadRefusedIsNeverWrittenOver) {
    const std::string disk = folder.host() + "/disk";
    ASSERT_EQ(::symlink((disk + "/saves").c_str(), (folder.host() + "/save").c_str()), 0);
    gv().SetDefaultSettings();
    ::testing::internal::CaptureStderr();
    std::string why;
    ASSERT_EQ(LoadSystemData(*flags, &why), SystemDataRead::kRefused);
    EXPECT_EQ(why,
              "save/ is a symbolic link to \"" + disk + "/saves\", which cannot be opened (No such file or directory)");
    CSystemDataWriter writer;
    writer.KeepFile(why);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("the system data is not read"), std::string::npos) << said;
    EXPECT_NE(said.find("is not saved"), std::string::npos) << said;

    std::string held(kSystemDataSize, '\0');
    held.replace(4 * 1234, 4, LittleEndian(1));
    folder.Put("disk/saves/morvel.sav", held);  // the disk is mounted
    ASSERT_TRUE(gv().IsChanged());
    for (int frame = 0; frame <= 2 * CSystemDataWriter::kRetryFrames; ++frame) writer.OnFrame(gv(), *flags);
    writer.Flush(gv());
    EXPECT_NE(writer.Save(gv(), *flags), 0);
    EXPECT_EQ(folder.Get("disk/saves/morvel.sav"), held);
}

// A named pipe in the file's place does not hold the start: it is not read,
// and the file is not taken as missing.
TEST_F(SystemDataTest, APipeIsNoSystemData) {
    folder.Put("save/keep", "");
    ASSERT_EQ(::mkfifo((folder.host() + "/save/morvel.sav").c_str(), 0644), 0);
    gv().SetFlag(5, 9);
    ::testing::internal::CaptureStderr();
    std::string why;
    EXPECT_EQ(LoadSystemData(*flags, &why), SystemDataRead::kRefused);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("a named pipe"), std::string::npos);
    EXPECT_EQ(why, "a named pipe, not a file");
    EXPECT_EQ(gv().GetFlag(5), 9);
}

}  // namespace
