#pragma once
// One sync of a Tiny Tiny RSS account: first the changes waiting in the queue go to the
// server, in order; then the server's categories and feeds, the articles newer than the
// last one seen (with content), and the ids of the unread and the starred articles, which
// give every known article its state. A sync with nothing new makes a fixed number of
// calls whatever the number of feeds: one per page of 200 unread or starred ids.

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
    QSet<qint64> ArticleIds(const QString& view);

    TTtRssApi& FApi;
    TSyncQueue& FQueue;
    TSyncState& FState;
};
