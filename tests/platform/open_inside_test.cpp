// Opening a file only where it lies inside a folder once links are followed:
// the kernel's road and the real-path road give the same answers.
#include "platform/open_inside.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "platform/file_system.h"
#include "platform/host_path.h"

namespace {

class InsideFolder : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/morvel-inside-XXXXXX";
        top_ = ::mkdtemp(pattern);
        game_ = top_ + "/game";
        ::mkdir(game_.c_str(), 0755);
        ::mkdir((game_ + "/sub").c_str(), 0755);
        Put(top_ + "/secret.txt", "secret");
        Put(game_ + "/in.txt", "in");
        Put(game_ + "/sub/deep.txt", "deep");
    }
    void TearDown() override { std::system(("rm -rf '" + top_ + "'").c_str()); }

    static void Put(const std::string& path, const std::string& bytes) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0) << path;
        ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        ::close(fd);
    }
    void Link(const std::string& target, const std::string& name) {
        ASSERT_EQ(::symlink(target.c_str(), (game_ + "/" + name).c_str()), 0) << name;
    }
    static std::string Contents(int fd) {
        char buffer[64];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
    }

    std::string top_;
    std::string game_;
};

TEST_F(InsideFolder, LinksLeadNoReadOutOfTheFolder) {
    Link("..", "up");
    Link(top_, "abs");
    Link("../secret.txt", "rel.txt");
    Link(top_ + "/secret.txt", "abs.txt");
    Link("chain2", "chain1");
    Link("../secret.txt", "chain2");
    Link("in.txt", "same.txt");
    Link(game_ + "/in.txt", "absin.txt");
    Link("../game/sub", "around");
    Link("none.txt", "dangling.txt");
    Link("loop2", "loop1");
    Link("loop1", "loop2");
    const struct {
        const char* name;
        const char* contents;  // what is read; null when it does not open
        bool left;
        const char* link;  // the link named when it left
        const char* target;
        int error;
    } cases[] = {
        {"in.txt", "in", false, "", "", 0},
        {"sub/deep.txt", "deep", false, "", "", 0},
        {"same.txt", "in", false, "", "", 0},
        {"absin.txt", "in", false, "", "", 0},          // an absolute link back into the folder
        {"around/deep.txt", "deep", false, "", "", 0},  // out through ".." and back in
        {"up/secret.txt", nullptr, true, "up", "..", EXDEV},
        {"abs/secret.txt", nullptr, true, "abs", nullptr, EXDEV},
        {"rel.txt", nullptr, true, "rel.txt", "../secret.txt", EXDEV},
        {"abs.txt", nullptr, true, "abs.txt", nullptr, EXDEV},
        {"chain1", nullptr, true, "chain1", "chain2", EXDEV},
        {"up/game/in.txt", "in", false, "", "", 0},  // out and back in by a folder link
        {"none.txt", nullptr, false, "", "", ENOENT},
        {"dangling.txt", nullptr, false, "", "", ENOENT},
        {"loop1", nullptr, false, "", "", ELOOP},
    };
    for (const bool kernel : {true, false}) {
        for (const auto& c : cases) {
            const std::string path = game_ + "/" + c.name;
            platform::InsideOpen opened = kernel ? platform::OpenInside(game_, path, O_RDONLY)
                                                 : platform::OpenInsideByRealPath(game_, path, O_RDONLY);
            const std::string road = std::string(kernel ? "kernel: " : "real path: ") + c.name;
            EXPECT_EQ(opened.left, c.left) << road;
            if (c.contents) {
                ASSERT_TRUE(opened.fd.IsOpen()) << road << ": error " << opened.error;
                EXPECT_EQ(Contents(opened.fd.Get()), c.contents) << road;
                continue;
            }
            EXPECT_FALSE(opened.fd.IsOpen()) << road;
            EXPECT_EQ(opened.error, c.error) << road;
            if (!c.left) continue;
            EXPECT_EQ(opened.link, c.link) << road;
            const std::string target =
                c.target ? c.target : top_ + (std::string(c.name) == "abs.txt" ? "/secret.txt" : "");
            EXPECT_EQ(opened.target, target) << road;
        }
    }
}

TEST_F(InsideFolder, TheFolderItselfMayBeReachedThroughALink) {
    // A game folder that the player reaches through a link of their own.
    const std::string alias = top_ + "/alias";
    ASSERT_EQ(::symlink(game_.c_str(), alias.c_str()), 0);
    Link("../secret.txt", "rel.txt");
    for (const bool kernel : {true, false}) {
        auto open = [&](const std::string& name) {
            return kernel ? platform::OpenInside(alias, alias + "/" + name, O_RDONLY)
                          : platform::OpenInsideByRealPath(alias, alias + "/" + name, O_RDONLY);
        };
        platform::InsideOpen in = open("sub/deep.txt");
        ASSERT_TRUE(in.fd.IsOpen()) << kernel;
        EXPECT_EQ(Contents(in.fd.Get()), "deep");
        platform::InsideOpen out = open("rel.txt");
        EXPECT_TRUE(out.left) << kernel;
        EXPECT_EQ(out.link, "rel.txt") << kernel;
    }
}

}  // namespace

namespace {

// Between the check of the real paths and the open, another process swaps a
// folder on the way, or the file itself, for a link that leads out: the
// descriptor that opened is not the file that was judged, and nothing of the
// outside file is read. A file that stays as judged still opens.
TEST_F(InsideFolder, AFileSwappedBetweenTheCheckAndTheOpenIsNotRead) {
    ::mkdir((top_ + "/elsewhere").c_str(), 0755);
    Put(top_ + "/elsewhere/deep.txt", "secret");
    const struct {
        const char* name;
        const char* what;
        std::function<void()> swap;
        const char* contents;  // null: refused as leading out
    } cases[] = {
        {"sub/deep.txt", "a folder on the way swapped for a link",
         [&] {
             ASSERT_EQ(::rename((game_ + "/sub").c_str(), (game_ + "/sub-old").c_str()), 0);
             Link(top_ + "/elsewhere", "sub");
         },
         nullptr},
        {"in.txt", "the file swapped for a link",
         [&] {
             ASSERT_EQ(::unlink((game_ + "/in.txt").c_str()), 0);
             Link("../secret.txt", "in.txt");
         },
         nullptr},
        {"in.txt", "the file rewritten in place", [&] { Put(game_ + "/in.txt", "new"); }, "new"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case on the folder as the fixture made it.
        std::system(("rm -rf '" + game_ + "/sub-old' '" + game_ + "/sub' '" + game_ + "/in.txt'").c_str());
        ::mkdir((game_ + "/sub").c_str(), 0755);
        Put(game_ + "/sub/deep.txt", "deep");
        Put(game_ + "/in.txt", "in");
        platform::InsideOpen opened =
            platform::OpenInsideByRealPath(game_, game_ + "/" + c.name, O_RDONLY | O_NONBLOCK, c.swap);
        if (c.contents) {
            ASSERT_TRUE(opened.fd.IsOpen()) << "error " << opened.error;
            EXPECT_EQ(Contents(opened.fd.Get()), c.contents);
            continue;
        }
        EXPECT_FALSE(opened.fd.IsOpen()) << "read: " << Contents(opened.fd.Get());
        EXPECT_TRUE(opened.left);
        EXPECT_EQ(opened.error, EXDEV);
    }
}

// A folder held open by its descriptor stays the folder that was opened when
// it is renamed; links in it are judged against it as by its path.
TEST_F(InsideFolder, AHeldFolderIsJudgedWhereverItMoved) {
    Link("../secret.txt", "rel.txt");
    Link(game_ + "/in.txt", "absin.txt");
    const platform::UniqueFd held(::open(game_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    ASSERT_TRUE(held.IsOpen());
    ASSERT_EQ(::rename(game_.c_str(), (top_ + "/moved").c_str()), 0);
    ::mkdir(game_.c_str(), 0755);  // a new folder at the old name
    Put(game_ + "/in.txt", "impostor");
    platform::InsideOpen in = platform::OpenInsideAt(held.Get(), "sub/deep.txt", O_RDONLY);
    ASSERT_TRUE(in.fd.IsOpen()) << in.error;
    EXPECT_EQ(Contents(in.fd.Get()), "deep");
    platform::InsideOpen out = platform::OpenInsideAt(held.Get(), "rel.txt", O_RDONLY);
    EXPECT_TRUE(out.left);
    EXPECT_EQ(out.link, "rel.txt");
    EXPECT_EQ(out.target, "../secret.txt");
    // An absolute link names the old place: the file there is no longer
    // inside the held folder.
    platform::InsideOpen gone = platform::OpenInsideAt(held.Get(), "absin.txt", O_RDONLY);
    EXPECT_FALSE(gone.fd.IsOpen());
    EXPECT_TRUE(gone.left);
}

}  // namespace

namespace {

// Another process keeps exchanging a folder of the game with a link that
// leads out of it (one step, so that one of the two always stands under the
// name) while the game reads a picture there again and again, by its path
// and through the held folder. Whatever moment the exchange meets, the
// outside picture is never read: each open lands in the folder's own file or
// is refused.
TEST_F(InsideFolder, AFolderExchangedWithALinkLeadsNoReadOut) {
    ::mkdir((top_ + "/outside").c_str(), 0755);
    Put(top_ + "/outside/pic.bmp", "outside marker");
    Put(game_ + "/sub/pic.bmp", "inside");
    Link("../outside", "swap");
    const std::string sub = game_ + "/sub", swap = game_ + "/swap";
    const std::string folder = platform::SystemPathFromHost(game_);
    const std::string picture = platform::SystemPathFromHost(game_ + "/sub/pic.bmp");
    platform::HeldFolder held;
    ASSERT_TRUE(held.Open(folder)) << held.Error();
    const auto exchange = [&] { return ::renameat2(AT_FDCWD, sub.c_str(), AT_FDCWD, swap.c_str(), RENAME_EXCHANGE); };
    if (exchange() != 0) GTEST_SKIP() << "this host cannot exchange two names: " << std::strerror(errno);
    ASSERT_EQ(exchange(), 0);

    // Enough opens for the exchange to meet every step of one several
    // times over; bounded, so the test ends whatever the machine's load.
    constexpr int kOpens = 10000;
    std::atomic<bool> done{false};
    std::atomic<int> exchanges{0};
    std::thread exchanger([&] {
        while (!done.load() && exchanges.load() < 50 * kOpens) {
            if (exchange() != 0) break;
            exchanges.fetch_add(1);
        }
    });
    int inside = 0, outside = 0;
    for (int i = 0; i < kOpens; ++i) {
        platform::InputFile file;
        const bool opened = i % 2 == 0 ? file.Open(picture, folder) : file.Open(held, "sub/pic.bmp");
        if (!opened) continue;
        char bytes[32] = {};
        std::uint64_t size = 0;
        if (!file.Size(size) || size >= sizeof bytes || !file.Read(bytes, size)) continue;
        if (std::string(bytes) == "inside")
            ++inside;
        else
            ++outside;
    }
    done = true;
    exchanger.join();
    EXPECT_EQ(outside, 0) << "reads of the outside picture in " << kOpens << " opens, " << exchanges.load()
                          << " exchanges";
    EXPECT_GT(inside, 0) << "the folder's own picture never opened";
}

}  // namespace

namespace {

// A scenario reached through a link that climbs with ".." while another
// program renames a file of its own in a loop: the host asks a lookup
// beneath a folder that passes a ".." to be tried again whenever a rename
// happens meanwhile, and every open still succeeds, through the held folder
// and by the folder's path.
TEST_F(InsideFolder, ALinkWithDotDotOpensWhileFilesAreRenamed) {
    ::mkdir((game_ + "/sub/more").c_str(), 0755);
    Put(game_ + "/sub/start.html", "start");
    ASSERT_EQ(::symlink("../start.html", (game_ + "/sub/more/start2.html").c_str()), 0);
    const std::string a = top_ + "/busy-a", b = top_ + "/busy-b";
    Put(a, "busy");
    const platform::UniqueFd held(::open(game_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    ASSERT_TRUE(held.IsOpen());

    constexpr int kOpens = 4000;
    std::atomic<bool> done{false};
    std::atomic<int> renames{0};
    std::thread renamer([&] {
        while (!done.load()) {
            if (::rename(a.c_str(), b.c_str()) != 0 || ::rename(b.c_str(), a.c_str()) != 0) break;
            renames.fetch_add(2);
        }
    });
    int failed = 0;
    std::string firstError;
    for (int i = 0; i < kOpens; ++i) {
        const platform::InsideOpen opened =
            i % 2 == 0 ? platform::OpenInsideAt(held.Get(), "sub/more/start2.html", O_RDONLY)
                       : platform::OpenInside(game_, game_ + "/sub/more/start2.html", O_RDONLY);
        if (opened.fd.IsOpen() && Contents(opened.fd.Get()) == "start") continue;
        if (failed++ == 0) firstError = std::strerror(opened.error);
    }
    done = true;
    renamer.join();
    EXPECT_EQ(failed, 0) << "opens that failed of " << kOpens << " (first: " << firstError << "), " << renames.load()
                         << " renames meanwhile";
    EXPECT_GT(renames.load(), 0) << "nothing was renamed beside the opens";
}

}  // namespace
