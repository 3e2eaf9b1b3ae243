#pragma once
// Where N and P go: the next (previous) new or unread article. While the current row is a
// view's row or one of its articles ("Nepřečtené", "S hvězdičkou", the search's results),
// or while no row is current and the last article was opened from a view, they walk that
// view's list; otherwise the channels in tree order across folders, open or closed.

#include "reading/uArticleViews.h"

#include <QModelIndex>

#include <optional>

class TChannelItemModel;

class TNextArticle {
public:
    explicit TNextArticle(TChannelItemModel& items) : FItems(items) {}

    // The article opened from the row: a view's article marks the place in its view, any
    // other row forgets it.
    void NoteOpened(const QModelIndex& row);

    struct TChoice {
        std::optional<TViewKind> View; // the view walked (listed for it), none: the channels
        QModelIndex Row;                // the article's row; invalid: no article that way
    };
    TChoice Choose(const QModelIndex& current, bool forward) const;

private:
    std::optional<TChoice> chooseInView(const QModelIndex& current, bool forward) const;
    QModelIndex chooseInChannels(const QModelIndex& current, bool forward) const;

    TChannelItemModel& FItems;
    std::optional<TViewKind> FPlaceView;
    TViewEntry FPlace;
};
