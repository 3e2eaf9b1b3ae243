// The Tiny Tiny RSS client against the real server of the test run, and against servers
// that are not one (the loopback test server of the net tests).
#include "sync/uTtRssApi.h"
#include "sync/uSyncAccountData.h"

#include "uTtRssTestServer.h"
#include "../net/uTestHttpServer.h"

#include <QSet>

#include <algorithm>

using namespace ttrsstest;
using namespace std::chrono_literals;

namespace {

class TtRssApi : public TServerTest {};

// Returns no value when login succeeds, or the error's failure kind; each error must also carry a
// reason.
std::optional<TSyncFailure> LoginFailure(const TSyncEndpoint& endpoint, std::chrono::milliseconds timeout = 10s)
{
    TTtRssApi api(endpoint);
    api.SetTimeout(timeout);
    try {
        api.Login();
        return std::nullopt;
    } catch (const ESyncError& error) {
        EXPECT_FALSE(error.Reason().isEmpty());
        return error.Failure();
    }
}

// Keeps the articles' order, so the tests compare ordered lists.
QList<qint64> IdsOf(const QList<TRemoteArticle>& articles)
{
    QList<qint64> ids;
    for (const TRemoteArticle& a : articles)
        ids.append(a.Id);
    return ids;
}

} // namespace

TEST(TtRssApiAddress, ApiFolderIsAddedOnce)
{
    // ApiUrl trims spaces, adds "api/" only when the address does not already end in it, ends it
    // with a slash and assumes http when no scheme is given.
    const std::pair<const char*, const char*> cases[] = {
        {"http://h/tt-rss", "http://h/tt-rss/api/"},
        {"http://h/tt-rss/", "http://h/tt-rss/api/"},
        {"http://h/tt-rss/api", "http://h/tt-rss/api/"},
        {" https://h/api/ ", "https://h/api/"},
        {"h:8080", "http://h:8080/api/"},
    };
    for (const auto& [given, expected] : cases)
        EXPECT_EQ(TTtRssApi::ApiUrl(given), QString(expected)) << given;
}

TEST_F(TtRssApi, LoginOutcomes)
{
    testnet::TTestHttpServer web;
    // This page answers at the API path with HTML, so the client finds something there that is not
    // a sync server.
    web.Add("/api/", testnet::Body("<html><body>Hello</body></html>"));
    web.Add("/slow/api/", testnet::Stall());
    const QString user = Server().NewUser();
    const struct {
        const char* name;
        TSyncEndpoint endpoint;
        std::optional<TSyncFailure> failure;
    } cases[] = {
        {"right login", Server().Endpoint(user), std::nullopt},
        {"wrong password", {Server().Url(), user, "wrong"}, TSyncFailure::WrongLogin},
        {"unknown user", {Server().Url(), "nobody-here", Password}, TSyncFailure::WrongLogin},
        {"API off", {Server().Url(), Server().Env("TTRSS_NOAPI_USER"), Password}, TSyncFailure::ApiDisabled},
        {"nothing listening", {"http://127.0.0.1:1/", user, Password}, TSyncFailure::NoServer},
        {"a web page", {QString::fromStdString(web.Url("/")), user, Password}, TSyncFailure::NotSyncServer},
        {"server silent", {QString::fromStdString(web.Url("/slow/")), user, Password}, TSyncFailure::TimedOut},
    };
    // The 2 s timeout is shorter than the default so the stalled case ends quickly as TimedOut.
    for (const auto& c : cases)
        EXPECT_EQ(LoginFailure(c.endpoint, 2s), c.failure) << c.name;
    // The stalled request is let go only after every case has run.
    web.ReleaseStalls();
}

TEST_F(TtRssApi, ConnectionTestGivesTheReasonInCzech)
{
    const std::string user = Server().NewUser().toStdString(), url = Server().Url().toStdString();
    // An empty string means the connection works, and otherwise the text for the failure kind is
    // returned.
    EXPECT_EQ(TestSyncConnection({TtRssService, url, user, Password.toStdString()}), QString());
    EXPECT_EQ(TestSyncConnection({TtRssService, url, user, "wrong"}), SyncFailureText(TSyncFailure::WrongLogin));
    EXPECT_EQ(TestSyncConnection({TtRssService, "http://127.0.0.1:1/", user, ""}),
              QStringLiteral("Na této adrese žádný server neodpovídá."));
}

TEST_F(TtRssApi, ForgottenSessionIsOpenedOnceMore)
{
    const QString user = Server().NewUser();
    TTtRssApi api(Server().Endpoint(user));
    EXPECT_GE(api.ApiLevel(), 15);  // login + call
    EXPECT_EQ(api.CallCount(), 2);
    Server().Psql("DELETE FROM ttrss_sessions;");
    EXPECT_GE(api.ApiLevel(), 15);  // refused, login, call again
    EXPECT_EQ(api.CallCount(), 5);
}

TEST_F(TtRssApi, FeedsHeadlinesAndFlags)
{
    const QString user = Server().NewUser();
    TTtRssApi api(Server().Endpoint(user));
    const qint64 category = Server().NewCategory(user, "Zprávy");
    const QString name = UniqueName("api");
    // Three items: one with an author, one with an enclosure and one with a title only.
    const QString url = Server().WriteFeed(name, {{"Jedna", "Eva", ""}, {"Dvě", "", "http://example.org/a.mp3"}, {"Tři"}});
    const qint64 feedId = api.Subscribe(url, category);
    ASSERT_GT(feedId, 0);
    EXPECT_EQ(api.Subscribe(url, category), feedId) << "subscribing twice gives the same feed";
    // The server fetches the new feed's items only at this step.
    Server().UpdateFeeds();

    const QList<TRemoteFeed> feeds = api.Feeds();
    ASSERT_EQ(feeds.size(), 1);
    EXPECT_EQ(feeds[0].FeedUrl, url);
    EXPECT_EQ(feeds[0].CategoryId, category);
    const QList<TRemoteCategory> cats = api.Categories();
    EXPECT_TRUE(std::any_of(cats.begin(), cats.end(), [&](auto& c) { return c.Id == category && c.Title == "Zprávy"; }));

    QList<TRemoteArticle> all = api.Headlines(AllArticlesFeed, 0, 0, true);
    ASSERT_EQ(all.size(), 3);
    // Sorted by id, which the test expects to follow the feed's item order: Jedna, Dvě, Tři.
    std::sort(all.begin(), all.end(), [](auto& a, auto& b) { return a.Id < b.Id; });
    EXPECT_EQ(all[0].Title, "Jedna");
    EXPECT_EQ(all[0].Author, "Eva");
    EXPECT_EQ(all[0].FeedId, feedId);
    EXPECT_EQ(all[0].Updated, QDateTime(QDate(2024, 1, 1), QTime(10, 0), Qt::UTC));
    EXPECT_TRUE(all[0].Content.contains("Jedna body"));
    ASSERT_EQ(all[1].Enclosures.size(), 1);
    EXPECT_EQ(all[1].Enclosures[0].Url, "http://example.org/a.mp3");
    EXPECT_TRUE(all[2].Unread && !all[2].Starred);

    // since_id gives only what is newer
    EXPECT_EQ(IdsOf(api.Headlines(AllArticlesFeed, all[1].Id, 0, false)), QList<qint64>{all[2].Id});

    // flags both ways, each set to a value: setting twice changes nothing the second time
    EXPECT_EQ(api.SetArticles({all[0].Id, all[1].Id}, TArticleField::Unread, false), 2);
    api.SetArticles({all[0].Id, all[1].Id}, TArticleField::Unread, false);
    api.SetArticles({all[2].Id}, TArticleField::Starred, true);
    EXPECT_EQ(IdsOf(api.Headlines(AllArticlesFeed, 0, 0, false, "unread")), QList<qint64>{all[2].Id});
    EXPECT_EQ(IdsOf(api.Headlines(AllArticlesFeed, 0, 0, false, "marked")), QList<qint64>{all[2].Id});
    api.SetArticles({all[1].Id}, TArticleField::Unread, true);
    api.SetArticles({all[2].Id}, TArticleField::Starred, false);
    const QList<qint64> unread = IdsOf(api.Headlines(AllArticlesFeed, 0, 0, false, "unread"));
    EXPECT_EQ(QSet<qint64>(unread.begin(), unread.end()), (QSet<qint64>{all[1].Id, all[2].Id}));
    EXPECT_TRUE(api.Headlines(AllArticlesFeed, 0, 0, false, "marked").isEmpty());

    // The catch-up marks every article of the feed read, so the unread view becomes empty.
    api.CatchUp(feedId, false);
    EXPECT_TRUE(api.Headlines(AllArticlesFeed, 0, 0, false, "unread").isEmpty());

    EXPECT_TRUE(api.Unsubscribe(feedId));
    EXPECT_FALSE(api.Unsubscribe(feedId)) << "already gone";
    EXPECT_TRUE(api.Feeds().isEmpty());
}

TEST_F(TtRssApi, RefusedSubscriptionSaysWhy)
{
    TTtRssApi api(Server().Endpoint(Server().NewUser()));
    try {
        api.Subscribe(Server().Env("TTRSS_FEED_BASE") + "missing.xml", 0);
        FAIL() << "subscribed to a missing document";
    } catch (const ESyncError& error) {
        EXPECT_EQ(error.Failure(), TSyncFailure::ServerError);
        // The reason names the refused operation together with the server's code.
        EXPECT_TRUE(error.Reason().contains("subscribeToFeed 5")) << error.Reason().toStdString();
    }
}
