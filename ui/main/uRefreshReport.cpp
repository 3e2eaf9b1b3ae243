#include "ui/main/uRefreshReport.h"

TRefreshError RefreshErrorOf(const TDownloadOutcome& outcome)
{
    switch (outcome.Failure) {
    case TDownloadFailure::None:
        break;
    case TDownloadFailure::NoConnection:
        return {TRefreshFailure::NoConnection};
    case TDownloadFailure::TimedOut:
        return {TRefreshFailure::TimedOut};
    case TDownloadFailure::Broken:
    case TDownloadFailure::Cancelled:
        return {TRefreshFailure::TransferBroken};
    }
    if (outcome.Succeeded())
        return {};
    return {TRefreshFailure::HttpStatus, outcome.StatusCode};
}

TRefreshError RefreshErrorOf(TFeedProblem problem)
{
    switch (problem) {
    case TFeedProblem::None: return {};
    case TFeedProblem::NoFeedFound: return {TRefreshFailure::NoFeedLink};
    case TFeedProblem::AnnouncedNotAFeed: return {TRefreshFailure::NotAFeed};
    }
    return {};
}

QString RefreshErrorText(const TRefreshError& error)
{
    switch (error.Kind) {
    case TRefreshFailure::None:
        return {};
    case TRefreshFailure::HttpStatus:
        return QStringLiteral("Aktualizace selhala: server odpověděl chybou HTTP %1.").arg(error.HttpStatus);
    case TRefreshFailure::NoConnection:
        return QStringLiteral("Aktualizace selhala: k serveru se nelze připojit.");
    case TRefreshFailure::TimedOut:
        return QStringLiteral("Aktualizace selhala: server neodpověděl včas.");
    case TRefreshFailure::TransferBroken:
        return QStringLiteral("Aktualizace selhala: přenos byl přerušen.");
    case TRefreshFailure::NotAFeed:
        return QStringLiteral("Aktualizace selhala: stránka odkazuje na kanál, ale na jeho adrese žádný kanál není.");
    case TRefreshFailure::NoFeedLink:
        return QStringLiteral("Aktualizace selhala: na adrese není kanál ani stránka, která by na kanál odkazovala.");
    }
    return {};
}

QString CzechCount(int count, const QString& one, const QString& few, const QString& many)
{
    const QString& form = count == 1 ? one : count >= 2 && count <= 4 ? few : many;
    return QStringLiteral("%1 %2").arg(count).arg(form);
}

QString RefreshSummaryText(int updated, int failed)
{
    const QString verb = updated == 1                     ? QStringLiteral("Aktualizován")
                         : updated >= 2 && updated <= 4   ? QStringLiteral("Aktualizovány")
                                                          : QStringLiteral("Aktualizováno");
    QString text = verb + ' ' + CzechCount(updated, QStringLiteral("kanál"), QStringLiteral("kanály"),
                                           QStringLiteral("kanálů"));
    if (failed > 0)
        text += QStringLiteral(", %1 s chybou").arg(failed);
    return text;
}

QString NewArticlesTitle(int count)
{
    return CzechCount(count, QStringLiteral("nový článek"), QStringLiteral("nové články"),
                      QStringLiteral("nových článků"));
}

QString NewArticlesText(const QList<TNewArticlesByChannel>& channels)
{
    constexpr int shownChannels = 5;
    QStringList lines;
    for (int i = 0; i < channels.size() && i < shownChannels; ++i)
        lines << QStringLiteral("%1: %2").arg(channels[i].Title).arg(channels[i].Count);
    if (channels.size() > shownChannels)
        lines << QStringLiteral("a další kanály (%1)").arg(channels.size() - shownChannels);
    return lines.join('\n');
}
