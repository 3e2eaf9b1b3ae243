#pragma once
// Instants (seconds since 1970-01-01 UTC) as text.

#include <cstdint>
#include <string>

// ISO 8601 in UTC: "2003-12-13T18:30:02Z".
std::string IsoUtcDate(std::int64_t secondsSinceEpoch);

// The day and time in the local time zone, as Czech writes them: "13. 12. 2003 19:30".
std::string LocalDateTimeText(std::int64_t secondsSinceEpoch);
