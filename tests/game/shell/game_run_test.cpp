// The built game run as a process on the demo content, headless: the first
// start writes the system data, the next one loads it back, a window close
// ends the run with status 0, and a second copy started meanwhile ends at once.
// One test, because every run shares the executable's single-instance lock.
// That the second copy also brings the first copy's window to the front is
// seen on a real window, by tests/e2e/window_raise.py.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/clock.h"

namespace {

namespace fs = std::filesystem;

fs::path BinDir() { return fs::read_symlink("/proc/self/exe").parent_path(); }

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<missing>";
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::int32_t ValueAt(const std::string& bytes, int index) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[4 * index + i]);
    return static_cast<std::int32_t>(v);
}

// Starts the game in `dir` with the given extra environment; its pid.
pid_t Start(const fs::path& dir, const std::vector<std::string>& env) {
    const std::string game = (BinDir() / "morvel").string();
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(dir.c_str()) != 0) ::_exit(126);
        ::setenv("MORVEL_PLATFORM", "headless", 1);
        ::unsetenv("MORVEL_FRAMES");
        ::unsetenv("MORVEL_INPUT");
        for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::execl(game.c_str(), game.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

// The exit status, or -1 when the process did not end normally.
int Finish(pid_t pid) {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The exit status, or -1 when the process did not end normally or within
// the time given (it is killed then).
int FinishWithin(pid_t pid, int ms) {
    int status = 0;
    for (int waited = 0; waited < ms; waited += 10) {
        if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        platform::SleepMs(10);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -1;
}

class GameRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path demo = BinDir().parent_path() / "demo";
        ASSERT_TRUE(fs::exists(BinDir() / "morvel")) << "build the game first";
        ASSERT_TRUE(fs::exists(demo / "interface.dat")) << "the demo content is missing";
        char pattern[] = "/tmp/morvel-run-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
        fs::copy(demo, dir, fs::copy_options::recursive);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    fs::path dir;
};

TEST_F(GameRunTest, HeadlessRunsSaveLoadCloseAndSecondInstance) {
    const fs::path save = dir / "save" / "morvel.sav";

    // First start: no save folder yet.
    ASSERT_EQ(Finish(Start(dir, {"MORVEL_FRAMES=5"})), 0);
    std::string bytes = Slurp(save);
    ASSERT_EQ(bytes.size(), 16384u);
    EXPECT_EQ(ValueAt(bytes, 128), 1);
    EXPECT_EQ(ValueAt(bytes, 102), 50);
    EXPECT_EQ(ValueAt(bytes, 103), 75);
    EXPECT_EQ(ValueAt(bytes, 104), 100);

    // Next start: a stored value comes back, flag 4 is cleared.
    bytes.replace(4 * 102, 4, std::string("\x21\0\0\0", 4));
    bytes.replace(4 * 4, 4, std::string("\x07\0\0\0", 4));
    std::ofstream(save, std::ios::binary | std::ios::trunc) << bytes;
    ASSERT_EQ(Finish(Start(dir, {"MORVEL_FRAMES=3"})), 0);
    bytes = Slurp(save);
    ASSERT_EQ(bytes.size(), 16384u);
    EXPECT_EQ(ValueAt(bytes, 102), 33);
    EXPECT_EQ(ValueAt(bytes, 4), 0);

    // Closing the window ends the run with status 0 long before the frame
    // limit; a second copy started meanwhile ends at once with status 0.
    std::ofstream(dir / "close.txt") << "# close after a while\n150 window close\n";
    fs::remove(save);
    const std::string input = "MORVEL_INPUT=" + (dir / "close.txt").string();
    const pid_t first = Start(dir, {"MORVEL_FRAMES=100000", input});
    for (int i = 0; i < 500 && !fs::exists(save); ++i) platform::SleepMs(10);
    ASSERT_TRUE(fs::exists(save)) << "the first copy did not run its first frame";
    // The second copy runs in a folder of its own: had it run, it would have
    // written its own system data there.
    const fs::path other = dir / "other";
    fs::create_directories(other);
    EXPECT_EQ(Finish(Start(other, {"MORVEL_FRAMES=30"})), 0);
    EXPECT_FALSE(fs::exists(other / "save")) << "the second copy ran";
    int status = 0;
    EXPECT_EQ(::waitpid(first, &status, WNOHANG), 0) << "the first copy ended with the second";
    EXPECT_EQ(Finish(first), 0);
    EXPECT_EQ(Slurp(save).size(), 16384u);

    // Clicks walk the placeholder scenes on: each click ends exactly one
    // scene, and the run still ends at its frame limit.
    std::ofstream(dir / "click.txt") << "0 mouse 100 100\n5 button left down\n6 button left up\n"
                                     << "20 button left down\n21 button left up\n";
    const std::string clicks = "MORVEL_INPUT=" + (dir / "click.txt").string();
    EXPECT_EQ(FinishWithin(Start(dir, {"MORVEL_FRAMES=40", clicks}), 20000), 0);
}

}  // namespace
