#pragma once
// Console output as usual, plus what each benchmark needs to print ratios
// against its peers afterwards: items per second, and wall and CPU seconds per
// iteration, of every run by name. With --benchmark_repetitions the figures
// are the medians of the repetitions.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            if (r.run_type == Run::RT_Aggregate) {
                // Reported after the repetitions: the median replaces the last one.
                if (r.aggregate_name == "median" && r.iterations > 0) {
                    const std::string name = r.run_name.str();
                    const double iterations = static_cast<double>(r.iterations);
                    wall[name] = r.real_accumulated_time / iterations;
                    cpu[name] = r.cpu_accumulated_time / iterations;
                    const auto it = r.counters.find("items_per_second");
                    if (it != r.counters.end()) rates[name] = it->second.value;
                }
                continue;
            }
            const auto it = r.counters.find("items_per_second");
            if (it != r.counters.end()) rates[r.benchmark_name()] = it->second.value;
            const double iterations = static_cast<double>(r.iterations);
            wall[r.benchmark_name()] = r.real_accumulated_time / iterations;
            cpu[r.benchmark_name()] = r.cpu_accumulated_time / iterations;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> rates, wall, cpu;
};

// A peer in a summary: the suffix of its runs' names after the case's, and
// the name printed.
struct PeerColumn {
    const char* suffix;
    const char* name;
};

// One summary row's peer cells for the case named base, each `width` wide:
// the peer's megapixels per CPU second and, in brackets, its CPU time over
// ours (above 1: ours is faster), "-" where the peer has no run; then the
// fastest peer's name and ratio. megapixels is the work of one iteration;
// oursSeconds our CPU seconds per iteration.
inline void PrintPeerCells(const RatioReporter& reporter, const std::string& base, const std::vector<PeerColumn>& peers,
                           double megapixels, double oursSeconds, int width) {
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
        std::snprintf(cell, sizeof cell, "%.1f (%.2f)", megapixels / it->second, it->second / oursSeconds);
        std::printf(" %*s", width, cell);
    }
    char cell[64] = "-";
    if (best) std::snprintf(cell, sizeof cell, "%s (%.2f)", best->name, bestSeconds / oursSeconds);
    std::printf(" %22s", cell);
}
