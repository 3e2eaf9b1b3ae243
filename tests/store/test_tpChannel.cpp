/*
 * Unit tests for TXMLChannel: its constructor defaults, exact link lookup, adding and inserting
 * articles, range checks, trimming with KeepFirstArticles, and Clone. Clone is checked by saving
 * the original and the copy through TDesktop and comparing the written bytes, then by changing the
 * original and checking that the copy does not change.
 */
#include "store/tpChannel.h"

#include "store/dmDesktop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <unistd.h>

namespace {

// Gives each link one read article with titles title0, title1, …, so list position matches the
// order of the given links.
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
    // Inserting at 0 puts the article before the others, and inserting at ArticleCount() appends
    // it; both return the new article, which starts without a node.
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

TEST(TXMLChannel, CloneIsWrittenAsTheOriginalAndStaysApartFromIt)
{
    // Non-ASCII text, markup in texts and a CRLF body make the byte comparison cover escaping and
    // encoding.
    TXMLChannel original("Zprávy \u20ac", "http://example.cz/", "Popis <b>", "http://example.cz/rss");
    original.SetId(7);
    original.SetAutoLoad(3);
    original.SetLastRefresh(1'800'000'123);
    original.SetValidators("\"v1\"", "Sat, 12 Dec 2026 10:00:00 GMT");
    original.SetFolderPath({"Zprávy", "Domácí"});
    int row = 0;
    // The row pointer is given only so the test can check that Clone does not carry it over.
    original.AddArticle("Nový", "http://example.cz/1", "o <i>novém</i>", asNew)->SetNode(&row);
    original.AddArticle("Nečtený", "http://example.cz/2", "", asUnread);
    original.AddArticle("Přečtený", "http://example.cz/3", "text\r\n", asRead);

    const std::unique_ptr<TXMLChannel> copy = original.Clone();
    ASSERT_EQ(copy->ArticleCount(), 3);
    EXPECT_EQ(copy->Id(), 7);
    EXPECT_EQ(copy->Article(0)->Node(), nullptr) << "a copy has no tree rows";

    // Each call writes to the same temporary path built from the process id and removes it after
    // reading, so the two calls must run one after the other.
    const auto bytesOf = [](const TXMLChannel& channel) {
        const std::string path = (std::filesystem::temp_directory_path() /
                                  ("zorvane-clone-" + std::to_string(::getpid()) + ".xml"))
                                     .string();
        TDesktop(path).SaveDocument({&channel});
        std::ifstream file(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        std::filesystem::remove(path);
        return bytes.str();
    };
    EXPECT_EQ(bytesOf(*copy), bytesOf(original));

    // Changes to the original's article, title and list after cloning must not reach the copy.
    original.Article(0)->SetStatus(asRead);
    original.SetTitle("jiný");
    original.AddArticle("další", "http://example.cz/4", "", asNew);
    EXPECT_EQ(copy->Article(0)->Status(), asNew);
    EXPECT_EQ(copy->Title(), "Zprávy \u20ac");
    EXPECT_EQ(copy->ArticleCount(), 3);
}

TEST(TXMLChannel, PositionsOutsideTheListAreReported)
{
    TXMLChannel channel = channelWithLinks({"a"});
    EXPECT_THROW(channel.Article(1), std::out_of_range);
    EXPECT_THROW(channel.Article(-1), std::out_of_range);
    // Position 2 is past ArticleCount() of 1, which would append, so it throws.
    EXPECT_THROW(channel.InsertArticle(2, "", "", "", asNew), std::out_of_range);
    channel.ClearArticles();
    EXPECT_EQ(channel.ArticleCount(), 0);
}

TEST(TXMLChannel, KeepingTheFirstArticlesDropsTheRestButTheStarredOnes)
{
    TXMLChannel channel = channelWithLinks({"a", "b", "c", "d", "e"});
    channel.Article(0)->SetStarred(true); // within the kept ones: stays where it is
    channel.Article(3)->SetStarred(true);
    // Of a–e, a and b are kept, c and e go, and starred d stays after the kept ones in its old
    // order.
    channel.KeepFirstArticles(2);
    ASSERT_EQ(channel.ArticleCount(), 3);
    EXPECT_EQ(channel.Article(0)->Link(), "a");
    EXPECT_EQ(channel.Article(1)->Link(), "b");
    EXPECT_EQ(channel.Article(2)->Link(), "d");

    channel.KeepFirstArticles(10); // fewer than that: nothing goes
    EXPECT_EQ(channel.ArticleCount(), 3);
    // With a, b, d left and a and d starred, only b goes, leaving a then d.
    channel.KeepFirstArticles(0);
    ASSERT_EQ(channel.ArticleCount(), 2);
    EXPECT_EQ(channel.Article(1)->Link(), "d");
}
