#pragma once
// What the program knows of a synced account between syncs: the server's categories and
// feeds, the articles it has sent with their read and starred state, and the highest
// article id seen, from which the next sync asks only for newer articles. Kept in a file
// of its own in the program folder, written atomically.

#include "sync/uTtRssApi.h"

#include <QMap>
#include <QString>

struct TSyncState {
    qint64 LastArticleId = 0;
    // When the unread state of every article was last taken from the server (UTC; invalid:
    // never). Between such takes a sync reads only what changed since.
    QDateTime UnreadTakenAt;
    QMap<qint64, TRemoteCategory> Categories;
    QMap<qint64, TRemoteFeed> Feeds;
    QMap<qint64, TRemoteArticle> Articles;

    // The state saved in path; an empty state when the file is missing or unreadable
    // (the next sync then fetches everything again).
    static TSyncState Load(const QString& path);
    // Throws ESyncQueueError (the file could not be written).
    void Save(const QString& path) const;
};
