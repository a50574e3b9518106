/*
 * Converts between instants, local calendar day numbers and text. Everything goes through the
 * process's local time zone, so the same instant can fall on another day elsewhere. These
 * functions work from their argument alone and do not see a stopped or advanced clock.
 */
#include "BusinessClock.h"

namespace tolvar::server {
namespace {

std::tm localTime(std::int64_t instant) {
    const auto t = static_cast<std::time_t>(instant);
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}

std::string format(std::int64_t instant, const char* pattern) {
    const std::tm local = localTime(instant);
    char text[40];
    const std::size_t written = std::strftime(text, sizeof text, pattern, &local);
    return std::string(text, written);
}

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day) {
    // Counts years from March, which puts the leap day last, and groups them in eras of 400 years
    // or 146097 days. 1970-01-01 becomes year 1969, era 4, day of era 135080: 584388 + 135080 -
    // 719468 = 0.
    year -= month <= 2;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

}  // namespace

std::int64_t BusinessClock::dayOf(std::int64_t instant) {
    const std::tm local = localTime(instant);
    return daysFromCivil(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                         static_cast<unsigned>(local.tm_mday));
}

std::int64_t BusinessClock::startOfDay(std::int64_t day) {
    const std::time_t noonUtc = static_cast<std::time_t>(day * 86400 + 43200);
    std::tm local{};
    localtime_r(&noonUtc, &local);
    local.tm_hour = 0;
    local.tm_min = 0;
    local.tm_sec = 0;
    // The flag copied from another hour may not hold at midnight on a day the clocks change, so
    // mktime decides again.
    local.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&local));
}

std::string BusinessClock::formatDay(std::int64_t day) {
    // Twelve hours past midnight stays on the same date even when the day has 23 or 25 hours.
    return format(startOfDay(day) + 43200, "%Y-%m-%d");
}

std::string BusinessClock::formatInstant(std::int64_t instant) {
    return format(instant, "%Y-%m-%d %H:%M:%S");
}

std::string BusinessClock::formatCompact(std::int64_t instant) {
    return format(instant, "%Y%m%d%H%M%S");
}

}  // namespace tolvar::server
