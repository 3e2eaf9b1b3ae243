#pragma once
// One sync of a Tiny Tiny RSS account: first the changes waiting in the queue go to the
// server, in order; then the server's categories and feeds, the articles newer than the
// last one seen (with content), and the state of the known articles: the ids of the
// starred ones, and the ids of the unread ones when anything may have changed them.
//
// Taking every unread id costs one call per 200 unread articles, so it is skipped when
// nothing can have changed: every feed has as many unread articles on the server as here,
// and none of the articles read on the server lately (its "recently read" list, newest
// read first, one page) is unread here. A read on another device shows in that list; an
// article marked unread there changes its feed's count, unless another read in the same
// feed made up for it, which that list shows in turn. The list covers one day, so every
// unread id is taken at least every UnreadRetakeAfter all the same.
// A sync with nothing new thus makes a fixed number of calls, whatever the number of feeds
// and unread articles (one per 200 starred ones).

#include "sync/uSyncQueue.h"
#include "sync/uSyncState.h"
#include "sync/uTtRssApi.h"

#include <QStringList>

struct TSyncSummary {
    int Feeds = 0;        // feeds on the server
    int NewArticles = 0;  // articles not known before this sync
    int Sent = 0;         // changes the server took
    QStringList Rejected; // changes the server refused for good, with its reason; off the queue
};

class TTtRssSync {
public:
    // Ids per updateArticle call: the request stays far below any server's body limit.
    static constexpr qsizetype ArticlesPerUpdate = 1000;
    static constexpr qint64 UnreadRetakeAfterSecs = 12 * 3600;
    // The server's list of articles read lately.
    static constexpr qint64 RecentlyReadFeed = -6;

    TTtRssSync(TTtRssApi& api, TSyncQueue& queue, TSyncState& state);

    // Throws ESyncError. Changes sent before a failure are off the queue; the state is
    // changed only by a sync that got through.
    TSyncSummary Run();
    // Sends the queue alone; the summary holds Sent and Rejected.
    TSyncSummary SendQueue();

private:
    void SendFlagChanges(const QList<TSyncChange>& changes);
    void SendOne(const TSyncChange& change);
    void FetchFeeds(TSyncState& next, TSyncSummary& summary);
    void FetchNewArticles(TSyncState& next, TSyncSummary& summary);
    void FetchFlags(TSyncState& next);
    bool UnreadMayHaveChanged(const TSyncState& next);
    QSet<qint64> ArticleIds(const QString& view);
    void NoteSentFlags(TSyncState& next) const;

    TTtRssApi& FApi;
    TSyncQueue& FQueue;
    TSyncState& FState;
    // The values the server took in this sync, for the state to agree with it.
    QMap<qint64, bool> FSentRead, FSentStarred;
};
