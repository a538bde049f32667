#pragma once
// Console output as usual, plus what each benchmark needs to print ratios
// against its peers afterwards: items per second, and wall and CPU seconds per
// iteration, of every run by name.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred || r.run_type != Run::RT_Iteration) continue;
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
