#include "reading/uArticleDate.h"

#include <QCoreApplication>
#include <QLocale>

QString ShortArticleDate(std::int64_t date, const QDateTime& now, const QTimeZone& zone)
{
    if (date == 0)
        return {};
    const QDateTime local = QDateTime::fromSecsSinceEpoch(date, zone);
    const QDate day = local.date();
    const QDate today = now.toTimeZone(zone).date();
    const QLocale locale;
    if (day == today)
        //: The time of an article from today in its row (a QLocale format).
        return locale.toString(local.time(), QCoreApplication::translate("ArticleDate", "HH:mm"));
    if (day == today.addDays(-1))
        return QCoreApplication::translate("ArticleDate", "yesterday");
    if (day.year() == today.year())
        //: The date of an article from this year in its row (a QLocale format).
        return locale.toString(day, QCoreApplication::translate("ArticleDate", "MMM d"));
    //: The date of an article from another year in its row (a QLocale format).
    return locale.toString(day, QCoreApplication::translate("ArticleDate", "MMM d, yyyy"));
}

QString ShortArticleDate(std::int64_t date)
{
    return ShortArticleDate(date, QDateTime::currentDateTimeUtc(), QTimeZone::systemTimeZone());
}
