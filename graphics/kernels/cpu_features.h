#pragma once
// What the processor running us can do, asked once. Kernels written for a
// wider instruction set are compiled with a function-level target attribute
// and chosen at run time from these answers, so one binary runs everywhere
// and falls back to the SSE2 or per-pixel rows. MORVEL_KERNELS=sse2 turns the
// AVX2 paths off and MORVEL_KERNELS=scalar every vector path, so tests and
// benchmarks can run all three on one machine.
//
// Two questions, each asked under one name only: MORVEL_SSE2_ROWS, defined
// when this build has the SSE2 rows (a build for a processor with SSE2;
// without it only the per-pixel forms are compiled), and VectorForms(),
// whether those rows run now.

#if defined(__SSE2__)
#define MORVEL_SSE2_ROWS 1
#endif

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

namespace blit {

// Whether the operations' whole-row and block forms may run: not in a build
// without SSE2, nor under MORVEL_KERNELS=scalar, which leaves every pixel to
// the per-pixel form (the one every platform has). Asked once per blit.
inline bool VectorForms() { return cpu::Current().sse2; }

}  // namespace blit
