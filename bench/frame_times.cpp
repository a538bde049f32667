// The processor time of every frame of the whole demo: the real game
// executable, headless on the virtual clock, playing the input of
// tests/e2e/whole_game.py (both endings, save, load, settings, the extras),
// with MORVEL_TRACE_CPU=1 so that the trace gives, after each frame, the
// processor time the frame loop's thread spent on it.
//
// Each repetition is one whole run; its counters are the frames' median,
// 99th percentile and maximum in milliseconds, and how many frames took more
// than a frame at 30 frames a second (33 ms). The first frame (frame 0) is
// the game's start (the startup scene builds the game's objects, measured by
// bench_startup) and stays out of these figures. After the runs, the summary
// gives the frames' medians over the runs and, beside them, the worst single
// run: the largest maximum any run had (a spike in one run vanishes from a
// median) and how many runs had a frame over 33 ms. Then the costliest
// frames, by their median over the runs, are named with the scene and the
// mode on screen, as the trace tells (frame numbers come from the trace,
// never from here). Every run must take the same road (the same scenes and
// modes at the same frames) through to the album's episode.
//
//   bench_frame_times [--runs N] [--top N] [benchmark options]
//
// On a shared machine pin it (taskset -c N): the game's own threads run on
// the same core, as on a small machine. There is no peer.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "game_process.h"

namespace {

using bench_game::GameCopy;
using bench_game::RunGame;
using bench_game::Watch;

constexpr const char* kWholeGame = MORVEL_WHOLE_GAME_SCRIPT;
constexpr double kFrameBudgetMs = 1000.0 / 30;
// The album's episode, the last scene the whole-game road enters.
constexpr const char* kLastStop = "scene 21";

struct Event {
    unsigned frame;
    std::string kind;
    long long number;
};

struct Run {
    std::vector<double> frameMs;  // by frame number
    std::vector<Event> road;      // the scene and mode lines
};

// The whole game's input written to `path`; its frame count.
int WriteInput(const std::filesystem::path& path) {
    const std::string command = "python3 '" + std::string(kWholeGame) + "' --input '" + path.string() + "'";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return -1;
    int frames = -1;
    if (std::fscanf(pipe, "%d", &frames) != 1) frames = -1;
    return ::pclose(pipe) == 0 ? frames : -1;
}

bool ReadTrace(const std::filesystem::path& path, Run* run, std::string* error) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Event e;
        if (!(fields >> e.frame >> e.kind >> e.number)) {
            *error = "a trace line it cannot read: " + line;
            return false;
        }
        if (e.kind != "cpu") {
            run->road.push_back(e);
            continue;
        }
        if (e.frame != run->frameMs.size()) {
            *error = "the trace's processor times skip to frame " + std::to_string(e.frame);
            return false;
        }
        run->frameMs.push_back(double(e.number) / 1000);
    }
    return true;
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t at = std::min(values.size() - 1, std::size_t(p * double(values.size() - 1) + 0.5));
    return values[at];
}

std::vector<Run> runs;
int frames = 0;
bool failed = false;

void Fail(benchmark::State& state, const std::string& what) {
    failed = true;
    state.SkipWithError(what.c_str());
}

void WholeGame(benchmark::State& state) {
    static GameCopy copy("frame-times");
    const auto input = copy.Scratch() / "input.txt";
    if (frames <= 0 && (frames = WriteInput(input)) <= 0) return Fail(state, "cannot write the whole game's input");
    for (auto _ : state) {
        copy.FreshFolder();
        const auto trace = copy.Scratch() / "trace.txt";
        const auto result = RunGame(copy,
                                    {{"MORVEL_PLATFORM", "headless"},
                                     {"MORVEL_CLOCK", "virtual"},
                                     {"MORVEL_FRAMES", std::to_string(frames)},
                                     {"MORVEL_INPUT", input.string()},
                                     {"MORVEL_TRACE", trace.string()},
                                     {"MORVEL_TRACE_CPU", "1"}},
                                    Watch::None);
        if (!result.ok) return Fail(state, "the run failed: " + bench_game::GameLog(copy));
        Run run;
        std::string error;
        if (!ReadTrace(trace, &run, &error)) return Fail(state, error);
        if (int(run.frameMs.size()) != frames)
            return Fail(state, "the trace has " + std::to_string(run.frameMs.size()) + " frames' times, not " +
                                   std::to_string(frames));
        const bool reached = std::any_of(run.road.begin(), run.road.end(), [](const Event& e) {
            return e.kind + " " + std::to_string(e.number) == kLastStop;
        });
        if (!reached) return Fail(state, std::string("the run never reached ") + kLastStop);
        if (!runs.empty()) {
            const auto& first = runs.front().road;
            const bool same =
                first.size() == run.road.size() &&
                std::equal(first.begin(), first.end(), run.road.begin(), [](const Event& a, const Event& b) {
                    return a.frame == b.frame && a.kind == b.kind && a.number == b.number;
                });
            if (!same) return Fail(state, "this run took another road than the first");
        }
        const std::vector<double> play(run.frameMs.begin() + 1, run.frameMs.end());
        double total = 0;
        for (double ms : run.frameMs) total += ms;
        state.SetIterationTime(total / 1000);
        state.counters["first_ms"] = run.frameMs.front();
        state.counters["median_ms"] = Percentile(play, 0.5);
        state.counters["p99_ms"] = Percentile(play, 0.99);
        state.counters["max_ms"] = *std::max_element(play.begin(), play.end());
        state.counters["over_33ms"] =
            double(std::count_if(play.begin(), play.end(), [](double ms) { return ms > kFrameBudgetMs; }));
        runs.push_back(std::move(run));
    }
}

// "scene 27, mode 5" for what is on screen at the end of `frame`; a part
// entered during that frame is marked. A mode entered before the scene on
// screen was entered belongs to another scene (or to the scene's time before
// it called another) and is left out.
std::string OnScreen(const std::vector<Event>& road, unsigned frame) {
    const Event* scene = nullptr;
    const Event* mode = nullptr;
    for (const Event& e : road) {
        if (e.frame > frame) break;
        if (e.kind == "scene") {
            scene = &e;
            mode = nullptr;
        } else {
            mode = &e;
        }
    }
    auto name = [frame](const Event* e) {
        if (!e) return std::string();
        return e->kind + " " + std::to_string(e->number) + (e->frame == frame ? " (entered)" : "");
    };
    std::string text = name(scene);
    if (mode) text += ", " + name(mode);
    return text;
}

void PrintCostliest(int top) {
    if (runs.empty()) return;
    const std::size_t count = runs.front().frameMs.size();
    std::vector<double> medians(count), lows(count), highs(count);
    for (std::size_t f = 0; f < count; ++f) {
        std::vector<double> times;
        for (const Run& run : runs) times.push_back(run.frameMs[f]);
        medians[f] = Percentile(times, 0.5);
        lows[f] = *std::min_element(times.begin(), times.end());
        highs[f] = *std::max_element(times.begin(), times.end());
    }
    const std::vector<double> play(medians.begin() + 1, medians.end());
    std::printf(
        "\n%zu frames, %zu runs; each frame's median over the runs (frame 0, the start, left out):\n"
        "  median %.3f ms, 99th percentile %.3f ms, maximum %.3f ms, %zu frames over %.1f ms\n"
        "  frame 0 (the start): %.3f ms [%.3f-%.3f]\n",
        count, runs.size(), Percentile(play, 0.5), Percentile(play, 0.99), *std::max_element(play.begin(), play.end()),
        std::size_t(std::count_if(play.begin(), play.end(), [](double ms) { return ms > kFrameBudgetMs; })),
        kFrameBudgetMs, medians[0], lows[0], highs[0]);
    // The worst single run, frame 0 left out as above.
    std::size_t worstRun = 0, worstFrame = 1, runsOver = 0;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const std::vector<double>& ms = runs[r].frameMs;
        const auto largest = std::max_element(ms.begin() + 1, ms.end());
        if (*largest > runs[worstRun].frameMs[worstFrame]) worstRun = r, worstFrame = std::size_t(largest - ms.begin());
        if (*largest > kFrameBudgetMs) ++runsOver;
    }
    std::printf(
        "  the single runs: largest maximum %.3f ms (run %zu, frame %zu: %s); %zu of %zu runs had a frame over "
        "%.1f ms\n",
        runs[worstRun].frameMs[worstFrame], worstRun + 1, worstFrame,
        OnScreen(runs.front().road, unsigned(worstFrame)).c_str(), runsOver, runs.size(), kFrameBudgetMs);
    std::vector<std::size_t> order(count - 1);
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i + 1;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return medians[a] > medians[b]; });
    std::printf("The %d costliest frames (median [lowest-highest] over the runs):\n", top);
    for (int i = 0; i < top && std::size_t(i) < order.size(); ++i) {
        const std::size_t f = order[std::size_t(i)];
        std::printf("  frame %5zu  %8.3f ms [%.3f-%.3f]  %s\n", f, medians[f], lows[f], highs[f],
                    OnScreen(runs.front().road, unsigned(f)).c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    int repetitions = 5;
    int top = 15;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            repetitions = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--top") == 0 && i + 1 < argc)
            top = std::max(0, std::atoi(argv[++i]));
        else
            args.push_back(argv[i]);
    }
    int count = static_cast<int>(args.size());
    benchmark::RegisterBenchmark("WholeGame", WholeGame)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(repetitions);
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!failed) PrintCostliest(top);
    return failed ? 1 : 0;
}
