// The local wall-clock time: the host's calendar fields in the save file's
// words (month from 1, full year, Sunday as day 0), in the host's time zone.
#include "platform/local_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include <time.h>

namespace {

// Sets the time zone for the length of a scope.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) old_ = old, had_ = true;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ScopedTimeZone() {
        if (had_)
            ::setenv("TZ", old_.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    std::string old_;
    bool had_ = false;
};

// The seconds of the clock the game reads. std::time may read a coarser clock
// that ticks over a few milliseconds later, so a reading just after a second
// began could lie outside [before, after] by that clock.
std::time_t RealtimeSeconds() {
    struct timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec;
}

bool Matches(const platform::LocalTime& t, std::time_t seconds) {
    std::tm tm{};
    localtime_r(&seconds, &tm);
    return t.wYear == tm.tm_year + 1900 && t.wMonth == tm.tm_mon + 1 && t.wDay == tm.tm_mday &&
           t.wDayOfWeek == tm.tm_wday && t.wHour == tm.tm_hour && t.wMinute == tm.tm_min && t.wSecond == tm.tm_sec;
}

TEST(LocalTime, CalendarFieldsInTheHostsZone) {
    for (const char* zone : {"UTC0", "JST-9", "EST5"}) {
        ScopedTimeZone tz(zone);
        const std::time_t before = RealtimeSeconds();
        const platform::LocalTime now = platform::GetLocalTime();
        const std::time_t after = RealtimeSeconds();
        EXPECT_TRUE(Matches(now, before) || Matches(now, after)) << zone;
        EXPECT_LT(now.wMilliseconds, 1000) << zone;
    }
}

TEST(LocalTime, ZonesShiftTheHour) {
    // Nine hours apart, unless the second ticks over between the two reads.
    for (int attempt = 0; attempt < 3; ++attempt) {
        platform::LocalTime utc, tokyo;
        {
            ScopedTimeZone tz("UTC0");
            utc = platform::GetLocalTime();
        }
        {
            ScopedTimeZone tz("JST-9");
            tokyo = platform::GetLocalTime();
        }
        if (utc.wSecond != tokyo.wSecond) continue;
        EXPECT_EQ(tokyo.wHour, (utc.wHour + 9) % 24);
        EXPECT_EQ(tokyo.wMinute, utc.wMinute);
        return;
    }
    FAIL() << "the clock never held still between two reads";
}

}  // namespace
