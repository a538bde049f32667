#include "platform/diagnostics.h"

#include <cstdio>
#include <mutex>
#include <set>
#include <string>

#include "platform/text.h"

namespace platform {

void ReportError(std::string_view sjisMessage) {
    const std::string text = SjisToUtf8(sjisMessage);
    std::fprintf(stderr, "morvel: %s\n", text.c_str());
    std::fflush(stderr);
}

bool ReportErrorOnce(std::string_view key, std::string_view sjisMessage) {
    static std::mutex mutex;
    static std::set<std::string, std::less<>> reported;
    {
        std::lock_guard lock(mutex);
        if (!reported.emplace(key).second) return false;
    }
    ReportError(sjisMessage);
    return true;
}

}  // namespace platform
