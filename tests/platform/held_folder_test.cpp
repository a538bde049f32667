// A folder held open by HoldFolder: the names below it, spelled as they were
// when it was held, reach the folder that was opened wherever it has been
// moved since, and never a folder put at its old name.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/file_stamp.h"
#include "platform/file_system.h"
#include "platform/host_path.h"

namespace {

class HeldGameFolder : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/morvel-held-XXXXXX";
        top_ = ::mkdtemp(pattern);
        game_ = top_ + "/game";
        moved_ = top_ + "/moved";
        for (const char* folder : {"", "/Pics", "/sub"}) ::mkdir((game_ + folder).c_str(), 0755);
        Put(top_ + "/secret.txt", "secret");
        Put(game_ + "/in.txt", "in");
        Put(game_ + "/Pics/Title.bmp", "title");
        Put(game_ + "/Pics/TITLE.BMP", "upper");
        Put(game_ + "/sub/deep.txt", "deep");
        ASSERT_EQ(::symlink("../secret.txt", (game_ + "/out.txt").c_str()), 0);
        ASSERT_EQ(::symlink("sub/deep.txt", (game_ + "/deep_link.txt").c_str()), 0);
        system_ = platform::SystemPathFromHost(game_);
        ASSERT_TRUE(platform::HoldFolder(system_ + "\\"));
        // The player moves the folder while the game runs; another folder
        // comes to stand at the old name.
        ASSERT_EQ(::rename(game_.c_str(), moved_.c_str()), 0);
        for (const char* folder : {"", "/Pics", "/sub"}) ::mkdir((game_ + folder).c_str(), 0755);
        for (const char* file : {"/in.txt", "/Pics/title.bmp", "/sub/deep.txt", "/impostor.txt", "/out.txt"})
            Put(game_ + file, "impostor");
    }
    void TearDown() override {
        platform::LetGoOfFolder(system_);
        std::system(("rm -rf '" + top_ + "'").c_str());
    }

    static void Put(const std::string& path, const std::string& bytes) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0) << path;
        ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        ::close(fd);
    }
    // What the file reads, or "(not opened)".
    static std::string Read(platform::InputFile& file) {
        std::uint64_t size = 0;
        if (!file.IsOpen() || !file.Size(size) || size > 64) return "(not opened)";
        std::string bytes(size, '\0');
        return file.Read(bytes.data(), size) ? bytes : "(not read)";
    }
    std::string Sys(const std::string& below) const { return system_ + "\\" + below; }

    std::string top_, game_, moved_, system_;
};

TEST_F(HeldGameFolder, FilesAreReadFromTheMovedFolder) {
    const struct {
        const char* name;  // system spelling below the folder
        bool inside;       // judged inside the held folder
        const char* read;  // what is read
        bool left;         // refused as leading out
    } cases[] = {
        {"in.txt", false, "in", false},
        {"in.txt", true, "in", false},
        {"sub\\deep.txt", true, "deep", false},
        {"SUB\\Deep.TXT", true, "deep", false},  // case matched in the moved folder
        {"pics\\Title.bmp", true, "title", false},
        {"deep_link.txt", true, "deep", false},
        {"impostor.txt", true, "(not opened)", false},
        {"out.txt", true, "(not opened)", true},  // a link out of it stays refused
        {"out.txt", false, "secret", false},      // unbound reads follow it
    };
    for (const auto& c : cases) {
        platform::InputFile file;
        file.Open(Sys(c.name), c.inside ? system_ : std::string());
        EXPECT_EQ(Read(file), c.read) << c.name << (c.inside ? " inside" : "");
        EXPECT_EQ(file.LeftFolder(), c.left) << c.name;
        if (c.left) {
            EXPECT_EQ(file.LeavingLink(), "out.txt");
        }
    }
}

TEST_F(HeldGameFolder, LooksAndListingsSeeTheMovedFolder) {
    EXPECT_TRUE(platform::FileExists(Sys("in.txt")));
    EXPECT_TRUE(platform::FileExists(Sys("PICS\\TITLE.bmp")));
    EXPECT_FALSE(platform::FileExists(Sys("impostor.txt")));
    EXPECT_EQ(platform::HostPath(Sys("sub\\DEEP.txt")), moved_ + "/sub/deep.txt");

    // The stamps that tell a failed load's file apart are the moved file's.
    struct stat moved;
    ASSERT_EQ(::stat((moved_ + "/in.txt").c_str(), &moved), 0);
    const platform::FileStamp stamp = platform::StampOf(Sys("in.txt"));
    EXPECT_TRUE(stamp.exists);
    EXPECT_EQ(stamp.inode, static_cast<std::uint64_t>(moved.st_ino));
    EXPECT_FALSE(platform::StampOf(Sys("impostor.txt")).exists);

    std::vector<platform::DirectoryEntry> entries;
    ASSERT_TRUE(platform::ListDirectory(Sys("Pics"), entries));
    std::vector<std::string> names;
    for (const platform::DirectoryEntry& entry : entries) names.push_back(entry.name);
    EXPECT_EQ(names, (std::vector<std::string>{"TITLE.BMP", "Title.bmp"}));
    ASSERT_TRUE(platform::ListDirectory(system_, entries));
    for (const platform::DirectoryEntry& entry : entries) EXPECT_NE(entry.name, "impostor.txt");

    EXPECT_EQ(platform::CaseTwins(Sys("Pics\\title.BMP")), (std::vector<std::string>{"TITLE.BMP", "Title.bmp"}));

    platform::HeldFolder sub;
    ASSERT_TRUE(sub.Open(Sys("sub"))) << sub.Error();
    EXPECT_EQ(sub.Where(), moved_ + "/sub");
}

TEST_F(HeldGameFolder, WritesBelowItLandInTheMovedFolder) {
    ASSERT_TRUE(platform::MakeDirectory(Sys("save\\deeper")));
    struct stat st;
    EXPECT_EQ(::stat((moved_ + "/save/deeper").c_str(), &st), 0);
    EXPECT_NE(::stat((game_ + "/save").c_str(), &st), 0);
    const char bytes[] = "data";
    ASSERT_EQ(platform::ReplaceFile(Sys("save\\a.dat"), bytes, 4, system_), platform::WriteResult::Done);
    ASSERT_TRUE(platform::RenameFile(Sys("save\\a.dat"), Sys("save\\b.dat")));
    EXPECT_EQ(::stat((moved_ + "/save/b.dat").c_str(), &st), 0);
    ASSERT_TRUE(platform::RemoveFile(Sys("save\\b.dat")));
    EXPECT_NE(::stat((moved_ + "/save/b.dat").c_str(), &st), 0);
}

}  // namespace
