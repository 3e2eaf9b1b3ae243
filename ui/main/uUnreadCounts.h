#pragma once
// Counting and reading through the new and unread articles of the channel tree: the count
// beside a channel's title, the total in the window title and the tray tooltip, marking
// channels read, and finding the next unread article across channels.

#include <QString>

class QTreeWidgetItem;
class TChannelRow;
class TRssTree;

// The new and unread articles among the channel row's article rows.
int UnreadCount(const TChannelRow& row);
// The sum over every channel row.
int UnreadTotal(const TRssTree& tree);

// The window title and the tray tooltip for a total ("(3) Zorvane").
QString WindowTitleWithTotal(int total);
QString TrayTooltipWithTotal(int total);

// Marks every article of the row's channel read, those without a row too, and its rows;
// true when any article was not read before.
bool MarkChannelRead(TChannelRow& row);

// The next (or previous) shown article row after (before) from, in display order across
// channels, that is new or unread; from may be none (the search starts at the top or the
// bottom). None when there is no such row.
QTreeWidgetItem* NextUnreadRow(const TRssTree& tree, QTreeWidgetItem* from, bool forward);
