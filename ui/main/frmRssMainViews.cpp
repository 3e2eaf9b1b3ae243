// The article views and the article search in the main window.
//
// The views ("Nepřečtené", "S hvězdičkou", and "Výsledky hledání" while a search is on)
// are rows at the top of the tree. An article opened from a view opens as from its
// channel; N and P go on within the view the current row (or the article last opened)
// is in.
//
// The search shares the filter bar's text box with the channel filter: the box keeps
// filtering the channel rows by article titles, and the same words are looked for in the
// titles and texts of every article, the hits listed in the results view above the
// channels. One box, so the filter and the search never disagree about what was typed.
// The index is built after the channels have been read, one channel at a time on a
// worker; queries run on another worker over a copy of the index.

#include "ui/main/frmRssMain.h"

#include "reading/uArticleSearch.h"
#include "reading/uArticleViews.h"
#include "reading/uSearchIndexer.h"
#include "reading/uSearchRunner.h"
#include "ui/main/uNextArticle.h"
#include "ui/main/uTreeFilter.h"

#include <QAction>
#include <QLineEdit>
#include <QTimer>

#include <climits>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

namespace {

// The results view lists at most this many hits, the newest.
constexpr std::size_t ShownHits = 1000;
// While channels are being indexed, a search shown is run again at most this often.
constexpr int RerunMs = 250;

// What the index holds of a channel, in short: which articles, their dates and titles and
// the sizes of their texts. A change of an article's state leaves it as it is.
std::size_t indexedSignature(const TXMLChannel& channel)
{
    std::size_t seed = static_cast<std::size_t>(channel.ArticleCount());
    const auto mix = [&seed](std::size_t value) { seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); };
    for (int i = 0; i < channel.ArticleCount(); ++i) {
        const TXMLArticle& article = *channel.Article(i);
        mix(std::hash<const void*>()(&article));
        mix(std::hash<std::string>()(article.Title()));
        mix(article.FullText().size());
        mix(static_cast<std::size_t>(article.Date()));
    }
    return seed;
}

std::optional<std::int64_t> dateOf(const TXMLArticle& article)
{
    return article.Date() != 0 ? std::optional<std::int64_t>(article.Date()) : std::nullopt;
}

} // namespace

// The search index with its worker, the query worker, and where N and P are in a view.
class TArticleSearching : public QObject {
public:
    TArticleSearching(TReadingModel& model, QObject* parent) : QObject(parent), FModel(model)
    {
        Indexer = new TSearchIndexer(
            Search,
            [this](std::int32_t id) -> const TXMLChannel* {
                const TReadingChannel* channel = FModel.FindChannel(id);
                return channel ? &channel->Channel() : nullptr;
            },
            &dateOf, this);
        Runner = new TSearchRunner(this);
        Rerun.setSingleShot(true);
        Rerun.setInterval(RerunMs);
    }

    // The channel goes to the indexer when what the index holds of it has changed.
    void Note(const TReadingChannel& channel)
    {
        if (!Indexing)
            return;
        const std::size_t signature = indexedSignature(channel.Channel());
        const auto known = FSignatures.find(channel.Id());
        if (known != FSignatures.end() && known->second == signature)
            return;
        FSignatures[channel.Id()] = signature;
        Indexer->ChannelChanged(channel.Id());
    }
    void Forget(std::int32_t channelId)
    {
        FSignatures.erase(channelId);
        Indexer->ChannelRemoved(channelId);
    }

    TArticleSearch Search;
    TSearchIndexer* Indexer = nullptr;
    TSearchRunner* Runner = nullptr;
    QTimer Rerun;
    bool Indexing = false;
    QString Text; // the search asked for last

private:
    TReadingModel& FModel;
    std::unordered_map<std::int32_t, std::size_t> FSignatures;
};

void TfRssMain::CreateArticleViews()
{
    Views = new TArticleViews(*Reading, TreeItems);
    Views->setObjectName("Views");
    TreeItems->SetViews(Views);
    FNextArticle = std::make_unique<TNextArticle>(*TreeItems);
    FSearching = new TArticleSearching(*Reading, this);
}

void TfRssMain::EndArticleSearch()
{
    // The workers are waited for while the channels they were given still exist.
    delete FSearching;
    FSearching = nullptr;
}

void TfRssMain::ConnectArticleSearch()
{
    connect(AcFindInArticles, &QAction::triggered, this, &TfRssMain::AcFindInArticlesExecute);
    connect(FilterBar->EdFilter, &QLineEdit::textChanged, this, &TfRssMain::SearchArticles);
    // Closing the bar empties its box without a word: the search ends with it.
    connect(FilterBar, &TTreeFilterBar::Toggled, this, [this](bool shown) {
        if (!shown)
            SearchArticles(QString());
    });
    connect(FSearching->Runner, &TSearchRunner::Found, this, &TfRssMain::ShowSearchResults);
    // Channels indexed meanwhile may hold more hits.
    connect(FSearching->Indexer, &TSearchIndexer::ChannelIndexed, this, [this] {
        if (Views->SearchActive() && !FSearching->Rerun.isActive())
            FSearching->Rerun.start();
    });
    connect(&FSearching->Rerun, &QTimer::timeout, this, [this] { SearchArticles(FSearching->Text); });

    // (The window's own end lets the search go first: nothing is noted after that.)
    connect(Reading, &TReadingModel::ChannelChanged, this, [this](const TReadingChannel* channel) {
        if (FSearching)
            FSearching->Note(*channel);
    });
    connect(Reading, &TReadingModel::ChildrenInserted, this, [this](const TReadingFolder* folder, int first, int last) {
        if (!FSearching)
            return;
        for (int row = first; row <= last; ++row)
            if (const TReadingNode* node = folder->ChildAt(row); node->IsChannel())
                FSearching->Note(*static_cast<const TReadingChannel*>(node));
            else
                for (const TReadingChannel* channel : Reading->ChannelsOf(*static_cast<const TReadingFolder*>(node)))
                    FSearching->Note(*channel);
    });
    connect(Reading, &TReadingModel::ChildrenAboutToBeRemoved, this,
            [this](const TReadingFolder* folder, int first, int last) {
                if (!FSearching)
                    return;
                for (int row = first; row <= last; ++row)
                    if (const TReadingNode* node = folder->ChildAt(row); node->IsChannel())
                        FSearching->Forget(static_cast<const TReadingChannel*>(node)->Id());
                    else
                        for (const TReadingChannel* channel : Reading->ChannelsOf(*static_cast<const TReadingFolder*>(node)))
                            FSearching->Forget(channel->Id());
            });
    connect(Reading, &TReadingModel::Reset, this, [this] {
        if (!FSearching)
            return;
        FSearching->Search.Clear();
        if (FSearching->Indexing)
            StartArticleIndex();
    });

    // A view lists its articles while its row is open.
    connect(RssTree, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        if (const std::optional<TViewKind> view = TreeItems->ViewOf(index))
            Views->SetListed(*view, true);
    });
    connect(RssTree, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        if (const std::optional<TViewKind> view = TreeItems->ViewOf(index))
            Views->SetListed(*view, false);
    });
    // A search's results open as they come.
    connect(Views, &TArticleViews::SearchStarted, this,
            [this] { RssTree->expand(TreeItems->IndexOfView(TViewKind::Search)); });
}

// ---------------------------------------------------------------------------------------
// The search

void TfRssMain::StartArticleIndex()
{
    FSearching->Indexing = true;
    for (const TReadingChannel* channel : Reading->ChannelsInTreeOrder())
        FSearching->Note(*channel);
}

bool TfRssMain::ArticleIndexComplete() const
{
    return FSearching->Indexing && FSearching->Indexer->Pending() == 0;
}

void TfRssMain::AcFindInArticlesExecute()
{
    AcFilterExecute(true);
    if (const QModelIndex results = TreeItems->IndexOfView(TViewKind::Search); results.isValid()) {
        RssTree->expand(results);
        RssTree->scrollTo(results, QAbstractItemView::PositionAtTop);
    }
}

void TfRssMain::SearchArticles(const QString& text)
{
    if (!FSearching)
        return;
    FSearching->Text = text;
    if (TSearchQuery(text).IsEmpty()) {
        FSearching->Rerun.stop();
        Views->EndSearch();
        return;
    }
    // Equal dates in tree order, as the tree is now.
    auto treeOrder = std::make_shared<std::unordered_map<std::int32_t, int>>();
    int position = 0;
    for (const TReadingChannel* channel : Reading->ChannelsInTreeOrder())
        (*treeOrder)[channel->Id()] = position++;
    FSearching->Runner->Run(text, FSearching->Search, ShownHits, [treeOrder](std::int32_t id) {
        const auto found = treeOrder->find(id);
        return found != treeOrder->end() ? found->second : INT_MAX;
    });
}

void TfRssMain::ShowSearchResults(const QString& text, const TSearchResult& result)
{
    if (text != FSearching->Text || TSearchQuery(text).IsEmpty())
        return; // a search given up meanwhile
    std::vector<TViewEntry> entries;
    entries.reserve(result.Hits.size());
    for (const TSearchHit& hit : result.Hits) {
        // A channel waiting for the indexer may have moved its articles: its hits come
        // with the next run, once it is indexed.
        const TReadingChannel* channel = Reading->FindChannel(hit.ChannelId);
        if (!channel || FSearching->Indexer->IsPending(hit.ChannelId) ||
            static_cast<int>(hit.Article) >= channel->Channel().ArticleCount())
            continue;
        const int article = static_cast<int>(hit.Article);
        entries.push_back({channel->Channel().Article(article)->Date(), hit.ChannelId, article,
                           channel->Channel().Article(article)});
    }
    Views->SetSearchResults(std::move(entries));
}
