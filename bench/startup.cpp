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
// The time of an iteration is exec to the first frame. There is no peer: no
// other program does this job to compare with.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "game_process.h"

namespace {

using bench_game::GameCopy;
using bench_game::RunGame;
using bench_game::Watch;

constexpr int kRuns = 25;

void Headless(benchmark::State& state) {
    static GameCopy copy("startup");
    for (auto _ : state) {
        copy.FreshFolder();
        const auto dump = copy.Scratch() / "dump";
        std::filesystem::remove_all(dump);
        const auto run = RunGame(copy,
                                 {{"MORVEL_PLATFORM", "headless"}, {"MORVEL_FRAMES", "1"},
                                  {"MORVEL_DUMP", dump.string()}},
                                 Watch::DumpFolder);
        if (!run.ok || run.firstFrameMs < 0) {
            state.SkipWithError(("the headless run failed: " + bench_game::GameLog(copy)).c_str());
            return;
        }
        state.SetIterationTime(run.firstFrameMs / 1000);
        state.counters["exit_ms"] = run.exitMs;
        state.counters["peak_MB"] = run.peakKb / 1024.0;
    }
}

void Window(benchmark::State& state) {
    if (!bench_game::VirtualScreen::Available()) {
        state.SkipWithError("Xvfb is not installed");
        return;
    }
    static GameCopy copy("startup-window");
    static bench_game::VirtualScreen screen;
    for (auto _ : state) {
        copy.FreshFolder();
        const auto run = RunGame(copy,
                                 {{"MORVEL_PLATFORM", "sdl"}, {"MORVEL_FRAMES", "120"}, {"DISPLAY", screen.Display()},
                                  {"SDL_VIDEODRIVER", "x11"}, {"SDL_AUDIODRIVER", "dummy"}},
                                 Watch::Screen, &screen, true);
        if (!run.ok || run.firstFrameMs < 0) {
            state.SkipWithError(("the windowed run failed: " + bench_game::GameLog(copy)).c_str());
            return;
        }
        state.SetIterationTime(run.firstFrameMs / 1000);
        state.counters["peak_MB"] = run.peakKb / 1024.0;
    }
}

}  // namespace

BENCHMARK(Headless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(kRuns)
    ->ReportAggregatesOnly(true);
BENCHMARK(Window)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(kRuns)
    ->ReportAggregatesOnly(true);
