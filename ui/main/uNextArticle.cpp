#include "ui/main/uNextArticle.h"

#include "ui/main/uChannelItemModel.h"

#include <vector>

namespace {

using TRowKind = TChannelItemModel::TRowKind;

bool isUnread(TArticleStatus status)
{
    return status == asNew || status == asUnread;
}

// A row in tree order: a channel (Article -1) or one of its shown articles.
struct TTreeSpot {
    const TReadingChannel* Channel = nullptr;
    int Article = -1;
    bool operator==(const TTreeSpot&) const = default;
};

// Every row the filter shows, channels and their articles, in tree order.
void collectSpots(const TReadingModel& model, const TReadingFolder& folder, std::vector<TTreeSpot>& spots)
{
    for (int i = 0; i < folder.FolderCount(); ++i)
        if (model.Shows(*folder.FolderAt(i)))
            collectSpots(model, *folder.FolderAt(i), spots);
    for (int i = 0; i < folder.ChannelCount(); ++i) {
        const TReadingChannel& channel = *folder.ChannelAt(i);
        if (!model.Shows(channel))
            continue;
        spots.push_back({&channel, -1});
        for (int j = 0; j < channel.ShownArticles(); ++j)
            if (channel.ArticleMatches(j))
                spots.push_back({&channel, j});
    }
}

} // namespace

void TNextArticle::NoteOpened(const QModelIndex& row)
{
    TArticleViews* views = FItems.Views();
    const std::optional<TViewKind> view = FItems.ViewOf(row.parent());
    if (!views || !view || TChannelItemModel::KindOf(row) != TRowKind::ViewArticle) {
        FPlaceView.reset();
        return;
    }
    FPlaceView = view;
    FPlace = views->Entries(*view).at(static_cast<size_t>(row.row()));
}

TNextArticle::TChoice TNextArticle::Choose(const QModelIndex& current, bool forward) const
{
    if (std::optional<TChoice> inView = chooseInView(current, forward))
        return *inView;
    return {std::nullopt, chooseInChannels(current, forward)};
}

std::optional<TNextArticle::TChoice> TNextArticle::chooseInView(const QModelIndex& current, bool forward) const
{
    TArticleViews* views = FItems.Views();
    if (!views)
        return std::nullopt;
    std::optional<TViewKind> view;
    std::optional<TViewEntry> from;
    if (current.isValid()) {
        view = FItems.ViewOf(current);
        if (!view && TChannelItemModel::KindOf(current) == TRowKind::ViewArticle) {
            view = FItems.ViewOf(current.parent());
            from = views->Entries(*view).at(static_cast<size_t>(current.row()));
        }
    } else if (FPlaceView) {
        view = FPlaceView;
        from = FPlace;
    }
    if (!view)
        return std::nullopt;
    const QModelIndex viewRow = FItems.IndexOfView(*view);
    if (!viewRow.isValid())
        return std::nullopt; // the search ended meanwhile
    views->Flush();
    views->SetListed(*view, true);
    const int row = views->NextUnreadRow(*view, from, forward);
    return TChoice{view, row < 0 ? QModelIndex() : FItems.index(row, 0, viewRow)};
}

QModelIndex TNextArticle::chooseInChannels(const QModelIndex& current, bool forward) const
{
    const TReadingModel& model = FItems.Model();
    std::vector<TTreeSpot> spots;
    collectSpots(model, model.Top(), spots);
    const int count = static_cast<int>(spots.size());

    // Where to start: the row of current; a folder row starts at the top or the bottom.
    TTreeSpot start;
    if (const TReadingChannel* channel = FItems.ChannelOf(current))
        start = {channel, TChannelItemModel::KindOf(current) == TRowKind::Article ? current.row() : -1};
    int at = forward ? -1 : count;
    for (int i = 0; i < count; ++i)
        if (spots[static_cast<size_t>(i)] == start)
            at = i;
    for (int i = at + (forward ? 1 : -1); i >= 0 && i < count; i += forward ? 1 : -1) {
        const TTreeSpot& spot = spots[static_cast<size_t>(i)];
        if (spot.Article >= 0 && isUnread(spot.Channel->Channel().Article(spot.Article)->Status()))
            return FItems.IndexOfArticle(*spot.Channel, spot.Article);
    }
    return {};
}
