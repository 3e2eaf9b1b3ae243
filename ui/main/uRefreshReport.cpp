#include "ui/main/uRefreshReport.h"

#include <QCoreApplication>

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
        return QCoreApplication::translate("RefreshReport",
                                           "Refresh failed: the server answered with HTTP error %1.")
            .arg(error.HttpStatus);
    case TRefreshFailure::NoConnection:
        return QCoreApplication::translate("RefreshReport", "Refresh failed: cannot connect to the server.");
    case TRefreshFailure::TimedOut:
        return QCoreApplication::translate("RefreshReport", "Refresh failed: the server did not answer in time.");
    case TRefreshFailure::TransferBroken:
        return QCoreApplication::translate("RefreshReport", "Refresh failed: the transfer broke off.");
    case TRefreshFailure::NotAFeed:
        return QCoreApplication::translate("RefreshReport",
                                           "Refresh failed: the page links to a channel, but there is no channel at "
                                           "its address.");
    case TRefreshFailure::NoFeedLink:
        return QCoreApplication::translate("RefreshReport",
                                           "Refresh failed: the address holds neither a channel nor a page that "
                                           "links to one.");
    }
    return {};
}

QString RefreshSummaryText(int updated, int failed)
{
    QString text = QCoreApplication::translate("RefreshReport", "Updated %n channel(s)", nullptr, updated);
    if (failed > 0)
        text += QCoreApplication::translate("RefreshReport", ", %1 failed").arg(failed);
    return text;
}

QString NewArticlesTitle(int count)
{
    return QCoreApplication::translate("RefreshReport", "%n new article(s)", nullptr, count);
}

QString NewArticlesText(const QList<TNewArticlesByChannel>& channels)
{
    constexpr int shownChannels = 5;
    QStringList lines;
    for (int i = 0; i < channels.size() && i < shownChannels; ++i)
        lines << QStringLiteral("%1: %2").arg(channels[i].Title).arg(channels[i].Count);
    if (channels.size() > shownChannels)
        lines << QCoreApplication::translate("RefreshReport",
                                             "and more channels (%1)").arg(channels.size() - shownChannels);
    return lines.join('\n');
}
