// Every frame of the whole demo as a player waits it: the real game
// executable, headless on the virtual clock, playing the input of
// tests/e2e/whole_game.py (both endings, save, load, settings, the extras),
// with MORVEL_TRACE_CPU=1 so that the trace gives, after each frame, three
// times: what the frame took in elapsed time (on the virtual clock a frame's
// sleep takes none, so this is the work, the frame loop's waits for other
// threads included), the processor time of the frame loop's thread,
// and the processor time of all the game's threads in it. The frame
// thread's own time alone hides a frame that waits for another thread: the
// elapsed time is the figure that counts, the other two say where it went.
//
// Each repetition is one whole run; its counters are the frames' median,
// 99th percentile and maximum elapsed time in milliseconds, and how many
// frames took more than a frame at 30 frames a second (33 ms). The first
// frame (frame 0) is the game's start (the startup scene builds the game's
// objects, measured by bench_startup) and stays out of these figures; it is
// printed on its own. After the runs, the summary gives the frames' medians
// over the runs, of each of the three times, and beside them the worst
// single run: the largest maximum any run had (a spike in one run vanishes
// from a median) and how many runs had a frame over 33 ms. Then the
// costliest frames, by their median elapsed time over the runs, are named
// with the scene and the mode on screen, as the trace tells (frame numbers
// come from the trace, never from here), and last every scene entry (the
// frame a scene is entered in, the start aside). Every run must take the
// same road (the same scenes and modes at the same frames) through to the
// album's episode.
//
//   bench_frame_times [--runs N] [--top N] [--ab] [benchmark options]
//
// --ab runs the same executable twice a repetition, in turn first and
// second: as the game runs and on the reference path
// (MORVEL_REFERENCE_FRAMES=1: every frame drawn the plain way, the whole back
// buffer cleared first, the frames the same).
// Both paths are summed up, and the scene entries are listed with both
// paths' figures side by side, those slower than the reference's median
// marked, and counted. Each mark says in how many of the pairs of runs (one
// repetition's two) the game's path was the slower, and whether that many is
// beyond chance (a sign test, at most 1 % for an entry where the paths are
// alike): where the two paths do nearly the same work, about half the
// entries' medians come out above the reference's by chance alone. Whether
// the game's path is slower at the entries as a whole is judged apart, by
// a paired test on each run's sum of the entries (game against reference,
// one repetition's two runs a pair): a sign test and the Wilcoxon
// signed-rank test, one-sided, printed beside the counts; slower beyond
// chance only where both are at 1 % or less (either alone, taken at 1 %,
// would call paths alike slower up to one time in fifty).
//
// Each run starts in a fresh copy of the demo whose folders' times are set
// back past the two seconds after which the game keeps a folder's listing,
// as an installed game's are: a copy just made would be listed anew on
// every read.
//
// Pin it, so that the game's threads have the processors a small machine
// has and nothing else's (Linux gives a child the affinity of its parent):
//   one core    taskset -c 6 bench_frame_times --ab --runs 9
//   two cores   taskset -c 6,7 bench_frame_times --ab --runs 9
//   four cores  taskset -c 4-7 bench_frame_times --ab --runs 9
// and note the machine's load, printed before and after the figures: the
// cores given must be ones nothing else keeps busy. There is no peer; the
// reference path is the comparison.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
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

// The three times of a frame, in the order the trace gives them.
enum Time { kElapsed, kCpu, kThreads, kTimes };
constexpr std::array<const char*, kTimes> kTimeKinds = {"elapsed", "cpu", "threads"};

struct Run {
    std::array<std::vector<double>, kTimes> ms;  // by time, then by frame number
    std::vector<Event> road;                     // the scene and mode lines
};

// The two roads a picture takes: the game's own, and the reference path.
enum Path { kGame, kReference, kPaths };
constexpr std::array<const char*, kPaths> kPathNames = {"game", "reference"};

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
        const auto kind = std::find(kTimeKinds.begin(), kTimeKinds.end(), e.kind);
        if (kind == kTimeKinds.end()) {
            run->road.push_back(e);
            continue;
        }
        std::vector<double>& times = run->ms[std::size_t(kind - kTimeKinds.begin())];
        if (e.frame != times.size()) {
            *error = "the trace's " + e.kind + " times skip to frame " + std::to_string(e.frame);
            return false;
        }
        times.push_back(double(e.number) / 1000);
    }
    for (const std::vector<double>& times : run->ms)
        if (times.size() != run->ms[kElapsed].size()) {
            *error = "the trace does not give every frame its three times (a game built before they were traced?)";
            return false;
        }
    return true;
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t at = std::min(values.size() - 1, std::size_t(p * double(values.size() - 1) + 0.5));
    return values[at];
}

std::array<std::vector<Run>, kPaths> runs;
int frames = 0;
bool failed = false;
bool ab = false;

void Fail(benchmark::State& state, const std::string& what) {
    failed = true;
    state.SkipWithError(what.c_str());
}

bool SameRoad(const std::vector<Event>& a, const std::vector<Event>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const Event& x, const Event& y) {
               return x.frame == y.frame && x.kind == y.kind && x.number == y.number;
           });
}

// Sets the modification time of `root` and of every folder below it
// `kSettledAgo` into the past. The game keeps a folder's listing only once
// the folder has not changed for two seconds (the host's folder times are
// coarse); a copy made just before the run would have every folder listed
// on every read, a cost no player's installed game pays.
// (<filesystem> brings the time types; <chrono> itself does not build with
// the game's execution character set.)
constexpr std::chrono::seconds kSettledAgo(10);

bool SetFolderTimesBack(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const auto then = fs::file_time_type::clock::now() - kSettledAgo;
    std::vector<fs::path> folders{root};
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_directory(ec) && !it->is_symlink(ec)) folders.push_back(it->path());
    if (ec) return false;
    // Deepest first: setting a folder's time does not change its parent's,
    // but the order keeps that true whatever the host does.
    for (auto f = folders.rbegin(); f != folders.rend(); ++f) {
        fs::last_write_time(*f, then, ec);
        if (ec) return false;
    }
    return true;
}

// One whole run on the path; an error, or empty with the run kept.
std::string RunOnce(const GameCopy& copy, const std::filesystem::path& input, Path path) {
    copy.FreshFolder();
    if (!SetFolderTimesBack(copy.Folder())) return "cannot set the copied folders' times back";
    const auto trace = copy.Scratch() / "trace.txt";
    const auto result = RunGame(copy,
                                {{"MORVEL_PLATFORM", "headless"},
                                 {"MORVEL_CLOCK", "virtual"},
                                 {"MORVEL_FRAMES", std::to_string(frames)},
                                 {"MORVEL_INPUT", input.string()},
                                 {"MORVEL_TRACE", trace.string()},
                                 {"MORVEL_TRACE_CPU", "1"},
                                 {"MORVEL_REFERENCE_FRAMES", path == kReference ? "1" : "0"}},
                                Watch::None);
    if (!result.ok) return "the run failed: " + bench_game::GameLog(copy);
    Run run;
    std::string error;
    if (!ReadTrace(trace, &run, &error)) return error;
    if (int(run.ms[kElapsed].size()) != frames)
        return "the trace has " + std::to_string(run.ms[kElapsed].size()) + " frames' times, not " +
               std::to_string(frames);
    const bool reached = std::any_of(run.road.begin(), run.road.end(), [](const Event& e) {
        return e.kind + " " + std::to_string(e.number) == kLastStop;
    });
    if (!reached) return std::string("the run never reached ") + kLastStop;
    for (const std::vector<Run>& earlier : runs)
        if (!earlier.empty() && !SameRoad(earlier.front().road, run.road))
            return std::string("this run on the ") + kPathNames[path] + " path took another road than the first";
    runs[path].push_back(std::move(run));
    return {};
}

// The frames that enter a scene, in the order of the road; the start
// (frame 0) is not one of them.
std::vector<Event> Entries(const std::vector<Event>& road) {
    std::vector<Event> entries;
    for (const Event& e : road)
        if (e.kind == "scene" && e.frame > 0) entries.push_back(e);
    return entries;
}

void WholeGame(benchmark::State& state) {
    static GameCopy copy("frame-times");
    static int repetition = 0;
    const auto input = copy.Scratch() / "input.txt";
    if (frames <= 0 && (frames = WriteInput(input)) <= 0) return Fail(state, "cannot write the whole game's input");
    for (auto _ : state) {
        // In turn first and second, so that neither path always runs on a
        // machine the other has just warmed or heated.
        std::vector<Path> order = {kGame};
        if (ab)
            order = repetition % 2 == 0 ? std::vector<Path>{kGame, kReference} : std::vector<Path>{kReference, kGame};
        ++repetition;
        double total = 0;
        for (const Path path : order) {
            const std::string error = RunOnce(copy, input, path);
            if (!error.empty()) return Fail(state, error);
            const std::vector<double>& elapsed = runs[path].back().ms[kElapsed];
            const std::vector<double> play(elapsed.begin() + 1, elapsed.end());
            std::string prefix = ab ? std::string(kPathNames[path]) + "_" : std::string();
            double entries = 0;
            for (const Event& e : Entries(runs[path].back().road)) entries += elapsed[e.frame];
            for (double ms : elapsed) total += ms;
            state.counters[prefix + "first_ms"] = elapsed.front();
            state.counters[prefix + "median_ms"] = Percentile(play, 0.5);
            state.counters[prefix + "max_ms"] = *std::max_element(play.begin(), play.end());
            state.counters[prefix + "entries_ms"] = entries;
        }
        state.SetIterationTime(total / 1000);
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

// Each frame's median, lowest and highest of one time over a path's runs.
struct OverRuns {
    std::vector<double> median, low, high;
};

OverRuns Over(const std::vector<Run>& path, Time time) {
    const std::size_t count = path.front().ms[time].size();
    OverRuns out;
    for (std::size_t f = 0; f < count; ++f) {
        std::vector<double> values;
        for (const Run& run : path) values.push_back(run.ms[time][f]);
        out.median.push_back(Percentile(values, 0.5));
        out.low.push_back(*std::min_element(values.begin(), values.end()));
        out.high.push_back(*std::max_element(values.begin(), values.end()));
    }
    return out;
}

std::size_t CountOver(const std::vector<double>& values, double limit) {
    return std::size_t(std::count_if(values.begin(), values.end(), [limit](double ms) { return ms > limit; }));
}

void PrintPath(Path path, int top) {
    const std::vector<Run>& all = runs[path];
    const std::size_t count = all.front().ms[kElapsed].size();
    std::array<OverRuns, kTimes> over;
    for (int t = 0; t < kTimes; ++t) over[std::size_t(t)] = Over(all, Time(t));
    std::printf("\n%s path: %zu frames, %zu runs; each frame's median over the runs (frame 0, the start, left out):\n",
                kPathNames[path], count, all.size());
    for (int t = 0; t < kTimes; ++t) {
        const std::vector<double>& m = over[std::size_t(t)].median;
        const std::vector<double> play(m.begin() + 1, m.end());
        std::printf("  %-8s median %.3f ms, 99th percentile %.3f ms, maximum %.3f ms, %zu frames over %.1f ms\n",
                    kTimeKinds[std::size_t(t)], Percentile(play, 0.5), Percentile(play, 0.99),
                    *std::max_element(play.begin(), play.end()), CountOver(play, kFrameBudgetMs), kFrameBudgetMs);
    }
    std::printf("  frame 0 (the start): elapsed %.3f ms [%.3f-%.3f], frame thread %.3f ms, all threads %.3f ms\n",
                over[kElapsed].median[0], over[kElapsed].low[0], over[kElapsed].high[0], over[kCpu].median[0],
                over[kThreads].median[0]);
    // The worst single run, frame 0 left out as above.
    std::size_t worstRun = 0, worstFrame = 1, runsOver = 0;
    for (std::size_t r = 0; r < all.size(); ++r) {
        const std::vector<double>& ms = all[r].ms[kElapsed];
        const auto largest = std::max_element(ms.begin() + 1, ms.end());
        if (*largest > all[worstRun].ms[kElapsed][worstFrame])
            worstRun = r, worstFrame = std::size_t(largest - ms.begin());
        if (*largest > kFrameBudgetMs) ++runsOver;
    }
    std::printf(
        "  the single runs: largest maximum elapsed %.3f ms (run %zu, frame %zu: %s); %zu of %zu runs had a frame "
        "over %.1f ms\n",
        all[worstRun].ms[kElapsed][worstFrame], worstRun + 1, worstFrame,
        OnScreen(all.front().road, unsigned(worstFrame)).c_str(), runsOver, all.size(), kFrameBudgetMs);
    std::vector<std::size_t> order(count - 1);
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i + 1;
    const std::vector<double>& elapsed = over[kElapsed].median;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return elapsed[a] > elapsed[b]; });
    std::printf(
        "The %d costliest frames by elapsed time (median [lowest-highest] over the runs; the frame thread's and all "
        "threads' processor time, medians):\n",
        top);
    for (int i = 0; i < top && std::size_t(i) < order.size(); ++i) {
        const std::size_t f = order[std::size_t(i)];
        std::printf("  frame %5zu  %8.3f ms [%.3f-%.3f]  thread %7.3f  all %7.3f  %s\n", f, elapsed[f],
                    over[kElapsed].low[f], over[kElapsed].high[f], over[kCpu].median[f], over[kThreads].median[f],
                    OnScreen(all.front().road, unsigned(f)).c_str());
    }
}

// The chance that a fair coin comes up heads at least k times in n throws.
double AtLeast(std::size_t k, std::size_t n) {
    double sum = 0;
    for (std::size_t i = k; i <= n; ++i) {
        double ways = 1;  // n choose i, as a double
        for (std::size_t j = 1; j <= i; ++j) ways = ways * double(n - i + j) / double(j);
        sum += ways;
    }
    return sum / std::pow(2.0, double(n));
}

// The chance, were the two paths alike, of a signed-rank sum at least as
// large as that of these paired differences (game minus reference): the
// one-sided Wilcoxon signed-rank test, exact. Tied sizes share their ranks;
// pairs without a difference are left out.
double SignedRankAtLeast(std::vector<double> differences) {
    std::erase(differences, 0.0);
    const std::size_t n = differences.size();
    if (n == 0) return 1;
    std::sort(differences.begin(), differences.end(), [](double a, double b) { return std::fabs(a) < std::fabs(b); });
    // Ranks doubled, so that shared ones stay whole numbers.
    std::vector<std::size_t> ranks(n);
    for (std::size_t i = 0; i < n;) {
        std::size_t j = i;
        while (j + 1 < n && std::fabs(differences[j + 1]) == std::fabs(differences[i])) ++j;
        for (std::size_t k = i; k <= j; ++k) ranks[k] = i + j + 2;
        i = j + 1;
    }
    std::size_t observed = 0, total = 0;
    for (std::size_t i = 0; i < n; ++i) {
        total += ranks[i];
        if (differences[i] > 0) observed += ranks[i];
    }
    // ways[s]: the sign patterns whose positive ranks sum to s.
    std::vector<double> ways(total + 1, 0);
    ways[0] = 1;
    std::size_t reach = 0;
    for (const std::size_t rank : ranks) {
        reach += rank;
        for (std::size_t s = reach; s >= rank; --s) ways[s] += ways[s - rank];
    }
    double atLeast = 0;
    for (std::size_t s = observed; s <= total; ++s) atLeast += ways[s];
    return atLeast / std::pow(2.0, double(n));
}

// Each run's scene entries summed, game against reference, pair by pair
// (one repetition's two runs): whether the game's path as a whole is slower
// at the entries beyond chance, which the per-entry counts cannot say (an
// entry's marks come out above the reference's about half the time by
// chance alone).
struct PairedSums {
    std::size_t pairs = 0, slowerPairs = 0, differentPairs = 0;
    double medianDifference = 0, medianReference = 0;
    double signChance = 1, signedRankChance = 1;
};

PairedSums ComparePairedSums(const std::vector<Event>& entries) {
    PairedSums out;
    out.pairs = std::min(runs[kGame].size(), runs[kReference].size());
    std::vector<double> differences, references;
    for (std::size_t r = 0; r < out.pairs; ++r) {
        double game = 0, reference = 0;
        for (const Event& e : entries) {
            game += runs[kGame][r].ms[kElapsed][e.frame];
            reference += runs[kReference][r].ms[kElapsed][e.frame];
        }
        differences.push_back(game - reference);
        references.push_back(reference);
        if (game != reference) ++out.differentPairs;
        if (game > reference) ++out.slowerPairs;
    }
    out.medianDifference = Percentile(differences, 0.5);
    out.medianReference = Percentile(references, 0.5);
    out.signChance = AtLeast(out.slowerPairs, out.differentPairs);
    out.signedRankChance = SignedRankAtLeast(differences);
    return out;
}

// An entry counts as slower on the game's path when it was slower in so
// many of the repetitions' pairs (one run of each path, in turn first) that
// chance would give as many once in a hundred times at most: where both
// paths do nearly the same work, about half the entries' medians come out
// above the reference's.
constexpr double kChance = 0.01;

// Every scene entry, with the figures of each path that ran; with both,
// the entries where the game's elapsed median is above the reference's are
// marked and counted, with how many of the pairs of runs were slower, and
// those slower beyond chance (kChance) counted apart.
void PrintEntries() {
    std::vector<Path> paths;
    for (int p = 0; p < kPaths; ++p)
        if (!runs[std::size_t(p)].empty()) paths.push_back(Path(p));
    const std::vector<Event> entries = Entries(runs[paths.front()].front().road);
    std::array<std::array<OverRuns, kTimes>, kPaths> over;
    for (const Path p : paths)
        for (int t = 0; t < kTimes; ++t) over[p][std::size_t(t)] = Over(runs[p], Time(t));
    std::printf(
        "\n%zu scene entries, elapsed median [lowest-highest] and the frame thread's processor time (median), "
        "ms:\n",
        entries.size());
    std::printf("  frame  scene ");
    for (const Path p : paths) std::printf(" | %-10s elapsed              thread", kPathNames[p]);
    std::printf("\n");
    const bool both = paths.size() == kPaths;
    std::array<double, kPaths> sums{};
    std::size_t slower = 0, measurablySlower = 0, overBudget = 0;
    double worst = 0;
    constexpr double kEntryBudgetMs = 8;
    for (const Event& e : entries) {
        std::printf("  %5u  %5lld ", e.frame, e.number);
        for (const Path p : paths) {
            const auto& o = over[p];
            std::printf(" | %8.3f [%6.3f-%7.3f] %8.3f", o[kElapsed].median[e.frame], o[kElapsed].low[e.frame],
                        o[kElapsed].high[e.frame], o[kCpu].median[e.frame]);
            sums[p] += o[kElapsed].median[e.frame];
        }
        const double game = over[paths.front()][kElapsed].median[e.frame];
        worst = std::max(worst, game);
        if (game > kEntryBudgetMs) ++overBudget;
        if (both) {
            const std::size_t pairs = std::min(runs[kGame].size(), runs[kReference].size());
            std::size_t slowerPairs = 0;
            for (std::size_t r = 0; r < pairs; ++r)
                if (runs[kGame][r].ms[kElapsed][e.frame] > runs[kReference][r].ms[kElapsed][e.frame]) ++slowerPairs;
            const bool beyondChance = AtLeast(slowerPairs, pairs) <= kChance;
            if (beyondChance) ++measurablySlower;
            if (game > over[kReference][kElapsed].median[e.frame]) {
                ++slower;
                std::printf("  slower (%zu of %zu pairs%s)", slowerPairs, pairs, beyondChance ? ", beyond chance" : "");
            }
        }
        std::printf("\n");
    }
    std::printf("  all entries' medians summed:");
    for (const Path p : paths) std::printf(" %s %.1f ms", kPathNames[p], sums[p]);
    std::printf("\n  the %s path's costliest entry %.3f ms; %zu of %zu entries over %.0f ms", kPathNames[paths.front()],
                worst, overBudget, entries.size(), kEntryBudgetMs);
    if (both)
        std::printf(
            "; %zu of %zu entries slower than the reference's median, %zu of them slower in so many pairs of runs "
            "that chance gives as many at most %.0f %% of the time",
            slower, entries.size(), measurablySlower, kChance * 100);
    std::printf("\n");
    if (!both) return;
    // The count above says how the entries fell one by one; whether the
    // game's path is slower at them as a whole is the paired test's to say.
    const PairedSums paired = ComparePairedSums(entries);
    // Both tests must say so: either one sufficing would be two tries at
    // the level.
    const bool beyondChance = std::max(paired.signChance, paired.signedRankChance) <= kChance;
    std::printf(
        "  each run's entries summed, game against reference in %zu pairs of runs: the game's path slower in %zu "
        "of them, by %+.1f ms (%+.1f %%) at the median; sign test p = %.3g, Wilcoxon signed-rank p = %.3g "
        "(one-sided): %s\n",
        paired.pairs, paired.slowerPairs, paired.medianDifference,
        paired.medianReference > 0 ? 100 * paired.medianDifference / paired.medianReference : 0.0, paired.signChance,
        paired.signedRankChance,
        beyondChance       ? "slower beyond chance"
        : paired.pairs < 7 ? "not beyond chance (too few pairs for 1 %: run --runs 7 or more)"
                           : "not slower beyond chance");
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
        else if (std::strcmp(argv[i], "--ab") == 0)
            ab = true;
        else
            args.push_back(argv[i]);
    }
    int count = static_cast<int>(args.size());
    benchmark::RegisterBenchmark(ab ? "WholeGame/game_and_reference" : "WholeGame", WholeGame)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(repetitions);
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (failed) return 1;
    for (int p = 0; p < kPaths; ++p)
        if (!runs[std::size_t(p)].empty()) PrintPath(Path(p), top);
    if (!runs[kGame].empty()) PrintEntries();
    return 0;
}
