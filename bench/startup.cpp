// Start-up time of the real game executable over the demo content: from the
// exec to the first presented frame, many times, as medians.
//   headless: MORVEL_PLATFORM=headless MORVEL_FRAMES=1; the first frame is the
//             moment the game creates its dump of it (MORVEL_DUMP, a file in
//             a folder the benchmark watches); "exit_ms" is exec to the end of
//             the one-frame run, shutting down included.
//   window:   the SDL backend on a virtual X server (Xvfb, when installed,
//             kept running between runs as a desktop's server is); the first
//             frame is the moment its picture lights the server's screen (the
//             first frame of the logo scene is not black), after which the
//             game is asked to close. Late frames are not drawn, so a run has
//             frames to spare.
// Each is measured twice: as a first start (a folder without save data) and
// as a later start, a player's usual one (the folder holds the save data a
// first start left).
// The time of an iteration is exec to the first frame (wall time); the
// counter "cpu_ms" is the processor time the game used by then, all its
// threads together, which a busy shared machine disturbs far less (the game
// is held still for the moment its threads' times are read). There is no
// peer: no other program does this job to compare with.
//
// The windowed start is also split into the game's steps, from the lines it
// writes to MORVEL_STARTUP_TRACE: "main_ms" exec to main (the linked
// libraries loaded), "library_ms" SDL opened, "x_ms" the X connection made,
// "window_ms" the window made, "present_ms" to the first frame presented,
// each as wall time and, as "..._cpu", the game's processor time in it. A
// step whose wall time far exceeds its processor time waited (for the disk,
// the X server or a processor the machine's load kept busy); the machine's
// load is printed before and after the figures, and "load_1min" beside them.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>

#include "game_process.h"

namespace {

using bench_game::GameCopy;
using bench_game::RunGame;
using bench_game::Watch;

constexpr int kRuns = 25;

// The steps of the windowed start, by the names the game marks them with,
// and the counter each is reported as.
const std::pair<const char*, const char*> kSteps[] = {{"main", "main"},
                                                      {"library_loaded", "library"},
                                                      {"x_connected", "x"},
                                                      {"window_made", "window"},
                                                      {"first_present", "present"}};

// The 1-minute load average now.
double LoadNow() {
    std::ifstream in("/proc/loadavg");
    double load = -1;
    in >> load;
    return load;
}

// Each step's wall and processor milliseconds, from the trace the game wrote:
// wall from the end of the step before (the first from the exec), processor
// time likewise (the first from nothing). False when a step is missing.
bool CountSteps(benchmark::State& state, const std::filesystem::path& trace, double startMs) {
    std::map<std::string, std::pair<double, double>> marks;
    std::ifstream in(trace);
    std::string phase;
    double wall = 0, cpu = 0;
    while (in >> phase >> wall >> cpu) marks[phase] = {wall, cpu};
    double lastWall = startMs, lastCpu = 0;
    for (const auto& [phaseName, counter] : kSteps) {
        const auto it = marks.find(phaseName);
        if (it == marks.end()) return false;
        state.counters[std::string(counter) + "_ms"] = it->second.first - lastWall;
        state.counters[std::string(counter) + "_cpu"] = it->second.second - lastCpu;
        lastWall = it->second.first, lastCpu = it->second.second;
    }
    return true;
}

// The folder for a run: the demo content copied afresh for every run (the
// same work before either kind of start); for a later start with the save
// data that one first start left, kept aside once.
template <typename Run>
void PrepareFolder(const GameCopy& copy, bool laterStart, const Run& run) {
    namespace fs = std::filesystem;
    copy.FreshFolder();
    if (!laterStart) return;
    const fs::path kept = copy.Scratch() / "kept-save";
    if (!fs::exists(kept)) {
        run();
        fs::copy(copy.Folder() / "save", kept, fs::copy_options::recursive);
        copy.FreshFolder();
    }
    fs::copy(kept, copy.Folder() / "save", fs::copy_options::recursive);
}

void Headless(benchmark::State& state, bool laterStart) {
    static GameCopy firstCopy("startup"), laterCopy("startup-later");
    const GameCopy& copy = laterStart ? laterCopy : firstCopy;
    auto run = [&] {
        const auto dump = copy.Scratch() / "dump";
        std::filesystem::remove_all(dump);
        return RunGame(copy, {{"MORVEL_PLATFORM", "headless"}, {"MORVEL_FRAMES", "1"}, {"MORVEL_DUMP", dump.string()}},
                       Watch::DumpFolder);
    };
    for (auto _ : state) {
        PrepareFolder(copy, laterStart, run);
        const auto result = run();
        if (!result.ok || result.firstFrameMs < 0) {
            state.SkipWithError(("the headless run failed: " + bench_game::GameLog(copy)).c_str());
            return;
        }
        state.SetIterationTime(result.firstFrameMs / 1000);
        state.counters["cpu_ms"] = result.firstFrameCpuMs;
        state.counters["exit_ms"] = result.exitMs;
        state.counters["peak_MB"] = result.peakKb / 1024.0;
        state.counters["load_1min"] = LoadNow();
    }
}

void Window(benchmark::State& state, bool laterStart) {
    if (!bench_game::VirtualScreen::Available()) {
        state.SkipWithError("Xvfb is not installed");
        return;
    }
    static GameCopy firstCopy("startup-window"), laterCopy("startup-window-later");
    static bench_game::VirtualScreen screen;
    const GameCopy& copy = laterStart ? laterCopy : firstCopy;
    const auto trace = copy.Scratch() / "startup-trace";
    auto run = [&] {
        std::filesystem::remove(trace);
        return RunGame(copy,
                       {{"MORVEL_PLATFORM", "sdl"},
                        {"MORVEL_STARTUP_TRACE", trace.string()},
                        {"MORVEL_FRAMES", "120"},
                        {"DISPLAY", screen.Display()},
                        {"SDL_VIDEODRIVER", "x11"},
                        {"SDL_AUDIODRIVER", "dummy"}},
                       Watch::Screen, &screen, true);
    };
    for (auto _ : state) {
        PrepareFolder(copy, laterStart, run);
        const auto result = run();
        if (!result.ok || result.firstFrameMs < 0) {
            state.SkipWithError(("the windowed run failed: " + bench_game::GameLog(copy)).c_str());
            return;
        }
        state.SetIterationTime(result.firstFrameMs / 1000);
        state.counters["cpu_ms"] = result.firstFrameCpuMs;
        state.counters["peak_MB"] = result.peakKb / 1024.0;
        state.counters["load_1min"] = LoadNow();
        if (!CountSteps(state, trace, result.startMs)) {
            state.SkipWithError("the windowed run wrote no trace of its steps");
            return;
        }
    }
}

}  // namespace

BENCHMARK_CAPTURE(Headless, first_start, false)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(kRuns)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(Headless, later_start, true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(kRuns)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(Window, first_start, false)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(kRuns)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(Window, later_start, true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(kRuns)
    ->ReportAggregatesOnly(true);
