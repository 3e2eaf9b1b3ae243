// The Tiny Tiny RSS account in the real window on the offscreen platform, against the
// real server of the test run: the account's folder from the syncs, the user's changes
// reaching the server (also after it was away, across a restart), and the reason of a
// failed sync on the account's folder.

#include "settings/uSyncAccount.h"
#include "sync/uSyncError.h"
#include "sync/uSyncModelBridge.h"
#include "tests/sync/uTtRssTestServer.h"
#include "tests/ui/main/uMainWindowFixture.h"
#include "ui/main/uSyncRunner.h"

#include <QAction>
#include <QMap>
#include <QSet>
#include <QTest>

using namespace ttrsstest;

namespace {

constexpr int SyncWaitMs = 60000;

class SyncAccountWindow : public TMainWindowTest {
protected:
    void SetUp() override
    {
        TMainWindowTest::SetUp();
        ASSERT_TRUE(TServer::Get().Ready()) << "no Tiny Tiny RSS test server (the ttrss fixture)";
        qputenv("ZORVANE_KEYRING", "off");
        User = TServer::Get().NewUser();
        WriteSettings([](TData& data) { data.SetStoredValue("AutoActualize", false); });
    }
    void TearDown() override
    {
        TMainWindowTest::TearDown();
        qunsetenv("ZORVANE_KEYRING");
    }

    static TServer& Ttrss() { return TServer::Get(); }

    void StoreAccount(const QString& password)
    {
        TSyncAccount account;
        account.ServerUrl = Ttrss().Url().toStdString();
        account.User = User.toStdString();
        account.Password = password.toStdString();
        SaveSyncAccount(account);
    }

    TfRssMain& Start()
    {
        TfRssMain& window = CreateWindow();
        window.FirstRunPending = false;
        QObject::connect(window.SyncRunner, &TSyncRunner::SyncEnded, [this](bool ok, const QString&) {
            ++SyncsEnded;
            LastSyncOk = ok;
        });
        return window;
    }
    void Restart()
    {
        ASSERT_TRUE(CloseWindow());
        DestroyWindow();
        Start();
    }

    // Waits for the next sync to end (a sync the call starts, or one already running).
    bool SyncEnds(const std::function<void()>& start = {})
    {
        const int before = SyncsEnded;
        if (start)
            start();
        return WaitUntil([&] { return SyncsEnded > before && !Window->SyncRunner->Running(); }, SyncWaitMs);
    }
    // The queued changes have gone to the server.
    bool QueueSent()
    {
        return WaitUntil([&] { return Window->SyncRunner->Queue().IsEmpty() && !Window->SyncRunner->Running(); },
                         SyncWaitMs);
    }

    TReadingFolder* AccountFolder() const { return SyncedAccountFolder(*Window->Reading); }
    TReadingChannel* ChannelTitled(const std::string& title) const
    {
        for (TReadingChannel* channel : Channels())
            if (channel->Channel().Title() == title)
                return channel;
        return nullptr;
    }
    static int ArticleTitled(const TReadingChannel& channel, const std::string& title)
    {
        for (int i = 0; i < channel.Channel().ArticleCount(); ++i)
            if (channel.Channel().Article(i)->Title() == title)
                return i;
        return -1;
    }

    TTtRssApi& Phone()
    {
        if (!FPhone)
            FPhone = std::make_unique<TTtRssApi>(Ttrss().Endpoint(User));
        return *FPhone;
    }
    QString Subscribe(const QString& name, const QList<TItem>& items, qint64 category = 0)
    {
        const QString url = Ttrss().WriteFeed(name, items);
        Phone().Subscribe(url, category);
        return url;
    }
    QSet<qint64> OnServer(const QString& view)
    {
        QSet<qint64> ids;
        for (const TRemoteArticle& a : Phone().Headlines(AllArticlesFeed, 0, 0, false, view))
            ids.insert(a.Id);
        return ids;
    }

    QString User;
    int SyncsEnded = 0;
    bool LastSyncOk = false;

private:
    std::unique_ptr<TTtRssApi> FPhone;
};

} // namespace

TEST_F(SyncAccountWindow, AccountFolderFromTheServerAndTheUsersChangesGoBack)
{
    const QString suffix = QString::number(QDateTime::currentMSecsSinceEpoch());
    const qint64 news = Ttrss().NewCategory(User, "Zprávy");
    Subscribe("alfa-" + suffix + ".xml", {{"A1", "Eva"}, {"A2"}, {"A3", "", "http://example.org/a3.mp3"}}, news);
    Subscribe("beta-" + suffix + ".xml", {{"B1"}, {"B2"}});
    Ttrss().UpdateFeeds();
    StoreAccount(Password);
    // A channel of one's own beside the account keeps refreshing from its site.
    Server.Add("/own.xml", testnet::Body(RssFeed("Vlastní", {{"V1", Server.Url("/v1")}})));
    WriteDataXml({{"Vlastní", Server.Url("/own.xml"), {}}});

    TfRssMain& window = Start();
    ASSERT_TRUE(SyncEnds()) << "the sync at the start";
    ASSERT_TRUE(LastSyncOk) << window.StatusText->text().toStdString();
    TReadingFolder* account = AccountFolder();
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->Parent(), &window.Reading->Top());
    EXPECT_TRUE(account->FailureText().empty());
    TReadingFolder* category = account->FindFolder("Zprávy");
    ASSERT_NE(category, nullptr);
    TReadingChannel* alfa = ChannelTitled("alfa-" + suffix.toStdString() + ".xml");
    TReadingChannel* beta = ChannelTitled("beta-" + suffix.toStdString() + ".xml");
    ASSERT_TRUE(alfa && beta);
    EXPECT_EQ(alfa->Folder(), category);
    EXPECT_EQ(beta->Folder(), account);
    EXPECT_EQ(ShownTitles(*alfa), (std::vector<std::string>{"A3", "A2", "A1"}));
    const TXMLArticle& a1 = *alfa->Channel().Article(2);
    EXPECT_EQ(a1.Author(), "Eva");
    EXPECT_NE(a1.Description().find("A1 body"), std::string::npos);
    EXPECT_EQ(a1.Date(), QDateTime(QDate(2024, 1, 1), QTime(10, 0), Qt::UTC).toSecsSinceEpoch());
    EXPECT_EQ(alfa->Channel().Article(0)->Enclosures().size(), 1u);
    EXPECT_EQ(a1.Status(), asNew);
    EXPECT_TRUE(window.StatusText->text().startsWith("Synchronizováno s Tiny Tiny RSS")) << window.StatusText->text().toStdString();

    // F5: the own channel comes from its site, the account's channels from the server only.
    std::vector<int> pendingAccountRows;
    QObject::connect(window.Reading, &TReadingModel::ChannelChanged, [&](const TReadingChannel* channel) {
        if (channel->Pending() && InSyncedAccount(*channel))
            pendingAccountRows.push_back(channel->Id());
    });
    ASSERT_TRUE(SyncEnds([&] { window.AcRefresh->trigger(); }));
    ASSERT_TRUE(WaitUntil([&] { return ShownTitles(*ChannelTitled("Vlastní")) == std::vector<std::string>{"V1"}; }));
    EXPECT_TRUE(pendingAccountRows.empty());

    // A read, a star (as the article commands change one) and a whole channel marked read.
    const qint64 a1Id = a1.SyncId(), a2Id = alfa->Channel().Article(1)->SyncId();
    window.Reading->SetArticleStatus(*alfa, ArticleTitled(*alfa, "A1"), asRead);
    const int a2 = ArticleTitled(*alfa, "A2");
    window.Reading->ChangeArticles(*alfa, [&](TXMLChannel& stored) { stored.Article(a2)->SetStarred(true); },
                                   alfa->ShownArticles());
    emit window.Reading->ArticleStateChanged(alfa, a2);
    window.RssTree->setCurrentIndex(window.RssTree->IndexOf(*beta));
    window.AcMarkChannelRead->trigger();
    EXPECT_FALSE(window.SyncRunner->Queue().IsEmpty());
    ASSERT_TRUE(QueueSent());
    const QSet<qint64> unread = OnServer("unread");
    EXPECT_FALSE(unread.contains(a1Id));
    EXPECT_TRUE(unread.contains(a2Id));
    EXPECT_TRUE(OnServer("marked").contains(a2Id));
    for (int i = 0; i < beta->Channel().ArticleCount(); ++i)
        EXPECT_FALSE(unread.contains(beta->Channel().Article(i)->SyncId())) << "the channel's catch-up";

    // Read on the phone, a feed added there: the next sync shows both.
    Phone().SetArticles({a2Id}, TArticleField::Unread, false);
    Subscribe("gama-" + suffix + ".xml", {{"G1"}});
    Ttrss().UpdateFeeds();
    ASSERT_TRUE(SyncEnds([&] { window.AcRefresh->trigger(); }));
    EXPECT_EQ(alfa->Channel().Article(ArticleTitled(*alfa, "A2"))->Status(), asRead);
    ASSERT_NE(ChannelTitled("gama-" + suffix.toStdString() + ".xml"), nullptr);

    // A channel added into the category and one deleted: subscribed and unsubscribed there.
    const QString deltaUrl = Ttrss().WriteFeed("delta-" + suffix + ".xml", {{"X1"}});
    TReadingChannel* added =
        window.UpdateChannelNode(-1, std::make_unique<TXMLChannel>("Nový", "", "", deltaUrl.toStdString()), category);
    window.Reading->RemoveChannel(*ChannelTitled("gama-" + suffix.toStdString() + ".xml"));
    ASSERT_TRUE(QueueSent());
    QMap<QString, qint64> categoryOnServer;
    for (const TRemoteFeed& feed : Phone().Feeds())
        categoryOnServer.insert(feed.FeedUrl, feed.CategoryId);
    EXPECT_EQ(categoryOnServer.value(deltaUrl, -1), news);
    EXPECT_EQ(categoryOnServer.size(), 3) << "alfa, beta and the new one; gama is gone";
    ASSERT_NE(added, nullptr);
    EXPECT_NE(added->Channel().SyncFeedId(), 0) << "the server's feed is the added channel, not a second one";
    EXPECT_EQ(added->Folder(), category);

    // Moving an account's channel is refused with the reason.
    Errors.clear();
    EXPECT_FALSE(window.Reading->Move({}, {alfa}, *account));
    EXPECT_EQ(alfa->Folder(), category);
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_TRUE(Errors[0].contains("nelze přesouvat")) << Errors[0].toStdString();

    // data.xml ties the channels and articles to the server; a restart shows them before its sync.
    Restart();
    ASSERT_NE(AccountFolder(), nullptr);
    TReadingChannel* alfaAgain = ChannelTitled("alfa-" + suffix.toStdString() + ".xml");
    ASSERT_NE(alfaAgain, nullptr);
    EXPECT_EQ(alfaAgain->Folder(), AccountFolder()->FindFolder("Zprávy"));
    EXPECT_EQ(alfaAgain->Channel().Article(ArticleTitled(*alfaAgain, "A1"))->SyncId(), a1Id);
    ASSERT_TRUE(SyncEnds());
    EXPECT_TRUE(LastSyncOk);
    EXPECT_EQ(Window->Reading->Folders().size(), 2u) << "the account's folder and its category, not made twice";
    EXPECT_EQ(Window->Reading->ChannelCount(), 4);
}

TEST_F(SyncAccountWindow, FailedSyncShowsItsReasonAndChangesWaitForTheServerAcrossARestart)
{
    const QString feedName = "delta-" + QString::number(QDateTime::currentMSecsSinceEpoch()) + ".xml";
    Subscribe(feedName, {{"D1"}, {"D2"}});
    Ttrss().UpdateFeeds();
    StoreAccount("wrong-password");

    TfRssMain& window = Start();
    ASSERT_TRUE(SyncEnds());
    EXPECT_FALSE(LastSyncOk);
    ASSERT_NE(AccountFolder(), nullptr);
    const QString wrongLogin = SyncFailureText(TSyncFailure::WrongLogin);
    EXPECT_EQ(QString::fromStdString(AccountFolder()->FailureText()), wrongLogin);
    const QModelIndex folderRow = window.RssTree->IndexOf(*AccountFolder());
    EXPECT_EQ(folderRow.data(Qt::ToolTipRole).toString(), wrongLogin);
    EXPECT_EQ(folderRow.data(TChannelItemModel::LampRole).toInt(), static_cast<int>(TChannelLamp::Failed));
    EXPECT_TRUE(window.StatusText->text().contains(wrongLogin));

    // The right password, as the settings dialog stores it.
    StoreAccount(Password);
    ASSERT_TRUE(SyncEnds([&] { window.SyncRunner->AccountChanged(); }));
    ASSERT_TRUE(LastSyncOk);
    EXPECT_TRUE(AccountFolder()->FailureText().empty());
    ASSERT_EQ(AccountFolder()->ChannelCount(), 1);
    TReadingChannel* delta = AccountFolder()->ChannelAt(0);
    const qint64 d1 = delta->Channel().Article(ArticleTitled(*delta, "D1"))->SyncId();

    // The server goes away; a read waits in the queue, also over a restart.
    Ttrss().StopWeb();
    window.Reading->SetArticleStatus(*delta, ArticleTitled(*delta, "D1"), asRead);
    ASSERT_TRUE(SyncEnds());
    EXPECT_FALSE(LastSyncOk);
    EXPECT_EQ(QString::fromStdString(AccountFolder()->FailureText()), SyncFailureText(TSyncFailure::NoServer));
    EXPECT_EQ(window.SyncRunner->Queue().Changes().size(), 1);
    Restart();
    EXPECT_EQ(Window->SyncRunner->Queue().Changes(), (QList<TSyncChange>{TSyncChange::Read({d1}, true)}));
    ASSERT_TRUE(SyncEnds()) << "the sync at the start, still without the server";
    EXPECT_EQ(Window->SyncRunner->Queue().Changes().size(), 1);

    Ttrss().StartWeb();
    ASSERT_TRUE(SyncEnds([&] { Window->AcRefresh->trigger(); }));
    EXPECT_TRUE(LastSyncOk);
    EXPECT_TRUE(Window->SyncRunner->Queue().IsEmpty());
    EXPECT_TRUE(AccountFolder()->FailureText().empty());
    EXPECT_FALSE(OnServer("unread").contains(d1));
    TReadingChannel* deltaAgain = AccountFolder()->ChannelAt(0);
    EXPECT_EQ(deltaAgain->Channel().Article(ArticleTitled(*deltaAgain, "D1"))->Status(), asRead);

    // The account removed in the settings: its folder stays with the channel and its
    // articles, now the user's own, refreshed from its feed; nothing waits for the server.
    TReadingFolder* folder = AccountFolder();
    ForgetSyncAccount();
    Window->SyncRunner->AccountChanged();
    EXPECT_EQ(AccountFolder(), nullptr);
    EXPECT_EQ(deltaAgain->Folder(), folder);
    EXPECT_FALSE(InSyncedAccount(*deltaAgain));
    EXPECT_EQ(deltaAgain->Channel().Article(ArticleTitled(*deltaAgain, "D1"))->Status(), asRead);
    Window->Reading->SetArticleStatus(*deltaAgain, ArticleTitled(*deltaAgain, "D2"), asRead);
    EXPECT_TRUE(Window->SyncRunner->Queue().IsEmpty());
    Ttrss().WriteFeed(feedName, {{"D1"}, {"D2"}, {"D3"}});
    Window->AcRefresh->trigger();
    EXPECT_TRUE(WaitUntil([&] { return ArticleTitled(*deltaAgain, "D3") >= 0; }, SyncWaitMs));
    const std::string title = deltaAgain->Channel().Title();
    const int syncsBefore = SyncsEnded;
    Restart();
    ASSERT_NE(ChannelTitled(title), nullptr);
    EXPECT_FALSE(InSyncedAccount(*ChannelTitled(title)));
    EXPECT_EQ(AccountFolder(), nullptr);
    QTest::qWait(500);
    EXPECT_EQ(SyncsEnded, syncsBefore) << "no sync without an account";
}
