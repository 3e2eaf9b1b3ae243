#include "sync/uTtRssSync.h"

#include <QSet>

#include <algorithm>

namespace {

bool IsFlagChange(const TSyncChange& c)
{
    return c.Kind == TSyncChangeKind::SetRead || c.Kind == TSyncChangeKind::SetStarred
        || (c.Kind == TSyncChangeKind::CatchUp && !c.Articles.isEmpty());
}

// How many changes from the front are article flags, which go to the server together.
qsizetype FlagRunLength(const QList<TSyncChange>& changes)
{
    const auto end = std::find_if_not(changes.begin(), changes.end(), IsFlagChange);
    return end - changes.begin();
}

} // namespace

TTtRssSync::TTtRssSync(TTtRssApi& api, TSyncQueue& queue, TSyncState& state)
    : FApi(api)
    , FQueue(queue)
    , FState(state)
{
}

TSyncSummary TTtRssSync::SendQueue()
{
    TSyncSummary summary;
    while (!FQueue.IsEmpty()) {
        const qsizetype run = FlagRunLength(FQueue.Changes());
        if (run > 0) {
            SendFlagChanges(FQueue.Changes().mid(0, run));
            FQueue.RemoveFirst(run);
            summary.Sent += static_cast<int>(run);
            continue;
        }
        try {
            SendOne(FQueue.Changes().first());
            ++summary.Sent;
        } catch (const ESyncError& error) {
            // Only the server's own refusal drops a change; a lost connection keeps it.
            if (error.Failure() != TSyncFailure::ServerError)
                throw;
            summary.Rejected.append(error.Reason());
        }
        FQueue.RemoveFirst(1);
    }
    return summary;
}

// The last value each article's flag was given, in as few calls as there are
// (flag, value) pairs: a later change of the same article wins, as it did on the desktop.
void TTtRssSync::SendFlagChanges(const QList<TSyncChange>& changes)
{
    QMap<qint64, bool> read, starred;
    for (const TSyncChange& c : changes) {
        for (qint64 id : c.Articles) {
            if (c.Kind == TSyncChangeKind::SetStarred)
                starred[id] = c.Value;
            else
                read[id] = c.Kind == TSyncChangeKind::CatchUp || c.Value;
        }
    }
    const auto send = [this](const QMap<qint64, bool>& values, TArticleField field, bool unreadField) {
        for (bool value : {true, false}) {
            QList<qint64> ids;
            for (auto it = values.begin(); it != values.end(); ++it)
                if (it.value() == value)
                    ids.append(it.key());
            for (qsizetype at = 0; at < ids.size(); at += ArticlesPerUpdate)
                FApi.SetArticles(ids.mid(at, ArticlesPerUpdate), field, unreadField ? !value : value);
        }
    };
    send(read, TArticleField::Unread, true);
    send(starred, TArticleField::Starred, false);
    FSentRead.insert(read);
    FSentStarred.insert(starred);
}

void TTtRssSync::SendOne(const TSyncChange& change)
{
    switch (change.Kind) {
    case TSyncChangeKind::Subscribe:
        FApi.Subscribe(change.FeedUrl, change.CategoryId);
        return;
    case TSyncChangeKind::Unsubscribe: {
        qint64 feedId = change.FeedId;
        if (feedId == 0) {  // subscribed while offline: the server gave its id only later
            for (const TRemoteFeed& feed : FApi.Feeds())
                if (feed.FeedUrl == change.FeedUrl)
                    feedId = feed.Id;
        }
        if (feedId != 0)
            FApi.Unsubscribe(feedId);  // false: already gone, which is what was asked
        return;
    }
    case TSyncChangeKind::CatchUp:
        FApi.CatchUp(change.FeedId, change.IsCategory);
        return;
    case TSyncChangeKind::SetRead:
    case TSyncChangeKind::SetStarred:
        SendFlagChanges({change});
        return;
    }
}

TSyncSummary TTtRssSync::Run()
{
    TSyncSummary summary = SendQueue();
    TSyncState next = FState;
    NoteSentFlags(next);
    FetchFeeds(next, summary);
    FetchNewArticles(next, summary);
    FetchFlags(next);
    FState = std::move(next);
    return summary;
}

void TTtRssSync::FetchFeeds(TSyncState& next, TSyncSummary& summary)
{
    next.Categories.clear();
    for (const TRemoteCategory& c : FApi.Categories())
        next.Categories.insert(c.Id, c);
    next.Feeds.clear();
    for (const TRemoteFeed& f : FApi.Feeds())
        next.Feeds.insert(f.Id, f);
    summary.Feeds = static_cast<int>(next.Feeds.size());
    // Articles of a feed removed on the server go with it.
    next.Articles.removeIf([&next](const auto& entry) { return !next.Feeds.contains(entry.value().FeedId); });
}

void TTtRssSync::FetchNewArticles(TSyncState& next, TSyncSummary& summary)
{
    // Newest arrivals come first, so an article arriving meanwhile pushes the pages back
    // (one is seen twice) and is never skipped over; it is seen at the next sync.
    const qint64 since = next.LastArticleId;
    for (int skip = 0;;) {
        const QList<TRemoteArticle> page = FApi.Headlines(AllArticlesFeed, since, skip, true);
        for (const TRemoteArticle& a : page) {
            // Kept even when its feed came after the feed list was taken: the next sync
            // would not ask for it again.
            if (!next.Articles.contains(a.Id))
                ++summary.NewArticles;
            next.Articles.insert(a.Id, a);
            next.LastArticleId = std::max(next.LastArticleId, a.Id);
        }
        if (page.size() < TTtRssApi::HeadlinesPageSize)
            break;
        skip += static_cast<int>(page.size());
    }
}

QSet<qint64> TTtRssSync::ArticleIds(const QString& view)
{
    QSet<qint64> ids;
    for (int skip = 0;;) {
        const QList<TRemoteArticle> page = FApi.Headlines(AllArticlesFeed, 0, skip, false, view);
        for (const TRemoteArticle& a : page)
            ids.insert(a.Id);
        if (page.size() < TTtRssApi::HeadlinesPageSize)
            return ids;
        skip += static_cast<int>(page.size());
    }
}

void TTtRssSync::NoteSentFlags(TSyncState& next) const
{
    for (auto it = FSentRead.begin(); it != FSentRead.end(); ++it)
        if (next.Articles.contains(it.key()))
            next.Articles[it.key()].Unread = !it.value();
    for (auto it = FSentStarred.begin(); it != FSentStarred.end(); ++it)
        if (next.Articles.contains(it.key()))
            next.Articles[it.key()].Starred = it.value();
}

bool TTtRssSync::UnreadMayHaveChanged(const TSyncState& next)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    if (!next.UnreadTakenAt.isValid() || next.UnreadTakenAt.secsTo(now) > UnreadRetakeAfterSecs
        || next.UnreadTakenAt > now)
        return true;
    QMap<qint64, int> unreadHere;
    for (const TRemoteArticle& a : next.Articles)
        if (a.Unread)
            ++unreadHere[a.FeedId];
    for (const TRemoteFeed& f : next.Feeds)
        if (f.Unread != unreadHere.value(f.Id))
            return true;
    const QList<TRemoteArticle> recentlyRead = FApi.Headlines(RecentlyReadFeed, 0, 0, false);
    return std::any_of(recentlyRead.begin(), recentlyRead.end(), [&next](const TRemoteArticle& a) {
        const auto known = next.Articles.constFind(a.Id);
        return known != next.Articles.constEnd() && known->Unread;
    });
}

void TTtRssSync::FetchFlags(TSyncState& next)
{
    if (UnreadMayHaveChanged(next)) {
        const QDateTime takenAt = QDateTime::currentDateTimeUtc();
        const QSet<qint64> unread = ArticleIds(QStringLiteral("unread"));
        for (TRemoteArticle& a : next.Articles)
            a.Unread = unread.contains(a.Id);
        next.UnreadTakenAt = takenAt;
    }
    const QSet<qint64> starred = ArticleIds(QStringLiteral("marked"));
    for (TRemoteArticle& a : next.Articles)
        a.Starred = starred.contains(a.Id);
}
