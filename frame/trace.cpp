#include "frame/trace.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/clock.h"

namespace {

std::mutex traceMutex;
std::FILE* traceFile = nullptr;  // guarded by traceMutex
std::atomic<std::uint32_t> frame{0};
std::atomic<bool> frameTimes{false};
// The frame loop thread's processor time when its current frame began; only
// that thread reads or writes it.
std::uint64_t frameStartCpu = 0;

void WriteLine(std::uint32_t at, const char* kind, long long number) {
    std::lock_guard lock(traceMutex);
    if (!traceFile) return;
    std::fprintf(traceFile, "%u %s %lld\n", at, kind, number);
    std::fflush(traceFile);
}

}  // namespace

bool OpenTrace(const std::string& path, std::string* error) {
    std::lock_guard lock(traceMutex);
    if (traceFile) std::fclose(traceFile);
    frameTimes.store(false, std::memory_order_relaxed);
    traceFile = std::fopen(path.c_str(), "w");
    if (!traceFile) {
        if (error) *error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool OpenTraceFromEnvironment(std::string* error) {
    const char* path = std::getenv("MORVEL_TRACE");
    if (!path || !*path) return true;
    const char* cpu = std::getenv("MORVEL_TRACE_CPU");
    const bool times = cpu && std::strcmp(cpu, "1") == 0;
    if (cpu && *cpu && !times && std::strcmp(cpu, "0") != 0) {
        if (error) *error = std::string("MORVEL_TRACE_CPU: \"") + cpu + "\" is neither 0 nor 1";
        return false;
    }
    std::string reason;
    if (!OpenTrace(path, &reason)) {
        if (error) *error = "MORVEL_TRACE: " + reason;
        return false;
    }
    SetTraceFrameTimes(times);
    return true;
}

void SetTraceFrameTimes(bool on) { frameTimes.store(on, std::memory_order_relaxed); }

void CloseTrace() {
    std::lock_guard lock(traceMutex);
    if (traceFile) std::fclose(traceFile);
    traceFile = nullptr;
}

bool IsTraceOpen() {
    std::lock_guard lock(traceMutex);
    return traceFile != nullptr;
}

void TraceEvent(const char* kind, int number) { WriteLine(frame.load(std::memory_order_relaxed), kind, number); }

void AdvanceTraceFrame() {
    if (frameTimes.load(std::memory_order_relaxed)) {
        const std::uint64_t now = platform::ThreadCpuMicroseconds();
        WriteLine(frame.load(std::memory_order_relaxed), "cpu", static_cast<long long>(now - frameStartCpu));
        frameStartCpu = now;
    }
    frame.fetch_add(1, std::memory_order_relaxed);
}

std::uint32_t TraceFrame() { return frame.load(std::memory_order_relaxed); }

void ResetTraceFrame() {
    frame.store(0, std::memory_order_relaxed);
    frameStartCpu = platform::ThreadCpuMicroseconds();
}
