#include "platform/thread.h"

#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace platform {

std::uint32_t CurrentThreadId() {
    thread_local const std::uint32_t id = static_cast<std::uint32_t>(::syscall(SYS_gettid));
    return id;
}

unsigned UsableProcessors(unsigned allowed, const std::vector<std::string>& quotas) {
    double usable = allowed > 0 ? double(allowed) : 1;
    for (const std::string& text : quotas) {
        std::istringstream fields(text);
        std::string quota;
        double period = 0;
        if (!(fields >> quota >> period) || quota == "max" || period <= 0) continue;
        char* end = nullptr;
        const double time = std::strtod(quota.c_str(), &end);
        if (end == quota.c_str() || *end != '\0' || time <= 0) continue;
        usable = std::min(usable, std::ceil(time / period));
    }
    return unsigned(std::max(1.0, usable));
}

namespace {

unsigned AllowedProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) != 0) return 0;
    return unsigned(CPU_COUNT(&set));
}

// cpu.max of the process's control group and of each above it (cgroup v2,
// whose line in /proc/self/cgroup reads "0::/path").
std::vector<std::string> Quotas() {
    std::vector<std::string> quotas;
    std::ifstream groups("/proc/self/cgroup");
    std::string line, path;
    while (std::getline(groups, line))
        if (line.rfind("0::", 0) == 0) path = line.substr(3);
    if (path.empty()) return quotas;
    for (;;) {
        std::ifstream max("/sys/fs/cgroup" + (path == "/" ? std::string() : path) + "/cpu.max");
        std::string text;
        if (std::getline(max, text)) quotas.push_back(text);
        if (path == "/" || path.empty()) break;
        const std::size_t slash = path.rfind('/');
        path = slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
    }
    return quotas;
}

}  // namespace

unsigned UsableProcessors() { return UsableProcessors(AllowedProcessors(), Quotas()); }

}  // namespace platform
