#pragma once
// Console output as usual, plus what each benchmark needs to print ratios
// against its peers afterwards: items per second, and wall and CPU seconds per
// iteration, of every run by name. With --benchmark_repetitions the figures
// are the medians of the repetitions, and each run's spread is kept: a ratio
// built on a run whose repetitions spread more than 10 % is marked, and the
// end of the output lists those runs. The machine's load is printed before
// the figures and after them (bench/machine_load.h).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Above this spread a run's figure is marked as unsteady.
    static constexpr double kUnsteady = 0.10;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            if (r.run_type == Run::RT_Aggregate) {
                const std::string name = r.run_name.str();
                // Reported after the repetitions: the median replaces the last one.
                if (r.aggregate_name == "median" && r.iterations > 0) {
                    const double iterations = static_cast<double>(r.iterations);
                    wall[name] = r.real_accumulated_time / iterations;
                    cpu[name] = r.cpu_accumulated_time / iterations;
                    const auto it = r.counters.find("items_per_second");
                    if (it != r.counters.end()) rates[name] = it->second.value;
                }
                // With only aggregates reported, the coefficient of
                // variation of the CPU times stands in for the spread.
                if (r.aggregate_name == "cv") cv_[name] = r.cpu_accumulated_time;
                continue;
            }
            const auto it = r.counters.find("items_per_second");
            if (it != r.counters.end()) rates[r.benchmark_name()] = it->second.value;
            const double iterations = static_cast<double>(r.iterations);
            wall[r.benchmark_name()] = r.real_accumulated_time / iterations;
            cpu[r.benchmark_name()] = r.cpu_accumulated_time / iterations;
            if (r.repetitions > 1) samples_[r.benchmark_name()].push_back(cpu[r.benchmark_name()]);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The spread of a run's repetitions: (largest - smallest) / median of
    // their CPU times per iteration; with only aggregates reported, the
    // coefficient of variation. 0 for a single run.
    double Spread(const std::string& name) const {
        const auto it = samples_.find(name);
        if (it != samples_.end() && it->second.size() > 1) {
            std::vector<double> v = it->second;
            std::sort(v.begin(), v.end());
            const double median = v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
            return median > 0 ? (v.back() - v.front()) / median : 0;
        }
        const auto cv = cv_.find(name);
        return cv != cv_.end() ? cv->second : 0;
    }
    bool Unsteady(const std::string& name) const { return Spread(name) > kUnsteady; }
    // "*" when either run of a ratio is unsteady, else "".
    const char* Mark(const std::string& ours, const std::string& peer) const {
        return Unsteady(ours) || Unsteady(peer) ? "*" : "";
    }

    // After the figures: the runs whose repetitions spread more than 10 %
    // (the ratios marked "*" rest on them).
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::vector<std::string> names;
        for (const auto& [name, seconds] : cpu)
            if (Unsteady(name)) names.push_back(name);
        for (const auto& [name, value] : cv_)
            if (!cpu.count(name) && value > kUnsteady) names.push_back(name);
        if (names.empty()) return;
        std::printf("\nRepetitions spread more than %.0f %% (ratios marked *):\n", kUnsteady * 100);
        for (const std::string& name : names) std::printf("  %-48s %5.1f %%\n", name.c_str(), Spread(name) * 100);
    }

    std::map<std::string, double> rates, wall, cpu;

private:
    std::map<std::string, std::vector<double>> samples_;
    std::map<std::string, double> cv_;
};

// A peer in a summary: the suffix of its runs' names after the case's, and
// the name printed.
struct PeerColumn {
    const char* suffix;
    const char* name;
};

// One summary row's peer cells for the case named base, each `width` wide:
// the peer's megapixels per CPU second and, in brackets, its CPU time over
// ours (above 1: ours is faster, "*" when a side's repetitions spread more
// than 10 %), "-" where the peer has no run; then the fastest peer's name
// and ratio. megapixels is the work of one iteration; oursSeconds our CPU
// seconds per iteration, of the run base + oursSuffix.
inline void PrintPeerCells(const RatioReporter& reporter, const std::string& base, const std::vector<PeerColumn>& peers,
                           double megapixels, double oursSeconds, int width, const char* oursSuffix = "/ours") {
    const std::string ours = base + oursSuffix;
    const PeerColumn* best = nullptr;
    double bestSeconds = 0;
    for (const PeerColumn& peer : peers) {
        const auto it = reporter.cpu.find(base + peer.suffix);
        if (it == reporter.cpu.end() || it->second <= 0) {
            std::printf(" %*s", width, "-");
            continue;
        }
        if (!best || it->second < bestSeconds) best = &peer, bestSeconds = it->second;
        char cell[64];
        std::snprintf(cell, sizeof cell, "%.1f (%.2f%s)", megapixels / it->second, it->second / oursSeconds,
                      reporter.Mark(ours, it->first));
        std::printf(" %*s", width, cell);
    }
    char cell[64] = "-";
    if (best)
        std::snprintf(cell, sizeof cell, "%s (%.2f%s)", best->name, bestSeconds / oursSeconds,
                      reporter.Mark(ours, base + best->suffix));
    std::printf(" %22s", cell);
}
