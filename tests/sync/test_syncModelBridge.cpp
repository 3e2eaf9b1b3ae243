// The synced account's part of the reading model: the server's state shown as folders,
// channels and articles, and the user's changes to them queued for the server.
#include "sync/uSyncModelBridge.h"

#include "settings/uSyncAccount.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TRemoteArticle Remote(qint64 id, qint64 feed, const QString& title, int day, bool unread = true, bool starred = false)
{
    TRemoteArticle a;
    a.Id = id;
    a.FeedId = feed;
    a.Title = title;
    a.Link = QStringLiteral("http://example.org/%1").arg(id);
    a.Content = title + QStringLiteral(" body");
    a.Updated = QDateTime(QDate(2024, 1, day), QTime(10, 0), Qt::UTC);
    a.Unread = unread;
    a.Starred = starred;
    return a;
}

// Members are built in declaration order, so Dir exists before Queue takes a path inside it, and
// Model and Queue exist before Bridge is given both.
class SyncModelBridge : public ::testing::Test {
protected:
    // The starting server state has category 7 holding feed 1 (Alfa) and an uncategorized feed 2
    // (Beta); Alfa has A1 already read, A2 unread and A3 unread and starred, and Beta has B1.
    SyncModelBridge()
    {
        // As the window wires it: the model's article signal goes to the bridge.
        QObject::connect(&Model, &TReadingModel::ArticleStateChanged,
                         [this](const TReadingChannel* channel, int index) { Bridge.NoteArticleState(*channel, index); });
        State.Categories.insert(7, {7, "Zprávy"});
        State.Feeds.insert(1, {1, 7, "Alfa", "http://example.org/a.xml", 2});
        State.Feeds.insert(2, {2, 0, "Beta", "http://example.org/b.xml", 1});
        for (const TRemoteArticle& a : {Remote(10, 1, "A1", 1, false), Remote(11, 1, "A2", 2),
                                        Remote(12, 1, "A3", 3, true, true), Remote(20, 2, "B1", 1)})
            State.Articles.insert(a.Id, a);
        // Only A2 gets an author and an enclosure, so a single article shows that both reach the
        // model.
        State.Articles[11].Author = "Eva";
        State.Articles[11].Enclosures = {{"http://example.org/a2.mp3", "audio/mpeg"}};
    }

    // Searches every channel in tree order and returns the first with that title, or null; the
    // tests use null to check that a feed's channel is gone.
    TReadingChannel* Channel(const char* title) const
    {
        for (TReadingChannel* channel : Model.ChannelsInTreeOrder())
            if (channel->Channel().Title() == title)
                return channel;
        return nullptr;
    }
    // Lists the titles in the stored order of the channel's articles, which the tests expect to be
    // newest first.
    static std::vector<std::string> Titles(const TReadingChannel& channel)
    {
        std::vector<std::string> titles;
        for (int i = 0; i < channel.Channel().ArticleCount(); ++i)
            titles.push_back(channel.Channel().Article(i)->Title());
        return titles;
    }
    // Returns -1 when no article has the title.
    static int IndexOf(const TReadingChannel& channel, const char* title)
    {
        for (int i = 0; i < channel.Channel().ArticleCount(); ++i)
            if (channel.Channel().Article(i)->Title() == title)
                return i;
        return -1;
    }

    QTemporaryDir Dir;
    TReadingModel Model;
    TSyncQueue Queue{Dir.filePath("sync-queue.json")};
    TSyncModelBridge Bridge{Model, Queue};
    TSyncState State;
};

} // namespace

// The own channel is added before Apply so the test can check that Apply leaves channels outside
// the account alone.
TEST_F(SyncModelBridge, StateBecomesTheAccountFolderWithCategoriesChannelsAndArticles)
{
    Model.AddChannel(std::make_unique<TXMLChannel>("Own", "", "", "http://own.example/feed"));
    // A limit of 51 exceeds every feed's article count here, so no article is dropped.
    Bridge.Apply(State, 51);

    TReadingFolder* account = SyncedAccountFolder(Model);
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->Account(), TtRssService);
    EXPECT_EQ(account->Parent(), &Model.Top());
    TReadingFolder* news = account->FindFolder("Zprávy");
    ASSERT_NE(news, nullptr);
    TReadingChannel* alfa = Channel("Alfa");
    TReadingChannel* beta = Channel("Beta");
    ASSERT_TRUE(alfa && beta);
    EXPECT_EQ(alfa->Folder(), news);
    EXPECT_EQ(beta->Folder(), account) << "the server's uncategorized feeds lie in the account's folder";
    EXPECT_EQ(alfa->Channel().SyncFeedId(), 1);
    EXPECT_EQ(alfa->Channel().RssLink(), "http://example.org/a.xml");
    EXPECT_FALSE(InSyncedAccount(*Channel("Own")));
    EXPECT_TRUE(InSyncedAccount(*alfa));

    // The dates are 3, 2 and 1 January, so A2 sits at index 1, which the next line reads.
    EXPECT_EQ(Titles(*alfa), (std::vector<std::string>{"A3", "A2", "A1"})) << "newest first";
    const TXMLArticle& a2 = *alfa->Channel().Article(1);
    EXPECT_EQ(a2.SyncId(), 11);
    EXPECT_EQ(a2.Link(), "http://example.org/11");
    EXPECT_EQ(a2.Description(), "A2 body");
    EXPECT_EQ(a2.Author(), "Eva");
    EXPECT_EQ(a2.Date(), QDateTime(QDate(2024, 1, 2), QTime(10, 0), Qt::UTC).toSecsSinceEpoch());
    ASSERT_EQ(a2.Enclosures().size(), 1u);
    EXPECT_EQ(a2.Enclosures()[0].Type, "audio/mpeg");
    // A server article that is unread arrives as asNew, not asUnread, while A1, read on the
    // server, arrives as asRead.
    EXPECT_EQ(a2.Status(), asNew);
    EXPECT_EQ(alfa->Channel().Article(2)->Status(), asRead);
    EXPECT_TRUE(alfa->Channel().Article(0)->Starred());
    EXPECT_TRUE(Queue.IsEmpty()) << "what comes from the server is never queued back";
}

TEST_F(SyncModelBridge, LaterStatesChangeFlagsMoveAndRemoveFeedsAndKeepTheLimit)
{
    Bridge.Apply(State, 51);
    TReadingChannel* alfa = Channel("Alfa");
    const int a2 = IndexOf(*alfa, "A2");

    // Read on the phone, a feed moved to another category, one unsubscribed, one new.
    State.Articles[11].Unread = false;
    State.Articles[10].Unread = true;
    // Category 0 moves Alfa out of Zprávy and straight into the account's folder.
    State.Feeds[1].CategoryId = 0;
    State.Feeds.remove(2);
    State.Articles.remove(20);
    State.Feeds.insert(3, {3, 7, "Gama", "http://example.org/c.xml", 0});
    // Gama gets C1 to C4 with ids 31 to 34 and dates 1 to 4 January.
    for (int day = 1; day <= 4; ++day)
        State.Articles.insert(30 + day, Remote(30 + day, 3, QStringLiteral("C%1").arg(day), day));
    Bridge.Apply(State, 51);

    TReadingFolder* account = SyncedAccountFolder(Model);
    EXPECT_EQ(alfa->Folder(), account);
    EXPECT_EQ(alfa->Channel().Article(a2)->Status(), asRead);
    EXPECT_EQ(alfa->Channel().Article(IndexOf(*alfa, "A1"))->Status(), asUnread);
    EXPECT_EQ(Channel("Beta"), nullptr);
    ASSERT_NE(Channel("Gama"), nullptr);
    EXPECT_EQ(Channel("Gama")->Folder(), account->FindFolder("Zprávy"));
    // Zprávy remains because Gama now lies in it, even though Alfa has left.
    EXPECT_EQ(Model.Folders().size(), 2u) << "one account folder, one category";
    EXPECT_TRUE(Queue.IsEmpty());

    // The account's folder removed by the user: its channels, left at the top, go back.
    Model.RemoveFolder(*account);
    Bridge.Apply(State, 51);
    account = SyncedAccountFolder(Model);
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(alfa->Folder(), account);
    // Only Alfa and Gama count, so channels left at the top are reused rather than created again.
    EXPECT_EQ(Model.ChannelCount(), 2) << "no channel twice";

    // The newest articles up to the limit.
    Bridge.Apply(State, 2);
    // With limit 2 Gama keeps its two newest, C4 and C3, and Alfa drops A1.
    EXPECT_EQ(Titles(*Channel("Gama")), (std::vector<std::string>{"C4", "C3"}));
    EXPECT_EQ(Titles(*alfa), (std::vector<std::string>{"A3", "A2"}));

    // A starred article older than the limit stays.
    State.Articles[10].Starred = true;
    Bridge.Apply(State, 1);
    // With limit 1 Alfa keeps A3 as its newest and A1 because it is now starred, even though A1
    // was dropped at limit 2; A2, neither newest nor starred, goes.
    EXPECT_EQ(Titles(*alfa), (std::vector<std::string>{"A3", "A1"}));
}

TEST_F(SyncModelBridge, UserChangesAreQueuedOnceAndSurviveAStaleState)
{
    Bridge.Apply(State, 51);
    TReadingChannel& alfa = *Channel("Alfa");
    const int a2 = IndexOf(alfa, "A2");

    Model.SetArticleStatus(alfa, a2, asRead);
    Model.SetArticleStatus(alfa, a2, asUnread); // back to unread: sent as such
    // A3 came in as asNew, so only the two changes to A2 are queued.
    Model.SetArticleStatus(alfa, IndexOf(alfa, "A3"), asUnread); // new to unread: no change for the server
    ASSERT_EQ(Queue.Changes().size(), 2);
    EXPECT_EQ(Queue.Changes()[0], TSyncChange::Read({11}, true));
    EXPECT_EQ(Queue.Changes()[1], TSyncChange::Read({11}, false));

    // A star changed the way the article commands change it.
    Model.ChangeArticles(alfa, [&](TXMLChannel& stored) { stored.Article(a2)->SetStarred(true); }, alfa.ShownArticles());
    emit Model.ArticleStateChanged(&alfa, a2);
    EXPECT_EQ(Queue.Changes().back(), TSyncChange::Starred({11}, true));

    // Mark the channel read: one catch-up naming the articles that were not read.
    Bridge.NoteMarkRead(alfa);
    Model.MarkRead(alfa);
    EXPECT_EQ(Queue.Changes().back(), TSyncChange::CatchUp(1, false, {12, 11}));
    Bridge.NoteMarkRead(alfa);
    // Two reads, one star and one catch-up make four; a second catch-up, with no unread articles
    // left, adds nothing.
    EXPECT_EQ(Queue.Changes().size(), 4) << "nothing left to catch up";

    // A sync that started before these changes brings the old flags: the queue wins.
    Bridge.Apply(State, 51);
    EXPECT_EQ(alfa.Channel().Article(a2)->Status(), asRead);
    EXPECT_TRUE(alfa.Channel().Article(a2)->Starred());
    EXPECT_EQ(Queue.Changes().size(), 4);
}

TEST_F(SyncModelBridge, ChannelsAddedOrDeletedInTheAccountSubscribeAndUnsubscribe)
{
    Bridge.Apply(State, 51);
    TReadingFolder& news = *SyncedAccountFolder(Model)->FindFolder("Zprávy");
    TReadingChannel& added = Model.AddChannel(std::make_unique<TXMLChannel>("Nový", "", "", "http://example.org/n.xml"), &news);
    // The channel lies in Zprávy, so its subscription carries that folder's server category, 7.
    Bridge.NoteChannelAdded(added);
    EXPECT_EQ(Queue.Changes().back(), TSyncChange::Subscribe("http://example.org/n.xml", 7));
    TReadingChannel& own = Model.AddChannel(std::make_unique<TXMLChannel>("Own", "", "", "http://own.example/feed"));
    // A channel at the top, outside the account, queues nothing.
    Bridge.NoteChannelAdded(own);
    EXPECT_EQ(Queue.Changes().size(), 1) << "a channel of one's own is none of the server's business";

    // The server has it after the next sync: the channel is adopted, not doubled.
    State.Feeds.insert(4, {4, 7, "Nový na serveru", "http://example.org/n.xml", 1});
    State.Articles.insert(40, Remote(40, 4, "N1", 5));
    Bridge.Apply(State, 51);
    EXPECT_EQ(added.Channel().SyncFeedId(), 4);
    EXPECT_EQ(Titles(added), (std::vector<std::string>{"N1"}));
    // Zprávy holds Alfa and the adopted channel, not a third copy.
    EXPECT_EQ(Model.ChannelsOf(news).size(), 2u);

    Bridge.NoteChannelRemoved(*Channel("Beta"));
    // The unsubscription names both Beta's server feed id and its URL.
    EXPECT_EQ(Queue.Changes().back(), TSyncChange::Unsubscribe(2, "http://example.org/b.xml"));
}

// SyncedMoveRefusal returns a non-empty reason when a move is refused and an empty string when it
// is allowed.
TEST_F(SyncModelBridge, MovesIntoOutOfAndInsideTheAccountAreRefused)
{
    Bridge.Apply(State, 51);
    TReadingFolder& account = *SyncedAccountFolder(Model);
    TReadingFolder& news = *account.FindFolder("Zprávy");
    TReadingFolder& mine = *Model.AddFolder(Model.Top(), "Moje");
    TReadingChannel& own = Model.AddChannel(std::make_unique<TXMLChannel>("Own", "", "", "http://own.example/feed"));
    TReadingChannel& alfa = *Channel("Alfa");
    TReadingChannel& beta = *Channel("Beta");

    struct TCase {
        const char* What;
        std::vector<TReadingFolder*> Folders;
        std::vector<TReadingChannel*> Channels;
        TReadingFolder* Target;
        bool Refused;
    };
    // Allowed moves keep every item where it was in the account's structure, such as within its
    // category or among the top folders; crossing the account's border either way, or moving
    // between its folders, is refused.
    const std::vector<TCase> cases{
        {"account channel to another category", {}, {&alfa}, &account, true},
        {"account channel out of the account", {}, {&beta}, &Model.Top(), true},
        {"own channel into a category", {}, {&own}, &news, true},
        {"own folder into the account", {&mine}, {}, &account, true},
        {"category out of the account", {&news}, {}, &Model.Top(), true},
        {"account folder into an own folder", {&account}, {}, &mine, true},
        {"account channel to another place in its category", {}, {&alfa}, &news, false},
        {"account folder among the top folders", {&account}, {}, &Model.Top(), false},
        {"own channel into an own folder", {}, {&own}, &mine, false},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(!SyncedMoveRefusal(c.Folders, c.Channels, *c.Target).isEmpty(), c.Refused) << c.What;
}

TEST_F(SyncModelBridge, AForgottenAccountLeavesAnOrdinaryFolderThatANewAccountDoesNotTakeOver)
{
    Bridge.Apply(State, 51);
    TReadingFolder* old = SyncedAccountFolder(Model);
    ASSERT_NE(old, nullptr);
    TReadingChannel* alfa = Channel("Alfa");
    // The starred change is queued, so the next lines can show that ForgetAccount clears it.
    ASSERT_TRUE(Model.SetArticleStarred(*alfa, IndexOf(*alfa, "A2"), true));
    ASSERT_FALSE(Queue.IsEmpty());

    Bridge.ForgetAccount();
    EXPECT_EQ(SyncedAccountFolder(Model), nullptr);
    EXPECT_TRUE(Queue.IsEmpty()) << "nothing goes to a server of an account that is gone";
    EXPECT_EQ(alfa->Folder(), old->FindFolder("Zprávy")) << "folders, channels and articles stay";
    EXPECT_EQ(Titles(*alfa), (std::vector<std::string>{"A3", "A2", "A1"}));
    EXPECT_TRUE(alfa->Channel().Article(1)->Starred());
    for (TReadingChannel* channel : {alfa, Channel("Beta")}) {
        EXPECT_FALSE(InSyncedAccount(*channel)) << "refreshed from its feed as the user's own";
        // The server feed id drops to 0, which stops the later Apply from matching these channels
        // to the other server's feed 1.
        EXPECT_EQ(channel->Channel().SyncFeedId(), 0);
    }

    // Another server numbers its feeds from 1 as well: its feed 1 is a new channel of the
    // new account's folder, and the old channel stays the user's.
    TSyncState other;
    other.Feeds.insert(1, {1, 0, "Gama", "http://other.example/g.xml", 1});
    other.Articles.insert(30, Remote(30, 1, "G1", 5));
    // The bridge is given an empty known state before the other server's first Apply.
    Bridge.Know(TSyncState());
    Bridge.Apply(other, 51);
    TReadingFolder* account = SyncedAccountFolder(Model);
    ASSERT_NE(account, nullptr);
    // A new account folder is made instead of reusing the old one, which is now an ordinary
    // folder.
    EXPECT_NE(account, old);
    ASSERT_NE(Channel("Gama"), nullptr);
    EXPECT_TRUE(account->Holds(*Channel("Gama")));
    EXPECT_EQ(alfa->Folder(), old->FindFolder("Zprávy"));
    EXPECT_EQ(Titles(*alfa), (std::vector<std::string>{"A3", "A2", "A1"}));
}
