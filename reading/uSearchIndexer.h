#pragma once
// Keeps the article search's index up to date without holding up the window: a channel
// that changed is taken into the index by a worker thread, one channel at a time, and its
// new part replaces the old one on the thread that owns the index (the window's). Queries
// run there too: they are quick, a channel's part is not (tens of milliseconds for a
// thousand long articles).
//
// A channel's texts are copied when its turn comes, on the owning thread, so the worker
// never reads a channel that may change meanwhile.

#include "reading/uArticleSearch.h"

#include <QObject>
#include <QThreadPool>

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <unordered_set>

class TSearchIndexer : public QObject {
    Q_OBJECT
public:
    // The channel with this id, or none when it is gone.
    using TChannelSource = std::function<const TXMLChannel*(std::int32_t channelId)>;

    TSearchIndexer(TArticleSearch& search, TChannelSource channels, TArticleSearch::TArticleDate dateOf,
                   QObject* parent = nullptr);
    // Waits for the channel being indexed, if any.
    ~TSearchIndexer() override;

    // The channel is new or its articles changed: it is indexed anew in turn.
    void ChannelChanged(std::int32_t channelId);
    // The channel is gone: its part leaves the index at once and its turn is dropped.
    void ChannelRemoved(std::int32_t channelId);
    // Channels waiting for their turn or being indexed.
    int Pending() const { return static_cast<int>(FQueue.size()) + (FIndexing ? 1 : 0); }
    // Whether the channel waits or is being indexed: until its new part is in, the index's
    // article positions for it are those from before the change.
    bool IsPending(std::int32_t channelId) const { return FIndexing == channelId || FQueued.count(channelId) != 0; }

signals:
    // The channel's new part is in the index: a search shown may find other articles now.
    void ChannelIndexed(std::int32_t channelId);

private:
    void startNext();
    void finished(std::int32_t channelId, std::shared_ptr<const TChannelSearchIndex> part);

    TArticleSearch& FSearch;
    TChannelSource FChannels;
    TArticleSearch::TArticleDate FDateOf;
    std::deque<std::int32_t> FQueue;
    std::unordered_set<std::int32_t> FQueued;
    std::optional<std::int32_t> FIndexing; // the channel the worker indexes
    bool FIndexingRemoved = false;         // ... which was removed meanwhile
    QThreadPool FWorker;
};
