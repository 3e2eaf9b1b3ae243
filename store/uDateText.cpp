#include "store/uDateText.h"

#include <chrono>
#include <cstdio>
#include <ctime>

std::string IsoUtcDate(std::int64_t secondsSinceEpoch)
{
    using namespace std::chrono;
    const sys_seconds instant{seconds{secondsSinceEpoch}};
    const sys_days day = floor<days>(instant);
    const year_month_day date{day};
    const hh_mm_ss time{instant - day};
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return text;
}

std::string LocalDateTimeText(std::int64_t secondsSinceEpoch)
{
    const auto instant = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm local{};
#ifdef _WIN32
    if (localtime_s(&local, &instant) != 0)
        return IsoUtcDate(secondsSinceEpoch);
#else
    if (!localtime_r(&instant, &local))
        return IsoUtcDate(secondsSinceEpoch);
#endif
    char text[48];
    std::snprintf(text, sizeof text, "%d. %d. %d %d:%02d", local.tm_mday, local.tm_mon + 1, local.tm_year + 1900,
                  local.tm_hour, local.tm_min);
    return text;
}
