// The refresh cycle: requests to the loader pool, one result applied per tick, the pending
// lamps, the download indicator and the proxy values, against feeds on 127.0.0.1.

#include "tests/ui/main/uMainWindowFixture.h"
#include "ui/main/uQueueGauge.h"

#include <QTest>

#include <numeric>

namespace {

// Helpers for the tests below: the served feeds and the stored channels overlap, so a test can
// tell each article's origin by its status after a merge. Tests call the data and settings writers
// before CreateWindow.
class RefreshCycleTest : public TMainWindowTest {
protected:
    // Three stored channels; each feed brings one article that is not stored yet.
    void ThreeChannelsOnTheServer()
    {
        std::vector<TChannelFixture> channels;
        // For each of a, b and c the served feed lists three links. The stored channel already
        // holds two of them: "old" stored as new and "read" stored as read. A merge therefore adds
        // exactly one article per channel, the "new" link.
        for (const std::string name : {"a", "b", "c"}) {
            const std::string old = "http://example.cz/" + name + "/old";
            const std::string read = "http://example.cz/" + name + "/read";
            Server.Add("/" + name + ".xml",
                       testnet::Body(RssFeed("Kanál " + name, {{"nový", "http://example.cz/" + name + "/new"},
                                                             {"starý", old}, {"přečtený", read}})));
            // The stored title "Uložený …" differs from the served title "Kanál …", so a test can
            // see whether a result was applied to the row or not.
            channels.push_back({"Uložený " + name, Server.Url("/" + name + ".xml"),
                                {{"starý", old, asNew}, {"přečtený", read, asRead}}});
        }
        WriteDataXml(channels);
    }

    // Without this the window requests every channel at start, as the first test relies on. Tests
    // that press the buttons themselves switch it off so that no start refresh runs alongside
    // theirs.
    void NoAutoActualize()
    {
        WriteSettings([](TData& data) { data.SetStoredValue("AutoActualize", false); });
    }

    // Reads the status stored under StatusRole for the i-th article row of a channel row and casts
    // that int back to TArticleStatus. i counts article rows in tree order.
    TArticleStatus RowStatus(TReadingChannel* row, int i) const
    {
        return static_cast<TArticleStatus>(Window->RssTree->IndexOfArticle(*row, i).data(TChannelItemModel::StatusRole).toInt());
    }
};

} // namespace

TEST_F(RefreshCycleTest, StartWithAutoActualizeRefreshesEveryChannelAndMergesNewArticles)
{
    ThreeChannelsOnTheServer();
    TfRssMain& window = CreateWindow();
    // Right after creation all three channels are requested but none is applied yet, because
    // results are applied only on update ticks.
    EXPECT_EQ(FreshRowCount(), 0);
    EXPECT_EQ(window.Loaders().Count(), 3);

    // The real timer applies them.
    ASSERT_TRUE(WaitUntil([&] { return FreshRowCount() == 3; }, 20000));

    for (int i = 0; i < 3; ++i) {
        TReadingChannel* row = Row(i);
        SCOPED_TRACE(i);
        // "abc"[i] picks the channel's letter from the literal, so row 1 must carry the title
        // "Kanál b".
        EXPECT_EQ(row->Channel().ShownTitle(), std::string("Kanál ") + "abc"[i]);
        EXPECT_EQ(row->Channel().Description(), "Popis z kanálu");
        // Three article rows: the one merged article plus the two stored ones.
        ASSERT_EQ(Window->TreeItems->rowCount(Window->RssTree->IndexOf(*row)), 3);
        EXPECT_EQ(Window->RssTree->IndexOfArticle(*row, 0).data().toString(), "nový");
        EXPECT_EQ(RowStatus(row, 0), asNew);
        EXPECT_EQ(RowStatus(row, 1), asUnread) << "the earlier new article is unread now";
        EXPECT_EQ(RowStatus(row, 2), asRead);
        EXPECT_TRUE(IsExpanded(*row));
        // The merge leaves the row's feed address as stored.
        EXPECT_EQ(row->Channel().RssLink(), Server.Url(std::string("/") + "abc"[i] + ".xml"));
    }
    // The indicator goes off at the first tick with an empty table.
    ASSERT_TRUE(WaitUntil([&] { return !window.QueueGauge->isEnabled(); }, 5000));
    EXPECT_EQ(window.QueueGauge->QueueText().left(4), "0 L ");
    EXPECT_TRUE(Errors.empty());
}

TEST_F(RefreshCycleTest, RefreshMarksEveryRowPendingAndPressedTwiceAppliesEachChannelOnce)
{
    NoAutoActualize();
    ThreeChannelsOnTheServer();
    TfRssMain& window = CreateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_FALSE(window.QueueGauge->isEnabled());
    // Applying an empty channel marks row 0 fresh, so the refresh below has a lamp to clear.
    window.UpdateChannelNode(Row(0)->Id(), std::make_unique<TXMLChannel>("x", "", "", "")); // fresh lamp
    ASSERT_EQ(FreshRowCount(), 1);

    window.AcRefresh->trigger();
    // The second press must not add requests: the pool still holds one loader per channel.
    window.AcRefresh->trigger();
    EXPECT_EQ(FreshRowCount(), 0);
    EXPECT_TRUE(window.QueueGauge->isEnabled());
    EXPECT_TRUE(window.QueueGauge->IsAnimating());
    EXPECT_EQ(window.Loaders().Count(), 3);

    const std::vector<int> turnedFresh = TickUntilFresh();
    // Summing what each tick turned fresh shows each of the three channels turning fresh exactly
    // once.
    EXPECT_EQ(std::accumulate(turnedFresh.begin(), turnedFresh.end(), 0), 3);
    // More ticks bring nothing more: a second application would make "nový" unread.
    for (int i = 0; i < 5; ++i) {
        QTest::qWait(20);
        window.UpdateTimerTimer();
    }
    // A second merge of the same feed would turn "nový" unread, as the first test shows for the
    // article stored as new. Status asNew proves each channel was applied once.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(RowStatus(Row(i), 0), asNew);
    EXPECT_FALSE(window.QueueGauge->isEnabled());
}

TEST_F(RefreshCycleTest, RefreshOfTheSelectedChannelTwiceDownloadsAndAppliesOnce)
{
    NoAutoActualize();
    ThreeChannelsOnTheServer();
    // b.xml is replaced by a slow single-item feed, so the second press comes while the first
    // download still runs.
    testnet::TEndpoint slow = testnet::Body(RssFeed("Pomalý", {{"nový", "http://example.cz/b/new"}}));
    slow.Delay = std::chrono::milliseconds(300);
    Server.Add("/b.xml", slow);
    TfRssMain& window = CreateWindow();

    window.AcActualizeChannel->trigger();
    // With no current row, the action requests nothing and leaves the gauge off.
    EXPECT_EQ(window.Loaders().Count(), 0) << "no row selected: nothing is requested";
    EXPECT_FALSE(window.QueueGauge->isEnabled());

    window.RssTree->setCurrentIndex(RowIndex(1));
    window.AcActualizeChannel->trigger();
    window.AcActualizeChannel->trigger();
    EXPECT_TRUE(Row(1)->Pending());
    EXPECT_TRUE(window.QueueGauge->isEnabled());
    // The real timer stays stopped around each manual tick, so results are applied only by the
    // calls in this wait.
    window.UpdateTimer->stop();
    ASSERT_TRUE(WaitUntil([&] {
        window.UpdateTimerTimer();
        window.UpdateTimer->stop();
        return !Row(1)->Pending() && window.Loaders().Count() == 0;
    }));
    // One hit for two presses: the second press did not start a second download.
    EXPECT_EQ(Server.Hits("/b.xml"), 1);
    EXPECT_EQ(TitleOf(1), "Pomalý");
    EXPECT_EQ(RowStatus(Row(1), 0), asNew);
    EXPECT_TRUE(Row(0)->Pending() && Row(2)->Pending());
    // Only the selected channel is fetched. The feeds of a and c are never requested.
    EXPECT_EQ(Server.Hits("/a.xml") + Server.Hits("/c.xml"), 0);
}

TEST_F(RefreshCycleTest, ErrorPageShowsTheErrorAndLateResultOfADeletedChannelChangesNothing)
{
    NoAutoActualize();
    ThreeChannelsOnTheServer();
    // a.xml answers with an HTML page and status 404, which the row must show as an HTTP error
    // rather than parse as a feed.
    testnet::TEndpoint missing = testnet::Body("<html><body>Stránka nenalezena</body></html>");
    missing.Status = 404;
    Server.Add("/a.xml", missing);
    TfRssMain& window = CreateWindow();

    window.AcRefresh->trigger();
    // The id is taken before removal, because Row(2) no longer names that channel afterwards.
    const std::int32_t deletedId = Row(2)->Id();
    // The channel is removed after its request went out, so its download still finishes and its
    // result reaches a tick.
    window.Reading->RemoveChannel(*Row(2));
    window.UpdateTimer->stop();
    ASSERT_TRUE(WaitUntil([&] {
        window.UpdateTimerTimer();
        window.UpdateTimer->stop();
        // The wait ends only after c.xml was hit and the pool is empty, so the late result of the
        // removed channel has been handled.
        return Server.Hits("/c.xml") == 1 && window.Loaders().Count() == 0;
    }));
    EXPECT_EQ(ChannelCount(), 2) << "the deleted channel does not come back";
    EXPECT_EQ(window.FindChannel(deletedId), nullptr);
    EXPECT_FALSE(Row(0)->Pending());
    EXPECT_EQ(Row(0)->FailureText(), RefreshErrorText({TRefreshFailure::HttpStatus, 404}).toStdString()) << "an error page is not applied";
    EXPECT_EQ(TitleOf(0), "Uložený a");
    // Row 0 keeps its stored title and its two stored articles: the failed result changed neither.
    EXPECT_EQ(ArticleRowCount(0), 2);
    EXPECT_FALSE(Row(1)->Pending());
    EXPECT_TRUE(Errors.empty());
}

TEST_F(RefreshCycleTest, RefreshUsesTheProxyValuesOfTheSettings)
{
    ThreeChannelsOnTheServer();
    testnet::TTestHttpProxy proxy;
    WriteSettings([&](TData& data) {
        data.SetStoredValue("AutoActualize", false);
        data.SetStoredValue("UseProxy", true);
        data.SetStoredValue("ProxyHost", std::string("127.0.0.1"));
        // The port is that of the test proxy, written as a string like the other stored values.
        data.SetStoredValue("ProxyPort", std::to_string(proxy.Port()));
    });
    TfRssMain& window = CreateWindow();
    window.AcRefresh->trigger();
    TickUntilFresh();
    EXPECT_EQ(FreshRowCount(), 3);
    // Each of the three downloads went through the proxy.
    EXPECT_EQ(proxy.Requests(), 3);

    // Switched off in the settings dialog: the next refresh goes direct.
    Data->SetStoredValue("UseProxy", false);
    window.AcRefresh->trigger();
    EXPECT_EQ(FreshRowCount(), 0);
    TickUntilFresh();
    EXPECT_EQ(FreshRowCount(), 3);
    // The proxy count stays at 3, so the second refresh read the changed setting and went direct.
    EXPECT_EQ(proxy.Requests(), 3);
}

TEST_F(RefreshCycleTest, CloseDuringStalledDownloadsEndsEveryLoaderThreadBeforeItReturns)
{
    std::vector<TChannelFixture> channels;
    // Fifty channels whose endpoints never answer keep every loader busy until the window closes.
    for (int i = 0; i < 50; ++i) {
        const std::string path = "/stalled" + std::to_string(i) + ".xml";
        Server.Add(path, testnet::Stall());
        channels.push_back({"Kanál " + std::to_string(i), Server.Url(path), {}});
    }
    WriteDataXml(channels);
    TfRssMain& window = CreateWindow();
    // More rows than a screen shows: the refresh at start follows the rest of data.xml.
    ASSERT_TRUE(WaitUntil([&] { return !window.ChannelLoadRunning(); }));
    // At start each of the fifty channels has a loader in the pool.
    ASSERT_EQ(window.Loaders().Count(), 50);
    // Which two of them hold the host's two slots is up to the threads.
    const auto stalledHits = [&] {
        int hits = 0;
        for (const TChannelFixture& channel : channels)
            hits += Server.Hits(channel.RssLink.substr(channel.RssLink.find("/stalled")));
        return hits;
    };
    // At least two stalled requests reached the server before the close, so the close meets
    // running downloads.
    ASSERT_TRUE(WaitUntil([&] { return stalledHits() >= 2; }));
    ASSERT_GT(LoaderStats().ThreadsRunning, 0);

    ASSERT_TRUE(CloseWindow());
    // CloseWindow must have ended every loader thread by the time it returns.
    EXPECT_EQ(LoaderStats().ThreadsRunning, 0) << "loader threads outlive the close";
    EXPECT_EQ(ReadDataXml().size(), 50u) << "the channels were saved first";
}

TEST_F(RefreshCycleTest, FeedOfTwoHundredThousandItemsIsMergedAndTheWindowStaysUsable)
{
    std::string items;
    // Reserves 100 bytes per item up front, so the two hundred thousand appends seldom grow the
    // string.
    items.reserve(200000 * 100);
    for (int i = 0; i < 200000; ++i) {
        const std::string n = std::to_string(i);
        items += "<item><title>Článek " + n + "</title><link>http://example.cz/" + n + "</link><description>o " + n +
                 "</description></item>";
    }
    Server.Add("/huge.xml", testnet::Body("<?xml version=\"1.0\" encoding=\"utf-8\"?><rss version=\"2.0\"><channel>"
                                          "<title>Velký</title><link>http://example.cz/</link><description>d</description>" +
                                          items + "</channel></rss>"));
    items.clear();
    // One stored article, read, whose link is not in the served feed.
    WriteDataXml({{"Velký kanál", Server.Url("/huge.xml"), {{"starý", "http://example.cz/old", asRead}}}});

    TfRssMain& window = CreateWindow();
    int ticks = 0;
    QTimer heartbeat;
    // The heartbeat fires only while the event loop runs, so its count shows whether the window's
    // loop kept turning after the merge.
    QObject::connect(&heartbeat, &QTimer::timeout, [&] { ++ticks; });
    heartbeat.start(10);
    ASSERT_TRUE(WaitUntil([&] { return FreshRowCount() == 1; }, 120000)) << "the refresh did not apply";

    // The window keeps working: its loop turns on, and the channel holds what a start keeps.
    const int ticksWhenApplied = ticks;
    // More than three heartbeats after the apply show the loop was not blocked.
    EXPECT_TRUE(WaitUntil([&] { return ticks > ticksWhenApplied + 3; }, 10000));
    const TXMLChannel& stored = Row(0)->Channel();
    EXPECT_EQ(stored.ArticleCount(), TDesktop::ArticleLoadLimit);
    EXPECT_EQ(stored.Article(0)->Title(), "Článek 0");
    // The kept articles are the feed's first ones in feed order, from "Článek 0" to "Článek 50".
    // The stored read article lies beyond the ArticleLoadLimit kept ones and is dropped.
    EXPECT_EQ(stored.Article(stored.ArticleCount() - 1)->Title(), "Článek 50") << "the old read one is past the kept ones";
    EXPECT_EQ(ArticleRowCount(0), TDesktop::ArticleLoadLimit);
    window.RssTree->setCurrentIndex(ArticleIndex(0, 1));
    // Selecting an article row still works after the large merge.
    EXPECT_EQ(window.RssTree->currentIndex(), ArticleIndex(0, 1));
    EXPECT_TRUE(Errors.empty());
}
