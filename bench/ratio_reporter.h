#pragma once
// Console output as usual, plus what each benchmark needs to print ratios
// against its peers afterwards: items per second, and wall and CPU seconds per
// iteration, of every run by name. With --benchmark_repetitions the figures
// are the medians of the repetitions.

#include <benchmark/benchmark.h>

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
