// Channels that keep themselves fresh: update intervals on an injected clock, conditional
// downloads, many results applied per tick, error lamps with their hints, the status bar's
// summary and the message about new articles, against feeds on 127.0.0.1.

#include "tests/ui/main/uMainWindowFixture.h"
#include "ui/dialogs/frmSetup.h"

#include <QSystemTrayIcon>
#include <QTest>

namespace {

// Start value of the injected clock, in seconds. Minute converts minutes into the same seconds, so
// LastRefresh values compare directly with Now.
constexpr std::int64_t T0 = 1'800'000'000;
constexpr std::int64_t Minute = 60;

// Every test here starts with AutoActualize off, so only the test's own refreshes and schedule
// ticks request channels.
class RefreshFreshnessTest : public TMainWindowTest {
protected:
    void SetUp() override
    {
        TMainWindowTest::SetUp();
        WriteSettings([](TData& data) { data.SetStoredValue("AutoActualize", false); });
    }

    // The window on a clock the test moves; the schedule starts at T0.
    TfRssMain& CreateWindowOnTestClock()
    {
        TfRssMain& window = CreateWindow();
        // The real schedule timer is stopped, so only the test's calls to ScheduleTimerTimer drive
        // the schedule.
        window.ScheduleTimer->stop();
        // The lambda reads Now on each call, so a test moves time by assigning Now before a
        // schedule tick.
        window.Scheduler.SetClock([this] { return Now; });
        // Start comes after SetClock, so the schedule's start is read from the test clock.
        window.Scheduler.Start();
        return window;
    }

    // Runs ticks by hand until the pool is empty and nothing more is applied.
    void TickUntilPoolEmpty(int boundMs = 15000)
    {
        // The real update timer is kept stopped, so results are applied only by these manual
        // ticks. A fatal assertion here returns only from this helper, and the calling test goes
        // on.
        Window->UpdateTimer->stop();
        ASSERT_TRUE(WaitUntil([&] {
            Window->UpdateTimerTimer();
            Window->UpdateTimer->stop();
            return Window->Loaders().Count() == 0;
        }, boundMs));
    }

    TArticleStatus RowStatus(TReadingChannel* row, int i) const
    {
        return static_cast<TArticleStatus>(Window->RssTree->IndexOfArticle(*row, i).data(TChannelItemModel::StatusRole).toInt());
    }

    // Builds a feed titled "Kanál " + name with the given number of items. Feed("a", 2), for
    // example, gives items a0 and a1 with links ending in /a/0 and /a/1.
    std::string Feed(const std::string& name, int items = 1)
    {
        std::vector<std::pair<std::string, std::string>> list;
        for (int i = 0; i < items; ++i)
            list.emplace_back(name + std::to_string(i), "http://example.cz/" + name + "/" + std::to_string(i));
        return RssFeed("Kanál " + name, list);
    }

    // Shared with the scheduler's clock lambda, so it must outlive the window's schedule.
    std::int64_t Now = T0;
};

} // namespace

// ---------------------------------------------------------------------------------------
// Intervals

TEST_F(RefreshFreshnessTest, ScheduleRequestsDueChannelsOnlyAndCountsFromTheirLastRefresh)
{
    for (const char* name : {"a", "b", "c"})
        Server.Add(std::string("/") + name + ".xml", testnet::Body(Feed(name)));
    WriteDataXml({{"A", Server.Url("/a.xml"), {}}, {"B", Server.Url("/b.xml"), {}}, {"C", Server.Url("/c.xml"), {}}});
    TfRssMain& window = CreateWindowOnTestClock();
    const TXMLChannel& a = Row(0)->Channel();
    window.Reading->ChangeChannel(*Row(0), [&](TXMLChannel& stored) {
        stored.SetAutoLoad(1); // 5 minutes, refreshed 10 minutes ago: overdue
        stored.SetLastRefresh(T0 - 10 * Minute);
    });
    window.Reading->ChangeChannel(*Row(1), [](TXMLChannel& stored) { stored.SetAutoLoad(0); }); // off
    window.Reading->ChangeChannel(*Row(2), [&](TXMLChannel& stored) {
        stored.SetAutoLoad(5); // 1 hour, refreshed 10 minutes ago
        stored.SetLastRefresh(T0 - 10 * Minute);
    });

    // Only A is due now: B is off, and C is ten minutes into its hour.
    Now = T0 + TRefreshScheduler::StartSpreadSeconds;  // the start's spread has passed
    window.ScheduleTimerTimer();
    EXPECT_TRUE(Row(0)->Pending());
    EXPECT_TRUE(window.Loaders().Contains(Row(0)->Id()));
    EXPECT_EQ(window.Loaders().Count(), 1);
    TickUntilPoolEmpty();
    EXPECT_EQ(TitleOf(0), "Kanál a");
    // LastRefresh is set from the injected clock, not from the real time.
    EXPECT_EQ(a.LastRefresh(), Now) << "the refresh time comes from the schedule's clock";
    EXPECT_EQ(Server.Hits("/a.xml"), 1);

    Now += 4 * Minute;
    window.ScheduleTimerTimer();
    // Four minutes after A's refresh is short of its five-minute interval, so the schedule
    // requests nothing.
    EXPECT_EQ(window.Loaders().Count(), 0) << "not yet 5 minutes since the last refresh";
    Now += 1 * Minute;
    // At five minutes A is due again.
    window.ScheduleTimerTimer();
    EXPECT_EQ(window.Loaders().Count(), 1);
    TickUntilPoolEmpty();
    EXPECT_EQ(Server.Hits("/a.xml"), 2);

    // A code edited while the program runs counts at once: "B" was never refreshed.
    window.Reading->ChangeChannel(*Row(1), [](TXMLChannel& stored) { stored.SetAutoLoad(2); });
    window.ScheduleTimerTimer();
    EXPECT_TRUE(window.Loaders().Contains(Row(1)->Id()));
    TickUntilPoolEmpty();
    EXPECT_EQ(Server.Hits("/b.xml"), 1);
    // C's hour since its last refresh has not passed, so it was never fetched.
    EXPECT_EQ(Server.Hits("/c.xml"), 0);
    EXPECT_TRUE(Errors.empty());

    // The refresh times are kept for the next start.
    ASSERT_TRUE(CloseWindow());
    const auto saved = ReadDataXml();
    ASSERT_EQ(saved.size(), 3u);
    // A and B were both last refreshed at the current Now, since time did not move after A's
    // second refresh. C keeps the time set at the start of the test.
    EXPECT_EQ(saved[0]->LastRefresh(), Now);
    EXPECT_EQ(saved[1]->LastRefresh(), Now);
    EXPECT_EQ(saved[2]->LastRefresh(), T0 - 10 * Minute);
}

TEST_F(RefreshFreshnessTest, ChannelsOverdueAtStartComeWithinTheFirstMinuteNotAllAtOnce)
{
    std::vector<TChannelFixture> channels;
    for (int i = 0; i < 12; ++i) {
        Server.Add("/f" + std::to_string(i), testnet::Body(Feed("f" + std::to_string(i))));
        channels.push_back({"F" + std::to_string(i), Server.Url("/f" + std::to_string(i)), {}});
    }
    WriteDataXml(channels);
    TfRssMain& window = CreateWindowOnTestClock();
    for (int i = 0; i < 12; ++i)
        Window->Reading->ChangeChannel(*Row(i), [&](TXMLChannel& stored) { stored.SetAutoLoad(1); });  // never refreshed: all overdue

    std::vector<int> requested;
    // Steps the clock in 5-second steps over the start's spread. The loaders requested at each
    // step are counted before the ticks empty the pool.
    for (Now = T0; Now <= T0 + TRefreshScheduler::StartSpreadSeconds; Now += 5) {
        window.ScheduleTimerTimer();
        requested.push_back(window.Loaders().Count());
        TickUntilPoolEmpty();
    }
    int total = 0;
    for (int n : requested) {
        EXPECT_LT(n, 12) << "not all at once";
        total += n;
    }
    EXPECT_EQ(total, 12) << "each once within the first minute";
}

TEST_F(RefreshFreshnessTest, ManualRefreshAndScheduleNeverAbandonEachOthersDownloadsNeedlessly)
{
    testnet::TEndpoint slow = testnet::Body(Feed("a", 2));
    // a.xml answers slowly, so its download is still running when the other trigger arrives.
    slow.Delay = std::chrono::milliseconds(400);
    Server.Add("/a.xml", slow);
    Server.Add("/b.xml", testnet::Body(Feed("b", 2)));
    WriteDataXml({{"A", Server.Url("/a.xml"), {}}, {"B", Server.Url("/b.xml"), {}}});
    TfRssMain& window = CreateWindowOnTestClock();
    for (int i = 0; i < 2; ++i)
        Window->Reading->ChangeChannel(*Row(i), [&](TXMLChannel& stored) { stored.SetAutoLoad(1); });
    Now = T0 + TRefreshScheduler::StartSpreadSeconds;

    // The user's refresh runs; the schedule finds both due and leaves the downloads alone.
    window.AcRefresh->trigger();
    // Both channels are due, but both already have a running download, so the schedule adds no
    // loader.
    window.ScheduleTimerTimer();
    EXPECT_EQ(window.Loaders().Count(), 2);
    TickUntilPoolEmpty();
    EXPECT_EQ(Server.Hits("/a.xml"), 1);
    EXPECT_EQ(Server.Hits("/b.xml"), 1);
    // The feed was merged once, so its first article is still new.
    EXPECT_EQ(RowStatus(Row(0), 0), asNew) << "applied once";

    // A scheduled refresh runs; the user's refresh starts everything anew (its StopAll).
    Now += 10 * Minute;
    window.ScheduleTimerTimer();
    ASSERT_EQ(window.Loaders().Count(), 2);
    // Waiting for a's second hit makes sure the scheduled download is in flight when the manual
    // refresh comes.
    ASSERT_TRUE(testnet::TTestHttpServer::WaitFor([&] { return Server.Hits("/a.xml") == 2; }));
    window.AcRefresh->trigger();
    TickUntilPoolEmpty();
    // The manual refresh started a's download again: a third hit.
    EXPECT_EQ(Server.Hits("/a.xml"), 3);
    EXPECT_FALSE(Row(0)->Pending());
    EXPECT_FALSE(Row(1)->Pending());
    EXPECT_TRUE(Errors.empty());
}

TEST_F(RefreshFreshnessTest, ResultsLandingWhileADialogIsOpenAreAllApplied)
{
    std::vector<TChannelFixture> channels;
    for (int i = 0; i < 6; ++i) {
        Server.Add("/d" + std::to_string(i), testnet::Body(Feed("d" + std::to_string(i))));
        channels.push_back({"D" + std::to_string(i), Server.Url("/d" + std::to_string(i)), {}});
    }
    WriteDataXml(channels);
    TfRssMain& window = CreateWindowOnTestClock();
    for (int i = 0; i < 6; ++i)
        Window->Reading->ChangeChannel(*Row(i), [&](TXMLChannel& stored) { stored.SetAutoLoad(1); });
    Now = T0 + TRefreshScheduler::StartSpreadSeconds;
    window.ScheduleTimerTimer();
    // The dialogs are created before the action, so fSetup exists for the closer to check.
    window.CreateDialogs();

    // The settings dialog stays open until every row is fresh (or ten seconds pass).
    int freshWhileOpen = -1;
    QTimer closer;
    QElapsedTimer open;
    // Polls every 20 ms while the dialog's own loop runs. It starts the 10-second clock on the
    // first poll that finds the dialog visible, and closes the dialog once all six rows are fresh
    // or that time is up.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (!window.fSetup->isVisible())
            return;
        if (!open.isValid())
            open.start();
        if (FreshRowCount() == 6 || open.elapsed() > 10000) {
            freshWhileOpen = FreshRowCount();
            window.fSetup->done(mrCancel);
        }
    });
    closer.start(20);
    // trigger returns only after the dialog closes, so the assertions below see the state after
    // the dialog.
    window.AcSetup->trigger();
    closer.stop();
    EXPECT_EQ(freshWhileOpen, 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(TitleOf(i), "Kanál d" + std::to_string(i));
        EXPECT_EQ(ArticleRowCount(i), 1);
    }
    EXPECT_TRUE(Errors.empty());
}

// ---------------------------------------------------------------------------------------
// Conditional downloads

TEST_F(RefreshFreshnessTest, UnchangedFeedAnswers304AndKeepsTheArticlesAsTheyAre)
{
    testnet::TEndpoint feed = testnet::Body(Feed("a", 2));
    // Validators the server sends with the feed. Header values are compared as opaque strings.
    feed.Headers = {{"ETag", "\"v7\""}, {"Last-Modified", "Sat, 12 Dec 2026 10:00:00 GMT"}};
    feed.HonoursValidators = true;
    Server.Add("/a.xml", feed);
    // Same feed and headers, but this endpoint always sends the full body.
    testnet::TEndpoint ignoring = feed;
    ignoring.HonoursValidators = false;
    Server.Add("/b.xml", ignoring);
    WriteDataXml({{"A", Server.Url("/a.xml"), {}}, {"B", Server.Url("/b.xml"), {}}});
    TfRssMain& window = CreateWindowOnTestClock();

    // The first refresh downloads in full and keeps the validators.
    window.AcRefresh->trigger();
    TickUntilPoolEmpty();
    const TXMLChannel& a = Row(0)->Channel();
    EXPECT_EQ(a.ETag(), "\"v7\"");
    EXPECT_EQ(a.LastModified(), "Sat, 12 Dec 2026 10:00:00 GMT");
    ASSERT_EQ(ArticleRowCount(0), 2);
    EXPECT_EQ(RowStatus(Row(0), 0), asNew);
    EXPECT_EQ(RowStatus(Row(1), 0), asNew);

    Now += Minute;
    window.AcRefresh->trigger();
    TickUntilPoolEmpty();
    // The second request carried both stored validators back.
    EXPECT_EQ(Server.LastRequest("/a.xml")->Header("if-none-match"), "\"v7\"");
    EXPECT_EQ(Server.LastRequest("/a.xml")->Header("if-modified-since"), "Sat, 12 Dec 2026 10:00:00 GMT");
    EXPECT_EQ(Server.Hits("/a.xml"), 2) << "a 304 is not retried";
    EXPECT_FALSE(Row(0)->Pending());
    EXPECT_TRUE(Row(0)->FailureText().empty());
    EXPECT_EQ(ChannelLamp(window.RssTree->Icons(), Row(0)->Lamp()).cacheKey(), window.RssTree->Icons().Fresh.cacheKey());
    // A 304 merges nothing, so the articles from the first download keep status asNew.
    EXPECT_EQ(RowStatus(Row(0), 0), asNew) << "nothing merged: the new articles stay new";
    EXPECT_EQ(a.LastRefresh(), Now);
    EXPECT_EQ(a.ETag(), "\"v7\"");
    // The server that ignores the validators sends the feed again, merged as usual.
    EXPECT_EQ(Server.Hits("/b.xml"), 2);
    // The full second download of B is merged, and its first article, new after the first merge,
    // becomes unread.
    EXPECT_EQ(RowStatus(Row(1), 0), asUnread);
    // The summary counts both channels as updated, the one answered with 304 included.
    EXPECT_EQ(window.StatusText->text(), "Aktualizovány 2 kanály");

    ASSERT_TRUE(CloseWindow());
    const auto saved = ReadDataXml();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0]->ETag(), "\"v7\"");
    EXPECT_EQ(saved[0]->LastModified(), "Sat, 12 Dec 2026 10:00:00 GMT");
}

// ---------------------------------------------------------------------------------------
// Applying results

TEST_F(RefreshFreshnessTest, OneTickAppliesManyFinishedResults)
{
    std::vector<TChannelFixture> channels;
    for (int i = 0; i < 20; ++i) {
        Server.Add("/m" + std::to_string(i), testnet::Body(Feed("m" + std::to_string(i))));
        channels.push_back({"M" + std::to_string(i), Server.Url("/m" + std::to_string(i)), {}});
    }
    WriteDataXml(channels);
    TfRssMain& window = CreateWindowOnTestClock();
    window.AcRefresh->trigger();
    window.UpdateTimer->stop();
    // Waits until every loader has finished, with no tick in between, so one tick meets twenty
    // ready results.
    ASSERT_TRUE(WaitUntil([&] {
        for (int i = 0; i < 20; ++i)
            if (!window.Loaders().IsFinished(Row(i)->Id()))
                return false;
        return true;
    }));
    window.UpdateTimerTimer();
    window.UpdateTimer->stop();
    const int firstTick = FreshRowCount();
    EXPECT_GT(firstTick, 1) << "more than one result per tick";
    TickUntilPoolEmpty();
    EXPECT_EQ(FreshRowCount(), 20);
    EXPECT_EQ(window.StatusText->text(), "Aktualizováno 20 kanálů");
}

TEST_F(RefreshFreshnessTest, StalledServerHoldsUpNoneOfTheOtherChannels)
{
    // A second server holds the two stalled channels, apart from the ten that answer.
    testnet::TTestHttpServer stalled;
    stalled.Add("/stall", testnet::Stall());
    std::vector<TChannelFixture> channels = {{"S1", stalled.Url("/stall"), {}}, {"S2", stalled.Url("/stall"), {}}};
    for (int i = 0; i < 10; ++i) {
        Server.Add("/g" + std::to_string(i), testnet::Body(Feed("g" + std::to_string(i))));
        channels.push_back({"G" + std::to_string(i), Server.Url("/g" + std::to_string(i)), {}});
    }
    WriteDataXml(channels);
    TfRssMain& window = CreateWindowOnTestClock();
    window.AcRefresh->trigger();
    // The real timer applies them.
    EXPECT_TRUE(WaitUntil([&] { return FreshRowCount() == 10; }, 8000)) << "a stalled transfer waits 90 s";
    EXPECT_TRUE(Row(0)->Pending() && Row(1)->Pending());
    stalled.ReleaseStalls();
}

// ---------------------------------------------------------------------------------------
// Errors

TEST_F(RefreshFreshnessTest, FailedRefreshShowsTheErrorLampAndSaysWhyInTheHint)
{
    testnet::TRefusedPort refused;
    testnet::TEndpoint missing = testnet::Body("<html><body>Stránka nenalezena</body></html>");
    missing.Status = 404;
    Server.Add("/missing.xml", missing);
    Server.Add("/page.html", HtmlPage("Jen stránka", "<p>bez odkazu na kanál</p>"));
    Server.Add("/good.xml", testnet::Body(Feed("g")));
    // The fourth field is the stored description. The hint shows it on a line after the error
    // text.
    WriteDataXml({{"Chybí", Server.Url("/missing.xml"), {}, "Popis 1"},
                  {"Odmítá", refused.Url("/feed.xml"), {}, "Popis 2"},
                  {"Stránka", Server.Url("/page.html"), {}, "Popis 3"},
                  {"Dobrý", Server.Url("/good.xml"), {}}});
    TfRssMain& window = CreateWindowOnTestClock();
    window.AcRefresh->trigger();
    TickUntilPoolEmpty();

    struct TCase {
        TRefreshError error;
        QString hint;
    };
    // The cases follow the rows' order: 404 status, refused connection, page without a feed link.
    const TCase cases[] = {
        {{TRefreshFailure::HttpStatus, 404}, "Aktualizace selhala: server odpověděl chybou HTTP 404.\nPopis 1"},
        {{TRefreshFailure::NoConnection}, "Aktualizace selhala: k serveru se nelze připojit.\nPopis 2"},
        {{TRefreshFailure::NoFeedLink},
         "Aktualizace selhala: na adrese není kanál ani stránka, která by na kanál odkazovala.\nPopis 3"},
    };
    const TTreeIcons& icons = window.RssTree->Icons();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const TReadingChannel& channel = *Row(i);
        EXPECT_FALSE(channel.Pending());
        EXPECT_EQ(channel.FailureText(), RefreshErrorText(cases[i].error).toStdString());
        // Equal cache keys mean the row shows the very pixmap of the failed lamp.
        EXPECT_EQ(ChannelLamp(icons, channel.Lamp()).cacheKey(), icons.Failed.cacheKey());
        EXPECT_EQ(TRssTree::HintText(RowIndex(i)), cases[i].hint);
    }
    EXPECT_EQ(ChannelLamp(icons, Row(3)->Lamp()).cacheKey(), icons.Fresh.cacheKey());
    // The summary counts the one good channel as updated and the three others as failed.
    EXPECT_EQ(window.StatusText->text(), "Aktualizován 1 kanál, 3 s chybou");

    // Requested again, the row waits with the pending lamp; a success clears the error.
    Server.Add("/missing.xml", testnet::Body(Feed("zpět")));
    window.RssTree->setCurrentIndex(RowIndex(0));
    window.AcActualizeChannel->trigger();
    EXPECT_EQ(ChannelLamp(icons, Row(0)->Lamp()).cacheKey(), icons.Pending.cacheKey());
    // While the row is pending the hint shows only the description, without the old error.
    EXPECT_EQ(TRssTree::HintText(RowIndex(0)), "Popis 1");
    TickUntilPoolEmpty();
    EXPECT_TRUE(Row(0)->FailureText().empty());
    EXPECT_EQ(ChannelLamp(icons, Row(0)->Lamp()).cacheKey(), icons.Fresh.cacheKey());
    EXPECT_TRUE(Errors.empty());
}

// ---------------------------------------------------------------------------------------
// New articles while away

TEST_F(RefreshFreshnessTest, NewArticlesWhileMinimizedGiveOneMessageUnlessSwitchedOff)
{
    Server.Add("/a.xml", testnet::Body(Feed("a", 2)));
    Server.Add("/b.xml", testnet::Body(Feed("b", 3)));
    WriteDataXml({{"A", Server.Url("/a.xml"), {}}, {"B", Server.Url("/b.xml"), {}}});
    TfRssMain& window = CreateWindowOnTestClock();
    std::vector<std::pair<QString, QString>> messages;
    QObject::connect(&window, &TfRssMain::NewArticlesAnnounced,
                     [&](const QString& title, const QString& text) { messages.emplace_back(title, text); });

    // In view: no message.
    window.AcRefresh->trigger();
    TickUntilPoolEmpty();
    EXPECT_TRUE(messages.empty());

    // Minimized: one message sums up both channels, in the tree's order even when the
    // second channel's download ends first.
    testnet::TEndpoint slowA = testnet::Body(RssFeed("Kanál a", {{"další", "http://example.cz/a/dalsi"}}));
    // A's download is delayed so B's ends first. The message must still list A before B.
    slowA.Delay = std::chrono::milliseconds(300);
    Server.Add("/a.xml", slowA);
    // B brings "druhý" beside its stored b0, and A brings "další": one new article each, two in
    // all.
    Server.Add("/b.xml", testnet::Body(RssFeed("Kanál b", {{"druhý", "http://example.cz/b/druhy"},
                                                          {"b0", "http://example.cz/b/0"}})));
    window.showMinimized();
    ASSERT_TRUE(WaitUntil([&] { return window.isMinimized(); }, 5000));
    window.AcRefresh->trigger();
    TickUntilPoolEmpty();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].first, "2 nové články");
    EXPECT_EQ(messages[0].second, "Kanál a: 1\nKanál b: 1");

    // Nothing new: no message.
    Server.Add("/a.xml", testnet::Body(Feed("a", 2)));
    Server.Add("/b.xml", testnet::Body(Feed("b", 3)));
    window.AcRefresh->trigger();
    TickUntilPoolEmpty();
    EXPECT_EQ(messages.size(), 1u);

    // In the notification area: one message again.
    window.showNormal();
    window.TrayIcon->show();
    // The window is hidden with the tray icon shown, which counts as away like minimized.
    window.hide();
    Server.Add("/a.xml", testnet::Body(RssFeed("Kanál a", {{"třetí", "http://example.cz/a/treti"}})));
    window.AcRefresh->trigger();
    TickUntilPoolEmpty();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].first, "1 nový článek");
    EXPECT_EQ(messages[1].second, "Kanál a: 1");

    // Switched off in the settings.
    Data->SetStoredValue("NotifyNewArticles", false);
    Server.Add("/b.xml", testnet::Body(RssFeed("Kanál b", {{"nový", "http://example.cz/b/novy"}})));
    window.AcRefresh->trigger();
    TickUntilPoolEmpty();
    EXPECT_EQ(messages.size(), 2u);
}

TEST(RefreshTexts, CzechFormsOfTheNumbers)
{
    // The noun's form follows the count: 1 takes one form, 3 another, and 0 and 48 a third. The
    // failed count is added only when it is not zero.
    const std::tuple<int, int, QString> summaries[] = {
        {0, 0, "Aktualizováno 0 kanálů"},
        {1, 0, "Aktualizován 1 kanál"},
        {3, 1, "Aktualizovány 3 kanály, 1 s chybou"},
        {48, 2, "Aktualizováno 48 kanálů, 2 s chybou"},
    };
    for (const auto& [updated, failed, text] : summaries)
        EXPECT_EQ(RefreshSummaryText(updated, failed), text);
    EXPECT_EQ(NewArticlesTitle(1), "1 nový článek");
    EXPECT_EQ(NewArticlesTitle(4), "4 nové články");
    EXPECT_EQ(NewArticlesTitle(12), "12 nových článků");
    QList<TNewArticlesByChannel> seven;
    for (int i = 1; i <= 7; ++i)
        seven.push_back({QStringLiteral("K%1").arg(i), i});
    // At most five channels are listed; the remaining two of the seven are summed up as "a další
    // kanály (2)".
    EXPECT_EQ(NewArticlesText(seven), "K1: 1\nK2: 2\nK3: 3\nK4: 4\nK5: 5\na další kanály (2)");
}
