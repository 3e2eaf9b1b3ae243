// Syncs of an account on the real server of the test run: each test has a user of its own,
// and a second client on the same user plays the user's phone.
#include "sync/uTtRssSync.h"

#include "uTtRssTestServer.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>

using namespace ttrsstest;

namespace {

class TtRssSync : public TServerTest {
protected:
    void SetUp() override
    {
        TServerTest::SetUp();
        User = Server().NewUser();
    }

    // One sync as the program runs it: the queue and the state from their files.
    TSyncSummary Sync(int* calls = nullptr, std::function<void(const QString&)> beforeRequest = {})
    {
        TTtRssApi api(Server().Endpoint(User));
        api.SetBeforeRequest(std::move(beforeRequest));
        TSyncQueue queue(QueuePath());
        TSyncState state = TSyncState::Load(StatePath());
        const TSyncSummary summary = TTtRssSync(api, queue, state).Run();
        state.Save(StatePath());
        if (calls)
            *calls = api.CallCount();
        return summary;
    }
    TSyncState State() const { return TSyncState::Load(StatePath()); }
    void Queue(const TSyncChange& change) { TSyncQueue(QueuePath()).Append(change); }

    QString Subscribe(const char* stem, const QList<TItem>& items, qint64 category = 0)
    {
        const QString url = Server().WriteFeed(UniqueName(stem), items);
        Phone().Subscribe(url, category);
        return url;
    }
    TTtRssApi& Phone()
    {
        if (!FPhone)
            FPhone = std::make_unique<TTtRssApi>(Server().Endpoint(User));
        return *FPhone;
    }
    const TRemoteArticle& Article(const TSyncState& state, const QString& title)
    {
        const auto it = std::find_if(state.Articles.begin(), state.Articles.end(),
                                     [&](const TRemoteArticle& a) { return a.Title == title; });
        if (it == state.Articles.end())
            throw std::runtime_error("no article " + title.toStdString());
        return *it;
    }
    QSet<qint64> OnServer(const QString& view)
    {
        QSet<qint64> ids;
        for (const TRemoteArticle& a : Phone().Headlines(AllArticlesFeed, 0, 0, false, view))
            ids.insert(a.Id);
        return ids;
    }

    QString QueuePath() const { return Dir.filePath("sync-queue.json"); }
    QString StatePath() const { return Dir.filePath("sync-state.json"); }

    QString User;
    QTemporaryDir Dir;

private:
    std::unique_ptr<TTtRssApi> FPhone;
};

} // namespace

TEST_F(TtRssSync, FirstSyncThenOnlyWhatIsNewInAFixedNumberOfCalls)
{
    const qint64 news = Server().NewCategory(User, "Zprávy");
    const QString a = Subscribe("a", {{"A1", "Eva"}, {"A2"}, {"A3", "", "http://example.org/a3.mp3"}}, news);
    Subscribe("b", {{"B1"}, {"B2"}});
    Server().UpdateFeeds();

    TSyncSummary first = Sync();
    EXPECT_EQ(first.Feeds, 2);
    EXPECT_EQ(first.NewArticles, 5);
    TSyncState state = State();
    ASSERT_TRUE(state.Categories.contains(news));
    EXPECT_EQ(state.Categories[news].Title, "Zprávy");
    const TRemoteArticle a1 = Article(state, "A1");
    EXPECT_EQ(state.Feeds[a1.FeedId].FeedUrl, a);
    EXPECT_EQ(state.Feeds[a1.FeedId].CategoryId, news);
    EXPECT_EQ(state.Feeds[Article(state, "B1").FeedId].CategoryId, 0);
    EXPECT_EQ(a1.Author, "Eva");
    EXPECT_TRUE(a1.Content.contains("A1 body"));
    EXPECT_EQ(a1.Updated.date(), QDate(2024, 1, 1));
    EXPECT_EQ(Article(state, "A3").Enclosures.size(), 1);
    EXPECT_TRUE(a1.Unread);

    // One more item on the site: the next sync brings it alone.
    Server().WriteFeed(QUrl(a).fileName(), {{"A1", "Eva"}, {"A2"}, {"A3", "", "http://example.org/a3.mp3"}, {"A4"}});
    Server().UpdateFeeds(true);
    EXPECT_EQ(Sync().NewArticles, 1);
    EXPECT_TRUE(State().Articles.contains(Article(State(), "A4").Id));

    int callsWithTwoFeeds = 0, callsWithFiveFeeds = 0;
    EXPECT_EQ(Sync(&callsWithTwoFeeds).NewArticles, 0);
    Subscribe("c", {{"C1"}});
    Subscribe("d", {{"D1"}});
    Subscribe("e", {{"E1"}});
    Server().UpdateFeeds();
    EXPECT_EQ(Sync().NewArticles, 3);
    const TSyncSummary idle = Sync(&callsWithFiveFeeds);
    EXPECT_EQ(idle.Feeds, 5);
    EXPECT_EQ(idle.NewArticles, 0);
    EXPECT_EQ(callsWithFiveFeeds, callsWithTwoFeeds) << "a sync with nothing new makes no call per feed";
    EXPECT_LE(callsWithFiveFeeds, 6);
}

TEST_F(TtRssSync, ReadAndStarredBothWays)
{
    Subscribe("f", {{"F1"}, {"F2"}, {"F3"}});
    Server().UpdateFeeds();
    Sync();
    const qint64 f1 = Article(State(), "F1").Id, f2 = Article(State(), "F2").Id, f3 = Article(State(), "F3").Id;

    // On the phone: F1 read, F2 starred; the desktop sees it after its sync.
    Phone().SetArticles({f1}, TArticleField::Unread, false);
    Phone().SetArticles({f2}, TArticleField::Starred, true);
    Sync();
    EXPECT_FALSE(State().Articles[f1].Unread);
    EXPECT_TRUE(State().Articles[f2].Starred);

    // On the desktop: F1 unread again, F2 unstarred and caught up with its feed, F3
    // starred, read and unread again: several changes of one article end in its last value.
    Queue(TSyncChange::Read({f1}, false));
    Queue(TSyncChange::Starred({f2}, false));
    Queue(TSyncChange::Starred({f3}, true));
    Queue(TSyncChange::Read({f3}, true));
    Queue(TSyncChange::Read({f3}, false));
    Queue(TSyncChange::CatchUp(Article(State(), "F2").FeedId, false, {f2}));
    EXPECT_EQ(Sync().Sent, 6);
    EXPECT_EQ(OnServer("unread"), (QSet<qint64>{f1, f3}));
    EXPECT_EQ(OnServer("marked"), QSet<qint64>{f3});
    EXPECT_TRUE(State().Articles[f1].Unread);
    EXPECT_FALSE(State().Articles[f2].Unread);
    EXPECT_TRUE(State().Articles[f3].Starred);
    EXPECT_TRUE(TSyncQueue(QueuePath()).IsEmpty());
}

TEST_F(TtRssSync, UnreadStateOfManyArticlesIsNotTakenAgainUnlessSomethingChanged)
{
    QList<TItem> items;
    for (int i = 0; i < 250; ++i)  // more unread articles than one page of ids
        items.append(TItem(QStringLiteral("P%1").arg(i)));
    Subscribe("p", items);
    Server().UpdateFeeds();
    EXPECT_EQ(Sync().NewArticles, 250);
    int idleCalls = 0;
    Sync(&idleCalls);
    EXPECT_LE(idleCalls, 6) << "the unread ids were taken again, page by page";

    // On the phone one article read and another marked unread in the same feed: its
    // count stays, the list of articles read lately shows the change.
    const qint64 p1 = Article(State(), "P1").Id, p2 = Article(State(), "P2").Id, p3 = Article(State(), "P3").Id;
    Phone().SetArticles({p1}, TArticleField::Unread, false);
    Sync();
    Phone().SetArticles({p1}, TArticleField::Unread, true);
    Phone().SetArticles({p2}, TArticleField::Unread, false);
    Sync();
    EXPECT_TRUE(State().Articles[p1].Unread);
    EXPECT_FALSE(State().Articles[p2].Unread);
    // Only marked unread: the feed's count shows it.
    Phone().SetArticles({p2}, TArticleField::Unread, true);
    Sync();
    EXPECT_TRUE(State().Articles[p2].Unread);
    // Read on the desktop and sent: the state agrees with the server without taking every id.
    Queue(TSyncChange::Read({p3}, true));
    int callsAfterSending = 0;
    EXPECT_EQ(Sync(&callsAfterSending).Sent, 1);
    EXPECT_FALSE(State().Articles[p3].Unread);
    EXPECT_LE(callsAfterSending, 7);
}

TEST_F(TtRssSync, QueueOutlivesARestartWhileTheServerIsAwayAndIsSentOnce)
{
    const QString g = Subscribe("g", {{"G1"}, {"G2"}});
    const QString h = Subscribe("h", {{"H1"}});
    Server().UpdateFeeds();
    Sync();
    const TSyncState before = State();
    const qint64 g1 = Article(before, "G1").Id, g2 = Article(before, "G2").Id;
    const QString added = Server().WriteFeed(UniqueName("new"), {{"N1"}});

    Server().StopWeb();
    Queue(TSyncChange::Read({g1}, true));
    Queue(TSyncChange::Starred({g2}, true));
    Queue(TSyncChange::Subscribe(added, 0));
    Queue(TSyncChange::Unsubscribe(Article(before, "H1").FeedId, h));
    try {
        Sync();
        ADD_FAILURE() << "synced without a server";
    } catch (const ESyncError& error) {
        EXPECT_EQ(error.Failure(), TSyncFailure::NoServer);
        EXPECT_FALSE(error.Reason().isEmpty());
    }
    EXPECT_EQ(State().Articles.size(), before.Articles.size()) << "a failed sync leaves the state as it was";
    Server().StartWeb();

    // The program starts again: the queue is read from its file.
    ASSERT_EQ(TSyncQueue(QueuePath()).Changes().size(), 4);
    ASSERT_TRUE(QFile::copy(QueuePath(), Dir.filePath("queue-before-sending")));
    EXPECT_EQ(Sync().Sent, 4);
    const auto serverNow = [&] {
        QStringList urls;
        for (const TRemoteFeed& f : Phone().Feeds())
            urls.append(f.FeedUrl);
        urls.sort();
        return std::tuple(urls, OnServer("unread"), OnServer("marked"));
    };
    const auto afterOnce = serverNow();
    QStringList expectedFeeds{g, added};
    expectedFeeds.sort();
    EXPECT_EQ(std::get<0>(afterOnce), expectedFeeds);
    EXPECT_EQ(std::get<1>(afterOnce), QSet<qint64>{g2});
    EXPECT_EQ(std::get<2>(afterOnce), QSet<qint64>{g2});
    EXPECT_TRUE(TSyncQueue(QueuePath()).IsEmpty());
    EXPECT_EQ(Sync().Sent, 0) << "nothing is sent twice";

    // A crash after sending and before the queue's file was rewritten: the same changes go
    // again, and the server ends as it was.
    QFile::remove(QueuePath());
    ASSERT_TRUE(QFile::copy(Dir.filePath("queue-before-sending"), QueuePath()));
    EXPECT_EQ(Sync().Sent, 4);
    EXPECT_EQ(serverNow(), afterOnce);
}

TEST_F(TtRssSync, ServerGoneMidSyncLosesNothing)
{
    Subscribe("q", {{"Q1"}, {"Q2"}});
    Server().UpdateFeeds();
    Sync();
    const TSyncState before = State();
    const qint64 q1 = Article(before, "Q1").Id, q2 = Article(before, "Q2").Id;
    const QString added = Server().WriteFeed(UniqueName("added"), {{"R1"}});
    const auto stateFile = [this] {
        QFile file(StatePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray stateBefore = stateFile();
    Queue(TSyncChange::Read({q1}, true));
    Queue(TSyncChange::Subscribe(added, 0));
    Queue(TSyncChange::Starred({q2}, true));
    Phone().SetArticles({q2}, TArticleField::Unread, false);

    // The server goes away as the subscription is to be sent: the flags before it are on
    // the server and off the queue, the rest waits; the state stays as it was.
    const auto stopAt = [this](const char* when) {
        return [this, when, stopped = false](const QString& op) mutable {
            if (!stopped && op == QLatin1String(when)) {
                stopped = true;
                Server().StopWeb();
            }
        };
    };
    for (const char* when : {"subscribeToFeed", "getHeadlines"}) {
        try {
            Sync(nullptr, stopAt(when));
            ADD_FAILURE() << "synced without a server from " << when;
        } catch (const ESyncError& error) {
            EXPECT_EQ(error.Reason(), SyncFailureText(TSyncFailure::NoServer));
        }
        Server().StartWeb();
        EXPECT_EQ(stateFile(), stateBefore) << "a failed sync leaves the state file as it was";
    }
    EXPECT_TRUE(TSyncQueue(QueuePath()).IsEmpty()) << "the second sync sent the rest before it failed";
    EXPECT_EQ(OnServer("marked"), QSet<qint64>{q2});

    const TSyncSummary summary = Sync();
    EXPECT_EQ(summary.Sent, 0);
    EXPECT_EQ(summary.Feeds, 2);
    EXPECT_FALSE(State().Articles[q1].Unread);
    EXPECT_FALSE(State().Articles[q2].Unread);
    EXPECT_TRUE(State().Articles[q2].Starred);
}

TEST_F(TtRssSync, FeedRemovedOnTheServerLeavesWithItsArticles)
{
    Subscribe("k", {{"K1"}});
    Subscribe("m", {{"M1"}, {"M2"}});
    Server().UpdateFeeds();
    Sync();
    const qint64 m = Article(State(), "M1").FeedId;
    ASSERT_TRUE(Phone().Unsubscribe(m));
    EXPECT_EQ(Sync().Feeds, 1);
    const TSyncState state = State();
    EXPECT_FALSE(state.Feeds.contains(m));
    EXPECT_EQ(state.Articles.size(), 1);
    EXPECT_EQ(state.Articles.first().Title, "K1");
}

TEST_F(TtRssSync, ChangeTheServerRefusesLeavesTheQueueWithItsReason)
{
    Queue(TSyncChange::Subscribe(Server().Env("TTRSS_FEED_BASE") + "missing.xml", 0));
    const TSyncSummary summary = Sync();
    EXPECT_EQ(summary.Sent, 0);
    ASSERT_EQ(summary.Rejected.size(), 1);
    EXPECT_TRUE(TSyncQueue(QueuePath()).IsEmpty());
}
