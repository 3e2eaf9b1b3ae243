/*
 * Keeps the unread and starred views as per-channel parts with summed counts, and the search view
 * as a list handed in whole. Model signals only record channel ids in FChanged or FRemoved and
 * start a zero-interval single-shot timer. Flush then rebuilds each recorded channel's part with
 * partOf and swaps it in with replacePart. A listed view either follows each swap entry by entry
 * (followPart) or, when more than ManyChannels channels moved at once, is relisted once. The
 * search view holds no parts; Flush only re-signals its rows from touched channels and recounts
 * it.
 */
#include "reading/uArticleViews.h"

#include <QAbstractEventDispatcher>
#include <QThread>

#include <algorithm>

namespace {

// More channels than this changed at once: a listed view is listed anew rather than
// followed entry by entry (each entry moves the rest of a long list).
constexpr std::size_t ManyChannels = 16;

// Only these two views are built from channel parts; the search view is never flushed part by part
// or listed through SetListed.
constexpr std::array<TViewKind, 2> KeptViews = {TViewKind::Unread, TViewKind::Starred};

bool isUnread(TArticleStatus status)
{
    return status == asNew || status == asUnread;
}

// Adds one article to New or Unread; any other state adds nothing, so counts cover only those two
// states.
void count(TArticleCounts& counts, TArticleStatus status)
{
    counts.New += status == asNew ? 1 : 0;
    counts.Unread += status == asUnread ? 1 : 0;
}

// Compares exactly the fields Before sorts by, so an entry found by lower_bound equals this one
// only when all three match. Identity is left out, so a place can still be found for an entry
// whose article object changed.
bool sameEntry(const TViewEntry& a, const TViewEntry& b)
{
    return a.Date == b.Date && a.ChannelId == b.ChannelId && a.Article == b.Article;
}

// The channels of a folder's children first..last (sub-folders with everything below).
std::vector<const TReadingChannel*> channelsOfChildren(const TReadingModel& model, const TReadingFolder& folder,
                                                       int first, int last)
{
    std::vector<const TReadingChannel*> channels;
    // The row is also bounded by ChildCount, so a range reaching past the children stops at the
    // last one.
    for (int row = first; row <= last && row < folder.ChildCount(); ++row) {
        const TReadingNode* node = folder.ChildAt(row);
        if (node->IsChannel()) {
            channels.push_back(static_cast<const TReadingChannel*>(node));
            continue;
        }
        // A child that is not a channel is taken as a folder, and the channels of its whole
        // subtree are gathered through the model.
        for (const TReadingChannel* channel : model.ChannelsOf(*static_cast<const TReadingFolder*>(node)))
            channels.push_back(channel);
    }
    return channels;
}

} // namespace

TArticleViews::TArticleViews(TReadingModel& model, QObject* parent) : QObject(parent), FModel(model)
{
    // Interval 0 fires the timer on the next pass of the event loop, so many model signals in one
    // pass collapse into a single Flush.
    FFlushTimer.setSingleShot(true);
    FFlushTimer.setInterval(0);
    connect(&FFlushTimer, &QTimer::timeout, this, &TArticleViews::Flush);
    connectModel();
    rebuildParts();
    // rebuildParts records every channel and this direct Flush builds the parts at once, so counts
    // are right before any event loop runs.
    Flush();
}

TArticleViews::~TArticleViews() = default;

void TArticleViews::connectModel()
{
    using M = TReadingModel;
    // Every change of a channel's articles or their states ends with ChannelChanged.
    connect(&FModel, &M::ChannelChanged, this, [this](const TReadingChannel* channel) {
        // Only the id is kept; the channel is read again at flush time, so repeated changes cost a
        // single rebuild.
        FChanged.insert(channel->Id());
        scheduleFlush();
    });
    connect(&FModel, &M::ChildrenInserted, this, [this](const TReadingFolder* folder, int first, int last) {
        channelsInserted(*folder, first, last);
    });
    connect(&FModel, &M::ChildrenAboutToBeRemoved, this, [this](const TReadingFolder* folder, int first, int last) {
        channelsAboutToBeRemoved(*folder, first, last);
    });
    // After a reset the tree is new; rebuildParts weighs the old parts against the channels now
    // present.
    connect(&FModel, &M::Reset, this, &TArticleViews::rebuildParts);
}

void TArticleViews::channelsInserted(const TReadingFolder& folder, int first, int last)
{
    // Inserted channels are recorded as changed; having no part yet, replacePart simply adds
    // theirs.
    for (const TReadingChannel* channel : channelsOfChildren(FModel, folder, first, last))
        FChanged.insert(channel->Id());
    scheduleFlush();
}

void TArticleViews::channelsAboutToBeRemoved(const TReadingFolder& folder, int first, int last)
{
    for (const TReadingChannel* channel : channelsOfChildren(FModel, folder, first, last)) {
        // This runs before the nodes go, while the folder can still be walked. The id leaves
        // FChanged, so Flush does not look it up, and enters FRemoved, where Flush gives it an
        // empty part.
        FChanged.erase(channel->Id());
        FRemoved.insert(channel->Id());
    }
    scheduleFlush();
}

void TArticleViews::rebuildParts()
{
    // Every channel there was and is: those gone leave their parts, the others renew them.
    for (const TViewKind kind : KeptViews)
        for (const auto& [id, part] : view(kind).Parts)
            FChanged.insert(id);
    for (const TReadingChannel* channel : FModel.ChannelsInTreeOrder())
        FChanged.insert(channel->Id());
    scheduleFlush();
}

// Starting only an inactive timer keeps the first scheduled moment; further changes before it
// fires join the same Flush.
void TArticleViews::scheduleFlush()
{
    // Without an event loop (a tool, a test) the changes wait for Flush.
    if (!FFlushTimer.isActive() && thread()->eventDispatcher())
        FFlushTimer.start();
}

// ---------------------------------------------------------------------------------------
// Counts and entries

TArticleCounts TArticleViews::Counts(TViewKind kind) const
{
    return view(kind).Counts;
}

int TArticleViews::EntryCount(TViewKind kind) const
{
    return view(kind).EntryCount;
}

// An entry resolves only while its channel exists, its index is in range and the article at that
// index is the very object recorded in Identity. Otherwise the result is empty, for example when
// another article now sits at that index.
TArticleViews::TArticleAt TArticleViews::ArticleAt(TViewKind kind, int row) const
{
    const std::vector<TViewEntry>& entries = view(kind).Entries;
    if (row < 0 || row >= static_cast<int>(entries.size()))
        return {};
    const TViewEntry& entry = entries[static_cast<size_t>(row)];
    TReadingChannel* channel = FModel.FindChannel(entry.ChannelId);
    if (!channel || entry.Article >= channel->Channel().ArticleCount() ||
        channel->Channel().Article(entry.Article) != entry.Identity)
        return {};
    return {channel, entry.Article};
}

// A linear scan, since only channel and index are known, not the date the order rests on. Returns
// -1 when the view is not listed, because its entries are then empty.
int TArticleViews::RowOf(TViewKind kind, std::int32_t channelId, int article) const
{
    const std::vector<TViewEntry>& entries = view(kind).Entries;
    for (size_t row = 0; row < entries.size(); ++row)
        if (entries[row].ChannelId == channelId && entries[row].Article == article)
            return static_cast<int>(row);
    return -1;
}

int TArticleViews::NextUnreadRow(TViewKind kind, const std::optional<TViewEntry>& from, bool forward) const
{
    const std::vector<TViewEntry>& entries = view(kind).Entries;
    const int count = static_cast<int>(entries.size());
    int start = forward ? 0 : count - 1;
    if (from) {
        // lower_bound finds where `from` would sit, even if it has left the view. Example: dates
        // [50,40,30] with `from` at 40 present gives place 1, so forward starts at 2 and backward
        // at 0. With `from` at 35, absent, place is 2, so forward starts at 2 and backward at 1.
        const int place = static_cast<int>(
            std::lower_bound(entries.begin(), entries.end(), *from, &TViewEntry::Before) - entries.begin());
        const bool there = place < count && sameEntry(entries[static_cast<size_t>(place)], *from);
        start = forward ? place + (there ? 1 : 0) : place - 1;
    }
    // Unresolved rows are skipped. Status is read live from the channel, so an entry not yet
    // flushed is judged by its present state.
    for (int row = start; row >= 0 && row < count; row += forward ? 1 : -1)
        if (const TArticleAt at = ArticleAt(kind, row);
            at && isUnread(at.Channel->Channel().Article(at.Article)->Status()))
            return row;
    return -1;
}

// ---------------------------------------------------------------------------------------
// Listing

void TArticleViews::SetListed(TViewKind kind, bool listed)
{
    if (kind == TViewKind::Search)
        return; // listed while it exists
    // Pending changes are applied first, so the list is sorted from current parts.
    Flush();
    TView& v = view(kind);
    if (v.Listed == listed)
        return;
    // Unlisting frees only the entries; parts, counts and EntryCount stay, so counts remain right
    // with no list held.
    if (!listed) {
        if (!v.Entries.empty()) {
            emit EntriesAboutToBeRemoved(kind, 0, static_cast<int>(v.Entries.size()) - 1);
            v.Entries = {};
            // Listed is already false when EntriesRemoved goes out.
            v.Listed = false;
            emit EntriesRemoved(kind);
        }
        v.Listed = false;
        return;
    }
    v.Listed = true;
    relist(kind);
}

// Parts hold entries only in channel order; concatenating them and sorting with Before gives the
// newest-first list. EntryCount is the sum of part sizes, so the reserve is exact.
std::vector<TViewEntry> TArticleViews::sortedEntries(TViewKind kind) const
{
    const TView& v = view(kind);
    std::vector<TViewEntry> sorted;
    sorted.reserve(static_cast<size_t>(v.EntryCount));
    for (const auto& [id, part] : v.Parts)
        sorted.insert(sorted.end(), part.Entries.begin(), part.Entries.end());
    std::sort(sorted.begin(), sorted.end(), &TViewEntry::Before);
    return sorted;
}

// All rows go, then all new rows come, with no moves; each signal pair is skipped when its range
// would be empty.
void TArticleViews::relist(TViewKind kind)
{
    TView& v = view(kind);
    if (!v.Entries.empty()) {
        emit EntriesAboutToBeRemoved(kind, 0, static_cast<int>(v.Entries.size()) - 1);
        v.Entries.clear();
        emit EntriesRemoved(kind);
    }
    std::vector<TViewEntry> sorted = sortedEntries(kind);
    if (sorted.empty())
        return;
    emit EntriesAboutToBeInserted(kind, 0, static_cast<int>(sorted.size()) - 1);
    v.Entries = std::move(sorted);
    emit EntriesInserted(kind);
}

// ---------------------------------------------------------------------------------------
// Following the channels

TArticleViews::TPart TArticleViews::partOf(TViewKind kind, const TReadingChannel& channel)
{
    // Entries are pushed in increasing index, so each part is in channel order, which followPart
    // relies on. The function is static and reads only the channel.
    TPart part;
    const TXMLChannel& stored = channel.Channel();
    // The unread view holds what the counts count: the shown articles; a starred article
    // is in its view wherever it is in the channel.
    const int last = kind == TViewKind::Unread ? channel.ShownArticles() : stored.ArticleCount();
    // ShownArticles bounds the unread view and ArticleCount the starred one. The starred view's
    // counts therefore include its new and unread starred articles, hidden ones too.
    for (int i = 0; i < last; ++i) {
        const TXMLArticle& article = *stored.Article(i);
        const bool belongs = kind == TViewKind::Unread ? isUnread(article.Status()) : article.Starred();
        if (!belongs)
            continue;
        part.Entries.push_back({article.Date(), channel.Id(), i, &article});
        count(part.Counts, article.Status());
    }
    return part;
}

void TArticleViews::Flush()
{
    FFlushTimer.stop();
    if (FChanged.empty() && FRemoved.empty())
        return;
    // The pending sets are moved out and cleared before any signal goes, so changes a listener
    // causes during this flush are gathered for the next one. clear() is needed because the
    // moved-from sets are left in an unspecified state.
    const std::unordered_set<std::int32_t> changed = std::move(FChanged);
    const std::unordered_set<std::int32_t> removed = std::move(FRemoved);
    FChanged.clear();
    FRemoved.clear();
    for (const TViewKind kind : KeptViews) {
        TView& v = view(kind);
        const TArticleCounts countsBefore = v.Counts;
        const int entriesBefore = v.EntryCount;
        // The same for both views. Example: 10 changed and 7 removed make 17 > 16, so parts are
        // swapped without following and a listed view is relisted once.
        const bool many = changed.size() + removed.size() > ManyChannels;
        for (const std::int32_t id : removed)
            replacePart(kind, id, {}, !many);
        for (const std::int32_t id : changed) {
            const TReadingChannel* channel = FModel.FindChannel(id);
            // A changed id whose channel is gone gets an empty part, which takes the channel out
            // of the view.
            replacePart(kind, id, channel ? partOf(kind, *channel) : TPart{}, !many);
        }
        if (many && v.Listed)
            relist(kind);
        // Signalled only when the sums or the entry count actually moved.
        if (v.Counts != countsBefore || v.EntryCount != entriesBefore)
            emit CountsChanged(kind);
    }
    // The search view has no parts; each of its rows from a touched channel is re-signalled
    // instead.
    std::unordered_set<std::int32_t> touched = changed;
    touched.insert(removed.begin(), removed.end());
    touchSearchEntries(touched);
}

void TArticleViews::replacePart(TViewKind kind, std::int32_t channelId, TPart part, bool follow)
{
    TView& v = view(kind);
    // The old part is taken out first, so its counts can be subtracted and followPart can compare
    // it. An empty new part is not stored, so Parts holds only channels that have entries in this
    // view.
    TPart before;
    if (const auto found = v.Parts.find(channelId); found != v.Parts.end()) {
        before = std::move(found->second);
        v.Parts.erase(found);
    }
    v.Counts -= before.Counts;
    v.Counts += part.Counts;
    v.EntryCount += static_cast<int>(part.Entries.size()) - static_cast<int>(before.Entries.size());
    // Without follow the list is left as is; Flush relists it afterwards.
    if (v.Listed && follow)
        followPart(kind, before, part);
    if (!part.Entries.empty())
        v.Parts.emplace(channelId, std::move(part));
}

void TArticleViews::followPart(TViewKind kind, const TPart& before, const TPart& after)
{
    // The same article (by identity and date) stays in its row; its position in the
    // channel may have moved, as long as the channel's articles kept their order.
    std::unordered_map<const void*, const TViewEntry*> now;
    // New entries indexed by Identity. kept pairs each old entry with the new one for the same
    // article and date, in old order.
    for (const TViewEntry& entry : after.Entries)
        now.emplace(entry.Identity, &entry);
    std::vector<std::pair<const TViewEntry*, const TViewEntry*>> kept;
    for (const TViewEntry& entry : before.Entries)
        if (const auto found = now.find(entry.Identity); found != now.end() && found->second->Date == entry.Date)
            kept.emplace_back(&entry, found->second);
    // Kept entries must still have rising indexes, because changing indexes in place does not
    // re-sort, and Before breaks equal dates by index. Example: old 2,5 becoming 3,4 is kept;
    // becoming 4,3 clears kept.
    for (size_t i = 1; i < kept.size(); ++i)
        if (kept[i].second->Article <= kept[i - 1].second->Article) {
            kept.clear(); // reordered: every entry goes and comes again
            break;
        }
    std::unordered_set<const void*> keptIdentities;
    for (const auto& [old, renewed] : kept)
        keptIdentities.insert(old->Identity);

    // The order matters. Old-only entries go first. Kept entries then take their new index while
    // positionOf still finds them by the old one. New entries are inserted under the updated
    // order. Kept rows are signalled last, at their final rows.
    for (const TViewEntry& entry : before.Entries)
        if (!keptIdentities.count(entry.Identity))
            removeEntry(kind, entry);
    std::vector<TViewEntry>& entries = view(kind).Entries;
    for (const auto& [old, renewed] : kept)
        if (const int row = positionOf(kind, *old); row >= 0)
            entries[static_cast<size_t>(row)].Article = renewed->Article;
    for (const TViewEntry& entry : after.Entries)
        if (!keptIdentities.count(entry.Identity))
            insertEntry(kind, entry);
    for (const auto& [old, renewed] : kept)
        if (const int row = positionOf(kind, *renewed); row >= 0)
            emit EntryChanged(kind, row);
}

// Binary search over a list sorted by Before; it matches only an entry with equal date, channel
// and index.
int TArticleViews::positionOf(TViewKind kind, const TViewEntry& entry) const
{
    const std::vector<TViewEntry>& entries = view(kind).Entries;
    const auto at = std::lower_bound(entries.begin(), entries.end(), entry, &TViewEntry::Before);
    return at != entries.end() && sameEntry(*at, entry) ? static_cast<int>(at - entries.begin()) : -1;
}

void TArticleViews::removeEntry(TViewKind kind, const TViewEntry& entry)
{
    const int row = positionOf(kind, entry);
    if (row < 0)
        return;
    emit EntriesAboutToBeRemoved(kind, row, row);
    std::vector<TViewEntry>& entries = view(kind).Entries;
    entries.erase(entries.begin() + row);
    emit EntriesRemoved(kind);
}

void TArticleViews::insertEntry(TViewKind kind, const TViewEntry& entry)
{
    std::vector<TViewEntry>& entries = view(kind).Entries;
    // lower_bound gives the first row that is not before the entry, so inserting there keeps the
    // list sorted.
    const int row = static_cast<int>(std::lower_bound(entries.begin(), entries.end(), entry, &TViewEntry::Before) -
                                     entries.begin());
    emit EntriesAboutToBeInserted(kind, row, row);
    entries.insert(entries.begin() + row, entry);
    emit EntriesInserted(kind);
}

// ---------------------------------------------------------------------------------------
// The search view

TArticleCounts TArticleViews::countsOf(const TReadingModel& model, const std::vector<TViewEntry>& entries)
{
    // Counts only entries that still resolve to the same article, reading each status live;
    // entries from vanished channels or changed indexes count nothing.
    TArticleCounts counts;
    for (const TViewEntry& entry : entries) {
        const TReadingChannel* channel = model.FindChannel(entry.ChannelId);
        if (channel && entry.Article < channel->Channel().ArticleCount() &&
            channel->Channel().Article(entry.Article) == entry.Identity)
            count(counts, channel->Channel().Article(entry.Article)->Status());
    }
    return counts;
}

void TArticleViews::SetSearchResults(std::vector<TViewEntry> entries)
{
    TView& v = view(TViewKind::Search);
    // The first results start the search view and mark it listed, between SearchAboutToStart and
    // SearchStarted.
    if (!FSearchActive) {
        emit SearchAboutToStart();
        FSearchActive = true;
        v.Listed = true;
        emit SearchStarted();
    }
    // An equal list (same length, each entry equal including Identity) leaves the rows untouched;
    // any difference replaces every row rather than diffing.
    const bool same = std::equal(entries.begin(), entries.end(), v.Entries.begin(), v.Entries.end(),
                                 [](const TViewEntry& a, const TViewEntry& b) {
                                     return sameEntry(a, b) && a.Identity == b.Identity;
                                 });
    if (!same) {
        if (!v.Entries.empty()) {
            emit EntriesAboutToBeRemoved(TViewKind::Search, 0, static_cast<int>(v.Entries.size()) - 1);
            v.Entries.clear();
            emit EntriesRemoved(TViewKind::Search);
        }
        if (!entries.empty()) {
            emit EntriesAboutToBeInserted(TViewKind::Search, 0, static_cast<int>(entries.size()) - 1);
            v.Entries = std::move(entries);
            emit EntriesInserted(TViewKind::Search);
        }
    }
    // Counts are recomputed and signalled even for an unchanged list, since article states may
    // have changed meanwhile.
    v.Counts = countsOf(FModel, v.Entries);
    v.EntryCount = static_cast<int>(v.Entries.size());
    emit CountsChanged(TViewKind::Search);
}

void TArticleViews::EndSearch()
{
    if (!FSearchActive)
        return;
    emit SearchAboutToEnd();
    TView& v = view(TViewKind::Search);
    // Resetting to an empty TView drops the entries without per-row remove signals; the end
    // signals bracket the change.
    v = TView{};
    FSearchActive = false;
    emit SearchEnded();
}

void TArticleViews::touchSearchEntries(const std::unordered_set<std::int32_t>& channels)
{
    TView& v = view(TViewKind::Search);
    bool touched = false;
    // Every row of a touched channel is signalled. The counts are recomputed only if at least one
    // row was touched.
    for (size_t row = 0; row < v.Entries.size(); ++row)
        if (channels.count(v.Entries[row].ChannelId)) {
            touched = true;
            emit EntryChanged(TViewKind::Search, static_cast<int>(row));
        }
    if (!touched)
        return;
    if (const TArticleCounts counts = countsOf(FModel, v.Entries); counts != v.Counts) {
        v.Counts = counts;
        emit CountsChanged(TViewKind::Search);
    }
}
