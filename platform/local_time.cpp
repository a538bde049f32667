/*
 * Reads the real-time clock once and splits that reading into local calendar fields, so the
 * milliseconds belong to the same instant as the seconds.
 */
#include "platform/local_time.h"

#include <time.h>

namespace platform {

LocalTime GetLocalTime() {
    LocalTime out;
    struct timespec now;
    if (::clock_gettime(CLOCK_REALTIME, &now) != 0) return out;
    struct tm local;
    const time_t seconds = now.tv_sec;
    if (!::localtime_r(&seconds, &local)) return out;
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 become 2024 and 1.
    out.wYear = static_cast<std::uint16_t>(local.tm_year + 1900);
    out.wMonth = static_cast<std::uint16_t>(local.tm_mon + 1);
    out.wDayOfWeek = static_cast<std::uint16_t>(local.tm_wday);
    out.wDay = static_cast<std::uint16_t>(local.tm_mday);
    out.wHour = static_cast<std::uint16_t>(local.tm_hour);
    out.wMinute = static_cast<std::uint16_t>(local.tm_min);
    out.wSecond = static_cast<std::uint16_t>(local.tm_sec > 59 ? 59 : local.tm_sec);
    out.wMilliseconds = static_cast<std::uint16_t>(now.tv_nsec / 1000000);
    return out;
}

}  // namespace platform
