/*
 * Feeds changed channels to the search index one at a time. ChannelChanged queues an id once;
 * startNext copies that channel's texts on the calling thread and hands them to the single
 * low-priority worker. The worker's built part comes back through a queued call to finished, which
 * installs it and starts the next turn. FQueue keeps the order while FQueued answers membership.
 * FIndexing marks the turn in flight, and FIndexingRemoved lets ChannelRemoved discard that turn's
 * result without stopping the worker.
 */
#include "reading/uSearchIndexer.h"

#include "store/tpChannel.h"

#include <QMetaObject>
#include <QThread>

#include <algorithm>

#include <memory>
#include <string>

namespace {

// A copy of what the index takes of an article, for the worker.
struct TArticleTexts {
    std::string Title;
    std::string Description;
    std::optional<std::int64_t> Published;
};

std::vector<TArticleTexts> textsOf(const TXMLChannel& channel, const TArticleSearch::TArticleDate& dateOf)
{
    std::vector<TArticleTexts> texts;
    texts.reserve(static_cast<size_t>(channel.ArticleCount()));
    for (int i = 0; i < channel.ArticleCount(); ++i) {
        const TXMLArticle& article = *channel.Article(i);
        texts.push_back({article.Title(), article.Description(), dateOf ? dateOf(article) : std::nullopt});
    }
    return texts;
}

std::shared_ptr<const TChannelSearchIndex> indexOf(const std::vector<TArticleTexts>& texts)
{
    std::vector<TSearchArticle> articles;
    articles.reserve(texts.size());
    for (const TArticleTexts& text : texts)
        articles.push_back({text.Title, text.Description, text.Published});
    return TChannelSearchIndex::Build(articles);
}

} // namespace

TSearchIndexer::TSearchIndexer(TArticleSearch& search, TChannelSource channels, TArticleSearch::TArticleDate dateOf,
                               QObject* parent)
    : QObject(parent), FSearch(search), FChannels(std::move(channels)), FDateOf(std::move(dateOf))
{
    // One worker at a low priority: the window keeps the processor it needs.
    FWorker.setMaxThreadCount(1);
    FWorker.setThreadPriority(QThread::LowPriority);
}

TSearchIndexer::~TSearchIndexer()
{
    FWorker.waitForDone();
}

void TSearchIndexer::ChannelChanged(std::int32_t channelId)
{
    // A channel that changes several times before its turn stays queued once, at its first place.
    if (FQueued.insert(channelId).second)
        FQueue.push_back(channelId);
    startNext();
}

void TSearchIndexer::ChannelRemoved(std::int32_t channelId)
{
    // The set and the queue gain and lose ids together, so the find reaches the id here.
    if (FQueued.erase(channelId) != 0)
        FQueue.erase(std::find(FQueue.begin(), FQueue.end(), channelId));
    // A turn in flight cannot be stopped; its part is dropped in finished instead.
    if (FIndexing == channelId)
        FIndexingRemoved = true;
    FSearch.RemoveChannel(channelId);
}

void TSearchIndexer::startNext()
{
    while (!FIndexing && !FQueue.empty()) {
        const std::int32_t channelId = FQueue.front();
        FQueue.pop_front();
        FQueued.erase(channelId);
        // A channel gone by its turn is skipped, and the loop moves on to the next id.
        const TXMLChannel* channel = FChannels(channelId);
        if (!channel)
            continue;
        FIndexing = channelId;
        FIndexingRemoved = false;
        // The texts are copied into the task here, on this thread; the worker reads only that
        // copy.
        FWorker.start([this, channelId, texts = textsOf(*channel, FDateOf)] {
            std::shared_ptr<const TChannelSearchIndex> part = indexOf(texts);
            // The queued call brings the part back to this object's thread, where the index is
            // changed.
            QMetaObject::invokeMethod(
                this, [this, channelId, part = std::move(part)] { finished(channelId, part); }, Qt::QueuedConnection);
        });
    }
}

void TSearchIndexer::finished(std::int32_t channelId, std::shared_ptr<const TChannelSearchIndex> part)
{
    // The flag is read before it is cleared below, so a removal during this turn still discards
    // the part.
    const bool removed = FIndexingRemoved;
    FIndexing.reset();
    FIndexingRemoved = false;
    // A part of a channel that changed again meanwhile still holds newer articles than the
    // index had; the channel's next turn brings the latest ones.
    if (!removed) {
        FSearch.SetChannel(channelId, std::move(part));
        emit ChannelIndexed(channelId);
    }
    startNext();
}
