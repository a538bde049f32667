// The built game run as a process for automation: the trace of the scenes
// entered, the start scene, the same input giving the same frames on the
// virtual clock, and one clear message with a failing status for each thing
// at start the game cannot use. Each test runs its own copy of the
// executable (a single-instance lock goes by the executable's path), so
// these runs never meet the other whole-game tests' runs.

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/clock.h"

namespace {

namespace fs = std::filesystem;

fs::path BinDir() { return fs::read_symlink("/proc/self/exe").parent_path(); }

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<missing>";
    // In one read: a character at a time, the frame dumps (some 110 MB a
    // test) took most of a minute under the sanitizers.
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct GameRun {
    int status = -1;  // the exit status; -1 when killed or not ended in time
    int signal = 0;   // the signal that ended it
    std::string out;
    std::string err;
};

// A scratch folder with a private copy of the game (its own lock) and a
// copy of the demo content to start it in.
class AutomationRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path demo = BinDir().parent_path() / "demo";
        ASSERT_TRUE(fs::exists(BinDir() / "morvel")) << "build the game first";
        ASSERT_TRUE(fs::exists(demo / "interface.dat")) << "the demo content is missing";
        const char* tmp = std::getenv("TEST_TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp/") + "morvel-auto-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        game = root / "bin" / "morvel";
        fs::create_directories(game.parent_path());
        std::error_code ec;
        fs::create_hard_link(BinDir() / "morvel", game, ec);
        if (ec) fs::copy_file(BinDir() / "morvel", game);
        // The Ogg plug-in the game loads from beside it.
        if (fs::exists(BinDir() / "teskogg.so"))
            fs::copy_file(BinDir() / "teskogg.so", game.parent_path() / "teskogg.so");
        dir = root / "game";
        fs::copy(demo, dir, fs::copy_options::recursive);
        fs::remove_all(dir / "save");
        fs::create_directories(root / "runtime");
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // Runs the game in `folder` with a clean automation environment plus
    // `env`, waiting at most `ms`.
    GameRun RunGame(const fs::path& folder, const std::vector<std::string>& env, std::vector<std::string> args = {},
                    int ms = 60000) {
        return WaitGame(StartGame(game, folder, env, std::move(args)), ms);
    }

    struct Started {
        pid_t pid = -1;
        fs::path out, err;
    };

    // Starts the executable in `folder` as RunGame does, without waiting.
    Started StartGame(const fs::path& executable, const fs::path& folder, const std::vector<std::string>& env,
                      std::vector<std::string> args = {}) {
        const std::string n = std::to_string(++runs);
        const fs::path out = root / ("out" + n + ".txt"), err = root / ("err" + n + ".txt");
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (::chdir(folder.c_str()) != 0) ::_exit(126);
            for (const char* name :
                 {"MORVEL_FRAMES", "MORVEL_INPUT", "MORVEL_DUMP", "MORVEL_DUMP_FRAMES", "MORVEL_CLOCK", "MORVEL_TRACE",
                  "MORVEL_TRACE_CPU", "MORVEL_SCENE", "MORVEL_REFERENCE_FRAMES", "XDG_RUNTIME_DIR"})
                ::unsetenv(name);
            ::setenv("MORVEL_PLATFORM", "headless", 1);
            ::setenv("TMPDIR", (root / "runtime").c_str(), 1);
            for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
            if (fileSizeLimit != 0) {
                const struct rlimit limit { fileSizeLimit, fileSizeLimit };
                if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(125);
            }
            const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(o, 1);
            ::dup2(e, 2);
            if (asOrdinaryUser && ::geteuid() == 0 && (::setgid(kOrdinaryUser) != 0 || ::setuid(kOrdinaryUser) != 0))
                ::_exit(124);
            std::vector<char*> argv{const_cast<char*>(executable.c_str())};
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(executable.c_str(), argv.data());
            ::_exit(127);
        }
        return Started{pid, out, err};
    }

    // Waits at most `ms` for a started run to end (then kills it).
    static GameRun WaitGame(const Started& started, int ms) {
        const pid_t pid = started.pid;
        GameRun run;
        int status = 0;
        bool ended = false;
        for (int waited = 0; waited < ms && !ended; waited += 5) {
            if (::waitpid(pid, &status, WNOHANG) == pid)
                ended = true;
            else
                platform::SleepMs(5);
        }
        if (!ended) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
        } else if (WIFEXITED(status)) {
            run.status = WEXITSTATUS(status);
        } else if (WIFSIGNALED(status)) {
            run.signal = WTERMSIG(status);
        }
        run.out = Slurp(started.out);
        run.err = Slurp(started.err);
        return run;
    }

    fs::path root, game, dir;
    int runs = 0;
    // The largest file the game's process may write, in bytes (0: the
    // test's own limit).
    rlim_t fileSizeLimit = 0;
    // The user the game runs as where the test runs as root, to whom file
    // permissions apply.
    static constexpr uid_t kOrdinaryUser = 65534;
    bool asOrdinaryUser = false;
};

// The frames a run dumped, as their file contents' hashes in order.
std::vector<std::size_t> DumpHashes(const fs::path& folder) {
    std::map<std::string, std::size_t> byName;
    for (const auto& entry : fs::directory_iterator(folder))
        byName[entry.path().filename().string()] = std::hash<std::string>()(Slurp(entry.path()));
    std::vector<std::size_t> hashes;
    for (const auto& [name, hash] : byName) hashes.push_back(hash);
    return hashes;
}

TEST_F(AutomationRunTest, TraceNamesTheScenesEnteredWithTheirFrames) {
    // The logo, then a click during it (frames 5 and 6) ends it: it asks to
    // return in the frame after the click, and the warning comes in the next.
    std::ofstream(root / "click.txt") << "0 mouse 100 100\n5 button left down\n6 button left up\n";
    const fs::path trace = root / "trace.txt";
    const GameRun run =
        RunGame(dir, {"MORVEL_CLOCK=virtual", "MORVEL_FRAMES=20", "MORVEL_INPUT=" + (root / "click.txt").string(),
                      "MORVEL_TRACE=" + trace.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Slurp(trace), "0 scene 1\n0 scene 2\n7 scene 3\n");

    // Asked for, every frame ends with its times (its thread's processor
    // time, the time that passed, all threads' processor time); the events
    // stay as they were, each before its frame's times.
    const GameRun timed =
        RunGame(dir, {"MORVEL_CLOCK=virtual", "MORVEL_FRAMES=20", "MORVEL_INPUT=" + (root / "click.txt").string(),
                      "MORVEL_TRACE=" + trace.string(), "MORVEL_TRACE_CPU=1"});
    ASSERT_EQ(timed.status, 0) << timed.err;
    std::ifstream in(trace);
    std::string events, line;
    unsigned next = 0;
    const std::string timeKinds[] = {"cpu", "elapsed", "threads"};
    std::size_t kindAt = 0;
    while (std::getline(in, line)) {
        unsigned frame = 0;
        char kind[16] = {};
        long long number = -1;
        ASSERT_EQ(std::sscanf(line.c_str(), "%u %15s %lld", &frame, kind, &number), 3) << line;
        if (std::find(std::begin(timeKinds), std::end(timeKinds), kind) == std::end(timeKinds)) {
            EXPECT_EQ(frame, next) << "an event after its frame's end: " << line;
            events += line + "\n";
            continue;
        }
        EXPECT_EQ(kind, timeKinds[kindAt]) << line;
        EXPECT_EQ(frame, next) << line;
        EXPECT_GE(number, 0) << line;
        if (++kindAt == std::size(timeKinds)) kindAt = 0, ++next;
    }
    EXPECT_EQ(next, 20u) << "one time for each frame run";
    EXPECT_EQ(events, "0 scene 1\n0 scene 2\n7 scene 3\n");
}

TEST_F(AutomationRunTest, WindowPlaysTheScriptOnTheVirtualClockAsTheHeadlessRunDoes) {
    // The click of the trace test above: on either backend the same frames
    // see it and the warning comes in the same frame. The window is real
    // (SDL's off-screen video driver, no display needed) and only its time
    // is virtual.
    std::ofstream(root / "click.txt") << "0 mouse 100 100\n5 button left down\n6 button left up\n";
    const fs::path trace = root / "trace.txt";
    const std::vector<std::vector<std::string>> backends = {
        {"MORVEL_PLATFORM=headless"},
        {"MORVEL_PLATFORM=sdl", "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"},
    };
    for (const auto& backend : backends) {
        std::vector<std::string> env = backend;
        env.insert(env.end(), {"MORVEL_CLOCK=virtual", "MORVEL_FRAMES=20",
                               "MORVEL_INPUT=" + (root / "click.txt").string(), "MORVEL_TRACE=" + trace.string()});
        const GameRun run = RunGame(dir, env);
        ASSERT_EQ(run.status, 0) << backend[0] << ": " << run.err;
        EXPECT_EQ(Slurp(trace), "0 scene 1\n0 scene 2\n7 scene 3\n") << backend[0];
    }
}

TEST_F(AutomationRunTest, StartSceneReplacesTheLogo) {
    const fs::path trace = root / "trace.txt";
    const GameRun run =
        RunGame(dir, {"MORVEL_CLOCK=virtual", "MORVEL_FRAMES=10", "MORVEL_SCENE=35", "MORVEL_TRACE=" + trace.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Slurp(trace), "0 scene 1\n0 scene 35\n") << "the scene test menu, and no logo";
    // Scene 1 is the startup scene itself: asked for, the game starts as usual.
    ASSERT_EQ(RunGame(dir, {"MORVEL_FRAMES=3", "MORVEL_SCENE=1", "MORVEL_TRACE=" + trace.string()}).status, 0);
    EXPECT_EQ(Slurp(trace), "0 scene 1\n0 scene 2\n");
}

TEST_F(AutomationRunTest, SameInputGivesTheSameFramesOnTheVirtualClock) {
    // Clicks through the logo and the warning to the title, mouse moves
    // between them: the logo's fades and the scenes' timers run on the clock.
    std::ofstream(root / "walk.txt") << "0 mouse 10 10\n4 mouse 320 240\n9 button left down\n10 button left up\n"
                                     << "17 mouse 600 400\n30 button left down # past the warning\n"
                                     << "31 button left up\n45 key 0x1C down\n46 key 0x1C up\n";
    std::vector<std::vector<std::size_t>> runs;
    for (const char* name : {"dump1", "dump2"}) {
        fs::remove_all(dir / "save");
        const fs::path dump = root / name / "frames";  // made by the game
        const GameRun run =
            RunGame(dir, {"MORVEL_CLOCK=virtual", "MORVEL_FRAMES=60", "MORVEL_INPUT=" + (root / "walk.txt").string(),
                          "MORVEL_DUMP=" + dump.string()});
        ASSERT_EQ(run.status, 0) << run.err;
        runs.push_back(DumpHashes(dump));
        fs::remove_all(root / name);
    }
    ASSERT_EQ(runs[0].size(), 60u);
    EXPECT_EQ(runs[0], runs[1]);
    // The run shows something that moves: not every frame is the same.
    EXPECT_NE(runs[0].front(), runs[0].back());
}

TEST_F(AutomationRunTest, EachUnusableSettingStopsTheStartWithOneMessage) {
    std::ofstream(root / "bad.txt") << "0 mouse 1 1\n# fine so far\n7 key 0x1C sideways\n";
    std::ofstream(root / "a-file") << "x";
    ASSERT_EQ(::mkfifo((root / "pipe").c_str(), 0600), 0);
    struct Case {
        std::vector<std::string> env;
        std::vector<std::string> args;
        int status;
        std::string says;  // the message starts "morvel: " and holds this
    };
    const std::vector<Case> cases = {
        {{"MORVEL_PLATFORM=windowless"}, {}, 1, "MORVEL_PLATFORM: unknown backend \"windowless\""},
        {{"MORVEL_CLOCK=warp"}, {}, 1, "MORVEL_CLOCK: unknown clock \"warp\""},
        {{"MORVEL_FRAMES=ten"}, {}, 1, "MORVEL_FRAMES: \"ten\" is not a number"},
        {{"MORVEL_FRAMES=-3"}, {}, 1, "MORVEL_FRAMES: \"-3\" is not a number"},
        {{"MORVEL_INPUT=" + (root / "none.txt").string()},
         {},
         1,
         "MORVEL_INPUT: " + (root / "none.txt").string() + ": no such file"},
        {{"MORVEL_INPUT=" + (root / "bad.txt").string()}, {}, 1, "line 3"},
        {{"MORVEL_INPUT=" + (root / "pipe").string()},
         {},
         1,
         "MORVEL_INPUT: " + (root / "pipe").string() + ": a named pipe, not a file"},
        {{"MORVEL_INPUT=" + root.string()}, {}, 1, "MORVEL_INPUT: " + root.string() + ": a folder, not a file"},
        {{"MORVEL_INPUT=/dev/zero"}, {}, 1, "MORVEL_INPUT: /dev/zero: a character device, not a file"},
        {{"MORVEL_SCENE=38"}, {}, 1, "MORVEL_SCENE: \"38\" is not a scene number (0 to 37)"},
        {{"MORVEL_SCENE=title"}, {}, 1, "MORVEL_SCENE: \"title\" is not a scene number"},
        {{"MORVEL_TRACE=" + (root / "no" / "trace.txt").string()}, {}, 1, "MORVEL_TRACE: cannot write"},
        {{"MORVEL_TRACE=" + (root / "no-trace.txt").string(), "MORVEL_TRACE_CPU=yes"},
         {},
         1,
         "MORVEL_TRACE_CPU: \"yes\" is neither 0 nor 1"},
        {{"MORVEL_REFERENCE_FRAMES=yes"}, {}, 1, "MORVEL_REFERENCE_FRAMES: \"yes\" is neither 0 nor 1"},
        {{"MORVEL_DUMP=" + (root / "a-file").string()},
         {},
         1,
         "MORVEL_DUMP: " + (root / "a-file").string() + " is not a folder"},
        {{"MORVEL_DUMP=" + (root / "frames").string(), "MORVEL_DUMP_FRAMES=5,9-7"},
         {},
         1,
         "MORVEL_DUMP_FRAMES: \"9-7\""},
        {{}, {"--fast"}, 2, "unknown argument \"--fast\""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> env = c.env;
        env.push_back("MORVEL_FRAMES=3");
        if (c.env.size() == 1 && c.env[0].rfind("MORVEL_FRAMES=", 0) == 0) env.pop_back();
        const GameRun run = RunGame(dir, env, c.args, 20000);
        const std::string label = c.env.empty() ? c.args[0] : c.env.back();
        EXPECT_EQ(run.status, c.status) << label << ": " << run.err;
        EXPECT_EQ(run.err.rfind("morvel: ", 0), 0u) << label << ": " << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << label << ": " << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << label << ": " << run.err;
        EXPECT_FALSE(fs::exists(dir / "save")) << label << ": the game ran";
    }
    EXPECT_FALSE(fs::exists(root / "no")) << "a trace folder was made";
    EXPECT_FALSE(fs::exists(root / "no-trace.txt")) << "a trace was opened";
}

// An empty value is unset, for every variable: the game starts as without it.
TEST_F(AutomationRunTest, EmptyValuesCountAsUnset) {
    const GameRun run =
        RunGame(dir, {"MORVEL_FRAMES=3", "MORVEL_CLOCK=", "MORVEL_INPUT=", "MORVEL_DUMP=", "MORVEL_DUMP_FRAMES=",
                      "MORVEL_TRACE=", "MORVEL_SCENE=", "MORVEL_REFERENCE_FRAMES=", "MORVEL_SOUND_LEVELS="});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(fs::exists(dir / "save")) << "the game did not run";
}

TEST_F(AutomationRunTest, HelpTellsHowToRunAndExitsZero) {
    const GameRun run = RunGame(dir, {}, {"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.err.empty()) << run.err;
    for (const char* part :
         {"Usage: morvel", "game folder", "right click or Esc", "F1 to F6", "MORVEL_PLATFORM", "MORVEL_CLOCK",
          "MORVEL_FRAMES", "MORVEL_INPUT", "MORVEL_DUMP", "MORVEL_TRACE", "MORVEL_SCENE"})
        EXPECT_NE(run.out.find(part), std::string::npos) << part;
    EXPECT_FALSE(fs::exists(dir / "save"));
}

// The help's playing lines say, in short, what the README's key table says
// (tests/e2e/key_table.py plays that table): each line names an input and
// what it does.
TEST_F(AutomationRunTest, HelpSaysWhatEachInputDoes) {
    const GameRun run = RunGame(dir, {}, {"--help"});
    ASSERT_EQ(run.status, 0);
    const std::size_t playing = run.out.find("Playing");
    const std::size_t automation = run.out.find("Automation");
    ASSERT_NE(playing, std::string::npos);
    ASSERT_LT(playing, automation);
    const std::string section = run.out.substr(playing, automation - playing);
    const struct {
        const char* input;
        std::vector<const char*> effects;
    } lines[] = {
        {"left click or Ctrl", {"rest of the page", "turn it", "hold Ctrl: skip"}},
        {"right click or Esc", {"in-game menu", "picture alone", "settings", "extras, back"}},
        {"F1 to F6", {"speed, auto-play, skip, review, window/full picture", "back to the last choice"}},
        {"staff roll", {"hold the left button", "faster", "out at its end"}},
        {"to leave", {"QUIT on the title", "close box", "CONTINUE", "page last turned"}},
        {"saves", {"save/ of the game folder", "remove it to start afresh"}},
    };
    std::size_t at = 0;
    for (const auto& line : lines) {
        // The inputs in this order, each effect between its input and the next.
        const std::size_t input = section.find(line.input, at);
        ASSERT_NE(input, std::string::npos) << line.input << "\n" << section;
        at = input;
        for (const char* effect : line.effects) {
            const std::size_t found = section.find(effect, at);
            EXPECT_NE(found, std::string::npos) << line.input << ": " << effect << "\n" << section;
            if (found != std::string::npos) at = found;
        }
    }
}

TEST_F(AutomationRunTest, FolderWithoutGameDataIsNamedAndLeftUntouched) {
    const fs::path empty = root / "empty";
    fs::create_directories(empty);
    const GameRun run = RunGame(empty, {"MORVEL_FRAMES=3", "MORVEL_TRACE=" + (root / "trace.txt").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("no game data in " + empty.string()), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("interface.dat"), std::string::npos) << run.err;
    EXPECT_TRUE(fs::is_empty(empty)) << "something was written in the folder";
    EXPECT_FALSE(fs::exists(root / "trace.txt")) << "the trace was begun for a run that did not start";
}

TEST_F(AutomationRunTest, NoDisplayForTheWindowSaysSoAndNamesTheHeadlessBackend) {
    const GameRun run =
        RunGame(dir, {"MORVEL_PLATFORM=sdl", "DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=x11", "MORVEL_FRAMES=3"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("no display"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("MORVEL_PLATFORM=headless"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(dir / "save"));
}

TEST_F(AutomationRunTest, DumpFolderIsMadeWhenMissing) {
    const fs::path dump = root / "new" / "deeper";
    const GameRun run = RunGame(dir, {"MORVEL_CLOCK=virtual", "MORVEL_FRAMES=3", "MORVEL_DUMP=" + dump.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::exists(dump / "frame-000003.bmp"));
}

TEST_F(AutomationRunTest, DumpFramesKeepsOnlyTheFramesListed) {
    const fs::path dump = root / "some";
    const GameRun run = RunGame(dir, {"MORVEL_CLOCK=virtual", "MORVEL_FRAMES=12", "MORVEL_DUMP=" + dump.string(),
                                      "MORVEL_DUMP_FRAMES=2,5-7,40"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dump)) names.insert(entry.path().filename().string());
    EXPECT_EQ(names,
              (std::set<std::string>{"frame-000002.bmp", "frame-000005.bmp", "frame-000006.bmp", "frame-000007.bmp"}));
}

TEST_F(AutomationRunTest, SecondStartSaysSoAndEndedRunsLeaveNoLockFiles) {
    std::ofstream(root / "close.txt") << "200 window close\n";
    const fs::path trace = root / "trace.txt";
    const Started first = StartGame(
        game, dir,
        {"MORVEL_FRAMES=100000", "MORVEL_INPUT=" + (root / "close.txt").string(), "MORVEL_TRACE=" + trace.string()});
    ASSERT_GT(first.pid, 0);
    int status = 0;
    for (int waited = 0; Slurp(trace).find("scene 2") == std::string::npos && waited < 60000; waited += 10) {
        if (::waitpid(first.pid, &status, WNOHANG) == first.pid) break;
        platform::SleepMs(10);
    }
    ASSERT_NE(Slurp(trace).find("scene 2"), std::string::npos) << "the first copy did not start";
    // Stopped, the first copy holds its lock (its raise requests wait in the
    // socket's queue) and cannot reach its close however long the second one
    // takes to start on a busy machine.
    ASSERT_EQ(::kill(first.pid, SIGSTOP), 0);
    const fs::path other = root / "other";
    fs::create_directories(other);
    const GameRun second = RunGame(other, {"MORVEL_FRAMES=30"});
    ASSERT_EQ(::kill(first.pid, SIGCONT), 0);
    EXPECT_EQ(second.status, 0);
    EXPECT_NE(second.err.find("already running; its window was brought to the front"), std::string::npos) << second.err;
    EXPECT_TRUE(fs::is_empty(other));
    EXPECT_EQ(WaitGame(first, 60000).status, 0);
    EXPECT_TRUE(fs::is_empty(root / "runtime")) << "a lock or socket file stayed behind";
}

// The lines of a CR LF text, without their ends.
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The layout configuration, or a list it names, damaged so that the game
// cannot run: it ends with status 1 after a message naming the file, the line
// where there is one, and what was expected there, before the system data is
// touched. So does a layout that leaves out a list, or that names a list file
// which cannot be read.
TEST_F(AutomationRunTest, DamagedLayoutOrListEndsTheGameNamingTheFileAndLine) {
    const std::vector<std::string> touched = {"cfg/layout_define.txt", "cfg/button_list.txt", "cfg/se_list.txt"};
    std::map<std::string, std::string> original;
    for (const std::string& file : touched) original[file] = Slurp(dir / file);
    const std::vector<std::string> layoutLines = LinesOf(original["cfg/layout_define.txt"]);
    ASSERT_GT(layoutLines.size(), 23u);
    ASSERT_EQ(layoutLines[2], "#mes_xy 136, 367");
    ASSERT_EQ(layoutLines[16], "#BG_DEFINE cfg/bg_list.txt");
    ASSERT_EQ(layoutLines[17], "#SE_DEFINE cfg/se_list.txt");
    ASSERT_EQ(layoutLines[22], "#BUTTON_DEFINE cfg/button_list.txt");
    std::vector<std::string> garbled = layoutLines;
    garbled[2] = "#mes_xy 136,";
    std::vector<std::string> tooLong = layoutLines;
    tooLong[1] = "// " + std::string(300, 'x');
    // Cut after the message speeds: no list of pictures or sounds is named.
    const std::vector<std::string> cut(layoutLines.begin(), layoutLines.begin() + 16);
    std::vector<std::string> buttonLines = LinesOf(original["cfg/button_list.txt"]);
    ASSERT_GT(buttonLines.size(), 4u);
    buttonLines.insert(buttonLines.begin() + 3, std::string(300, 'b') + ".bmp");

    const std::string systemData(16384, '\x01');
    struct Case {
        const char* what;
        std::string file;      // under the game folder
        bool remove;           // the file is taken away
        std::string contents;  // else its new contents
        std::string says;
    };
    const std::string tooLongLine = ": a line of at most 254 bytes expected";
    const std::vector<Case> cases = {
        {"missing layout", "cfg/layout_define.txt", true, "", "cfg/layout_define.txt\" not loaded: not found"},
        {"garbled layout", "cfg/layout_define.txt", false, JoinLines(garbled),
         "cfg/layout_define.txt:3: #mes_xy: two numbers (x, y) from -4096 to 4096 expected"},
        {"layout line too long", "cfg/layout_define.txt", false, JoinLines(tooLong),
         "cfg/layout_define.txt:2" + tooLongLine},
        {"cut layout", "cfg/layout_define.txt", false, JoinLines(cut),
         "cfg/layout_define.txt:17: the end of the file; a #BG_DEFINE line expected"},
        {"list line too long", "cfg/button_list.txt", false, JoinLines(buttonLines),
         "cfg/button_list.txt:4" + tooLongLine +
             ", so the list was not read (#BUTTON_DEFINE of cfg/layout_define.txt:23)"},
        {"missing list", "cfg/se_list.txt", true, "",
         "cfg/se_list.txt cannot be read (#SE_DEFINE of cfg/layout_define.txt:18)"},
    };
    for (const Case& c : cases) {
        fs::create_directories(dir / "save");
        std::ofstream(dir / "save" / "morvel.sav", std::ios::binary) << systemData;
        if (c.remove)
            fs::remove(dir / c.file);
        else
            std::ofstream(dir / c.file, std::ios::binary) << c.contents;
        const GameRun run = RunGame(dir, {"MORVEL_CLOCK=virtual", "MORVEL_FRAMES=90", "MORVEL_SCENE=27"});
        for (const std::string& file : touched) std::ofstream(dir / file, std::ios::binary) << original[file];

        EXPECT_EQ(run.status, 1) << c.what << ": " << run.err;
        EXPECT_EQ(run.signal, 0) << c.what;
        // The last line says why the game ended.
        const std::size_t last = run.err.rfind('\n', run.err.size() >= 2 ? run.err.size() - 2 : 0);
        const std::string end = run.err.substr(last == std::string::npos ? 0 : last + 1);
        EXPECT_EQ(end.rfind("morvel: ", 0), 0u) << c.what << ": " << run.err;
        EXPECT_NE(end.find(c.says), std::string::npos) << c.what << ": " << run.err;
        EXPECT_NE(end.find("the game cannot run without its whole layout"), std::string::npos) << c.what;
        EXPECT_TRUE(Slurp(dir / "save" / "morvel.sav") == systemData) << c.what << ": the player's system data changed";
    }
}

// The files a list names are another matter: a picture or a sound that
// cannot be read is drawn or played as nothing, said once, and the game
// plays on with status 0.
TEST_F(AutomationRunTest, PicturesAndSoundsTheListsNameButLackAreSaidAndThePlayGoesOn) {
    for (const char* list : {"cfg/button_list.txt", "cfg/se_list.txt"}) {
        std::vector<std::string> lines = LinesOf(Slurp(dir / list));
        int n = 0;
        for (std::string& line : lines)
            if (!line.empty() && line.rfind("//", 0) != 0) line = "none\\gone" + std::to_string(n++) + ".bmp";
        ASSERT_GT(n, 0) << list;
        std::ofstream(dir / list, std::ios::binary) << JoinLines(lines);
    }
    const GameRun run = RunGame(dir, {"MORVEL_CLOCK=virtual", "MORVEL_FRAMES=90", "MORVEL_SCENE=27"});
    EXPECT_EQ(run.signal, 0) << run.err;
    EXPECT_EQ(run.status, 0) << run.err;
    // The title's buttons are missing: each is said, and said once.
    std::set<std::string> said;
    std::istringstream err(run.err);
    for (std::string line; std::getline(err, line);) {
        if (line.find("not loaded") == std::string::npos) continue;
        EXPECT_NE(line.find("none\\gone"), std::string::npos) << line;
        EXPECT_TRUE(said.insert(line).second) << "said twice: " << line;
    }
    EXPECT_GE(said.size(), 4u) << run.err;
    EXPECT_EQ(Occurrences(run.err, "layout"), 0u) << run.err;
}

// As under `ulimit -f 8`: the system data (16384 bytes) cannot be written.
// The write fails, the player is told, nothing is left half written, and the
// game plays on instead of dying by a signal.
TEST_F(AutomationRunTest, AFileSizeLimitFailsTheSaveAndThePlayGoesOn) {
    fileSizeLimit = 8 * 1024;
    const fs::path trace = root / "trace.txt";
    const GameRun run = RunGame(dir, {"MORVEL_CLOCK=virtual", "MORVEL_FRAMES=60", "MORVEL_TRACE=" + trace.string()});
    EXPECT_EQ(run.signal, 0) << run.err;
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Occurrences(run.err, "the system data cannot be saved"), 1u) << run.err;
    EXPECT_EQ(Slurp(trace), "0 scene 1\n0 scene 2\n") << "the logo did not play on";
    for (const auto& entry : fs::directory_iterator(dir / "save"))
        EXPECT_NE(entry.path().filename().string().rfind(".morvel-write-", 0), 0u) << entry.path();
    EXPECT_FALSE(fs::exists(dir / "save" / "morvel.sav"));
}

// The system data's name is a link to a named pipe outside the save folder:
// it is neither read nor replaced by a plain file, said once, and the game
// plays on.
TEST_F(AutomationRunTest, ASaveNameThatIsNoFileIsLeftAlone) {
    const fs::path here = fs::canonical(root);
    ASSERT_EQ(::mkfifo((here / "pipe").c_str(), 0600), 0);
    fs::create_directories(dir / "save");
    fs::create_symlink(here / "pipe", dir / "save" / "morvel.sav");
    const GameRun run = RunGame(dir, {"MORVEL_CLOCK=virtual", "MORVEL_FRAMES=60"});
    EXPECT_EQ(run.status, 0) << run.err;
    struct stat st;
    ASSERT_EQ(::lstat((here / "pipe").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe was replaced";
    EXPECT_TRUE(fs::is_symlink(dir / "save" / "morvel.sav"));
    const std::string said = "save/morvel.sav is a symbolic link that leads out of the save folder (to \"" +
                             (here / "pipe").string() + "\"): the game neither reads it nor writes through it";
    EXPECT_EQ(Occurrences(run.err, said), 1u) << run.err;
    for (const auto& entry : fs::directory_iterator(dir / "save"))
        EXPECT_NE(entry.path().filename().string().rfind(".morvel-write-", 0), 0u) << entry.path();
}

// A game folder unpacked from an archive brings save/morvel.sav and
// save/save-1.sav as links to files outside it. The game plays (the first
// frames write the system data, every page read writes the resume slot):
// neither file out there is read or written, each link is said once, and
// both stay links.
TEST_F(AutomationRunTest, ShippedSaveLinksToFilesOutsideAreNeitherReadNorWritten) {
    const fs::path here = fs::canonical(root);
    const std::string flags(16384, '\x5A'), resume = "the player's own file, not a save";
    std::ofstream(here / "flags.bin", std::ios::binary) << flags;
    std::ofstream(here / "notes.txt", std::ios::binary) << resume;
    fs::create_directories(dir / "save");
    fs::create_symlink("../../flags.bin", dir / "save" / "morvel.sav");
    fs::create_symlink(here / "notes.txt", dir / "save" / "save-1.sav");
    // The story from its first page, three pages read with clicks.
    std::ofstream script(root / "read.txt");
    for (int frame = 40; frame < 280; frame += 40)
        script << frame << " mouse 320 200\n" << frame + 2 << " button left down\n" << frame + 3 << " button left up\n";
    script.close();
    const fs::path trace = root / "trace.txt";
    const GameRun run =
        RunGame(dir, {"MORVEL_CLOCK=virtual", "MORVEL_FRAMES=320", "MORVEL_SCENE=27",
                      "MORVEL_INPUT=" + (root / "read.txt").string(), "MORVEL_TRACE=" + trace.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Slurp(here / "flags.bin"), flags);
    EXPECT_EQ(Slurp(here / "notes.txt"), resume);
    for (const auto& [name, target] : {std::pair<std::string, std::string>{"morvel.sav", "../../flags.bin"},
                                       {"save-1.sav", (here / "notes.txt").string()}}) {
        EXPECT_TRUE(fs::is_symlink(dir / "save" / name)) << name;
        EXPECT_EQ(Occurrences(run.err, "save/" + name + " is a symbolic link that leads out of the save folder (to \"" +
                                           target + "\"): the game neither reads it nor writes through it"),
                  1u)
            << run.err;
    }
    EXPECT_EQ(Occurrences(run.err, "\n"), 2u) << "one line each, and nothing more:\n" << run.err;
    EXPECT_NE(Slurp(trace).find("scene 27"), std::string::npos) << "the story did not play";
}

// save/ is the player's link to a folder on another disk that holds a whole
// set of saves: the settings, every picture, ending and recollection
// unlocked, and a resume point. A start that reads a page (which writes the
// resume slot and the system data) and a second start keep all of it there,
// and the game says once a run where the saves are.
TEST_F(AutomationRunTest, ASaveFolderLinkedElsewhereKeepsEverythingUnlocked) {
    // A resume slot of the demo story, from a run in a plain save folder.
    std::ofstream script(root / "read.txt");
    script << "40 mouse 320 200\n42 button left down\n43 button left up\n"
           << "80 button left down\n81 button left up\n";
    script.close();
    const std::vector<std::string> reading = {"MORVEL_CLOCK=virtual", "MORVEL_FRAMES=120", "MORVEL_SCENE=27",
                                              "MORVEL_INPUT=" + (root / "read.txt").string()};
    ASSERT_EQ(RunGame(dir, reading).status, 0);
    const fs::path disk = fs::canonical(root) / "disk" / "saves";
    fs::create_directories(disk);
    fs::copy_file(dir / "save" / "save-1.sav", disk / "save-1.sav");
    fs::remove_all(dir / "save");
    // Everything unlocked: pictures 1100..1370, endings 1500..1514,
    // recollections 1600..1640, scenarios 1700..1737; the music at 40%.
    std::string flags(16384, '\0');
    const auto set = [&flags](int index, int value) {
        for (int i = 0; i < 4; ++i) flags[4 * index + i] = static_cast<char>(static_cast<unsigned>(value) >> (8 * i));
    };
    const std::vector<std::pair<int, int>> unlocked = {{1100, 1370}, {1500, 1514}, {1600, 1640}, {1700, 1737}};
    for (const auto& [first, last] : unlocked)
        for (int i = first; i <= last; ++i) set(i, 1);
    set(103, 40);
    set(128, 1);
    std::ofstream(disk / "morvel.sav", std::ios::binary) << flags;
    fs::create_symlink(disk, dir / "save");

    const GameRun first = RunGame(dir, reading);
    const GameRun again = RunGame(dir, {"MORVEL_CLOCK=virtual", "MORVEL_FRAMES=60"});
    for (const GameRun* run : {&first, &again}) {
        EXPECT_EQ(run->status, 0) << run->err;
        EXPECT_EQ(Occurrences(run->err, "the saves are in " + disk.string() +
                                            " (save/ in the game folder is a symbolic link to it)"),
                  1u)
            << run->err;
    }
    EXPECT_TRUE(fs::is_symlink(dir / "save"));
    const std::string held = Slurp(disk / "morvel.sav");
    ASSERT_EQ(held.size(), 16384u);
    const auto value = [&held](int index) {
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(held[4 * index + i]);
        return static_cast<std::int32_t>(v);
    };
    for (const auto& [first, last] : unlocked)
        for (int i = first; i <= last; ++i) EXPECT_EQ(value(i), 1) << "flag " << i << " lost";
    EXPECT_EQ(value(103), 40) << "the music's volume was reset";
    EXPECT_TRUE(fs::exists(disk / "save-1.sav"));
}

// What a save interrupted by a crash left behind goes at the start, before
// the first frame writes anything, and the saves themselves stay.
TEST_F(AutomationRunTest, StaleSaveFilesAreRemovedAtTheStart) {
    fs::create_directories(dir / "save");
    std::ofstream(dir / "save" / ".morvel-write-Ab12Cd") << "half a save";
    std::ofstream(dir / "save" / "save03.sav") << "kept";
    const GameRun run = RunGame(dir, {"MORVEL_CLOCK=virtual", "MORVEL_FRAMES=1"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(fs::exists(dir / "save" / ".morvel-write-Ab12Cd"));
    EXPECT_EQ(Slurp(dir / "save" / "save03.sav"), "kept");
    EXPECT_NE(run.err.find("removed 1 unfinished save file"), std::string::npos) << run.err;
}

// Two copies in one game folder, started from different paths (so the
// single-instance lock, which goes by the path, lets both start): the second
// one says that the folder is in use and ends before it writes anything, and
// above all leaves the first one's save in progress alone. So too where the
// game folder came with something else than a file under the lock file's
// name, which the game leaves as it is.
TEST_F(AutomationRunTest, ASecondCopyInTheSameFolderEndsAndLeavesTheFirstOnesSaveAlone) {
    const fs::path lock = dir / "save" / ".morvel-lock";
    const bool asRoot = ::geteuid() == 0;
    // A file of the player's that the copies may not write; the copies run as
    // an ordinary user (root may write any file).
    const auto unwritable = [&](uid_t owner, fs::perms mode) {
        std::ofstream(lock) << "morvel game folder claim by process 1\n";
        ASSERT_EQ(::chown(lock.c_str(), owner, owner), 0);
        fs::permissions(lock, mode);
    };
    const struct {
        const char* what;
        std::function<void()> make;
        bool ordinaryUser = false;
        bool needsRoot = false;
    } cases[] = {
        {"no save folder yet", [] {}},
        {"a folder under the lock file's name", [&] { fs::create_directories(lock); }},
        {"a link to a file elsewhere under the lock file's name",
         [&] {
             std::ofstream(root / "elsewhere.txt") << "kept";
             fs::create_symlink(root / "elsewhere.txt", lock);
         }},
        {"a link to nothing under the lock file's name", [&] { fs::create_symlink(root / "absent.txt", lock); }},
        {"a read-only lock file", [&] { unwritable(asRoot ? kOrdinaryUser : ::geteuid(), fs::perms::owner_read); },
         true},
        {"another user's lock file, mode 0600", [&] { unwritable(0, fs::perms::owner_read | fs::perms::owner_write); },
         true, true},
        {"a hard link to a file elsewhere under the lock file's name",
         [&] {
             std::ofstream(root / "elsewhere.txt") << "kept";
             fs::create_hard_link(root / "elsewhere.txt", lock);
         }},
    };
    const fs::path other = root / "other" / "morvel";
    fs::create_directories(other.parent_path());
    fs::copy_file(game, other);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && !asRoot) {
            std::printf("not run: %s (only root makes a file of another user)\n", c.what);
            continue;
        }
        fs::remove_all(dir / "save");
        fs::remove(root / "elsewhere.txt");
        if (std::string(c.what) != "no save folder yet") fs::create_directories(dir / "save");
        asOrdinaryUser = c.ordinaryUser;
        if (asOrdinaryUser && asRoot) {
            // The ordinary user reaches the game and writes in its folder.
            fs::permissions(root, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec);
            // The test's own scratch folder may be private (mode 0700, as the
            // test runner makes it): the ordinary user passes through it.
            if (const char* tmp = std::getenv("TEST_TMPDIR"); tmp && *tmp)
                fs::permissions(fs::path(tmp), fs::perms::others_exec, fs::perm_options::add);
            ASSERT_EQ(std::system(("chown -R " + std::to_string(kOrdinaryUser) + ":" + std::to_string(kOrdinaryUser) +
                                   " '" + dir.string() + "' '" + (root / "runtime").string() + "'")
                                      .c_str()),
                      0);
        }
        c.make();
        // Set in the past, so that a write in this second shows.
        const struct timespec past[2] = {{1'000'000, 0}, {1'000'000, 0}};
        ::utimensat(AT_FDCWD, (root / "elsewhere.txt").c_str(), past, 0);
        struct stat elsewhereBefore {};
        ::stat((root / "elsewhere.txt").c_str(), &elsewhereBefore);
        const std::string lockBefore = fs::is_regular_file(fs::symlink_status(lock)) ? Slurp(lock) : "";
        const fs::path trace = root / "runtime" / ("trace" + std::to_string(runs) + ".txt");
        const Started first = StartGame(game, dir, {"MORVEL_FRAMES=1000000", "MORVEL_TRACE=" + trace.string()});
        ASSERT_GT(first.pid, 0);
        // The first copy holds the folder once it enters its first scene.
        for (int waited = 0; Slurp(trace).find("scene") == std::string::npos; waited += 5) {
            int status = 0;
            if (waited > 60000 || ::waitpid(first.pid, &status, WNOHANG) == first.pid) {
                ::kill(first.pid, SIGKILL);
                ::waitpid(first.pid, nullptr, 0);
                FAIL() << "the first copy did not start: " << Slurp(first.err);
            }
            platform::SleepMs(5);
        }
        // Stopped, it holds the folder and writes nothing more, so whatever
        // changes in the folder from here on is the second copy's doing.
        ASSERT_EQ(::kill(first.pid, SIGSTOP), 0);
        // The signal only asks: until the copy has stopped it may still be
        // renaming a file it wrote, which would change the folder under the
        // test.
        int stopStatus = 0;
        ASSERT_EQ(::waitpid(first.pid, &stopStatus, WUNTRACED), first.pid);
        ASSERT_TRUE(WIFSTOPPED(stopStatus));
        // What the first copy's save looks like while it is being written.
        fs::create_directories(dir / "save");
        std::ofstream(dir / "save" / ".morvel-write-Ab12Cd") << "half a save";
        std::set<std::string> before;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) before.insert(entry.path().string());

        const GameRun second = WaitGame(StartGame(other, dir, {"MORVEL_CLOCK=virtual", "MORVEL_FRAMES=30"}), 60000);
        ::kill(first.pid, SIGKILL);
        ::waitpid(first.pid, nullptr, 0);

        EXPECT_EQ(second.status, 1) << second.err;
        EXPECT_EQ(Occurrences(second.err, "another copy of the game is running in " + fs::canonical(dir).string()), 1u)
            << second.err;
        EXPECT_EQ(Occurrences(second.err, "\n"), 1u) << "one line, and nothing more:\n" << second.err;
        EXPECT_EQ(Slurp(first.err).find("lock"), std::string::npos) << "the first copy held no lock";
        EXPECT_EQ(Slurp(dir / "save" / ".morvel-write-Ab12Cd"), "half a save");
        std::set<std::string> after;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) after.insert(entry.path().string());
        EXPECT_EQ(after, before) << "the second copy wrote in the folder";
        EXPECT_FALSE(fs::exists(root / "absent.txt")) << "a link's target was made";
        if (fs::exists(root / "elsewhere.txt")) {
            EXPECT_EQ(Slurp(root / "elsewhere.txt"), "kept") << "the link's target was written";
            struct stat elsewhereAfter {};
            ASSERT_EQ(::stat((root / "elsewhere.txt").c_str(), &elsewhereAfter), 0);
            EXPECT_EQ(elsewhereAfter.st_mtim.tv_sec, elsewhereBefore.st_mtim.tv_sec)
                << "the file elsewhere was written";
        }
        if (!lockBefore.empty()) {
            EXPECT_EQ(Slurp(lock), lockBefore) << "the lock file was written";
        }
    }
    asOrdinaryUser = false;
}

// Locks that other programs hold are not another copy of the game. One on
// the game folder itself does not concern the game: it plays and writes,
// saying nothing of it. One on the save folder's lock file (which then holds
// no mark of a copy of the game) is said for what it is, and the game plays
// and writes all the same.
TEST_F(AutomationRunTest, AnotherProgramsLockIsNotAnotherCopy) {
    const int onFolder = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(onFolder, 0);
    ASSERT_EQ(::flock(onFolder, LOCK_EX | LOCK_NB), 0);
    const GameRun run = RunGame(dir, {"MORVEL_CLOCK=virtual", "MORVEL_FRAMES=30"});
    ::close(onFolder);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "") << "a lock on the game folder was taken for something";
    EXPECT_TRUE(fs::exists(dir / "save" / "morvel.sav")) << "the game played and wrote its system data";

    fs::remove_all(dir / "save");
    fs::create_directories(dir / "save");
    std::ofstream(dir / "save" / ".morvel-lock") << "backup in progress\n";
    const int onLockFile = ::open((dir / "save" / ".morvel-lock").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(onLockFile, 0);
    ASSERT_EQ(::flock(onLockFile, LOCK_EX | LOCK_NB), 0);
    const GameRun held = RunGame(dir, {"MORVEL_CLOCK=virtual", "MORVEL_FRAMES=30"});
    ::close(onLockFile);
    EXPECT_EQ(held.status, 0) << held.err;
    EXPECT_EQ(Occurrences(held.err, "another copy"), 0u) << held.err;
    EXPECT_EQ(Occurrences(held.err, "the save folder of " + fs::canonical(dir).string() +
                                        " is locked by another program, not by a copy of the game (.morvel-lock "
                                        "holds \"backup in progress\", no mark of a copy of the game); the game "
                                        "plays on without its lock"),
              1u)
        << held.err;
    EXPECT_TRUE(fs::exists(dir / "save" / "morvel.sav")) << "the game played and wrote its system data";
}

}  // namespace
