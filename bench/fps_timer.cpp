// Pacing quality of CFPSTimer on the real clock at 30 frames per second,
// beside a peer pacer that sleeps to absolute deadlines of the host's
// monotonic clock (clock_nanosleep with TIMER_ABSTIME). Reported per run:
//   jitter_ms    mean |frame interval - 1000/30 ms|
//   worst_ms     largest such deviation
//   drift_ms     elapsed time minus frames * 1000/30 ms at the end
// and, on the CFPSTimer run, the ratio of its jitter to the peer's.

#include <benchmark/benchmark.h>
#include <time.h>

#include <cmath>
#include <vector>

#include "frame/fps_timer.h"

namespace {

constexpr int kFrames = 60;  // two seconds a run
constexpr double kIdealMs = 1000.0 / 30.0;

double MonotonicMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

struct Pacing {
    double jitter = 0;
    double worst = 0;
    double drift = 0;
};

Pacing Measure(const std::vector<double>& stamps) {
    Pacing p;
    for (std::size_t i = 1; i < stamps.size(); ++i) {
        const double deviation = std::fabs(stamps[i] - stamps[i - 1] - kIdealMs);
        p.jitter += deviation;
        p.worst = std::max(p.worst, deviation);
    }
    p.jitter /= static_cast<double>(stamps.size() - 1);
    p.drift = stamps.back() - stamps.front() - (stamps.size() - 1) * kIdealMs;
    return p;
}

Pacing RunPeer() {
    std::vector<double> stamps;
    timespec deadline;
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    const long stepNs = 1000000000L / 30;
    for (int i = 0; i <= kFrames; ++i) {
        deadline.tv_nsec += stepNs;
        if (deadline.tv_nsec >= 1000000000L) {
            deadline.tv_nsec -= 1000000000L;
            ++deadline.tv_sec;
        }
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr);
        stamps.push_back(MonotonicMs());
    }
    return Measure(stamps);
}

Pacing RunFpsTimer() {
    CFPSTimer fps;
    fps.SetFPS(30);
    std::vector<double> stamps;
    for (int i = 0; i <= kFrames; ++i) {
        fps.WaitFrame();
        stamps.push_back(MonotonicMs());
    }
    return Measure(stamps);
}

void Report(benchmark::State& state, const Pacing& p) {
    state.counters["jitter_ms"] = p.jitter;
    state.counters["worst_ms"] = p.worst;
    state.counters["drift_ms"] = p.drift;
}

void BM_AbsoluteDeadlinePeer(benchmark::State& state) {
    for (auto _ : state) Report(state, RunPeer());
}

void BM_FpsTimer(benchmark::State& state) {
    for (auto _ : state) {
        const Pacing ours = RunFpsTimer();
        state.PauseTiming();
        const Pacing peer = RunPeer();
        state.ResumeTiming();
        Report(state, ours);
        state.counters["jitter_ratio_to_peer"] = peer.jitter > 0 ? ours.jitter / peer.jitter : 0;
    }
}

}  // namespace

BENCHMARK(BM_AbsoluteDeadlinePeer)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FpsTimer)->Iterations(1)->Unit(benchmark::kMillisecond);
