#include "reading/uArticleDate.h"

#include <QCoreApplication>

QString ShortArticleDate(std::int64_t date, const QDateTime& now, const QTimeZone& zone)
{
    if (date == 0)
        return {};
    const QDateTime local = QDateTime::fromSecsSinceEpoch(date, zone);
    const QDate day = local.date();
    const QDate today = now.toTimeZone(zone).date();
    if (day == today)
        return local.toString(QStringLiteral("HH:mm"));
    if (day == today.addDays(-1))
        return QCoreApplication::translate("ArticleDate", "včera");
    if (day.year() == today.year())
        return QStringLiteral("%1. %2.").arg(day.day()).arg(day.month());
    return QStringLiteral("%1. %2. %3").arg(day.day()).arg(day.month()).arg(day.year());
}

QString ShortArticleDate(std::int64_t date)
{
    return ShortArticleDate(date, QDateTime::currentDateTimeUtc(), QTimeZone::systemTimeZone());
}
