#pragma once
// The JSON API of a Tiny Tiny RSS server (API level 15 and later): one synchronous call per
// operation on the calling thread. A session is opened on the first call and opened once
// more when the server has forgotten it; the server binds it to the client's User-Agent,
// which therefore never changes. Failures throw ESyncError with a Czech reason.

#include "sync/uSyncError.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <chrono>
#include <functional>

struct TSyncEndpoint {
    QString ServerUrl;  // the address of the installation, with or without its api/ folder
    QString User;
    QString Password;
};

struct TRemoteCategory {
    qint64 Id = 0;  // 0 is the server's "Uncategorized"
    QString Title;
};

struct TRemoteFeed {
    qint64 Id = 0;
    qint64 CategoryId = 0;
    QString Title;
    QString FeedUrl;
    int Unread = 0;
};

struct TRemoteEnclosure {
    QString Url;
    QString Type;
};

struct TRemoteArticle {
    qint64 Id = 0;
    qint64 FeedId = 0;
    QString Title;
    QString Link;
    QString Author;
    QString Content;  // empty unless asked for
    QDateTime Updated;  // the article's own date, UTC
    bool Unread = true;
    bool Starred = false;
    QList<TRemoteEnclosure> Enclosures;
};

// Which flag of an article updateArticle changes.
enum class TArticleField { Starred = 0, Unread = 2 };

// Article lists of the server: every feed, the starred ones.
inline constexpr qint64 AllArticlesFeed = -4;
inline constexpr qint64 StarredFeed = -1;

class TTtRssApi {
public:
    static constexpr int HeadlinesPageSize = 200;  // the most the server gives at once

    explicit TTtRssApi(TSyncEndpoint endpoint);

    // The address the JSON requests go to.
    static QString ApiUrl(const QString& serverUrl);

    // Opens a session; WrongLogin, ApiDisabled, NoServer, NotSyncServer, TimedOut.
    void Login();
    int ApiLevel();
    QList<TRemoteCategory> Categories();
    // Every subscribed feed, the special lists left out.
    QList<TRemoteFeed> Feeds();
    // One page of the feed's articles with an id above sinceId (0: all), newest arrivals
    // first, skipping the first `skip`. view: "all_articles", "unread" or "marked".
    QList<TRemoteArticle> Headlines(qint64 feedId, qint64 sinceId, int skip, bool withContent,
                                    const QString& view = QStringLiteral("all_articles"));
    // Sets the field of the articles to value; returns how many rows the server changed.
    int SetArticles(const QList<qint64>& ids, TArticleField field, bool value);
    // The new feed's id; an address already subscribed gives the existing feed's id.
    // ServerError with the server's result code when it cannot subscribe.
    qint64 Subscribe(const QString& feedUrl, qint64 categoryId);
    // False when the server has no such feed (already unsubscribed).
    bool Unsubscribe(qint64 feedId);
    // Marks every article of the feed (or of the category when isCategory) read.
    void CatchUp(qint64 feedId, bool isCategory);

    // HTTP requests made so far.
    int CallCount() const { return FCalls; }
    // Runs before every request with the operation's name (progress, a test's fault).
    void SetBeforeRequest(std::function<void(const QString& op)> observer) { FBeforeRequest = std::move(observer); }
    void SetTimeout(std::chrono::milliseconds timeout) { FTimeout = timeout; }

private:
    // The answer's content; opens or reopens the session as needed.
    QJsonValue Call(const QString& op, QVariantMap params = {});
    QJsonObject Request(const QString& op, QVariantMap params);

    TSyncEndpoint FEndpoint;
    QString FApiUrl;
    QString FSession;
    int FCalls = 0;
    std::function<void(const QString&)> FBeforeRequest;
    std::chrono::milliseconds FTimeout{30000};
};
