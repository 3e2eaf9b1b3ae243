#pragma once
// An article's date as its row shows it: short, and the nearer the shorter.

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <cstdint>

// The date (seconds since 1970-01-01 UTC; 0: unknown, an empty text) as seen in `zone` on
// the day of `now`, in the default locale's language: the time ("14:05") on that day,
// "yesterday" ("včera") on the day before, the day and month ("Dec 12", "12. 12.") in that
// year, else the whole date ("Dec 12, 2025", "12. 12. 2025").
QString ShortArticleDate(std::int64_t date, const QDateTime& now, const QTimeZone& zone);

// The same as seen now in the system's time zone.
QString ShortArticleDate(std::int64_t date);
