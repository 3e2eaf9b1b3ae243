#pragma once
// Views of articles across every channel: the new and unread ones ("Nepřečtené"), the
// starred ones ("S hvězdičkou") and the results of an article search ("Výsledky
// hledání"), each newest first.
//
// Every channel keeps its own part of the unread and starred views (its entries and
// counts), worked out again when the channel changes; the views' sums follow from the
// parts. A view's list of entries in date order is kept only while it is listed (its row
// is open in the tree): a view nobody looks at costs no sorting, however many channels
// change. Changes are gathered and applied once the event loop runs again (Flush applies
// them at once): a listed view takes the changes of a few channels entry by entry, a
// change of many channels at a time (every channel marked read) lists the view anew.

#include "reading/uReadingModel.h"

#include <QObject>
#include <QTimer>

#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

enum class TViewKind : std::uint8_t { Unread = 0, Starred = 1, Search = 2 };
inline constexpr int ViewKindCount = 3;

// An article in a view: its date (the sort key, newest first), its channel and its
// position there. Identity tells the same article apart after the channel's articles
// moved; it is compared, never followed.
struct TViewEntry {
    std::int64_t Date = 0;
    std::int32_t ChannelId = 0;
    int Article = 0;
    const void* Identity = nullptr;

    // Newest first; equal dates by channel, then in the channel's order.
    static bool Before(const TViewEntry& a, const TViewEntry& b)
    {
        if (a.Date != b.Date)
            return a.Date > b.Date;
        if (a.ChannelId != b.ChannelId)
            return a.ChannelId < b.ChannelId;
        return a.Article < b.Article;
    }
};

class TArticleViews : public QObject {
    Q_OBJECT
public:
    explicit TArticleViews(TReadingModel& model, QObject* parent = nullptr);
    ~TArticleViews() override;

    TReadingModel& Model() const { return FModel; }

    // New and unread articles in the view; how many articles it holds.
    TArticleCounts Counts(TViewKind kind) const;
    int EntryCount(TViewKind kind) const;

    // A listed view holds its entries in order; listing one sorts it, unlisting frees it.
    bool IsListed(TViewKind kind) const { return view(kind).Listed; }
    void SetListed(TViewKind kind, bool listed);
    // The listed entries, newest first (empty while not listed).
    const std::vector<TViewEntry>& Entries(TViewKind kind) const { return view(kind).Entries; }
    // The channel and article of a listed entry, when the entry is still that article.
    struct TArticleAt {
        TReadingChannel* Channel = nullptr;
        int Article = -1;
        explicit operator bool() const { return Channel != nullptr; }
    };
    TArticleAt ArticleAt(TViewKind kind, int row) const;
    // The row of the channel's article in a listed view, or -1.
    int RowOf(TViewKind kind, std::int32_t channelId, int article) const;

    // The next (previous) row after (before) the place of `from` whose article is new or
    // unread; from the top (the bottom) without `from`. `from` need not be in the view any
    // more: an article read and gone from "Nepřečtené" still marks a place. -1: none.
    int NextUnreadRow(TViewKind kind, const std::optional<TViewEntry>& from, bool forward) const;

    // The search view exists while a search is on; its entries are the results given,
    // newest first.
    bool SearchActive() const { return FSearchActive; }
    void SetSearchResults(std::vector<TViewEntry> entries);
    void EndSearch();

    // Applies the changes gathered so far.
    void Flush();

signals:
    void EntriesAboutToBeInserted(TViewKind kind, int first, int last);
    void EntriesInserted(TViewKind kind);
    void EntriesAboutToBeRemoved(TViewKind kind, int first, int last);
    void EntriesRemoved(TViewKind kind);
    // The entry's article changed (its state, its texts).
    void EntryChanged(TViewKind kind, int row);
    void CountsChanged(TViewKind kind);
    // The search view comes or goes.
    void SearchAboutToStart();
    void SearchStarted();
    void SearchAboutToEnd();
    void SearchEnded();

private:
    // A channel's entries in one view, in the channel's order, and their counts.
    struct TPart {
        std::vector<TViewEntry> Entries;
        TArticleCounts Counts;
    };
    struct TView {
        std::unordered_map<std::int32_t, TPart> Parts; // unread and starred views only
        TArticleCounts Counts;
        int EntryCount = 0;
        bool Listed = false;
        std::vector<TViewEntry> Entries; // while listed (the search view: always)
    };

    TView& view(TViewKind kind) { return FViews[static_cast<size_t>(kind)]; }
    const TView& view(TViewKind kind) const { return FViews[static_cast<size_t>(kind)]; }

    void connectModel();
    void channelChanged(const TReadingChannel& channel);
    void channelsInserted(const TReadingFolder& folder, int first, int last);
    void channelsAboutToBeRemoved(const TReadingFolder& folder, int first, int last);
    void rebuildParts();
    void scheduleFlush();

    static TPart partOf(TViewKind kind, const TReadingChannel& channel);
    // Puts the channel's new part in place of the old one; a listed view follows entry by
    // entry when `follow` is set.
    void replacePart(TViewKind kind, std::int32_t channelId, TPart part, bool follow);
    void followPart(TViewKind kind, const TPart& before, const TPart& after);
    void removeEntry(TViewKind kind, const TViewEntry& entry);
    void insertEntry(TViewKind kind, const TViewEntry& entry);
    int positionOf(TViewKind kind, const TViewEntry& entry) const;
    // The whole list anew: every row goes, the new ones come.
    void relist(TViewKind kind);
    std::vector<TViewEntry> sortedEntries(TViewKind kind) const;
    void touchSearchEntries(const std::unordered_set<std::int32_t>& channels);
    static TArticleCounts countsOf(const TReadingModel& model, const std::vector<TViewEntry>& entries);

    TReadingModel& FModel;
    std::array<TView, ViewKindCount> FViews;
    bool FSearchActive = false;
    std::unordered_set<std::int32_t> FChanged; // channels changed since the last flush
    std::unordered_set<std::int32_t> FRemoved; // channels removed since the last flush
    QTimer FFlushTimer;
};
