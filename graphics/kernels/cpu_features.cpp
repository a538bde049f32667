#include "cpu_features.h"

#include <string>

#include "platform/environment.h"

namespace blit::cpu {
namespace {

Features Detect() {
    Features f;
#if defined(MORVEL_SSE2_ROWS)
    // The AVX2 rows finish their rows with the SSE2 ones: without SSE2
    // built in, neither is.
    f.sse2 = true;
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    f.avx2 = __builtin_cpu_supports("avx2");
#endif
#endif
    const std::string wanted = platform::EnvironmentValue("MORVEL_KERNELS");
    if (wanted == "sse2" || wanted == "scalar") f.avx2 = false;
    if (wanted == "scalar") f.sse2 = false;
    return f;
}

Features& Active() {
    static Features features = Detect();
    return features;
}

}  // namespace

const Features& Current() { return Active(); }

Features Override(const Features& features) {
    Features previous = Active();
    Active() = features;
    return previous;
}

}  // namespace blit::cpu
