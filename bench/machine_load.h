#pragma once
// The machine's load, printed with every benchmark's figures so that a reader
// can tell a busy machine from a slow program: /proc/loadavg's 1, 5 and 15
// minute averages beside the number of processors.

#include <string>

namespace bench_load {

// "1.23 4.56 7.89 (1, 5, 15 min) on 8 processors", or "unknown" where the
// system does not say.
std::string MachineLoad();

}  // namespace bench_load
