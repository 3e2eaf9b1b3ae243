// An article row's short date, seen from a given moment in a given time zone.

#include "reading/uArticleDate.h"

#include "TestLanguage.h"

#include <gtest/gtest.h>

namespace {

std::int64_t utc(const char* iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).toSecsSinceEpoch();
}

} // namespace

TEST(ArticleDate, ShortFormsFromTodayToOtherYears)
{
    const QTimeZone prague("Europe/Prague");
    ASSERT_TRUE(prague.isValid());
    struct TCase {
        const char* Now;  // UTC
        const char* Date; // UTC
        const char* Shown;
    };
    const TCase cases[] = {
        // 14:05 local in winter is 13:05 UTC; the local day, not the UTC one, counts.
        {"2025-12-12T20:00:00Z", "2025-12-12T13:05:00Z", "14:05"},
        {"2025-12-12T20:00:00Z", "2025-12-11T23:30:00Z", "00:30"},
        {"2025-12-12T20:00:00Z", "2025-12-11T22:59:00Z", "včera"},
        {"2025-12-12T20:00:00Z", "2025-12-10T23:00:00Z", "včera"},
        {"2025-12-12T20:00:00Z", "2025-12-10T22:59:59Z", "10. 12."},
        // Just past local midnight: yesterday evening is "včera", not a time.
        {"2025-12-12T23:10:00Z", "2025-12-12T22:50:00Z", "včera"},
        {"2025-12-12T23:10:00Z", "2025-12-12T23:05:00Z", "00:05"},
        // Across the new year, and in other years.
        {"2026-01-01T09:00:00Z", "2025-12-31T12:00:00Z", "včera"},
        {"2026-01-01T09:00:00Z", "2025-12-30T12:00:00Z", "30. 12. 2025"},
        {"2025-12-12T20:00:00Z", "2025-01-01T00:00:00Z", "1. 1."},
        {"2025-12-12T20:00:00Z", "2024-12-31T22:59:00Z", "31. 12. 2024"},
        {"2025-12-12T20:00:00Z", "1999-07-04T10:00:00Z", "4. 7. 1999"},
        // Summer time: 14:05 local is 12:05 UTC; a date ahead of now on the same day.
        {"2025-07-01T06:00:00Z", "2025-07-01T12:05:00Z", "14:05"},
        {"2025-03-31T08:00:00Z", "2025-03-30T01:30:00Z", "včera"},
        {"2025-12-12T20:00:00Z", "2025-12-13T10:00:00Z", "13. 12."},
    };
    for (const TCase& c : cases) {
        const QDateTime now = QDateTime::fromSecsSinceEpoch(utc(c.Now), QTimeZone::utc());
        EXPECT_EQ(ShortArticleDate(utc(c.Date), now, prague).toStdString(), c.Shown) << c.Now << " " << c.Date;
    }
    EXPECT_EQ(ShortArticleDate(0, QDateTime::currentDateTimeUtc(), prague), QString()) << "an unknown date";

    // Another zone sees the same instant on another day.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(utc("2025-12-12T20:00:00Z"), QTimeZone::utc());
    EXPECT_EQ(ShortArticleDate(utc("2025-12-12T03:00:00Z"), now, QTimeZone("America/New_York")).toStdString(), "včera");
}

TEST(ArticleDate, EnglishFormsFollowTheLanguage)
{
    ASSERT_TRUE(UseTestLanguage(TLanguage::English));
    const QTimeZone prague("Europe/Prague");
    const QDateTime now = QDateTime::fromSecsSinceEpoch(utc("2025-12-12T20:00:00Z"), QTimeZone::utc());
    EXPECT_EQ(ShortArticleDate(utc("2025-12-12T13:05:00Z"), now, prague).toStdString(), "14:05");
    EXPECT_EQ(ShortArticleDate(utc("2025-12-11T22:59:00Z"), now, prague).toStdString(), "yesterday");
    EXPECT_EQ(ShortArticleDate(utc("2025-01-01T00:00:00Z"), now, prague).toStdString(), "Jan 1");
    EXPECT_EQ(ShortArticleDate(utc("1999-07-04T10:00:00Z"), now, prague).toStdString(), "Jul 4, 1999");
    EXPECT_TRUE(UseTestLanguage(TLanguage::Czech));
}
