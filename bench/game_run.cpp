// A whole headless game on the virtual clock: the built game (build/bin/morvel)
// runs 20,000 frames of the demo content (the logo, then the warning and the
// title it leads to) as fast as the machine allows. Frames per second of the
// whole process, start and end included, and the processor time the game
// itself used (all its threads, user and system, from its own resource use:
// the benchmark's figure is this process's, which only waits); there is no
// peer to compare with.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ratio_reporter.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFrames = 20000;

// The game's own processor time of every run, in seconds.
std::vector<double> gameCpu;

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t half = values.size() / 2;
    return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2;
}

fs::path BinDir() { return fs::read_symlink("/proc/self/exe").parent_path(); }

// Runs the game once in `folder`; its exit status, or -1. `cpuSeconds` gets
// the processor time the game used.
int RunGame(const fs::path& game, const fs::path& folder, double* cpuSeconds) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(folder.c_str()) != 0) ::_exit(126);
        for (const char* name : {"MORVEL_INPUT", "MORVEL_DUMP", "MORVEL_TRACE", "MORVEL_SCENE"}) ::unsetenv(name);
        ::setenv("MORVEL_PLATFORM", "headless", 1);
        ::setenv("MORVEL_CLOCK", "virtual", 1);
        ::setenv("MORVEL_FRAMES", std::to_string(kFrames).c_str(), 1);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::execl(game.c_str(), game.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status)) return -1;
    *cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                  double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return WEXITSTATUS(status);
}

void GameRun(benchmark::State& state) {
    const fs::path demo = BinDir().parent_path() / "demo";
    if (!fs::exists(BinDir() / "morvel") || !fs::exists(demo / "interface.dat")) {
        state.SkipWithError("build the game and its demo content first");
        return;
    }
    // A private copy of the program (the single-instance lock goes by its
    // path) and of the content, so a running game does not stop this one.
    std::string pattern = (fs::temp_directory_path() / "morvel-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        state.SkipWithError("no scratch folder");
        return;
    }
    const fs::path root = pattern;
    const fs::path game = root / "morvel";
    std::error_code ec;
    fs::create_hard_link(BinDir() / "morvel", game, ec);
    if (ec) fs::copy_file(BinDir() / "morvel", game);
    if (fs::exists(BinDir() / "teskogg.so")) fs::copy_file(BinDir() / "teskogg.so", root / "teskogg.so");
    fs::copy(demo, root / "game", fs::copy_options::recursive);
    double cpu = 0;
    for (auto _ : state) {
        fs::remove_all(root / "game" / "save");
        double seconds = 0;
        if (RunGame(game, root / "game", &seconds) != 0) state.SkipWithError("the game failed");
        cpu += seconds;
        gameCpu.push_back(seconds);
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
    state.counters["game_cpu_s"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
    fs::remove_all(root, ec);
}

}  // namespace

BENCHMARK(GameRun)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto wall = reporter.wall.find("GameRun/iterations:1/real_time");
    const auto rate = reporter.rates.find("GameRun/iterations:1/real_time");
    if (wall != reporter.wall.end() && rate != reporter.rates.end())
        std::printf(
            "\n%d frames on the virtual clock: %.2f s, %.0f frames per second; the game's own processor time "
            "%.2f s (%.3f ms a frame)\n",
            kFrames, wall->second, rate->second, Median(gameCpu), Median(gameCpu) * 1e3 / kFrames);
    benchmark::Shutdown();
    return 0;
}
