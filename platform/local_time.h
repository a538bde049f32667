#pragma once
// The wall-clock time of the host in its local time zone, in the eight
// 16-bit words that save files store.

#include <cstdint>

namespace platform {

struct LocalTime {
    std::uint16_t wYear = 0;
    std::uint16_t wMonth = 0;      // 1..12
    std::uint16_t wDayOfWeek = 0;  // 0 Sunday .. 6 Saturday
    std::uint16_t wDay = 0;        // 1..31
    std::uint16_t wHour = 0;
    std::uint16_t wMinute = 0;
    std::uint16_t wSecond = 0;  // 0..59 (a leap second reads as 59)
    std::uint16_t wMilliseconds = 0;
};

// Now, in local time. All zero when the host cannot tell the time.
LocalTime GetLocalTime();

}  // namespace platform
