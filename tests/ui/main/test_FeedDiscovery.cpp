// A channel added with a web site's address: the refresh cycle finds the feed the site's
// page announces, takes it over as the channel's address and downloads it at once.

#include "tests/ui/main/uMainWindowFixture.h"

#include <QTest>

#include <set>

namespace {

constexpr int kWaitMs = 15000;

class FeedDiscoveryTest : public TMainWindowTest {
protected:
    TfRssMain& EmptyWindow()
    {
        TfRssMain& window = CreateWindow();
        window.FirstRunPending = false; // no first-run question over an empty tree
        return window;
    }

    // A site's home page announcing feeds in its head.
    static testnet::TEndpoint SitePage(const std::string& head)
    {
        testnet::TEndpoint page = testnet::Body("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Web</title>" +
                                                head + "</head><body><p>Vítejte</p></body></html>");
        page.Headers = {{"Content-Type", "text/html; charset=utf-8"}};
        return page;
    }

    static std::string AtomFeed()
    {
        return R"(<?xml version="1.0" encoding="utf-8"?><feed xmlns="http://www.w3.org/2005/Atom">)"
               R"(<title>Atom webu</title><link href="/"/><entry><title>První</title><link href="posts/1"/>)"
               R"(<content type="html">&lt;p&gt;Text&lt;/p&gt;</content></entry>)"
               R"(<entry><title>Druhý</title><link href="posts/2"/></entry></feed>)";
    }

    static std::string JsonFeed()
    {
        return R"({"version": "https://jsonfeed.org/version/1.1", "title": "JSON webu",)"
               R"( "items": [{"id": "1", "title": "Jediný", "url": "/json/1", "content_text": "a < b"}]})";
    }

    TReadingChannel* RowWithTitle(const std::string& title) const
    {
        for (int i = 0; i < ChannelCount(); ++i)
            if (TitleOf(i) == title)
                return Row(i);
        return nullptr;
    }
};

} // namespace

TEST_F(FeedDiscoveryTest, ChannelsAddedWithASitesAddressEndWithTheFeedsArticles)
{
    Server.Add("/blog/", SitePage(R"(<link rel="stylesheet" href="/s.css">)"
                                  R"(<link rel="alternate" type="application/atom+xml" href="feeds/atom.xml">)"
                                  R"(<link rel="alternate" type="application/rss+xml" href="/rss.xml">)"));
    Server.Add("/blog/feeds/atom.xml", testnet::Body(AtomFeed()));
    Server.Add("/other/", SitePage(R"(<base href="/api/"><link rel="alternate" type="application/feed+json" href="feed.json">)"));
    Server.Add("/api/feed.json", testnet::Body(JsonFeed()));
    TfRssMain& window = EmptyWindow();

    window.AddChannelByUrl(QString::fromStdString(Server.Url("/blog/")));
    window.DropURLTarget1Drop(QString::fromStdString(Server.Url("/other/")));
    ASSERT_TRUE(WaitUntil([&] { return RowWithTitle("Atom webu") && RowWithTitle("JSON webu"); }, kWaitMs));

    TReadingChannel* atom = RowWithTitle("Atom webu");
    ASSERT_TRUE(atom);
    EXPECT_EQ(atom->Channel().RssLink(), Server.Url("/blog/feeds/atom.xml"));
    EXPECT_EQ(atom->Channel().Link(), Server.Url("/"));
    EXPECT_TRUE(atom->FailureText().empty());
    ASSERT_EQ(Window->TreeItems->rowCount(Window->RssTree->IndexOf(*atom)), 2);
    EXPECT_EQ(Window->RssTree->IndexOfArticle(*atom, 0).data(TChannelItemModel::LinkRole).toString().toStdString(), Server.Url("/blog/feeds/posts/1"));
    EXPECT_EQ(Window->RssTree->IndexOfArticle(*atom, 0).data(Qt::ToolTipRole).toString(), "Text") << "the hint shows text, not HTML";

    TReadingChannel* json = RowWithTitle("JSON webu");
    ASSERT_TRUE(json);
    EXPECT_EQ(json->Channel().RssLink(), Server.Url("/api/feed.json"));
    ASSERT_EQ(Window->TreeItems->rowCount(Window->RssTree->IndexOf(*json)), 1);
    EXPECT_EQ(Window->RssTree->IndexOfArticle(*json, 0).data(TChannelItemModel::LinkRole).toString().toStdString(), Server.Url("/json/1"));
    EXPECT_EQ(Window->RssTree->IndexOfArticle(*json, 0).data(Qt::ToolTipRole).toString(), "a < b");

    EXPECT_EQ(Server.Hits("/blog/"), 1);
    EXPECT_EQ(Server.Hits("/blog/feeds/atom.xml"), 1);
    EXPECT_EQ(Server.Hits("/rss.xml"), 0) << "only the first announced feed is taken";

    // The next start downloads the feed itself.
    ASSERT_TRUE(CloseWindow());
    const auto stored = ReadDataXml();
    ASSERT_EQ(stored.size(), 2u);
    std::set<std::string> rssLinks = {stored[0]->RssLink(), stored[1]->RssLink()};
    EXPECT_EQ(rssLinks, (std::set<std::string>{Server.Url("/blog/feeds/atom.xml"), Server.Url("/api/feed.json")}));
    EXPECT_TRUE(Errors.empty());
}

TEST_F(FeedDiscoveryTest, APageWithoutAFeedOrAnnouncingAnotherPageLeavesTheChannelAndSaysWhy)
{
    Server.Add("/plain/", SitePage(R"(<link rel="icon" href="/favicon.ico">)"));
    Server.Add("/loop/", SitePage(R"(<link rel="alternate" type="application/rss+xml" href="/loop/feed">)"));
    Server.Add("/loop/feed", SitePage(R"(<link rel="alternate" type="application/rss+xml" href="/loop/again">)"));
    Server.Add("/loop/again", testnet::Body(RssFeed("Nikdy", {})));
    TfRssMain& window = EmptyWindow();
    const std::string plainAddress = Server.Url("/plain/");
    window.AddChannelByUrl(QString::fromStdString(plainAddress));
    window.AddChannelByUrl(QString::fromStdString(Server.Url("/loop/")));
    TReadingChannel* plain = Row(0);
    TReadingChannel* loop = Row(1);

    ASSERT_TRUE(WaitUntil([&] {
        return !plain->FailureText().empty() && !loop->FailureText().empty();
    }, kWaitMs));
    EXPECT_EQ(plain->FailureText(), RefreshErrorText({TRefreshFailure::NoFeedLink}).toStdString());
    EXPECT_EQ(plain->Channel().RssLink(), plainAddress) << "the channel stays as it was";
    EXPECT_EQ(plain->Channel().ShownTitle(), plainAddress);
    EXPECT_EQ(Window->TreeItems->rowCount(Window->RssTree->IndexOf(*plain)), 0);
    EXPECT_TRUE(TRssTree::HintText(Window->RssTree->IndexOf(*plain)).startsWith(RefreshErrorText({TRefreshFailure::NoFeedLink})));

    EXPECT_EQ(loop->FailureText(), RefreshErrorText({TRefreshFailure::NotAFeed}).toStdString());
    EXPECT_EQ(loop->Channel().RssLink(), Server.Url("/loop/feed"));
    EXPECT_TRUE(TRssTree::HintText(Window->RssTree->IndexOf(*loop)).startsWith(RefreshErrorText({TRefreshFailure::NotAFeed})));

    // A second refresh does not go on from the announced address's page either.
    window.AcRefresh->trigger();
    ASSERT_TRUE(WaitUntil([&] { return Server.Hits("/loop/feed") == 2 && window.Loaders().Count() == 0; }, kWaitMs));
    QTest::qWait(300);
    EXPECT_EQ(Server.Hits("/loop/again"), 0);
    EXPECT_EQ(Server.Hits("/loop/"), 1);
    EXPECT_EQ(loop->FailureText(), RefreshErrorText({TRefreshFailure::NotAFeed}).toStdString());
}
