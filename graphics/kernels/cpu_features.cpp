#include "cpu_features.h"

#include "platform/environment.h"

namespace blit::cpu {
namespace {

Features Detect() {
    Features f;
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    f.avx2 = __builtin_cpu_supports("avx2");
#endif
    if (platform::EnvironmentValue("MORVEL_KERNELS") == "sse2") f.avx2 = false;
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
