#pragma once
// Runs a test on one row path of the kernels: the AVX2 rows (where the
// processor has them) or the rows without AVX2, restoring the previous
// choice afterwards. Without AVX2 the SSE2 rows run, or under
// MORVEL_KERNELS=scalar (or in a build without SSE2) the per-pixel ones: a
// path MORVEL_KERNELS turned off stays off, and the AVX2 path is not
// available under either setting.

#include <string>

#include "graphics/kernels/cpu_features.h"

enum class KernelPath { Avx2, Avx2Off };

inline std::string PathName(KernelPath path) { return path == KernelPath::Avx2 ? "Avx2" : "Avx2Off"; }

class ScopedKernelPath {
public:
    explicit ScopedKernelPath(KernelPath path) : path_(path) {
        blit::cpu::Features wanted = blit::cpu::Current();
        wanted.avx2 = path == KernelPath::Avx2 && Detected().avx2;
        previous_ = blit::cpu::Override(wanted);
    }
    ~ScopedKernelPath() { blit::cpu::Override(previous_); }
    ScopedKernelPath(const ScopedKernelPath&) = delete;
    ScopedKernelPath& operator=(const ScopedKernelPath&) = delete;

    // False when the AVX2 path was asked for on a processor without it.
    bool Available() const { return path_ == KernelPath::Avx2Off || Detected().avx2; }

private:
    // What the processor offers, as first seen (before any override).
    static const blit::cpu::Features& Detected() {
        static const blit::cpu::Features features = blit::cpu::Current();
        return features;
    }

    KernelPath path_;
    blit::cpu::Features previous_;
};
