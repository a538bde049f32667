/*
 * Writes trace lines to one file behind a mutex and numbers them from an atomic frame counter, so
 * an event may come from a thread other than the frame loop's. AdvanceTraceFrame subtracts the
 * clock readings saved at the previous frame's end, writes the differences and saves the new
 * readings. ResetTraceFrame has to run before the first frame, because it takes the readings that
 * frame 0 is measured from.
 */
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
// When the frame loop's current frame began: its thread's processor time,
// the host's time and the process's processor time. Only that thread reads
// or writes them.
struct FrameStart {
    std::uint64_t cpu = 0;
    std::uint64_t host = 0;
    std::uint64_t threads = 0;
};
FrameStart frameStart;

FrameStart Now() {
    return {platform::ThreadCpuMicroseconds(), platform::HostMicroseconds(), platform::ProcessCpuMicroseconds()};
}

std::string Line(std::uint32_t at, const char* kind, std::uint64_t number) {
    return std::to_string(at) + ' ' + kind + ' ' + std::to_string(number);
}

void WriteLine(const std::string& line) {
    std::lock_guard lock(traceMutex);
    if (!traceFile.IsOpen()) return;
    traceFile.WriteLine(line);
}

}  // namespace

bool OpenTrace(const std::string& path, std::string* error) {
    std::lock_guard lock(traceMutex);
    // Cleared before the open, so a failed open leaves the frame times off as well. Whoever wants
    // them turns them on afterwards, as OpenTraceFromEnvironment does.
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
    // Checked before the file is opened, so a bad value such as 2 does not empty an existing trace
    // file.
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

void TraceEvent(const char* kind, int number) {
    WriteLine(std::to_string(frame.load(std::memory_order_relaxed)) + ' ' + kind + ' ' + std::to_string(number));
}

void AdvanceTraceFrame() {
    if (frameTimes.load(std::memory_order_relaxed)) {
        const FrameStart now = Now();
        const std::uint32_t at = frame.load(std::memory_order_relaxed);
        // The three lines in one write: one flush a frame.
        WriteLine(Line(at, "cpu", now.cpu - frameStart.cpu) + '\n' + Line(at, "elapsed", now.host - frameStart.host) +
                  '\n' + Line(at, "threads", now.threads - frameStart.threads));
        // The saved readings are those taken before the write, so the cost of writing counts
        // towards the next frame. With cpu readings of 5000 and then 7500, the line says 2500 and
        // the next frame counts from 7500.
        frameStart = now;
    }
    frame.fetch_add(1, std::memory_order_relaxed);
}

std::uint32_t TraceFrame() { return frame.load(std::memory_order_relaxed); }

void ResetTraceFrame() {
    frame.store(0, std::memory_order_relaxed);
    frameStart = Now();
}
