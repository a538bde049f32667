// Linked into every benchmark: the load goes into the context printed before
// the figures and is printed again when the process ends, after them.
#include "bench/machine_load.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

namespace bench_load {

std::string MachineLoad() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    if (!(in >> one >> five >> fifteen)) return "unknown";
    return one + " " + five + " " + fifteen + " (1, 5, 15 min) on " + std::to_string(::sysconf(_SC_NPROCESSORS_ONLN)) +
           " processors";
}

namespace {

struct AtStartAndEnd {
    AtStartAndEnd() { benchmark::AddCustomContext("machine load at start", MachineLoad()); }
    ~AtStartAndEnd() { std::printf("machine load at end: %s\n", MachineLoad().c_str()); }
};

const AtStartAndEnd atStartAndEnd;

}  // namespace

}  // namespace bench_load
