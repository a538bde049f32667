#pragma once
#include <string_view>

namespace platform {

// Writes a Shift-JIS message to standard error as UTF-8, one line.
void ReportError(std::string_view sjisMessage);

}  // namespace platform
