/*
 * Turns calendar dates into day numbers so that two local times can be subtracted, and reads the
 * system's local time.
 */
#include "Clock.h"

#include <cstdio>
#include <ctime>

namespace cl {
namespace {

// Days from 1970-01-01 to the given civil date (proleptic Gregorian).
long DaysFromCivil(int y, int m, int d) {
    // Years are counted from March, which puts the leap day last: 1 March gives doy 0 and 29
    // February 365.
    y -= m <= 2;
    // Rounds down for negative years too, keeping yoe within 0 to 399.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

} // namespace

std::string LocalDateTime::DateText() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d:%02d:%02d", year, month, day);
    return buf;
}

long long LocalDateTime::SecondsSince(const LocalDateTime& earlier) const {
    auto secondsOf = [](const LocalDateTime& t) {
        // Plain wall-clock arithmetic: a daylight saving shift between the two moments is not
        // corrected for.
        return static_cast<long long>(DaysFromCivil(t.year, t.month, t.day)) * 86400LL + t.hour * 3600LL +
               t.minute * 60LL + t.second;
    };
    return secondsOf(*this) - secondsOf(earlier);
}

int LocalDateTime::WholeDaysBetween(const LocalDateTime& other) const {
    const long long seconds = SecondsSince(other);
    // 23:00 to 01:00 the next day is 7200 s, so 0 days.
    return static_cast<int>((seconds < 0 ? -seconds : seconds) / 86400LL);
}

LocalDateTime SystemClock::Now() const {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    LocalDateTime now;
    now.year = tm.tm_year + 1900;
    now.month = tm.tm_mon + 1;
    now.day = tm.tm_mday;
    now.hour = tm.tm_hour;
    now.minute = tm.tm_min;
    now.second = tm.tm_sec;
    return now;
}

} // namespace cl
