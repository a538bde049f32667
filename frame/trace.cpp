#include "frame/trace.h"

#include <atomic>
#include <mutex>

#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/line_file.h"

namespace {

std::mutex traceMutex;
platform::LineFile traceFile;  // guarded by traceMutex
std::atomic<std::uint32_t> frame{0};
std::atomic<bool> frameTimes{false};
// The frame loop thread's processor time when its current frame began; only
// that thread reads or writes it.
std::uint64_t frameStartCpu = 0;

void WriteLine(std::uint32_t at, const char* kind, long long number) {
    std::lock_guard lock(traceMutex);
    if (!traceFile.IsOpen()) return;
    traceFile.WriteLine(std::to_string(at) + ' ' + kind + ' ' + std::to_string(number));
}

}  // namespace

bool OpenTrace(const std::string& path, std::string* error) {
    std::lock_guard lock(traceMutex);
    frameTimes.store(false, std::memory_order_relaxed);
    std::string reason;
    if (!traceFile.Open(path, &reason)) {
        if (error) *error = "cannot write " + path + ": " + reason;
        return false;
    }
    return true;
}

bool OpenTraceFromEnvironment(std::string* error) {
    const std::string path = platform::EnvironmentValue("MORVEL_TRACE");
    if (path.empty()) return true;
    const std::string cpu = platform::EnvironmentValue("MORVEL_TRACE_CPU");
    const bool times = cpu == "1";
    if (!cpu.empty() && !times && cpu != "0") {
        if (error) *error = "MORVEL_TRACE_CPU: \"" + cpu + "\" is neither 0 nor 1";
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
    traceFile.Close();
}

bool IsTraceOpen() {
    std::lock_guard lock(traceMutex);
    return traceFile.IsOpen();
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
