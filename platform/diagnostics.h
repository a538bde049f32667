#pragma once
#include <string_view>

namespace platform {

// Writes a Shift-JIS message to standard error as UTF-8, one line.
void ReportError(std::string_view sjisMessage);

// Writes the message like ReportError the first time this key is reported in
// the run and drops it afterwards, so that a fault met again and again (a
// picture asked for on every screen) shows once. True when it was written.
bool ReportErrorOnce(std::string_view key, std::string_view sjisMessage);

}  // namespace platform
