#pragma once
// Changes the user made to a synced account that the server has not taken yet, in the
// order they were made. The queue is a file of its own in the program folder, rewritten
// whole and atomically on every change, so it survives a crash or a restart.
//
// Every change is safe to send twice: flags are set to a value (never toggled), a catch-up
// names the articles it marked, subscribing to a feed already there and unsubscribing from
// one already gone both count as done. A crash between sending and removing from the file
// therefore sends the change once more and changes nothing on the server the second time.

#include <QList>
#include <QString>

#include <stdexcept>

enum class TSyncChangeKind {
    SetRead,      // Articles read (Value true) or unread
    SetStarred,   // Articles starred (Value true) or not
    CatchUp,      // Articles of a feed or category marked read at once
    Subscribe,    // FeedUrl added to CategoryId
    Unsubscribe,  // FeedId removed (or, with FeedId 0, the feed of FeedUrl)
};

struct TSyncChange {
    TSyncChangeKind Kind = TSyncChangeKind::SetRead;
    QList<qint64> Articles;
    bool Value = true;
    qint64 FeedId = 0;
    qint64 CategoryId = 0;
    bool IsCategory = false;
    QString FeedUrl;

    bool operator==(const TSyncChange&) const = default;

    static TSyncChange Read(QList<qint64> articles, bool read);
    static TSyncChange Starred(QList<qint64> articles, bool starred);
    static TSyncChange CatchUp(qint64 feedOrCategoryId, bool isCategory, QList<qint64> articles);
    static TSyncChange Subscribe(const QString& feedUrl, qint64 categoryId);
    static TSyncChange Unsubscribe(qint64 feedId, const QString& feedUrl);
};

// The file could not be read as a queue or could not be written; what() says which and why.
class ESyncQueueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TSyncQueue {
public:
    // The queue kept in path; loads what an earlier run left there (nothing when the file
    // is missing). An unreadable file is renamed aside with ".bad" and the queue starts
    // empty, so that a broken file never blocks the account.
    explicit TSyncQueue(QString path);

    const QList<TSyncChange>& Changes() const { return FChanges; }
    bool IsEmpty() const { return FChanges.isEmpty(); }

    // Adds the change at the end and writes the file before returning.
    void Append(const TSyncChange& change);
    // Removes the first count changes (those the server has taken) and writes the file.
    void RemoveFirst(qsizetype count);

private:
    void Load();
    void Save() const;

    QString FPath;
    QList<TSyncChange> FChanges;
};
