#pragma once
// Runs a test on one row path of the kernels: the AVX2 rows (where the
// processor has them) or the SSE2 fallback, restoring the previous choice
// afterwards. A path MORVEL_KERNELS turned off stays off: under
// MORVEL_KERNELS=scalar the SSE2 path is the per-pixel rows, and the AVX2
// path is not available under either setting.

#include <string>

#include "graphics/kernels/cpu_features.h"

enum class KernelPath { Avx2, Sse2 };

inline std::string PathName(KernelPath path) { return path == KernelPath::Avx2 ? "Avx2" : "Sse2"; }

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
    bool Available() const { return path_ == KernelPath::Sse2 || Detected().avx2; }

private:
    // What the processor offers, as first seen (before any override).
    static const blit::cpu::Features& Detected() {
        static const blit::cpu::Features features = blit::cpu::Current();
        return features;
    }

    KernelPath path_;
    blit::cpu::Features previous_;
};
