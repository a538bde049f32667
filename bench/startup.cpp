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
#include <benchmark/benchmark.h>

#include <cstdio>

#include "game_process.h"

namespace {

using bench_game::GameCopy;
using bench_game::RunGame;
using bench_game::Watch;

constexpr int kRuns = 25;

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
    auto run = [&] {
        return RunGame(copy,
                       {{"MORVEL_PLATFORM", "sdl"},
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
