#include "platform/diagnostics.h"

#include <cstdio>

#include "platform/text.h"

namespace platform {

void ReportError(std::string_view sjisMessage) {
    const std::string text = SjisToUtf8(sjisMessage);
    std::fprintf(stderr, "morvel: %s\n", text.c_str());
    std::fflush(stderr);
}

}  // namespace platform
