#pragma once
// Runs of the real game executable for the start-up and memory benchmarks:
// a private copy of the program beside the build's (one copy of the game
// runs per executable path, and tests start the build's own meanwhile), a
// fresh copy of the demo content to run in, and, for the window, a virtual X
// server whose screen is a file the benchmark reads while the game runs.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench_game {

namespace fs = std::filesystem;
// Milliseconds on the monotonic clock (the full <chrono> does not compile
// with the game's character set).
inline double NowMs() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The processor time a running process has used, in milliseconds: the time
// on the processor of each of its threads (their schedstat), summed; -1 when
// the process is gone.
inline double ProcessCpuMs(pid_t pid) {
    std::error_code ec;
    double ns = 0;
    bool any = false;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        std::ifstream in(task.path() / "schedstat");
        double onCpu = 0;
        if (in >> onCpu) {
            ns += onCpu;
            any = true;
        }
    }
    return any ? ns / 1e6 : -1;
}

inline fs::path BuildBin() { return fs::read_symlink("/proc/self/exe").parent_path(); }

// A folder of its own under the temporary folder, removed with the object.
class Scratch {
public:
    explicit Scratch(const std::string& name) {
        std::string pattern = (fs::temp_directory_path() / ("morvel-" + name + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        path_ = pattern;
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// The game and its plug-ins copied to DIR/bin, the demo content to DIR/game.
class GameCopy {
public:
    explicit GameCopy(const std::string& name) : scratch_(name) {
        const fs::path bin = BuildBin();
        fs::create_directories(scratch_.path() / "bin");
        for (const auto& entry : fs::directory_iterator(bin)) {
            const std::string file = entry.path().filename().string();
            if (file == "morvel" || file.ends_with(".so")) fs::copy_file(entry.path(), scratch_.path() / "bin" / file);
        }
        demo_ = bin.parent_path() / "demo";
        if (!fs::exists(demo_ / "interface.dat")) throw std::runtime_error("no demo content in " + demo_.string());
    }
    fs::path Executable() const { return scratch_.path() / "bin" / "morvel"; }
    fs::path Folder() const { return scratch_.path() / "game"; }
    fs::path Scratch() const { return scratch_.path(); }
    // A fresh game folder: the demo content without save data of a run before.
    void FreshFolder() const {
        fs::remove_all(Folder());
        fs::copy(demo_, Folder(), fs::copy_options::recursive);
        fs::remove_all(Folder() / "save");
    }

private:
    bench_game::Scratch scratch_;
    fs::path demo_;
};

// An Xvfb server of one 640 x 480 screen of 24-bit colour; its screen is the
// file Xvfb_screen0 in a folder of its own, mapped here.
class VirtualScreen {
public:
    static bool Available() {
        for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"})
            if (::access((std::string(dir) + "/Xvfb").c_str(), X_OK) == 0) return true;
        return false;
    }

    VirtualScreen() : folder_("xvfb") {
        int fds[2];
        if (::pipe(fds) != 0) throw std::runtime_error("pipe");
        const std::string fd = std::to_string(fds[1]);
        const std::string dir = folder_.path().string();
        // -noreset: a desktop's server runs on between programs; Xvfb would
        // reset itself each time its only client (the game) leaves, and
        // rebuild its keyboard map while the next run connects.
        std::vector<std::string> args = {"Xvfb",   "-displayfd", fd,         "-screen",   "0",  "640x480x24",
                                         "-fbdir", dir,          "-noreset", "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        const int spawned = ::posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (spawned != 0) {
            ::close(fds[0]);
            throw std::runtime_error("cannot start Xvfb");
        }
        std::string number;
        char c;
        while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(fds[0]);
        if (number.empty()) throw std::runtime_error("Xvfb did not start");
        display_ = ":" + number;
        const int file = ::open((folder_.path() / "Xvfb_screen0").c_str(), O_RDONLY);
        struct stat info {};
        if (file < 0 || ::fstat(file, &info) != 0) throw std::runtime_error("no Xvfb screen file");
        size_ = std::size_t(info.st_size);
        map_ = static_cast<const std::uint8_t*>(::mmap(nullptr, size_, PROT_READ, MAP_SHARED, file, 0));
        ::close(file);
        if (map_ == MAP_FAILED) throw std::runtime_error("cannot map the Xvfb screen");
        // The screen file is an XWD dump: header, colour map, then the rows.
        auto field = [this](int i) {
            return std::uint32_t(map_[4 * i]) << 24 | map_[4 * i + 1] << 16 | map_[4 * i + 2] << 8 | map_[4 * i + 3];
        };
        pixels_ = field(0) + 12 * field(19);
        pitch_ = field(12);
    }

    ~VirtualScreen() {
        if (map_ && map_ != MAP_FAILED) ::munmap(const_cast<std::uint8_t*>(map_), size_);
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }

    const std::string& Display() const { return display_; }

    std::uint32_t Pixel(int x, int y) const {
        const std::uint8_t* p = map_ + pixels_ + std::size_t(y) * pitch_ + 4 * std::size_t(x);
        return (std::uint32_t(p[2]) << 16 | p[1] << 8 | p[0]);
    }

    // True once any of a few points spread over the screen is not black.
    bool ShowsAnything() const {
        for (int y = 40; y < 480; y += 100)
            for (int x = 40; x < 640; x += 100)
                if (Pixel(x, y) != 0) return true;
        return false;
    }

private:
    Scratch folder_;
    pid_t pid_ = -1;
    std::string display_;
    const std::uint8_t* map_ = nullptr;
    std::size_t size_ = 0;
    std::size_t pixels_ = 0;
    std::size_t pitch_ = 0;
};

struct RunResult {
    bool ok = false;
    int status = -1;
    double firstFrameMs = -1;     // exec to the first frame seen; -1: not watched or not seen
    double firstFrameCpuMs = -1;  // the processor time the game used by then, all its threads
    double exitMs = -1;           // exec to the end of the process
    long peakKb = 0;              // the process's peak resident memory (getrusage)
    double startMs = -1;          // the monotonic clock (NowMs) at the exec
};

// How a run shows that its first frame was presented.
enum class Watch { None, DumpFolder, Screen };

// Starts the game in the copy's folder with the environment variables given
// (MORVEL_* of the caller's environment are left out), its standard output
// dropped and its standard error in the copy's game.log. The process, or -1.
inline pid_t SpawnGame(const GameCopy& copy, const std::map<std::string, std::string>& vars) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "MORVEL_", 7) != 0) env.emplace_back(*e);
    for (const auto& [name, value] : vars) env.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string exe = copy.Executable().string();
    char* argv[] = {const_cast<char*>(exe.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, copy.Folder().c_str());
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, (copy.Scratch() / "game.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
}

// Runs the game in the copy's folder with the environment variables given
// (MORVEL_* of the caller's environment are left out). With Watch::DumpFolder
// the first frame is the first file the game creates in MORVEL_DUMP; with
// Watch::Screen it is the first lit pixel on the virtual screen, after which
// the game is asked to close when `closeOnFirstFrame`.
inline RunResult RunGame(const GameCopy& copy, const std::map<std::string, std::string>& vars, Watch watch,
                         const VirtualScreen* screen = nullptr, bool closeOnFirstFrame = false) {
    RunResult result;
    int watchFd = -1;
    if (watch == Watch::DumpFolder) {
        const fs::path dump = vars.at("MORVEL_DUMP");
        fs::create_directories(dump);
        watchFd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ::inotify_add_watch(watchFd, dump.c_str(), IN_CREATE);
    }

    const double start = NowMs();
    result.startMs = start;
    const pid_t pid = SpawnGame(copy, vars);
    if (pid < 0) {
        if (watchFd >= 0) ::close(watchFd);
        return result;
    }
    auto since = [start] { return NowMs() - start; };

    int status = 0;
    rusage usage{};
    bool ended = false;
    while (!ended) {
        if (result.firstFrameMs < 0) {
            bool seen = false;
            if (watch == Watch::DumpFolder) {
                alignas(inotify_event) char buffer[4096];
                seen = ::read(watchFd, buffer, sizeof buffer) > 0;
            } else if (watch == Watch::Screen) {
                seen = screen->ShowsAnything();
            }
            if (seen) {
                result.firstFrameMs = since();
                // Held still while its threads' times are read (a one-frame
                // run may be ending meanwhile); a run that has already
                // ended gives its whole time instead.
                ::kill(pid, SIGSTOP);
                if (::wait4(pid, &status, WUNTRACED, &usage) == pid && !WIFSTOPPED(status)) {
                    ended = true;
                    result.exitMs = since();
                    result.firstFrameCpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                                             (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
                    break;
                }
                result.firstFrameCpuMs = ProcessCpuMs(pid);
                ::kill(pid, closeOnFirstFrame ? SIGTERM : SIGCONT);
                if (closeOnFirstFrame) ::kill(pid, SIGCONT);
            }
        }
        const pid_t done = ::wait4(pid, &status, WNOHANG, &usage);
        if (done == pid) {
            ended = true;
            result.exitMs = since();
        } else if (watch == Watch::None || result.firstFrameMs >= 0) {
            // Nothing more to watch: block until the end.
            if (::wait4(pid, &status, 0, &usage) == pid) {
                ended = true;
                result.exitMs = since();
            }
        } else {
            ::usleep(200);
        }
    }
    if (watchFd >= 0) ::close(watchFd);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    result.peakKb = usage.ru_maxrss;
    return result;
}

inline std::string GameLog(const GameCopy& copy) {
    std::ifstream in(copy.Scratch() / "game.log");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace bench_game
