// The queue of changes waiting for the server, as a file that outlives the program.
#include "sync/uSyncQueue.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh temporary directory, so no queue file is left over from a previous test.
class SyncQueue : public ::testing::Test {
protected:
    QTemporaryDir Dir;
    QString Path() const { return Dir.filePath("sync-queue.json"); }
};

} // namespace

TEST_F(SyncQueue, EveryKindOfChangeOutlivesARestartInOrder)
{
    // Every kind of change is here, with edge values: a catch-up with no ids, an unsubscription
    // with feed id 0 and one with an empty URL.
    const QList<TSyncChange> changes{
        TSyncChange::Read({5, 7}, true),
        TSyncChange::Read({7}, false),
        TSyncChange::Starred({9}, true),
        TSyncChange::Starred({9}, false),
        TSyncChange::CatchUp(3, true, {11, 12}),
        TSyncChange::CatchUp(4, false, {}),
        TSyncChange::Subscribe("http://example.org/feed.xml", 6),
        TSyncChange::Unsubscribe(0, "http://example.org/feed.xml"),
        TSyncChange::Unsubscribe(8, ""),
    };
    {
        TSyncQueue queue(Path());
        for (const TSyncChange& c : changes)
            queue.Append(c);
    }
    // The first queue is gone when this one reads the path, so only what reached the file counts.
    TSyncQueue restarted(Path());
    EXPECT_EQ(restarted.Changes(), changes);
    restarted.RemoveFirst(2);
    EXPECT_EQ(TSyncQueue(Path()).Changes(), changes.mid(2));
    // Removing more than the queue holds empties it.
    restarted.RemoveFirst(100);
    EXPECT_TRUE(TSyncQueue(Path()).IsEmpty());
    EXPECT_FALSE(QFile::exists(Path())) << "an empty queue leaves no file";
}

TEST_F(SyncQueue, UnreadableFileIsSetAsideAndTheQueueStartsEmpty)
{
    // Three unreadable files: JSON cut short, an unknown kind and an object where a list is
    // expected; each is kept as path + ".bad" while the queue starts empty.
    for (const QByteArray& bytes : {QByteArray("[{\"kind\":\"read\",\"articles\":[1"), QByteArray("[{\"kind\":\"fly\"}]"),
                                    QByteArray("{}")}) {
        QFile file(Path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        TSyncQueue queue(Path());
        EXPECT_TRUE(queue.IsEmpty()) << bytes.toStdString();
        QFile aside(Path() + ".bad");
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
        EXPECT_EQ(aside.readAll(), bytes);
        queue.Append(TSyncChange::Read({1}, true));
        EXPECT_EQ(TSyncQueue(Path()).Changes().size(), 1);
        // The file is removed so the next round starts without a queue file.
        QFile::remove(Path());
    }
}
