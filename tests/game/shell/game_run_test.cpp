// The built game run as a process on the demo content, headless: the first
// start writes the system data, the next one loads it back, a window close
// ends the run with status 0, a second copy started meanwhile ends at once,
// and clicks skip the logo and the warning on the way to the title.
// One test, because every run shares the executable's single-instance lock.
// That the second copy also brings the first copy's window to the front is
// seen on a real window, by tests/e2e/window_raise.py.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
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

// The pixels (0xRRGGBB, top row first) of a 24-bit frame that the headless
// display dumped; empty when it cannot be read.
std::vector<std::uint32_t> DumpedFrame(const fs::path& path) {
    const std::string bytes = Slurp(path);
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') return {};
    auto at32 = [&](std::size_t i) {
        std::uint32_t v = 0;
        for (int k = 3; k >= 0; --k) v = (v << 8) | static_cast<unsigned char>(bytes[i + k]);
        return v;
    };
    const std::uint32_t bits = at32(10), width = at32(18);
    const std::int32_t height = static_cast<std::int32_t>(at32(22));
    const std::uint32_t bpp = at32(28) & 0xFFFF;
    if (bpp != 24 || width != 640 || (height != 480 && height != -480)) return {};
    const std::size_t stride = (width * 3 + 3) & ~3u;
    if (bytes.size() < bits + stride * 480) return {};
    std::vector<std::uint32_t> out(640 * 480);
    for (std::size_t y = 0; y < 480; ++y) {
        const std::size_t row = bits + stride * (height > 0 ? 479 - y : y);
        for (std::size_t x = 0; x < 640; ++x) {
            const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + row + 3 * x);
            out[y * 640 + x] = (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
        }
    }
    return out;
}

// The last frame dumped into a folder.
std::vector<std::uint32_t> LastDumpedFrame(const fs::path& folder) {
    fs::path last;
    for (const auto& entry : fs::directory_iterator(folder))
        if (last.empty() || entry.path().filename() > last.filename()) last = entry.path();
    return last.empty() ? std::vector<std::uint32_t>() : DumpedFrame(last);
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
        ::unsetenv("MORVEL_DUMP");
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
    int status = 0;
    for (int waited = 0; !fs::exists(save) && waited < 60000; waited += 10) {
        if (::waitpid(first, &status, WNOHANG) == first) break;
        platform::SleepMs(10);
    }
    ASSERT_TRUE(fs::exists(save)) << "the first copy did not run its first frame";
    // Stopped, the first copy holds its lock and cannot reach its close
    // however long the second one takes to start on a busy machine.
    ASSERT_EQ(::kill(first, SIGSTOP), 0);
    // The second copy runs in a folder of its own: had it run, it would have
    // written its own system data there.
    const fs::path other = dir / "other";
    fs::create_directories(other);
    EXPECT_EQ(Finish(Start(other, {"MORVEL_FRAMES=30"})), 0);
    EXPECT_FALSE(fs::exists(other / "save")) << "the second copy ran";
    EXPECT_EQ(::waitpid(first, &status, WNOHANG), 0) << "the first copy ended with the second";
    ASSERT_EQ(::kill(first, SIGCONT), 0);
    EXPECT_EQ(Finish(first), 0);
    EXPECT_EQ(Slurp(save).size(), 16384u);

    // Clicks walk the first scenes on (the system data is saved, so the logo
    // and the warning may be skipped): each click ends exactly one scene, and
    // the run still ends at its frame limit. One click leaves the warning on
    // screen; two reach the title, whose start button shows once it has
    // faded in.
    std::ofstream(dir / "click1.txt") << "0 mouse 100 100\n5 button left down\n6 button left up\n";
    std::ofstream(dir / "click2.txt") << "0 mouse 100 100\n5 button left down\n6 button left up\n"
                                      << "20 button left down\n21 button left up\n";
    for (const int clicks : {1, 2}) {
        const fs::path dump = dir / ("dump" + std::to_string(clicks));
        fs::create_directories(dump);
        const std::string input = "MORVEL_INPUT=" + (dir / ("click" + std::to_string(clicks) + ".txt")).string();
        const std::string frames = clicks == 1 ? "MORVEL_FRAMES=40" : "MORVEL_FRAMES=100";
        // Bounded only against a run that never reaches its limit, far above
        // a passing run's time: under ThreadSanitizer, with other tests'
        // games sharing the machine, one took more than 20 s.
        EXPECT_EQ(FinishWithin(Start(dir, {frames, input, "MORVEL_DUMP=" + dump.string()}), 90000), 0);
        const std::vector<std::uint32_t> last = LastDumpedFrame(dump);
        ASSERT_EQ(last.size(), 640u * 480u) << clicks << " clicks";
        // Inside the title's start button (the demo's row picture).
        const std::uint32_t startButton = last[360 * 640 + 70];
        if (clicks == 1) {
            EXPECT_NE(startButton, 0x284878u) << "one click went past the warning";
        } else {
            EXPECT_EQ(startButton, 0x284878u) << "two clicks did not reach the title";
        }
    }
    // Before any click the logo's background is drawn whole.
    const std::vector<std::uint32_t> logo = DumpedFrame(dir / "dump1" / "frame-000001.bmp");
    ASSERT_EQ(logo.size(), 640u * 480u);
    EXPECT_EQ(logo[100 * 640 + 600], 0x202040u) << "the logo's background is not on screen";
}

}  // namespace
