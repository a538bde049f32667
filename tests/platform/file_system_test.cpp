// The host file service: system names (Shift-JIS, "\" separators, drives)
// reach host files (UTF-8, "/"), matching case where the exact name is missing.
#include "platform/file_system.h"
#include "platform/text.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace {

class HostFolder : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/morvel-fs-XXXXXX";
        host_ = ::mkdtemp(pattern);
        // The system spelling: the host root is a drive, "\" between folders.
        system_ = platform::SystemPathFromHost(host_);
    }
    void TearDown() override { std::system(("rm -rf '" + host_ + "'").c_str()); }

    void Put(const std::string& relative, const std::string& bytes) {
        const int fd = ::open((host_ + "/" + relative).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0) << relative;
        ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        ::close(fd);
    }
    void Dir(const std::string& relative) { ::mkdir((host_ + "/" + relative).c_str(), 0755); }

    std::string host_;
    std::string system_;
};

// A folder's names are matched by case from what it held when last read:
// one that has settled (its times long past) is read again once an entry
// comes or goes, even where its modification time was set back to what it
// was (its change time still moves), and one changed in the last moments is
// read on every match.
TEST_F(HostFolder, CaseMatchingSeesEntriesThatCameAfterTheFolderWasRead) {
    Dir("Pics");
    Put("Pics/Title.bmp", "a");
    const std::string folder = host_ + "/Pics";
    const auto settle = [&] {
        const timespec past[2] = {{1'000'000, 0}, {1'000'000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, folder.c_str(), past, 0), 0);
    };
    const std::string wanted = system_ + "\\pics\\TITLE.BMP";
    settle();
    EXPECT_EQ(platform::HostPath(wanted), folder + "/Title.bmp");
    EXPECT_EQ(platform::HostPath(wanted), folder + "/Title.bmp");
    ASSERT_EQ(::rename((folder + "/Title.bmp").c_str(), (folder + "/tITLE.bmp").c_str()), 0);
    settle();
    EXPECT_EQ(platform::HostPath(wanted), folder + "/tITLE.bmp") << "after a rename, times set back";
    ASSERT_EQ(::unlink((folder + "/tITLE.bmp").c_str()), 0);
    EXPECT_EQ(platform::HostPath(wanted), folder + "/TITLE.BMP") << "gone: the name as written";
    Put("Pics/title.BMP", "b");
    EXPECT_EQ(platform::HostPath(wanted), folder + "/title.BMP") << "changed just now";
}

TEST_F(HostFolder, SystemSpellingOfHostPaths) {
    EXPECT_EQ(platform::SystemPathFromHost("/a/b"), "C:\\a\\b");
    EXPECT_EQ(platform::SystemPathFromHost("/tmp/\xE8\xA1\xA8"), "C:\\tmp\\表");  // UTF-8 名 to Shift-JIS
    const std::string current = platform::CurrentDirectory();
    ASSERT_GE(current.size(), 3u);
    EXPECT_EQ(current.substr(0, 3), "C:\\");
    EXPECT_EQ(current.back(), '\\');
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_EQ(platform::HostPath(current), cwd);
}

// The second byte of 表, ソ, 十 and 能 is the byte of "\": a folder named so
// does not end in a separator, and its current directory gets one.
TEST_F(HostFolder, FoldersEndingInADoubleByteCharacterGetTheirSeparator) {
    const struct {
        std::string path;
        bool ends;
    } cases[] = {
        {"C:\\game\\", true}, {"C:/game/", true},   {"C:\\game", false}, {"C:\\表", false},
        {"C:\\ソ", false},    {"C:\\十", false},    {"C:\\能", false},   {"C:\\表\\", true},
        {"", false},          {"C:\\x\x81", false},  // a lead byte cut off from its second byte
    };
    for (const auto& c : cases) EXPECT_EQ(platform::EndsWithSeparator(c.path), c.ends) << c.path;

    char saved[4096];
    ASSERT_NE(::getcwd(saved, sizeof saved), nullptr);
    for (const char* name : {"\xE8\xA1\xA8", "\xE3\x82\xBD", "\xE5\x8D\x81", "\xE8\x83\xBD"}) {  // 表 ソ 十 能
        Dir(name);
        ASSERT_EQ(::chdir((host_ + "/" + name).c_str()), 0);
        const std::string current = platform::CurrentDirectory();
        ASSERT_EQ(::chdir(saved), 0);
        EXPECT_EQ(current, system_ + "\\" + platform::Utf8ToSjis(name) + "\\");
        EXPECT_EQ(platform::HostPath(current + "x.txt"), host_ + "/" + name + "/x.txt");
    }
}

// A folder whose name has no Shift-JIS form keeps its host spelling: an
// accented letter, an emoji, a byte that is no UTF-8, and two such folders
// whose system spellings would read the same.
TEST_F(HostFolder, FoldersWithoutAShiftJisFormKeepTheirHostSpelling) {
    char saved[4096];
    ASSERT_NE(::getcwd(saved, sizeof saved), nullptr);
    std::vector<std::string> spellings;
    for (const char* name : {"Jos\xC3\xA9", "\xF0\x9F\x8E\xAE", "caf\xE9", "\xC3\xBC", "\xC3\xB6"}) {
        const std::string folder = host_ + "/" + name;
        Dir(name);
        Dir(std::string(name) + "/Sub");
        Put(std::string(name) + "/Sub/a.txt", "a");
        ASSERT_EQ(::chdir(folder.c_str()), 0);
        const std::string current = platform::CurrentDirectory();
        ASSERT_EQ(::chdir(saved), 0);
        ASSERT_TRUE(current.starts_with(system_ + "\\")) << current;
        EXPECT_TRUE(platform::EndsWithSeparator(current));
        spellings.push_back(current);
        // Names below it are found as any other, in any case.
        EXPECT_EQ(platform::HostPath(current), folder) << name;
        EXPECT_EQ(platform::HostPath(current + "SUB\\A.TXT"), folder + "/Sub/a.txt") << name;
        EXPECT_EQ(platform::HostPath(current + "sub/../Sub/new.txt"), folder + "/Sub/new.txt") << name;
        EXPECT_EQ(platform::SystemPathFromHost(folder + "/Sub/a.txt"), current + "Sub\\a.txt") << name;
        platform::InputFile file;
        EXPECT_TRUE(file.Open(current + "sub\\a.txt")) << name;
    }
    // "\xC3\xBC" and "\xC3\xB6" both lose their letter to "?": each got a
    // spelling of its own.
    std::sort(spellings.begin(), spellings.end());
    EXPECT_EQ(std::adjacent_find(spellings.begin(), spellings.end()), spellings.end());
}

TEST_F(HostFolder, ANameBelowAKeptFolderThatCannotBeSpelledIsSaid) {
    Dir("Jos\xC3\xA9");
    const std::string folder = platform::KeepHostSpelling(host_ + "/Jos\xC3\xA9");
    const struct {
        std::string name;
        const char* said;
    } cases[] = {
        {"caf\xC3\xA9.txt", "U+00E9 has no Shift-JIS form"},
        {"x\xE9.txt", "the byte 0xE9 has no Shift-JIS form"},
        {"\xE8\xA1\xA8.txt", nullptr},  // 表 has one
    };
    for (const auto& c : cases) {
        ::testing::internal::CaptureStderr();
        const std::string system = platform::SystemPathFromHost(host_ + "/Jos\xC3\xA9/" + c.name);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_TRUE(system.starts_with(folder + "\\")) << system;
        if (c.said) {
            EXPECT_NE(said.find(c.said), std::string::npos) << said;
        } else {
            EXPECT_EQ(said, "");
            EXPECT_EQ(system, folder + "\\" + platform::Utf8ToSjis(c.name));
        }
    }
}

TEST_F(HostFolder, HostPathsOfSystemNames) {
    Dir("BG");
    Put("BG/Title.bmp", "t");
    Dir("\xE8\xA1\xA8");  // 表, whose Shift-JIS second byte is a backslash
    Put("\xE8\xA1\xA8/x.txt", "x");
    const struct {
        std::string system;
        std::string host;
    } cases[] = {
        {system_ + "\\bg\\TITLE.BMP", host_ + "/BG/Title.bmp"},
        {system_ + "/BG/./Title.bmp", host_ + "/BG/Title.bmp"},
        {system_ + "\\bg\\..\\BG\\title.bmp", host_ + "/BG/Title.bmp"},
        {system_ + "\\表\\X.TXT", host_ + "/\xE8\xA1\xA8/x.txt"},
        {system_ + "\\bg\\new.bmp", host_ + "/BG/new.bmp"},  // a new name keeps its spelling
        {system_ + "\\NEW\\Sub\\a", host_ + "/NEW/Sub/a"},
        {"D:\\", "/"},
        {"\\\\srv\\share\\x", "/srv/share/x"},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::HostPath(c.system), c.host) << c.system;
}

TEST_F(HostFolder, ExactNamesWinOverOtherCases) {
    Put("a.txt", "lower");
    Put("A.TXT", "upper");
    EXPECT_EQ(platform::HostPath(system_ + "\\A.TXT"), host_ + "/A.TXT");
    EXPECT_EQ(platform::HostPath(system_ + "\\a.txt"), host_ + "/a.txt");
    EXPECT_EQ(platform::HostPath(system_ + "\\A.txt"), host_ + "/A.TXT");  // the smallest of the matches
}

TEST_F(HostFolder, ReadingWholeFilesAndSeeking) {
    Put("data.bin", "0123456789");
    platform::InputFile file;
    ASSERT_TRUE(file.Open(system_ + "\\DATA.BIN"));
    std::uint64_t size = 0;
    ASSERT_TRUE(file.Size(size));
    EXPECT_EQ(size, 10u);
    char buffer[8] = {};
    ASSERT_TRUE(file.Seek(6));
    EXPECT_TRUE(file.Read(buffer, 4));
    EXPECT_EQ(std::string(buffer, 4), "6789");
    EXPECT_FALSE(file.Read(buffer, 1));  // at the end
    EXPECT_TRUE(file.Close());
    Dir("folder");
    EXPECT_FALSE(file.Open(system_ + "\\folder"));
    EXPECT_FALSE(file.Open(system_ + "\\missing"));
    EXPECT_TRUE(platform::FileExists(system_ + "\\data.bin"));
    EXPECT_FALSE(platform::FileExists(system_ + "\\folder"));
}

TEST_F(HostFolder, ReplacingRenamingAndRemoving) {
    Put("save.dat", "old");
    EXPECT_EQ(platform::ReplaceFile(system_ + "\\SAVE.DAT", "new!", 4), platform::WriteResult::Done);
    platform::InputFile file;
    ASSERT_TRUE(file.Open(system_ + "\\save.dat"));
    char buffer[4];
    ASSERT_TRUE(file.Read(buffer, 4));
    EXPECT_EQ(std::string(buffer, 4), "new!");
    file.Close();
    EXPECT_EQ(platform::ReplaceFile(system_ + "\\missing\\x", "x", 1), platform::WriteResult::NotCreated);
    EXPECT_TRUE(platform::RenameFile(system_ + "\\save.dat", system_ + "\\moved.dat"));
    EXPECT_FALSE(platform::FileExists(system_ + "\\save.dat"));
    EXPECT_TRUE(platform::RemoveFile(system_ + "\\MOVED.dat"));
    EXPECT_FALSE(platform::RemoveFile(system_ + "\\moved.dat"));
    std::vector<platform::DirectoryEntry> entries;
    ASSERT_TRUE(platform::ListDirectory(system_, entries));
    EXPECT_TRUE(entries.empty());  // no files left behind by the replacement
}

TEST_F(HostFolder, StreamsForWritingAppearOnlyWhenClosed) {
    Put("t.txt", "old");
    platform::Stream stream;
    ASSERT_TRUE(platform::OpenStream(system_ + "\\T.TXT", "w", stream));
    std::fputs("new", stream.file);
    std::fflush(stream.file);
    platform::InputFile file;
    char buffer[3];
    ASSERT_TRUE(file.Open(system_ + "\\t.txt"));
    ASSERT_TRUE(file.Read(buffer, 3));
    EXPECT_EQ(std::string(buffer, 3), "old");
    file.Close();
    EXPECT_EQ(platform::CloseStream(stream), 0);
    ASSERT_TRUE(file.Open(system_ + "\\t.txt"));
    ASSERT_TRUE(file.Read(buffer, 3));
    EXPECT_EQ(std::string(buffer, 3), "new");
    // A stream whose writes failed leaves the old file alone.
    ASSERT_TRUE(platform::OpenStream(system_ + "\\t.txt", "w", stream));
    stream.failed = true;
    EXPECT_EQ(platform::CloseStream(stream), EOF);
    EXPECT_FALSE(platform::OpenStream(system_ + "\\none\\t.txt", "w", stream));
    EXPECT_FALSE(platform::OpenStream(system_ + "\\none.txt", "r", stream));
}

// A pipe, a socket or a device where a data file is expected would block the
// start or never end: only regular files are read, the rest counts as missing
// and says so once.
TEST_F(HostFolder, SpecialFilesAreNotThere) {
    ASSERT_EQ(::mkfifo((host_ + "/pipe.dat").c_str(), 0644), 0);
    const struct {
        std::string system;
        std::string said;  // what stderr names, empty: nothing
    } cases[] = {
        {system_ + "\\PIPE.DAT", host_ + "/pipe.dat: a named pipe, not a file; taken as missing"},
        {"C:\\dev\\null", "/dev/null: a character device, not a file; taken as missing"},
    };
    for (const auto& c : cases) {
        ::testing::internal::CaptureStderr();
        platform::InputFile file;
        EXPECT_FALSE(file.Open(c.system)) << c.system;
        EXPECT_FALSE(platform::FileExists(c.system)) << c.system;
        platform::Stream stream;
        EXPECT_FALSE(platform::OpenStream(c.system, "rb", stream)) << c.system;
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(said, "morvel: " + c.said + "\n") << "reported once, naming the host path";
    }
    // A folder under a file's name stays quiet: callers probe for folders.
    Dir("sub");
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(platform::FileExists(system_ + "\\sub"));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// What stands under a name that does not open is told, for the messages that
// say why a file of the game did not load; a name with nothing under it has
// no error of its own (the archives are looked at next).
TEST_F(HostFolder, OpenSaysWhySomethingThereDoesNotOpen) {
    Dir("sub");
    ASSERT_EQ(::mkfifo((host_ + "/pipe.dat").c_str(), 0644), 0);
    ASSERT_EQ(::symlink("loop.txt", (host_ + "/loop.txt").c_str()), 0);
    Put("plain.txt", "x");
    const struct {
        std::string name;
        std::string error;
    } cases[] = {
        {"missing.txt", ""},
        {"missing\\deeper.txt", ""},
        {"plain.txt\\below.txt", ""},
        {"sub", "a folder, not a file"},
        {"pipe.dat", "a named pipe, not a file"},
        {"loop.txt", std::generic_category().message(ELOOP)},
        {"plain.txt", ""},
    };
    for (const auto& c : cases) {
        ::testing::internal::CaptureStderr();
        platform::InputFile file;
        EXPECT_EQ(file.Open(system_ + "\\" + c.name), c.name == "plain.txt") << c.name;
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(file.OpenError(), c.error) << c.name;
    }
}

// A file reached through a symbolic link is replaced at the link's target,
// by a new file renamed over it there; the link stays a link.
TEST_F(HostFolder, WritesGoThroughSymbolicLinks) {
    Dir("real");
    Put("real/data.sav", "old");
    Dir("save");
    ASSERT_EQ(::symlink("../real/data.sav", (host_ + "/save/link.sav").c_str()), 0);
    ASSERT_EQ(::symlink("link.sav", (host_ + "/save/chain.sav").c_str()), 0);  // a link to a link
    auto contents = [&](const std::string& relative) {
        platform::InputFile file;
        std::uint64_t size = 0;
        if (!file.Open(system_ + "\\" + relative) || !file.Size(size)) return std::string("<none>");
        std::string text(size, '\0');
        if (!file.Read(text.data(), size)) return std::string("<unread>");
        return text;
    };
    auto isLink = [&](const std::string& relative) {
        struct stat st;
        return ::lstat((host_ + "/" + relative).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
    };
    EXPECT_EQ(platform::ReplaceFile(system_ + "\\save\\LINK.SAV", "one", 3), platform::WriteResult::Done);
    EXPECT_EQ(contents("real\\data.sav"), "one");
    platform::Stream stream;
    ASSERT_TRUE(platform::OpenStream(system_ + "\\save\\chain.sav", "wb", stream));
    std::fputs("two", stream.file);
    EXPECT_EQ(platform::CloseStream(stream), 0);
    EXPECT_EQ(contents("real\\data.sav"), "two");
    for (const char* link : {"save/link.sav", "save/chain.sav"}) EXPECT_TRUE(isLink(link)) << link;
    // Nothing was left beside the links or the targets.
    std::vector<platform::DirectoryEntry> entries;
    ASSERT_TRUE(platform::ListDirectory(system_ + "\\save", entries));
    EXPECT_EQ(entries.size(), 2u);
    ASSERT_TRUE(platform::ListDirectory(system_ + "\\real", entries));
    EXPECT_EQ(entries.size(), 1u);
}

// A write judged inside a folder goes where a read inside it would: a name
// whose links end inside the folder is written there, one whose links lead
// out (by a relative or an absolute link, or a chain whose last link leaves)
// writes nothing anywhere and says LeftFolder. The same for a path and for a
// folder held open; the link stays a link either way.
TEST_F(HostFolder, WritesInsideAFolderJudgeLinksAsReadsDo) {
    Dir("game");
    Dir("game/save");
    Dir("game/save/kept");
    const auto contents = [&](const std::string& relative) {
        platform::InputFile file;
        std::uint64_t size = 0;
        if (!file.Open(platform::SystemPathFromHost(host_ + "/" + relative)) || !file.Size(size))
            return std::string("<none>");
        std::string text(size, '\0');
        if (!file.Read(text.data(), size)) return std::string("<unread>");
        return text;
    };
    const auto put = [&] {
        Put("outside.bin", "outside");
        Put("game/save/kept/data.bin", "inside");
    };
    const struct {
        const char* name;
        const char* link;  // what the name holds; null: a plain file
        const char* chain;
        const char* written;  // the file that takes the bytes; null: refused
    } cases[] = {
        {"plain.sav", nullptr, nullptr, "game/save/plain.sav"},
        {"in.sav", "kept/data.bin", nullptr, "game/save/kept/data.bin"},
        {"up.sav", "../../outside.bin", nullptr, nullptr},
        {"abs.sav", "@/outside.bin", nullptr, nullptr},
        {"chain.sav", "kept/hop.bin", "../../../outside.bin", nullptr},
        {"absin.sav", "@/game/save/kept/data.bin", nullptr, "game/save/kept/data.bin"},
    };
    for (const auto& c : cases) {
        const std::string path = host_ + "/game/save/" + c.name;
        const auto target = [&](const char* text) { return text[0] == '@' ? host_ + (text + 1) : std::string(text); };
        for (const bool held : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (held ? " in a held folder" : " by its path"));
            put();
            ::unlink(path.c_str());
            ::unlink((host_ + "/game/save/kept/hop.bin").c_str());
            if (c.link) {
                ASSERT_EQ(::symlink(target(c.link).c_str(), path.c_str()), 0);
            } else {
                Put(std::string("game/save/") + c.name, "old");
            }
            if (c.chain) {
                ASSERT_EQ(::symlink(c.chain, (host_ + "/game/save/kept/hop.bin").c_str()), 0);
            }
            platform::WriteResult result;
            if (held) {
                platform::HeldFolder folder;
                ASSERT_TRUE(folder.Open(system_ + "\\game\\save")) << folder.Error();
                result = platform::ReplaceFile(folder, c.name, "new", 3);
            } else {
                result = platform::ReplaceFile(system_ + "\\game\\save\\" + c.name, "new", 3, system_ + "\\game\\save");
            }
            EXPECT_EQ(contents("outside.bin"), "outside") << "written outside the folder";
            struct stat st;
            ASSERT_EQ(::lstat(path.c_str(), &st), 0);
            EXPECT_EQ(S_ISLNK(st.st_mode), c.link != nullptr);
            if (!c.written) {
                EXPECT_EQ(result, platform::WriteResult::LeftFolder);
                EXPECT_EQ(contents("game/save/kept/data.bin"), "inside");
            } else {
                EXPECT_EQ(result, platform::WriteResult::Done);
                EXPECT_EQ(contents(c.written), "new");
            }
            // Nothing was left beside the names.
            std::vector<platform::DirectoryEntry> entries;
            ASSERT_TRUE(platform::ListDirectory(system_ + "\\game\\save", entries));
            for (const auto& entry : entries) EXPECT_FALSE(entry.name.starts_with(".morvel-write-")) << entry.name;
        }
    }
}

// A write replaces only a regular file. A rename over a pipe (or, run as
// root, a device node) would put a plain file in its place, and a link that
// leads nowhere would make a new file wherever it points: each is refused,
// said once with the name, and leaves every entry as it was.
TEST_F(HostFolder, WritesNeverReplaceWhatIsNotAFile) {
    Dir("save");
    Dir("real");
    ASSERT_EQ(::mkfifo((host_ + "/real/pipe").c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo((host_ + "/save/fifo.sav").c_str(), 0644), 0);
    ASSERT_EQ(::symlink("../real/pipe", (host_ + "/save/to-pipe.sav").c_str()), 0);
    ASSERT_EQ(::symlink("to-pipe.sav", (host_ + "/save/chain.sav").c_str()), 0);
    Dir("save/folder.sav");
    ASSERT_EQ(::symlink((host_ + "/real/absent.sav").c_str(), (host_ + "/save/dangling.sav").c_str()), 0);
    ASSERT_EQ(::symlink("../nowhere/x.sav", (host_ + "/save/no-folder.sav").c_str()), 0);
    ASSERT_EQ(::symlink("loop-b.sav", (host_ + "/save/loop-a.sav").c_str()), 0);
    ASSERT_EQ(::symlink("loop-a.sav", (host_ + "/save/loop-b.sav").c_str()), 0);
    ASSERT_EQ(::symlink("self.sav", (host_ + "/save/self.sav").c_str()), 0);
    const std::string save = host_ + "/save/";
    const struct {
        const char* name;
        std::string said;
    } cases[] = {
        {"fifo.sav", save + "fifo.sav: a named pipe, not a file"},
        {"to-pipe.sav", save + "to-pipe.sav: a named pipe, not a file (through a link: " + save + "../real/pipe)"},
        {"chain.sav", save + "chain.sav: a named pipe, not a file (through a link: " + save + "../real/pipe)"},
        {"folder.sav", save + "folder.sav: a folder, not a file"},
        {"dangling.sav", save + "dangling.sav: a symbolic link to " + host_ + "/real/absent.sav, which does not exist"},
        {"no-folder.sav",
         save + "no-folder.sav: a symbolic link to " + save + "../nowhere/x.sav, which does not exist"},
        {"loop-a.sav", save + "loop-a.sav: symbolic links that go round in a loop"},
        {"self.sav", save + "self.sav: symbolic links that go round in a loop"},
    };
    auto kindOf = [&](const std::string& relative) {
        struct stat st;
        if (::lstat((host_ + "/" + relative).c_str(), &st) != 0) return std::string("none");
        if (S_ISLNK(st.st_mode)) return std::string("link");
        if (S_ISFIFO(st.st_mode)) return std::string("pipe");
        if (S_ISDIR(st.st_mode)) return std::string("folder");
        return std::string("file");
    };
    for (const auto& c : cases) {
        const std::string relative = std::string("save/") + c.name;
        const std::string before = kindOf(relative);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(platform::ReplaceFile(system_ + "\\save\\" + c.name, "data", 4), platform::WriteResult::NotCreated)
            << c.name;
        platform::Stream stream;
        EXPECT_FALSE(platform::OpenStream(system_ + "\\save\\" + c.name, "wb", stream)) << c.name;
        EXPECT_EQ(stream.file, nullptr) << c.name;
        EXPECT_EQ(platform::ReplaceFile(system_ + "\\save\\" + c.name, "again", 5), platform::WriteResult::NotCreated);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "morvel: " + c.said + "; nothing is written there\n")
            << "said once, with the name";
        EXPECT_EQ(kindOf(relative), before) << c.name;
    }
    EXPECT_EQ(kindOf("real/pipe"), "pipe");
    EXPECT_EQ(kindOf("real/absent.sav"), "none") << "a dangling link made a file";
    EXPECT_EQ(kindOf("nowhere"), "none");
    // No new file was left anywhere: the folders hold what the test made.
    for (const char* folder : {"save", "real"}) {
        DIR* dir = ::opendir((host_ + "/" + folder).c_str());
        ASSERT_NE(dir, nullptr);
        while (const dirent* entry = ::readdir(dir))
            EXPECT_EQ(std::string(entry->d_name).find(".morvel-write-"), std::string::npos) << entry->d_name;
        ::closedir(dir);
    }
    // A new name in the same folder is still written.
    EXPECT_EQ(platform::ReplaceFile(system_ + "\\save\\new.sav", "new", 3), platform::WriteResult::Done);
    EXPECT_EQ(kindOf("save/new.sav"), "file");
}

// Past the host's file-size limit a write fails as on a full disk, leaving
// the old file whole, instead of the process dying by a signal. Run in a
// child process: the limit and the signal's handling are the process's.
TEST_F(HostFolder, WritesPastTheFileSizeLimitFailWithoutASignal) {
    Put("big.sav", "old");
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const struct rlimit limit { 1024, 1024 };
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(10);
        platform::LetWritesFailPastFileSizeLimit();
        const std::string big(4096, 'n');
        if (platform::ReplaceFile(system_ + "\\big.sav", big.data(), big.size()) != platform::WriteResult::WriteFailed)
            ::_exit(11);
        platform::Stream stream;
        if (!platform::OpenStream(system_ + "\\big.sav", "wb", stream)) ::_exit(12);
        std::fwrite(big.data(), 1, big.size(), stream.file);
        ::_exit(platform::CloseStream(stream) == EOF ? 0 : 13);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    platform::InputFile file;
    ASSERT_TRUE(file.Open(system_ + "\\big.sav"));
    std::uint64_t size = 0;
    EXPECT_TRUE(file.Size(size));
    EXPECT_EQ(size, 3u);
    std::vector<platform::DirectoryEntry> entries;
    ASSERT_TRUE(platform::ListDirectory(system_, entries));
    EXPECT_EQ(entries.size(), 1u) << "a new file was left beside the old one";
}

TEST_F(HostFolder, StaleReplacementsAreRemovedAndNothingElse) {
    // A process killed while writing leaves the new file beside the target.
    platform::Stream stream;
    ASSERT_TRUE(platform::OpenStream(system_ + "\\save00.sav", "wb", stream));
    std::fputs("half", stream.file);
    std::fclose(stream.file);
    stream.file = nullptr;
    Put("save00.sav", "kept");
    Put(".morvel-write-AbC123", "stale");
    Put(".morvel-write-short", "not one of ours");
    Put("morvel-write-xxxxxx", "not hidden");
    Dir(".morvel-write-folder");
    Dir(".morvel-write-QQQQQQ");
    EXPECT_EQ(platform::RemoveStaleReplacements(system_), 2);
    std::vector<platform::DirectoryEntry> entries;
    ASSERT_TRUE(platform::ListDirectory(system_, entries));
    std::vector<std::string> names;
    for (const auto& e : entries) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{".morvel-write-QQQQQQ", ".morvel-write-folder", ".morvel-write-short",
                                               "morvel-write-xxxxxx", "save00.sav"}));
    EXPECT_EQ(platform::RemoveStaleReplacements(system_ + "\\absent"), 0);
}

// One holder at a time, whether the other claim is in this process or in
// another, and a holder that ends leaves the folder free without a word.
TEST_F(HostFolder, AFolderIsClaimedByOneHolderAtATime) {
    using Result = platform::FolderClaim::Result;
    Dir("game");
    const std::string folder = system_ + "\\game";
    {
        platform::FolderClaim first, second;
        ASSERT_EQ(first.Claim(folder), Result::Claimed);
        EXPECT_EQ(second.Claim(folder), Result::InUse);
        EXPECT_EQ(second.HolderProcess(), ::getpid());
        EXPECT_FALSE(second.IsHeld());
        first.Release();
        EXPECT_EQ(second.Claim(folder), Result::Claimed);
    }
    int ready[2], done[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        ::close(done[1]);
        platform::FolderClaim held;
        const char said = held.Claim(folder) == Result::Claimed ? 'y' : 'n';
        if (::write(ready[1], &said, 1) != 1) ::_exit(2);
        char end;
        // Holds the folder until the parent closes the pipe, then ends
        // without letting go in any other way.
        while (::read(done[0], &end, 1) < 0 && errno == EINTR) {
        }
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(done[0]);
    char said = 0;
    ASSERT_EQ(::read(ready[0], &said, 1), 1);
    EXPECT_EQ(said, 'y');
    platform::FolderClaim here;
    EXPECT_EQ(here.Claim(folder), Result::InUse);
    EXPECT_EQ(here.HolderProcess(), child) << "the holder is named by its mark";
    ::close(done[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(here.Claim(folder), Result::Claimed);
    ::close(ready[0]);
    // The claims left nothing in the folder but the lock file, the player's
    // alone.
    std::vector<platform::DirectoryEntry> entries;
    ASSERT_TRUE(platform::ListDirectory(folder, entries));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, platform::FolderClaim::kLockFileName);
    struct stat st;
    ASSERT_EQ(::stat((host_ + "/game/" + platform::FolderClaim::kLockFileName).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    platform::FolderClaim absent;
    EXPECT_EQ(absent.Claim(system_ + "\\absent"), Result::Unavailable);
    EXPECT_FALSE(absent.Error().empty());
}

const char* ResultName(platform::FolderClaim::Result result) {
    switch (result) {
        case platform::FolderClaim::Result::Claimed: return "Claimed";
        case platform::FolderClaim::Result::InUse: return "InUse";
        case platform::FolderClaim::Result::HeldByOther: return "HeldByOther";
        default: return "Unavailable";
    }
}

// The user the claims run as where the test runs as root, to whom file
// permissions apply.
constexpr uid_t kOrdinaryUser = 65534;

// Runs `turns` in a child process, as kOrdinaryUser where the test runs as
// root, and gives what it said.
std::string AsOrdinaryUser(const std::function<std::string()>& turns) {
    int said[2];
    if (::pipe(said) != 0) return "<no pipe>";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(said[0]);
        if (::geteuid() == 0 && (::setgid(kOrdinaryUser) != 0 || ::setuid(kOrdinaryUser) != 0)) ::_exit(100);
        const std::string text = turns();
        ::_exit(::write(said[1], text.data(), text.size()) == static_cast<ssize_t>(text.size()) ? 0 : 101);
    }
    ::close(said[1]);
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = ::read(said[0], buffer, sizeof buffer)) != 0;) {
        if (n > 0)
            text.append(buffer, static_cast<std::size_t>(n));
        else if (errno != EINTR)
            break;
    }
    ::close(said[0]);
    int status = -1;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return "<no child>";
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) text += "<child ended with " + std::to_string(status) + ">";
    return text;
}

// What a host path holds as a name: the entry itself (a link as a link) and
// a regular file's bytes.
std::string EntryState(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return "missing";
    std::string state = std::to_string(st.st_ino) + " mode " + std::to_string(st.st_mode) + " links " +
                        std::to_string(st.st_nlink) + " owner " + std::to_string(st.st_uid) + " changed " +
                        std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
    if (S_ISREG(st.st_mode)) {
        std::ifstream in(path, std::ios::binary);
        state +=
            " holding \"" + std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) + "\"";
    }
    return state;
}

// Something else than the game's lock file stands where it goes: a folder or
// a link shipped with the game, a file that the player may not write (made
// read-only, or another user's in a shared folder), a hard link (its other
// name anywhere, out of the game folder too), a file with something else in
// it. The claim is still one holder's at a time, in this process or another,
// and what stands there is left as it is: neither made, nor written, nor
// truncated, nor is a link's target. The claims run as an ordinary user, to
// whom the file's permissions apply.
TEST_F(HostFolder, WhatStandsInsteadOfTheLockFileStillKeepsOneHolder) {
    using Result = platform::FolderClaim::Result;
    const bool root = ::geteuid() == 0;
    ASSERT_EQ(::chmod(host_.c_str(), 0755), 0);
    const std::string lock = std::string("game/") + platform::FolderClaim::kLockFileName;
    const std::string lockPath = host_ + "/" + lock;
    // Made as the user the claims run as.
    const auto own = [&](const std::string& path) {
        if (root) {
            ASSERT_EQ(::lchown(path.c_str(), kOrdinaryUser, kOrdinaryUser), 0);
        }
    };
    const auto file = [&](const std::string& relative, const char* text, mode_t mode) {
        Put(relative, text);
        own(host_ + "/" + relative);
        ASSERT_EQ(::chmod((host_ + "/" + relative).c_str(), mode), 0);
    };
    const struct {
        const char* what;
        std::function<void()> make;
        std::string said;
        bool needsRoot = false;
    } cases[] = {
        {"a folder", [&] { Dir(lock); }, ".morvel-lock is a folder, not the game's lock file"},
        {"a link to a file elsewhere",
         [&] {
             file("elsewhere.txt", "kept", 0644);
             ASSERT_EQ(::symlink((host_ + "/elsewhere.txt").c_str(), lockPath.c_str()), 0);
         },
         ".morvel-lock is a symbolic link, not the game's lock file"},
        {"a link to nothing", [&] { ASSERT_EQ(::symlink("../absent.txt", lockPath.c_str()), 0); },
         ".morvel-lock is a symbolic link, not the game's lock file"},
        {"a read-only lock file", [&] { file(lock, "morvel game folder claim by process 1\n", 0444); },
         ".morvel-lock cannot be opened for writing: Permission denied"},
        {"another user's lock file",
         [&] {
             Put(lock, "morvel game folder claim by process 1\n");
             ASSERT_EQ(::chmod(lockPath.c_str(), 0600), 0);
         },
         ".morvel-lock belongs to another user (user " + std::to_string(::geteuid()) +
             ") and cannot be opened for writing",
         true},
        {"a hard link to a file elsewhere",
         [&] {
             file("elsewhere.txt", "kept", 0644);
             ASSERT_EQ(::link((host_ + "/elsewhere.txt").c_str(), lockPath.c_str()), 0);
         },
         ".morvel-lock is a file of 2 names (a hard link), not the game's lock file"},
        {"a file with something else in it", [&] { file(lock, "the player's note\n", 0644); },
         ".morvel-lock holds \"the player's note\", not the game's lock file"},
    };
    const std::string folder = system_ + "\\game";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && !root) {
            std::printf("not run: %s (only root makes a file of another user)\n", c.what);
            continue;
        }
        std::system(("rm -rf '" + host_ + "/game' '" + host_ + "/elsewhere.txt'").c_str());
        Dir("game");
        c.make();
        // Set in the past, so that a write in this second shows.
        const timespec past[2] = {{1'000'000, 0}, {1'000'000, 0}};
        ::utimensat(AT_FDCWD, (host_ + "/elsewhere.txt").c_str(), past, 0);
        ::utimensat(AT_FDCWD, lockPath.c_str(), past, AT_SYMLINK_NOFOLLOW);
        const std::string lockBefore = EntryState(lockPath);
        const std::string elsewhereBefore = EntryState(host_ + "/elsewhere.txt");
        const std::string said = AsOrdinaryUser([&] {
            platform::FolderClaim first, second;
            std::string text = ResultName(first.Claim(folder)) + first.Error();
            text += std::string("; ") + ResultName(second.Claim(folder)) + ": " + second.Error();
            const pid_t child = ::fork();
            if (child == 0) {
                platform::FolderClaim elsewhere;
                ::_exit(elsewhere.Claim(folder) == Result::InUse ? 0 : 1);
            }
            int status = -1;
            const bool refused =
                child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
            text += refused ? "; refused in another process" : "; claimed in another process too";
            first.Release();
            return text + "; " + ResultName(second.Claim(folder)) + second.Error();
        });
        EXPECT_EQ(said, "Claimed; InUse: " + c.said +
                            ", and the folder itself is locked; refused in another "
                            "process; Claimed");
        EXPECT_EQ(EntryState(lockPath), lockBefore) << "what stands there was changed";
        EXPECT_EQ(EntryState(host_ + "/elsewhere.txt"), elsewhereBefore) << "the file elsewhere was changed";
        EXPECT_NE(::access((host_ + "/absent.txt").c_str(), F_OK), 0) << "a link's target was made";
    }
}

// The lock file of a folder copied with hard links (cp -al) is the copy's
// too: each folder is claimed on its own, and the file is not written.
TEST_F(HostFolder, AFolderCopiedWithHardLinksIsClaimedOnItsOwn) {
    using Result = platform::FolderClaim::Result;
    Dir("game");
    {
        platform::FolderClaim earlier;
        ASSERT_EQ(earlier.Claim(system_ + "\\game"), Result::Claimed);
    }
    ASSERT_EQ(std::system(("cp -al '" + host_ + "/game' '" + host_ + "/copy'").c_str()), 0);
    const std::string lockPath = host_ + "/game/" + platform::FolderClaim::kLockFileName;
    const std::string before = EntryState(lockPath);
    platform::FolderClaim original, copy, again;
    EXPECT_EQ(original.Claim(system_ + "\\game"), Result::Claimed) << original.Error();
    EXPECT_EQ(copy.Claim(system_ + "\\copy"), Result::Claimed) << copy.Error();
    EXPECT_EQ(again.Claim(system_ + "\\copy"), Result::InUse);
    EXPECT_EQ(EntryState(lockPath), before);
}

// The lock file is one user's, mode 0600, in a folder that another user
// plays in too: the owner's copy holds it, and the other user's copy, which
// may not open it, finds the folder held all the same.
TEST_F(HostFolder, AnotherUsersCopyFindsTheFolderHeldByTheOwnersLockFile) {
    using Result = platform::FolderClaim::Result;
    if (::geteuid() != 0) GTEST_SKIP() << "only root runs a claim as another user";
    ASSERT_EQ(::chmod(host_.c_str(), 0755), 0);
    Dir("game");
    const std::string folder = system_ + "\\game";
    platform::FolderClaim owner;
    ASSERT_EQ(owner.Claim(folder), Result::Claimed);
    const std::string said = AsOrdinaryUser([&] {
        platform::FolderClaim other;
        return ResultName(other.Claim(folder)) + std::string(": ") + other.Error();
    });
    EXPECT_EQ(said,
              "InUse: .morvel-lock belongs to another user (user 0) and cannot be opened for writing, and the folder "
              "itself is locked");
}

// A second copy in another network namespace (a sandbox, a container that
// shares the folder) sees the claim as well: the claim lives in the folder,
// not in a name space of the host's sockets.
TEST_F(HostFolder, AClaimIsSeenFromAnotherNetworkNamespace) {
    using Result = platform::FolderClaim::Result;
    Dir("game");
    const std::string folder = system_ + "\\game";
    platform::FolderClaim first;
    ASSERT_EQ(first.Claim(folder), Result::Claimed);
    int answer[2];
    ASSERT_EQ(::pipe(answer), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(answer[0]);
        // A user namespace of its own lets an ordinary user make a network one.
        char said = 's';
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNET) == 0) {
            platform::FolderClaim second;
            const Result result = second.Claim(folder);
            said = result == Result::InUse ? 'u' : result == Result::Claimed ? 'c' : 'o';
        }
        ::_exit(::write(answer[1], &said, 1) == 1 ? 0 : 1);
    }
    ::close(answer[1]);
    char said = 0;
    ASSERT_EQ(::read(answer[0], &said, 1), 1);
    ::close(answer[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (said == 's') GTEST_SKIP() << "this host lets no process make a network namespace";
    EXPECT_EQ(said, 'u') << "the copy in the other namespace was not told of the claim";
}

// A name of the host's abstract socket space that could be guessed from the
// folder (its device and inode) is bound by someone else, as another local
// user may: the claim does not depend on any such name, so the game is not
// kept from starting nor told of a copy that does not run.
TEST_F(HostFolder, ANameOfTheSocketSpaceTakenElsewhereIsNoClaim) {
    using Result = platform::FolderClaim::Result;
    Dir("game");
    struct stat st;
    ASSERT_EQ(::stat((host_ + "/game").c_str(), &st), 0);
    const int squatter = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(squatter, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = "morvel game folder " + std::to_string(static_cast<unsigned long long>(st.st_dev)) + ":" +
                             std::to_string(static_cast<unsigned long long>(st.st_ino));
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    ASSERT_EQ(::bind(squatter, reinterpret_cast<const sockaddr*>(&address),
                     static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size())),
              0);
    platform::FolderClaim claim;
    EXPECT_EQ(claim.Claim(system_ + "\\game"), Result::Claimed) << claim.Error();
    ::close(squatter);
}

// A lock that another program took is not a claim of a copy of the game. On
// the folder itself it does not matter; on the lock file, which then holds
// no mark of a claim, it is said for what it is, and nothing is claimed.
TEST_F(HostFolder, AnotherProgramsLockIsNoClaim) {
    using Result = platform::FolderClaim::Result;
    Dir("game");
    const std::string folder = system_ + "\\game";
    const int onFolder = ::open((host_ + "/game").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(onFolder, 0);
    ASSERT_EQ(::flock(onFolder, LOCK_EX | LOCK_NB), 0);
    platform::FolderClaim claim, second;
    EXPECT_EQ(claim.Claim(folder), Result::Claimed) << claim.Error();
    ::close(onFolder);
    claim.Release();

    Put(std::string("game/") + platform::FolderClaim::kLockFileName, "held by a backup tool\n");
    const int other = ::open((host_ + "/game/" + platform::FolderClaim::kLockFileName).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(claim.Claim(folder), Result::HeldByOther);
    EXPECT_FALSE(claim.IsHeld());
    EXPECT_EQ(claim.Error(), ".morvel-lock holds \"held by a backup tool\", no mark of a copy of the game");
    ::close(other);  // the other program lets go
    EXPECT_EQ(claim.Claim(folder), Result::Claimed);
    EXPECT_EQ(second.Claim(folder), Result::InUse);
}

TEST_F(HostFolder, FoldersAndListings) {
    ASSERT_TRUE(platform::MakeDirectory(system_ + "\\a\\表\\c"));
    Put("a/f.txt", "f");
    std::vector<platform::DirectoryEntry> entries;
    ASSERT_TRUE(platform::ListDirectory(system_ + "\\A", entries));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "f.txt");
    EXPECT_FALSE(entries[0].isDirectory);
    EXPECT_EQ(entries[1].name, "表");
    EXPECT_TRUE(entries[1].isDirectory);
    EXPECT_FALSE(platform::ListDirectory(system_ + "\\none", entries));
    Put("file", "");
    EXPECT_FALSE(platform::MakeDirectory(system_ + "\\file\\sub"));
}

TEST_F(HostFolder, TemporaryFilesGoToTheHostTemporaryFolder) {
    const char* saved = std::getenv("TMPDIR");
    const std::string keep = saved ? saved : "";
    ::setenv("TMPDIR", host_.c_str(), 1);
    std::string path;
    const bool made = platform::MakeTemporaryFile("BRW", path);
    if (saved)
        ::setenv("TMPDIR", keep.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    ASSERT_TRUE(made);
    EXPECT_EQ(path.rfind(system_ + "\\BRW", 0), 0u) << path;
    EXPECT_TRUE(platform::FileExists(path));

    // A temporary folder whose name has no Shift-JIS form.
    Dir("J\xC3\xB6rg");
    ::setenv("TMPDIR", (host_ + "/J\xC3\xB6rg").c_str(), 1);
    const bool madeThere = platform::MakeTemporaryFile("BRW", path);
    if (saved)
        ::setenv("TMPDIR", keep.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    ASSERT_TRUE(madeThere);
    EXPECT_TRUE(platform::FileExists(path)) << path;
    EXPECT_TRUE(platform::HostPath(path).starts_with(host_ + "/J\xC3\xB6rg/BRW")) << platform::HostPath(path);
}

}  // namespace
