#include "ui/main/uUnreadCounts.h"

#include "ui/main/ChannelTree.h"

#include <QCoreApplication>

#include <vector>

namespace {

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

QString WindowTitleWithTotal(int total)
{
    // The count comes first and the title ends with the program's name: window systems
    // add the name to a title that does not end with it ("Zorvane (3) — Zorvane").
    return total > 0 ? QStringLiteral("(%1) Zorvane").arg(total) : QStringLiteral(" Zorvane");
}

QString TrayTooltipWithTotal(int total)
{
    return total > 0 ? QCoreApplication::translate("UnreadCounts", "Zorvane - unread articles: %1").arg(total)
                     : QStringLiteral("Zorvane");
}

QModelIndex NextUnreadIndex(const TRssTree& tree, const QModelIndex& from, bool forward)
{
    std::vector<TTreeSpot> spots;
    collectSpots(tree.Reading(), tree.Reading().Top(), spots);
    const int count = static_cast<int>(spots.size());

    // Where to start: the row of from; a folder row starts at the top or the bottom.
    TTreeSpot start;
    if (const TReadingChannel* channel = tree.ChannelOf(from))
        start = {channel, TChannelItemModel::KindOf(from) == TChannelItemModel::TRowKind::Article ? from.row() : -1};
    int at = forward ? -1 : count;
    for (int i = 0; i < count; ++i)
        if (spots[static_cast<size_t>(i)] == start)
            at = i;
    for (int i = at + (forward ? 1 : -1); i >= 0 && i < count; i += forward ? 1 : -1) {
        const TTreeSpot& spot = spots[static_cast<size_t>(i)];
        if (spot.Article >= 0 && isUnread(spot.Channel->Channel().Article(spot.Article)->Status()))
            return tree.IndexOfArticle(*spot.Channel, spot.Article);
    }
    return {};
}
