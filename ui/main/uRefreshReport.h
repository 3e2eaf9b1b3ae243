#pragma once
// What a refresh tells the user: why a channel's last refresh failed (the hint of its
// error lamp), the status bar's summary after a refresh, and the message about new
// articles while the window is away.

#include "decode/uDownloadedFeed.h"
#include "net/tpDownload.h"

#include <QString>
#include <QStringList>

#include <cstdint>

// Why a channel's last refresh brought no feed.
enum class TRefreshFailure {
    None,
    HttpStatus,      // the server answered with an error status
    NoConnection,    // no connection to the server
    TimedOut,        // the server did not answer in time
    TransferBroken,  // the transfer broke off
    NotAFeed,        // the address a page announced holds no feed
    NoFeedLink,      // neither a feed nor a web page that announces one
};

struct TRefreshError {
    TRefreshFailure Kind = TRefreshFailure::None;
    long HttpStatus = 0;  // with HttpStatus

    bool Failed() const { return Kind != TRefreshFailure::None; }
    bool operator==(const TRefreshError&) const = default;
};

// The error a download's outcome stands for; none for a 2xx response and for 304.
TRefreshError RefreshErrorOf(const TDownloadOutcome& outcome);

// The error of a download that held no feed.
TRefreshError RefreshErrorOf(TFeedProblem problem);

// The sentence for the hint of a channel whose refresh failed; empty for none.
QString RefreshErrorText(const TRefreshError& error);

// "Updated 48 channels, 2 failed", with the language's forms for the number.
QString RefreshSummaryText(int updated, int failed);

// The title and text of the notification area's message about new articles: their
// number, then one line per channel ("title: count"), at most five lines.
struct TNewArticlesByChannel {
    QString Title;
    int Count = 0;
    std::int32_t ChannelId = -1;
};
QString NewArticlesTitle(int count);
QString NewArticlesText(const QList<TNewArticlesByChannel>& channels);
