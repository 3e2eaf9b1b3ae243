#pragma once
// Counting and reading through the new and unread articles: the total in the window title
// and the tray tooltip, and finding the next unread article across channels and folders.

#include <QModelIndex>
#include <QString>

class TRssTree;

// The window title and the tray tooltip for a total ("(3) Zorvane").
QString WindowTitleWithTotal(int total);
QString TrayTooltipWithTotal(int total);

// The next (or previous) article row after (before) from, in tree order across folders and
// channels, open or closed, that is new or unread and that the filter shows; from may be
// the invalid index (the search starts at the top or the bottom). The invalid index when
// there is no such row.
QModelIndex NextUnreadIndex(const TRssTree& tree, const QModelIndex& from, bool forward);
