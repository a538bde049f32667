#include "frame/trace.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

std::mutex traceMutex;
std::FILE* traceFile = nullptr;  // guarded by traceMutex
std::atomic<std::uint32_t> frame{0};

}  // namespace

bool OpenTrace(const std::string& path, std::string* error) {
    std::lock_guard lock(traceMutex);
    if (traceFile) std::fclose(traceFile);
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
    std::string reason;
    if (OpenTrace(path, &reason)) return true;
    if (error) *error = "MORVEL_TRACE: " + reason;
    return false;
}

void CloseTrace() {
    std::lock_guard lock(traceMutex);
    if (traceFile) std::fclose(traceFile);
    traceFile = nullptr;
}

bool IsTraceOpen() {
    std::lock_guard lock(traceMutex);
    return traceFile != nullptr;
}

void TraceEvent(const char* kind, int number) {
    std::lock_guard lock(traceMutex);
    if (!traceFile) return;
    std::fprintf(traceFile, "%u %s %d\n", frame.load(std::memory_order_relaxed), kind, number);
    std::fflush(traceFile);
}

void AdvanceTraceFrame() { frame.fetch_add(1, std::memory_order_relaxed); }
std::uint32_t TraceFrame() { return frame.load(std::memory_order_relaxed); }
void ResetTraceFrame() { frame.store(0, std::memory_order_relaxed); }
