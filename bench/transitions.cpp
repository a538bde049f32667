// Cost of one call of each screen transition at 640 x 480, in each draw mode
// (0 copy, 1 colour key, 2 level blend, 3 per-pixel alpha), beside the floor
// of drawing the same area once: one whole-picture blit of the same mode, and
// memcpy of the same bytes. Items are calls. After the run one line per case
// gives CPU milliseconds per call, the ratio to the whole-picture blit (above
// 1: slower than one full blit) and a mark when one call takes more than the
// 2 ms bar; then the worst effect and mode by CPU time and every call over
// the bar. Mode 1 is benched on three sources: one without a single key
// pixel (mode1), a figure cut out of the key colour (mode1-figure: the
// pixels outside an ellipse of 80 % x 90 % of the picture, 43 % of them)
// and a speckled one (mode1-speckled: half the pixels, at random, the key),
// where no row has long runs. Effects whose family is not built in are
// left out. The whole-screen fades and the character cross-fade follow.
//
// Then the first calls: a transition's first frame meets pictures no call has
// drawn before, so whatever an effect or a kernel prepares once per picture
// lands in that frame. Before the benchmarks run, each case is started
// several times on new surfaces; the median first call's CPU time is set
// beside the median of the calls after it, every median first call more
// than 1 ms above them is listed, and the worst single first call (which
// includes what the process makes once, on its first call of a kind) is
// named. --first_calls=N sets the starts per case (default 5, 0: none).
//
// And the first draws in a process: each effect and mode drawn at phase 128
// in a process of its own (this program again), as a player's first
// transition of a family in a run draws, after what the game has made by
// then (PrepareAsTheGame). The median over the processes of the first
// call's CPU time above the median of the four calls after it, per family
// the worst of its effects, and every case more than 0.5 ms above.
// --first_draws=N sets the processes per case (default 5, 0: none).
//
// Before all that, every effect and mode is swept over all 256 phases (one
// call each, CPU time) and the costliest few phases are timed again (the
// median of several calls): the costliest phase of each effect and mode is
// benched beside phases 1, 128 and 255, and the sweep's table names it.
// --sweep=0 leaves the sweep out; --phases=7,100 benches those phases of
// every effect as well (to look into a costly phase without the sweep).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "bench/ratio_reporter.h"
#include "frame/crt_random.h"
#include "game/transitions/blend16.h"
#include "game/transitions/fade.h"
#include "game/transitions/trans_blt.h"
#include "game/transitions/trans_effect_table.h"
#include "graphics/blend_tables.h"
#include "graphics/surface.h"

namespace {

constexpr int kW = 640, kH = 480;

// Where a picture has pixels of its key colour.
enum class Keyed { None, Figure, Speckled };

constexpr std::uint32_t kKey = 0x010203;

// A surface over plain memory of random pixels, with the key colour where
// `keyed` puts it.
class BenchSurface : public CSurface {
public:
    BenchSurface(SurfaceType type, int w, int h, std::uint32_t seed, Keyed keyed = Keyed::None) {
        CreateSurface(w, h, type);
        // Each picture is made once and copied into every case that uses it:
        // hundreds of cases set up their surfaces several times each.
        static std::map<std::tuple<SurfaceType, int, int, std::uint32_t, Keyed>, std::vector<std::uint8_t>> made;
        std::vector<std::uint8_t>& picture = made[{type, w, h, seed, keyed}];
        if (picture.empty()) {
            picture.resize(pixels.size());
            std::mt19937 rng(seed);
            for (auto& b : picture) b = static_cast<std::uint8_t>(rng());
            if (type == Xrgb8888)
                for (std::size_t i = 3; i < picture.size(); i += 4) picture[i] = 0;
            const int bpp = GetBytesPerPixel(type);
            const double rx = 0.4 * w, ry = 0.45 * h;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const double u = (x + 0.5 - w / 2.0) / rx, v = (y + 0.5 - h / 2.0) / ry;
                    const bool key =
                        keyed == Keyed::Figure ? u * u + v * v > 1.0 : keyed == Keyed::Speckled && rng() % 2;
                    // The key's colour bytes, B, G, R; the fourth byte stays.
                    if (key)
                        for (int c = 0; c < 3; ++c)
                            picture[static_cast<std::size_t>((y * w + x) * bpp + c)] =
                                static_cast<std::uint8_t>(kKey >> (8 * c));
                }
        }
        std::copy(picture.begin(), picture.end(), pixels.begin());
        SetColorKey(kKey);
    }
    int IsValid() override { return 1; }
    int GetSize(int* w, int* h) override {
        *w = GetSurfaceInfo()->width, *h = GetSurfaceInfo()->height;
        return 0;
    }
    int Resize(int w, int h) override { return CreateSurface(w, h, GetSurfaceType()); }
    int CreateSurface(int w, int h, SurfaceType type) override {
        CSurfaceInfo* d = GetSurfaceInfo();
        pixels.assign(static_cast<std::size_t>(w * h * GetBytesPerPixel(type)), 0);
        d->hasMemory = true, d->bits = pixels.data(), d->pitch = w * GetBytesPerPixel(type);
        d->width = w, d->height = h, d->type = type;
        return 0;
    }
    void CreateNew(smart_ptr<CSurface>& out) override { out = MakeSmart<BenchSurface>(GetSurfaceType(), 1, 1, 0); }
    std::vector<std::uint8_t> pixels;
};

const int kPhases[] = {1, 128, 255};
constexpr int kPhaseCount = 256;
constexpr int kLevel = 160;  // the level of mode 2

// A draw mode and the source it draws: mode 1 on each kind of keyed art.
struct Mode {
    int mode;
    Keyed keyed;
    // "mode1", "mode1-figure", "mode1-speckled".
    std::string Name() const {
        return "mode" + std::to_string(mode) +
               (keyed == Keyed::Figure     ? "-figure"
                : keyed == Keyed::Speckled ? "-speckled"
                                           : "");
    }
};
const Mode kModes[] = {{0, Keyed::None},     {1, Keyed::None}, {1, Keyed::Figure},
                       {1, Keyed::Speckled}, {2, Keyed::None}, {3, Keyed::None}};

// The surfaces each draw mode draws: a 32-bit alpha picture in mode 3, a
// screen-format picture in the others, onto the 32-bit screen.
SurfaceType SourceType(int mode) { return mode == 3 ? Argb8888 : Xrgb8888; }

BenchSurface Source(const Mode& m) { return BenchSurface(SourceType(m.mode), kW, kH, 1, m.keyed); }

void Effect(benchmark::State& state, int effect, const Mode& m, int phase) {
    const int mode = m.mode;
    BenchSurface src = Source(m), dst(Xrgb8888, kW, kH, 2);
    crt::Srand(1);
    for (auto _ : state) {
        CTransBlt::Blt(effect, &dst, &src, 0, 0, phase, mode, kLevel, nullptr);
        benchmark::DoNotOptimize(dst.pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

void WholeBlit(benchmark::State& state, const Mode& m) {
    const int mode = m.mode;
    BenchSurface src = Source(m), dst(Xrgb8888, kW, kH, 2);
    for (auto _ : state) {
        trans::DrawWhole(&dst, &src, 0, 0, mode, kLevel, nullptr);
        benchmark::DoNotOptimize(dst.pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

void Memcpy(benchmark::State& state) {
    std::vector<std::uint8_t> src(kW * kH * 4, 1), dst(kW * kH * 4, 2);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size());
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

void Fade(benchmark::State& state, int id) {
    std::unique_ptr<CFade> fade(CFade::Create(id));
    auto* surface = new BenchSurface(Xrgb8888, kW, kH, 3);
    CPlane plane(smart_ptr<CSurface>(surface, true));
    for (auto _ : state) {
        fade->Apply(plane, 100);
        benchmark::DoNotOptimize(surface->pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

void CrossFadeOfCharacters(benchmark::State& state, SurfaceType screen) {
    const SurfaceType picture = screen == Rgb565 ? Argb565 : Argb8888;
    BenchSurface from(picture, 400, kH, 4), to(picture, 300, kH, 5), dst(screen, kW, kH, 6);
    for (auto _ : state) {
        BlendSurface16(&from, &to, &dst, 100, 320, 0, kH);
        benchmark::DoNotOptimize(dst.pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

std::string EffectName(int effect, const Mode& m, int phase) {
    return "effect" + std::to_string(effect) + "/" + m.Name() + "/p" + std::to_string(phase);
}

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// One case started `starts` times on new surfaces: the CPU milliseconds of
// each start's first call, and the median of the calls after the first.
struct FirstCalls {
    std::string name;
    std::vector<double> first;
    double later;
    double Excess() const { return Median(first) - later; }
    double WorstExcess() const { return *std::max_element(first.begin(), first.end()) - later; }
};

FirstCalls MeasureFirstCalls(int effect, const Mode& m, int phase, int starts) {
    constexpr int kCallsPerStart = 4;
    const int mode = m.mode;
    FirstCalls out{EffectName(effect, m, phase), {}, 0};
    std::vector<double> later;
    for (int start = 0; start < starts; ++start) {
        BenchSurface src = Source(m), dst(Xrgb8888, kW, kH, 2);
        crt::Srand(1);
        for (int call = 0; call < kCallsPerStart; ++call) {
            const double t0 = ThreadCpuSeconds();
            CTransBlt::Blt(effect, &dst, &src, 0, 0, phase, mode, kLevel, nullptr);
            const double ms = (ThreadCpuSeconds() - t0) * 1e3;
            (call == 0 ? out.first : later).push_back(ms);
        }
    }
    out.later = Median(later);
    return out;
}

// Every effect, mode and phase.
std::vector<FirstCalls> MeasureAllFirstCalls(int starts) {
    const TransEffectTable& table = BuiltInTransEffects();
    std::vector<FirstCalls> all;
    if (starts <= 0) return all;
    for (int effect = 0; effect < CTransBlt::kEffectCount; ++effect) {
        if (!table[effect]) continue;
        for (const Mode& m : kModes)
            for (int phase : kPhases) all.push_back(MeasureFirstCalls(effect, m, phase, starts));
    }
    return all;
}

// The worst first call and every one more than the bar above the calls
// after it.
void ReportFirstCalls(const std::vector<FirstCalls>& all, int starts) {
    constexpr double kBarMs = 1.0;
    if (all.empty()) return;
    const auto byExcess = [](const FirstCalls& a, const FirstCalls& b) { return a.Excess() < b.Excess(); };
    const FirstCalls& worst = *std::max_element(all.begin(), all.end(), byExcess);
    const FirstCalls& worstOnce =
        *std::max_element(all.begin(), all.end(),
                          [](const FirstCalls& a, const FirstCalls& b) { return a.WorstExcess() < b.WorstExcess(); });
    std::printf("\nfirst calls on new surfaces (%d starts each; CPU ms; median first call, median later call):\n",
                starts);
    std::printf("worst first call: %s, %.3f ms against %.3f ms later (+%.3f ms)\n", worst.name.c_str(),
                Median(worst.first), worst.later, worst.Excess());
    std::printf("worst single first call: %s, +%.3f ms\n", worstOnce.name.c_str(), worstOnce.WorstExcess());
    std::size_t over = 0;
    for (const FirstCalls& c : all) over += c.Excess() > kBarMs;
    std::printf("first calls more than %.0f ms above the later ones: %zu\n", kBarMs, over);
    for (const FirstCalls& c : all)
        if (c.Excess() > kBarMs)
            std::printf("  %-30s %10.3f ms first, %.3f ms later\n", c.name.c_str(), Median(c.first), c.later);
}

// The families of effects, by name and list.
struct Family {
    const char* name;
    const std::vector<TransEffectEntry>& (*effects)();
};
const Family kFamilies[] = {{"strips", StripEffects},
                            {"waves", WaveEffects},
                            {"sweeps", SweepEffects},
                            {"dissolves", DissolveEffects},
                            {"patterns", PatternEffects}};

const char* FamilyOf(int effect) {
    for (const Family& f : kFamilies)
        for (const TransEffectEntry& e : f.effects())
            if (e.number == effect) return f.name;
    return "?";
}

constexpr int kFirstDrawPhase = 128;
constexpr int kLaterDraws = 4;

// What a process has made before its first transition, as the game has:
// whole 640 x 480 pictures drawn in every mode (the frames before it; the
// first also builds the kernel registry), and the transitions' buffers and
// tables for its 640 x 480 screen (trans::Prepare, at start-up).
void PrepareAsTheGame() {
    for (const Mode& m : kModes) {
        BenchSurface src(SourceType(m.mode), kW, kH, 7, m.keyed), dst(Xrgb8888, kW, kH, 8);
        trans::DrawWhole(&dst, &src, 0, 0, m.mode, kLevel, nullptr);
    }
    trans::Prepare(kW, kH);
}

// In the process made for it: the first draw of the effect and mode, then
// the later ones; prints the first call's CPU ms and the median of the
// later ones.
int FirstDrawChild(int effect, int modeIndex) {
    PrepareAsTheGame();
    const Mode& m = kModes[modeIndex];
    BenchSurface src = Source(m), dst(Xrgb8888, kW, kH, 2);
    crt::Srand(1);
    std::vector<double> calls;
    for (int call = 0; call <= kLaterDraws; ++call) {
        const double t0 = ThreadCpuSeconds();
        CTransBlt::Blt(effect, &dst, &src, 0, 0, kFirstDrawPhase, m.mode, kLevel, nullptr);
        calls.push_back((ThreadCpuSeconds() - t0) * 1e3);
    }
    std::printf("%.4f %.4f\n", calls.front(), Median(std::vector<double>(calls.begin() + 1, calls.end())));
    // Without the machine's load that every benchmark prints at its end.
    std::fflush(stdout);
    std::_Exit(0);
}

struct FirstDraw {
    int effect;
    Mode mode;
    double first, later;  // medians over the processes
    double Excess() const { return first - later; }
};

// Every effect and mode in `processes` processes of its own each.
std::vector<FirstDraw> MeasureFirstDraws(const char* self, int processes) {
    std::vector<FirstDraw> all;
    if (processes <= 0) return all;
    const TransEffectTable& table = BuiltInTransEffects();
    for (int effect = 0; effect < CTransBlt::kEffectCount; ++effect) {
        if (!table[effect]) continue;
        for (int i = 0; i < static_cast<int>(std::size(kModes)); ++i) {
            std::vector<double> first, later;
            for (int p = 0; p < processes; ++p) {
                const std::string command = std::string(self) + " --first_draw_child=" + std::to_string(effect) + "," +
                                            std::to_string(i) + " 2>/dev/null";
                FILE* child = popen(command.c_str(), "r");
                if (!child) continue;
                double f = 0, l = 0;
                if (std::fscanf(child, "%lf %lf", &f, &l) == 2) first.push_back(f), later.push_back(l);
                pclose(child);
            }
            if (!first.empty()) all.push_back({effect, kModes[i], Median(first), Median(later)});
        }
    }
    return all;
}

void ReportFirstDraws(const std::vector<FirstDraw>& all, int processes) {
    constexpr double kBarMs = 0.5;
    if (all.empty()) return;
    std::printf(
        "\nfirst draws in a process (phase %d, %d processes each; CPU ms, medians; first call above the "
        "%d after it):\n",
        kFirstDrawPhase, processes, kLaterDraws);
    for (const Family& f : kFamilies) {
        const FirstDraw* worst = nullptr;
        for (const FirstDraw& d : all)
            if (std::strcmp(FamilyOf(d.effect), f.name) == 0 && (!worst || d.Excess() > worst->Excess())) worst = &d;
        if (worst)
            std::printf("  %-10s worst effect%d/%s: %.3f ms first, %.3f ms later (%+.3f ms)\n", f.name, worst->effect,
                        worst->mode.Name().c_str(), worst->first, worst->later, worst->Excess());
    }
    std::size_t over = 0;
    for (const FirstDraw& d : all) over += d.Excess() > kBarMs;
    std::printf("first draws more than %.1f ms above the later ones: %zu\n", kBarMs, over);
    for (const FirstDraw& d : all)
        if (d.Excess() > kBarMs)
            std::printf("  effect%d/%-20s %8.3f ms first, %.3f ms later\n", d.effect, d.mode.Name().c_str(), d.first,
                        d.later);
}

// The costliest phase of one effect and mode: every phase once, then the
// costliest kRecheck of them again, kRecheckCalls calls each, by median.
struct CostliestPhase {
    int effect;
    Mode mode;
    int phase;
    double ms;
};

CostliestPhase SweepPhases(int effect, const Mode& m) {
    constexpr int kRecheck = 4, kRecheckCalls = 5;
    const int mode = m.mode;
    BenchSurface src = Source(m), dst(Xrgb8888, kW, kH, 2);
    crt::Srand(1);
    CTransBlt::Blt(effect, &dst, &src, 0, 0, 0, mode, kLevel, nullptr);  // what the first call makes
    std::vector<std::pair<double, int>> once;
    for (int phase = 0; phase < kPhaseCount; ++phase) {
        const double t0 = ThreadCpuSeconds();
        CTransBlt::Blt(effect, &dst, &src, 0, 0, phase, mode, kLevel, nullptr);
        once.emplace_back((ThreadCpuSeconds() - t0) * 1e3, phase);
    }
    std::sort(once.rbegin(), once.rend());
    CostliestPhase worst{effect, m, 0, -1};
    for (int k = 0; k < kRecheck; ++k) {
        std::vector<double> calls;
        for (int call = 0; call < kRecheckCalls; ++call) {
            const double t0 = ThreadCpuSeconds();
            CTransBlt::Blt(effect, &dst, &src, 0, 0, once[k].second, mode, kLevel, nullptr);
            calls.push_back((ThreadCpuSeconds() - t0) * 1e3);
        }
        if (Median(calls) > worst.ms) worst.phase = once[k].second, worst.ms = Median(calls);
    }
    return worst;
}

std::vector<CostliestPhase> SweepAllPhases() {
    const TransEffectTable& table = BuiltInTransEffects();
    std::vector<CostliestPhase> all;
    for (int effect = 0; effect < CTransBlt::kEffectCount; ++effect) {
        if (!table[effect]) continue;
        for (const Mode& m : kModes) all.push_back(SweepPhases(effect, m));
    }
    return all;
}

void ReportSweep(const std::vector<CostliestPhase>& all) {
    if (all.empty()) return;
    std::printf("\nsweep of all %d phases (CPU ms, median of the recheck): costliest phase per effect and mode\n",
                kPhaseCount);
    const CostliestPhase* worst = &all.front();
    for (const CostliestPhase& c : all) {
        if (c.ms > worst->ms) worst = &c;
        std::printf("  effect%-3d %-15s p%-4d %8.3f ms\n", c.effect, c.mode.Name().c_str(), c.phase, c.ms);
    }
    std::printf("costliest call of the sweep: effect%d/%s/p%d, %.3f ms\n", worst->effect, worst->mode.Name().c_str(),
                worst->phase, worst->ms);
}

void RegisterAll(const std::vector<CostliestPhase>& costliest, const std::vector<int>& extraPhases) {
    const TransEffectTable& table = BuiltInTransEffects();
    for (const Mode& m : kModes)
        benchmark::RegisterBenchmark(("whole/" + m.Name()).c_str(), [m](benchmark::State& s) { WholeBlit(s, m); });
    benchmark::RegisterBenchmark("memcpy", Memcpy);
    for (int effect = 0; effect < CTransBlt::kEffectCount; ++effect) {
        if (!table[effect]) continue;
        for (const Mode& m : kModes) {
            std::vector<int> phases(std::begin(kPhases), std::end(kPhases));
            for (int phase : extraPhases)
                if (std::find(phases.begin(), phases.end(), phase) == phases.end()) phases.push_back(phase);
            for (const CostliestPhase& c : costliest)
                if (c.effect == effect && c.mode.Name() == m.Name() &&
                    std::find(phases.begin(), phases.end(), c.phase) == phases.end())
                    phases.push_back(c.phase);
            for (int phase : phases) {
                benchmark::RegisterBenchmark(EffectName(effect, m, phase).c_str(),
                                             [=](benchmark::State& s) { Effect(s, effect, m, phase); });
            }
        }
    }
    for (int id : {0, 1, 200}) {
        benchmark::RegisterBenchmark(("fade" + std::to_string(id)).c_str(), [id](benchmark::State& s) { Fade(s, id); });
    }
    benchmark::RegisterBenchmark("characters/xrgb8888",
                                 [](benchmark::State& s) { CrossFadeOfCharacters(s, Xrgb8888); });
    benchmark::RegisterBenchmark("characters/rgb565", [](benchmark::State& s) { CrossFadeOfCharacters(s, Rgb565); });
}

}  // namespace

int main(int argc, char** argv) {
    // --first_calls=N: starts per case for the first calls (0: none).
    // --sweep=0: no sweep of every phase.
    int starts = 5, sweep = 1, processes = 5;
    std::vector<int> extraPhases;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--phases=", 9) == 0) {
            for (const char* p = argv[i] + 9; *p;) {
                char* end = nullptr;
                const long phase = std::strtol(p, &end, 10);
                if (end == p) break;
                if (phase >= 0 && phase < kPhaseCount) extraPhases.push_back(static_cast<int>(phase));
                p = *end == ',' ? end + 1 : end;
            }
            for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
            --argc, --i;
            continue;
        }
        int effect = 0, modeIndex = 0;
        if (std::sscanf(argv[i], "--first_draw_child=%d,%d", &effect, &modeIndex) == 2)
            return modeIndex >= 0 && modeIndex < static_cast<int>(std::size(kModes)) ? FirstDrawChild(effect, modeIndex)
                                                                                     : 2;
        int* flag = std::strncmp(argv[i], "--first_calls=", 14) == 0   ? &starts
                    : std::strncmp(argv[i], "--sweep=", 8) == 0        ? &sweep
                    : std::strncmp(argv[i], "--first_draws=", 14) == 0 ? &processes
                                                                       : nullptr;
        if (!flag) continue;
        *flag = std::atoi(std::strchr(argv[i], '=') + 1);
        for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
        --argc, --i;
    }
    benchmark::Initialize(&argc, argv);
    // Each in a process of its own, before this one draws anything.
    char self[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    const std::vector<FirstDraw> firstDraws =
        length > 0 ? MeasureFirstDraws(self, processes) : std::vector<FirstDraw>{};
    // The first blit of the process builds the kernel registry; that is not
    // the cost of whichever case happens to run first.
    PrepareAsTheGame();
    // First calls before anything else of the process has drawn a
    // transition: what a call makes once per process (buffers it keeps)
    // shows as well, in the worst single first call.
    const std::vector<FirstCalls> firstCalls = MeasureAllFirstCalls(starts);
    // The sweep after them, so that no first call of the process lands in it.
    const std::vector<CostliestPhase> costliest = sweep ? SweepAllPhases() : std::vector<CostliestPhase>{};
    RegisterAll(costliest, extraPhases);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // Everything below is CPU time per call.
    const auto ms = [&](const std::string& name) {
        const auto it = reporter.cpu.find(name);
        return it == reporter.cpu.end() ? -1.0 : it->second * 1e3;
    };
    constexpr double kBarMs = 2.0;
    std::printf("\n%-32s %14s %22s\n", "case (640x480)", "CPU ms/call", "x whole-picture blit");
    std::printf("%-32s %14.3f\n", "memcpy 1.2 MB", ms("memcpy"));
    std::string worst;
    double worstMs = -1;
    std::vector<std::pair<std::string, double>> over;
    for (const auto& [name, seconds] : reporter.cpu) {
        if (name.rfind("effect", 0) != 0) continue;
        // effect<n>/<mode>/p<phase>
        const std::size_t at = name.find('/') + 1;
        const double whole = ms("whole/" + name.substr(at, name.rfind('/') - at));
        const double ours = seconds * 1e3;
        if (ours > worstMs) worstMs = ours, worst = name;
        if (ours > kBarMs) over.emplace_back(name, ours);
        std::printf("%-32s %14.3f %22.1f%s\n", name.c_str(), ours, whole > 0 ? ours / whole : 0.0,
                    ours > kBarMs ? "  over 2 ms" : "");
    }
    for (const char* name : {"fade0", "fade1", "fade200", "characters/xrgb8888", "characters/rgb565"}) {
        std::printf("%-32s %14.3f %22.1f\n", name, ms(name), ms(name) / ms("whole/mode0"));
    }
    if (!worst.empty()) {
        // The name reads effect<n>/mode<m>/p<phase>: the worst phase of the worst pair.
        const std::string pair = worst.substr(0, worst.rfind('/'));
        std::printf("\nworst effect and mode by CPU time: %s, %.3f ms per call (at %s)\n", pair.c_str(), worstMs,
                    worst.substr(worst.rfind('/') + 1).c_str());
    }
    std::printf("calls over %.0f ms per 640 x 480 frame: %zu\n", kBarMs, over.size());
    for (const auto& [name, value] : over) std::printf("  %-30s %10.3f ms\n", name.c_str(), value);
    if (starts > 0) ReportFirstCalls(firstCalls, starts);
    ReportFirstDraws(firstDraws, processes);
    ReportSweep(costliest);
    benchmark::Shutdown();
    return 0;
}
