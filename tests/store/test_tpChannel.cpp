#include "store/tpChannel.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TXMLChannel channelWithLinks(std::initializer_list<const char*> links)
{
    TXMLChannel channel("t", "l", "d", "r");
    int n = 0;
    for (const char* link : links)
        channel.AddArticle("title" + std::to_string(n++), link, "", asRead);
    return channel;
}

} // namespace

TEST(TXMLChannel, NewChannelHasItsTextsAndZeroIdentifiers)
{
    TXMLChannel channel("Title", "http://home", "Desc", "http://feed");
    EXPECT_EQ(channel.Title(), "Title");
    EXPECT_EQ(channel.Link(), "http://home");
    EXPECT_EQ(channel.Description(), "Desc");
    EXPECT_EQ(channel.RssLink(), "http://feed");
    EXPECT_EQ(channel.Id(), 0);
    EXPECT_EQ(channel.AutoLoad(), 0);
    EXPECT_EQ(channel.ArticleCount(), 0);
}

TEST(TXMLChannel, FindArticleByLinkIsExactAndPrefersTheTop)
{
    TXMLChannel channel = channelWithLinks({"http://a/X", "", "http://a/x", "http://a/x", ""});
    EXPECT_EQ(channel.FindArticleByLink("http://a/x"), channel.Article(2));
    EXPECT_EQ(channel.FindArticleByLink("http://a/X"), channel.Article(0));
    EXPECT_EQ(channel.FindArticleByLink(""), channel.Article(1));
    EXPECT_EQ(channel.FindArticleByLink("http://A/x"), nullptr);
    EXPECT_EQ(channel.FindArticleByLink("http://a/x "), nullptr);
}

TEST(TXMLChannel, AddAndInsertPlaceArticlesWithoutDuplicateCheck)
{
    TXMLChannel channel("t", "l", "d", "r");
    channel.AddArticle("one", "same", "", asNew);
    channel.AddArticle("two", "same", "", asUnread);
    TXMLArticle* top = channel.InsertArticle(0, "top", "t", "", asRead);
    TXMLArticle* end = channel.InsertArticle(channel.ArticleCount(), "end", "e", "", asNew);
    ASSERT_EQ(channel.ArticleCount(), 4);
    EXPECT_EQ(channel.Article(0), top);
    EXPECT_EQ(channel.Article(1)->Title(), "one");
    EXPECT_EQ(channel.Article(2)->Title(), "two");
    EXPECT_EQ(channel.Article(3), end);
    EXPECT_EQ(top->Status(), asRead);
    EXPECT_EQ(top->Node(), nullptr);
}

TEST(TXMLChannel, PositionsOutsideTheListAreReported)
{
    TXMLChannel channel = channelWithLinks({"a"});
    EXPECT_THROW(channel.Article(1), std::out_of_range);
    EXPECT_THROW(channel.Article(-1), std::out_of_range);
    EXPECT_THROW(channel.InsertArticle(2, "", "", "", asNew), std::out_of_range);
    channel.ClearArticles();
    EXPECT_EQ(channel.ArticleCount(), 0);
}
