#include "ui/main/uUnreadCounts.h"

#include "ui/main/ChannelTree.h"

#include <vector>

namespace {

bool isUnread(TArticleStatus status)
{
    return status == asNew || status == asUnread;
}

bool isUnreadArticleRow(const QTreeWidgetItem* row)
{
    return row->type() == TArticleRow::RowType && isUnread(static_cast<const TArticleRow*>(row)->Record.Status);
}

// Every shown row in display order, expanded or not: channel rows and their article rows.
std::vector<QTreeWidgetItem*> shownRows(const TRssTree& tree)
{
    std::vector<QTreeWidgetItem*> rows;
    for (int i = 0; i < tree.ChannelRowCount(); ++i) {
        TChannelRow* channelRow = tree.ChannelRowAt(i);
        if (channelRow->isHidden())
            continue;
        rows.push_back(channelRow);
        for (int j = 0; j < channelRow->childCount(); ++j)
            if (!channelRow->child(j)->isHidden())
                rows.push_back(channelRow->child(j));
    }
    return rows;
}

} // namespace

int UnreadCount(const TChannelRow& row)
{
    int count = 0;
    for (int j = 0; j < row.childCount(); ++j)
        count += isUnreadArticleRow(row.child(j)) ? 1 : 0;
    return count;
}

int UnreadTotal(const TRssTree& tree)
{
    int total = 0;
    for (int i = 0; i < tree.ChannelRowCount(); ++i)
        total += UnreadCount(*tree.ChannelRowAt(i));
    return total;
}

QString WindowTitleWithTotal(int total)
{
    // The count comes first and the title ends with the program's name: window systems
    // add the name to a title that does not end with it ("Zorvane (3) — Zorvane").
    return total > 0 ? QStringLiteral("(%1) Zorvane").arg(total) : QStringLiteral(" Zorvane");
}

QString TrayTooltipWithTotal(int total)
{
    return total > 0 ? QStringLiteral("Zorvane – nepřečtené články: %1").arg(total) : QStringLiteral("Zorvane");
}

bool MarkChannelRead(TChannelRow& row)
{
    bool changed = false;
    if (TXMLChannel* channel = row.Record.Channel.get())
        for (int i = 0; i < channel->ArticleCount(); ++i) {
            changed = changed || channel->Article(i)->Status() != asRead;
            channel->Article(i)->SetStatus(asRead);
        }
    for (int j = 0; j < row.childCount(); ++j)
        if (row.child(j)->type() == TArticleRow::RowType)
            static_cast<TArticleRow*>(row.child(j))->Record.Status = asRead;
    return changed;
}

QTreeWidgetItem* NextUnreadRow(const TRssTree& tree, QTreeWidgetItem* from, bool forward)
{
    const std::vector<QTreeWidgetItem*> rows = shownRows(tree);
    const int count = static_cast<int>(rows.size());
    int at = forward ? -1 : count;
    for (int i = 0; i < count; ++i)
        if (rows[static_cast<size_t>(i)] == from)
            at = i;
    for (int i = at + (forward ? 1 : -1); i >= 0 && i < count; i += forward ? 1 : -1)
        if (isUnreadArticleRow(rows[static_cast<size_t>(i)]))
            return rows[static_cast<size_t>(i)];
    return nullptr;
}
