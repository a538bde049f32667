#pragma once
// What the processor running us can do, asked once. Kernels written for a
// wider instruction set are compiled with a function-level target attribute
// and chosen at run time from these answers, so one binary runs everywhere
// and falls back to the SSE2 or per-pixel rows. MORVEL_KERNELS=sse2 turns the
// AVX2 paths off and MORVEL_KERNELS=scalar every vector path, so tests and
// benchmarks can run all three on one machine.

namespace blit::cpu {

struct Features {
    bool sse2 = false;  // the SSE2 rows: built in (a build for SSE2) and wanted
    bool avx2 = false;
};

// The features the kernels may use now (after MORVEL_KERNELS).
const Features& Current();

// Tests switch paths with this; it returns the previous set.
Features Override(const Features& features);

}  // namespace blit::cpu
