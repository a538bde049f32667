/*
 * Takes both clock readings before the lock, so a wait for another thread's file write does not
 * count towards the phase.
 */
#include "platform/startup_trace.h"

#include <time.h>
#include "platform/environment.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>

namespace platform {

namespace {

double Milliseconds(clockid_t clock) {
    timespec t{};
    ::clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

}  // namespace

void MarkStartupPhase(const char* phase) {
    // Read once, at the first mark; later changes to the environment have no effect.
    static const std::string file = EnvironmentValue("MORVEL_STARTUP_TRACE");
    if (file.empty()) return;
    const double wall = Milliseconds(CLOCK_MONOTONIC), cpu = Milliseconds(CLOCK_PROCESS_CPUTIME_ID);
    static std::mutex lock;
    static std::set<std::string> marked;
    const std::lock_guard<std::mutex> hold(lock);
    // insert yields false for a phase already marked, even if its line could not be written.
    if (!marked.insert(phase).second) return;
    if (std::FILE* out = std::fopen(file.c_str(), "a")) {
        std::fprintf(out, "%s %.3f %.3f\n", phase, wall, cpu);
        std::fclose(out);
    }
}

}  // namespace platform
