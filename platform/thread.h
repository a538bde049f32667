#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The calling thread's id: unique among live threads, never 0xFFFFFFFF.
std::uint32_t CurrentThreadId();

// The processors the process may keep busy at once: those its affinity
// allows (a run pinned with taskset), fewer where its control group's
// quota gives it less time than that (a container of two CPUs on a larger
// machine); a quota of one and a half processors counts as two. At least one.
unsigned UsableProcessors();
// The same from what the system says: how many processors the affinity
// allows (0 when it does not say), and the quota as each control group from
// the process's own up to the root gives it, in cgroup v2's cpu.max form
// ("max 100000", "150000 100000"; a file that cannot be read is left out).
unsigned UsableProcessors(unsigned allowed, const std::vector<std::string>& quotas);

}  // namespace platform
