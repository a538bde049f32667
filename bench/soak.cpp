// Memory over a long play: the real game executable on the virtual clock,
// from the logo, under seeded random input (the clicks, keys, cursor moves
// and window events of tests/e2e/random_scenes.py, without its closing of
// the window) for a million frames, twice:
//   Soak/headless  the headless backend: the game's own memory.
//   Soak/windowed  the sdl backend in a real window on a virtual X server
//                  (Xvfb, started here; skipped, with the reason, when it is
//                  not installed), every frame presented, SDL's sound on its
//                  dummy driver: the game, SDL, the X client libraries and
//                  the window's surface. Only time is virtual, so the frames
//                  run as fast as the machine draws them.
// While a run goes, the process's peak resident size (VmHWM) is read with
// the frame the trace has reached; the curve of frames -> peak MB is printed
// at every step of half a megabyte or more, and the counters are the final
// peak and the frames run (the random input may quit the game from the title
// before the end).
//
// Both windows play the input script from its file as the frames reach it
// (platform/script/script_player.h), so the script adds nothing that grows
// with its length. Two runs of one frame, with that input and with an empty
// one, show what it does add: the counter input_MB, printed beside the peak
// and never taken from it.
//
//   bench_soak [--frames N] [--seed N] [benchmark options]
//
// --benchmark_filter=headless (or windowed) runs one of the two. A million
// frames take some 15 minutes headless on one busy core. There is no peer.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "game_process.h"

namespace {

using bench_game::GameCopy;

constexpr const char* kRandomScenes = MORVEL_RANDOM_SCENES_DIR;
constexpr double kStepMb = 0.5;

int frames = 1000000;
int seed = 1;
bool failed = false;

// The random input of `count` frames written to `path`.
bool WriteInput(const std::filesystem::path& path) {
    const std::string command = "python3 -c \"import sys; sys.path.insert(0, '" + std::string(kRandomScenes) +
                                "'); import random_scenes as r; text = r.make_input(" + std::to_string(seed) + ", " +
                                std::to_string(frames) + "); open('" + path.string() +
                                "', 'w').write(''.join(l + chr(10) for l in text.splitlines() if 'close' not in l))\"";
    return std::system(command.c_str()) == 0;
}

// The last frame the trace names; -1 before its first line.
long LastTraceFrame(const std::filesystem::path& trace) {
    std::ifstream in(trace, std::ios::binary);
    if (!in) return -1;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    const std::streamoff from = size > 256 ? size - 256 : 0;
    in.seekg(from);
    std::string tail(std::size_t(size - from), '\0');
    in.read(tail.data(), std::streamsize(tail.size()));
    // The last whole line: the one before the final newline.
    const std::size_t end = tail.rfind('\n');
    if (end == std::string::npos || end == 0) return -1;
    const std::size_t start = tail.rfind('\n', end - 1);
    return std::atol(tail.c_str() + (start == std::string::npos ? 0 : start + 1));
}

// VmHWM of a running process in megabytes; -1 when it is gone.
double PeakMb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string word;
    while (in >> word)
        if (word == "VmHWM:") {
            double kb = 0;
            in >> kb;
            return kb / 1024;
        }
    return -1;
}

// The variables of a run of the backend: headless, or the sdl one on the
// virtual screen.
using Vars = std::map<std::string, std::string>;
Vars Backend(const bench_game::VirtualScreen* screen) {
    if (!screen) return {{"MORVEL_PLATFORM", "headless"}, {"MORVEL_CLOCK", "virtual"}};
    return {{"MORVEL_PLATFORM", "sdl"},
            {"MORVEL_CLOCK", "virtual"},
            {"DISPLAY", screen->Display()},
            {"SDL_VIDEODRIVER", "x11"},
            {"SDL_AUDIODRIVER", "dummy"}};
}

// The peak of a one-frame run with the input script given, in megabytes; -1
// when the run failed.
double OneFramePeakMb(const GameCopy& copy, const Vars& backend, const std::filesystem::path& input) {
    copy.FreshFolder();
    Vars vars = backend;
    vars.insert({{"MORVEL_FRAMES", "1"}, {"MORVEL_INPUT", input}});
    const auto run = bench_game::RunGame(copy, vars, bench_game::Watch::None);
    return run.ok ? double(run.peakKb) / 1024 : -1;
}

void Soak(benchmark::State& state, bool windowed) {
    if (windowed && !bench_game::VirtualScreen::Available())
        return state.SkipWithError("the windowed soak needs Xvfb, which is not installed (scripts/deps installs it)");
    static GameCopy headlessCopy("soak"), windowCopy("soak-window");
    const GameCopy& copy = windowed ? windowCopy : headlessCopy;
    std::optional<bench_game::VirtualScreen> screen;
    if (windowed) {
        try {
            screen.emplace();
        } catch (const std::exception& error) {
            failed = true;
            return state.SkipWithError(error.what());
        }
    }
    const Vars backend = Backend(screen ? &*screen : nullptr);
    const auto input = copy.Scratch() / "input.txt";
    const auto empty = copy.Scratch() / "empty.txt";
    if (!WriteInput(input) || !std::ofstream(empty)) {
        failed = true;
        return state.SkipWithError("cannot write the random input");
    }
    const double withInput = OneFramePeakMb(copy, backend, input), without = OneFramePeakMb(copy, backend, empty);
    if (withInput < 0 || without < 0) {
        failed = true;
        return state.SkipWithError(("the one-frame runs failed: " + bench_game::GameLog(copy)).c_str());
    }
    const double inputMb = withInput - without;
    std::printf("the input script adds %.1f MB (one frame: %.1f MB with it, %.1f MB with an empty one)\n", inputMb,
                withInput, without);
    for (auto _ : state) {
        copy.FreshFolder();
        const auto trace = copy.Scratch() / "trace.txt";
        Vars vars = backend;
        vars.insert({{"MORVEL_FRAMES", std::to_string(frames)},
                     {"MORVEL_INPUT", input.string()},
                     {"MORVEL_TRACE", trace.string()},
                     {"MORVEL_TRACE_CPU", "1"}});
        const double start = bench_game::NowMs();
        const pid_t pid = bench_game::SpawnGame(copy, vars);
        if (pid < 0) {
            failed = true;
            return state.SkipWithError("cannot start the game");
        }
        std::printf("frames -> peak MB (seed %d)\n", seed);
        double shown = 0;
        int status = 0;
        rusage usage{};
        while (::wait4(pid, &status, WNOHANG, &usage) != pid) {
            const double peak = PeakMb(pid);
            const long frame = LastTraceFrame(trace);
            if (peak >= shown + kStepMb) {
                std::printf("  %8ld -> %5.1f\n", frame, peak);
                std::fflush(stdout);
                shown = peak;
            }
            ::usleep(200000);
        }
        const long reached = LastTraceFrame(trace) + 1;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            failed = true;
            return state.SkipWithError(("the soak run failed: " + bench_game::GameLog(copy)).c_str());
        }
        const double peak = double(usage.ru_maxrss) / 1024;
        std::printf("  %8ld -> %5.1f (the end)\n", reached, peak);
        state.SetIterationTime((bench_game::NowMs() - start) / 1000);
        state.counters["peak_MB"] = peak;
        state.counters["frames"] = double(reached);
        state.counters["input_MB"] = inputMb;
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc)
            frames = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc)
            seed = std::atoi(argv[++i]);
        else
            args.push_back(argv[i]);
    }
    int count = static_cast<int>(args.size());
    for (const bool windowed : {false, true})
        benchmark::RegisterBenchmark(windowed ? "Soak/windowed" : "Soak/headless",
                                     [windowed](benchmark::State& state) { Soak(state, windowed); })
            ->UseManualTime()
            ->Unit(benchmark::kSecond)
            ->Iterations(1);
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return failed ? 1 : 0;
}
