// Peak memory of the real game executable over the demo content (the
// process's peak resident size, getrusage's ru_maxrss of the child).
//   headless: a scripted run of 3,000 frames on the virtual clock: clicks
//             through the logo, the warning and the title, the game start,
//             the cinema and the film into the main scene, read on with Ctrl
//             held, the first choice taken, on to the staff roll and after.
//             The headless display keeps no frame (no test asks for them), so
//             this is the game's own memory.
//   window:   the SDL backend on a virtual X server (Xvfb, when installed)
//             going straight to the main scene (MORVEL_SCENE=27), 150 frames
//             on the host's clock: the game, SDL, the X client libraries and
//             the window's surface.
// An iteration's time is the run's. There is no peer. `--runs-only` (the
// footprint CTest label) runs each once and fails only when a run fails.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "game_process.h"

namespace {

using bench_game::GameCopy;
using bench_game::RunGame;
using bench_game::Watch;

// The input tests/e2e/story_playthrough.py runs and checks the road of
// (MORVEL_STORY_INPUT, its path in the source tree); here a run that does not
// reach the main scene fails.
constexpr const char* kStoryInput = MORVEL_STORY_INPUT;

// Whether the trace has a line "FRAME what".
bool Entered(const std::filesystem::path& trace, const std::string& what) {
    std::ifstream in(trace);
    std::string line;
    while (std::getline(in, line))
        if (line.size() > what.size() && line.ends_with(" " + what)) return true;
    return false;
}

bool failed = false;

void Fail(benchmark::State& state, const std::string& what, const GameCopy& copy) {
    failed = true;
    state.SkipWithError((what + ": " + bench_game::GameLog(copy)).c_str());
}

void Headless(benchmark::State& state) {
    static GameCopy copy("footprint");
    for (auto _ : state) {
        copy.FreshFolder();
        const auto trace = copy.Scratch() / "trace.txt";
        const auto run = RunGame(copy,
                                 {{"MORVEL_PLATFORM", "headless"},
                                  {"MORVEL_CLOCK", "virtual"},
                                  {"MORVEL_FRAMES", "3000"},
                                  {"MORVEL_INPUT", kStoryInput},
                                  {"MORVEL_TRACE", trace.string()}},
                                 Watch::None);
        if (!run.ok) return Fail(state, "the headless run failed", copy);
        if (!Entered(trace, "scene 27") || !Entered(trace, "scene 30"))
            return Fail(state, "the scripted run did not read the story through to the staff roll", copy);
        state.SetIterationTime(run.exitMs / 1000);
        state.counters["peak_MB"] = run.peakKb / 1024.0;
    }
}

void Window(benchmark::State& state) {
    if (!bench_game::VirtualScreen::Available()) {
        state.SkipWithError("Xvfb is not installed");
        return;
    }
    static GameCopy copy("footprint-window");
    static bench_game::VirtualScreen screen;
    for (auto _ : state) {
        copy.FreshFolder();
        const auto run = RunGame(copy,
                                 {{"MORVEL_PLATFORM", "sdl"},
                                  {"MORVEL_FRAMES", "150"},
                                  {"MORVEL_SCENE", "27"},
                                  {"DISPLAY", screen.Display()},
                                  {"SDL_VIDEODRIVER", "x11"},
                                  {"SDL_AUDIODRIVER", "dummy"}},
                                 Watch::None);
        if (!run.ok) return Fail(state, "the windowed run failed", copy);
        state.SetIterationTime(run.exitMs / 1000);
        state.counters["peak_MB"] = run.peakKb / 1024.0;
    }
}

}  // namespace

int main(int argc, char** argv) {
    int repetitions = 3;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs-only") == 0)
            repetitions = 1;
        else
            args.push_back(argv[i]);
    }
    int count = static_cast<int>(args.size());
    for (auto* run :
         {benchmark::RegisterBenchmark("Headless", Headless), benchmark::RegisterBenchmark("Window", Window)})
        run->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(repetitions);
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return failed ? 1 : 0;
}
