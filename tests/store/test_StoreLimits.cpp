// Feeds larger than the store keeps: long texts, long item lists, and the data.xml that
// such feeds leave behind, through decode, merge, save, load and the channel page.

#include "decode/dmRss1Decoder.h"
#include "store/dmDesktop.h"
#include "store/uTextBound.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Escaped markup, as feeds send descriptions, that reads as at least `decodedBytes` bytes:
// every entity splits the parser's text, which is what used to hit its limit on one text
// node. Czech letters make the cut land inside two-byte characters.
std::string escapedMarkup(size_t decodedBytes)
{
    const std::string unit = "&lt;p&gt;Žluťoučký kůň&lt;/p&gt; ";
    const size_t unitDecoded = 27; // "<p>Žluťoučký kůň</p> "
    std::string text;
    text.reserve((decodedBytes / unitDecoded + 1) * unit.size());
    for (size_t decoded = 0; decoded < decodedBytes; decoded += unitDecoded)
        text += unit;
    return text;
}

std::string item(const std::string& title, const std::string& link, const std::string& description)
{
    return "<item><title>" + title + "</title><link>" + link + "</link><description>" +
           description + "</description></item>";
}

std::string feed(const std::string& items)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><rss version=\"2.0\"><channel>"
           "<title>Big</title><link>http://big/</link><description>d</description>" +
           items + "</channel></rss>";
}

std::string numberedFeed(int first, int last)
{
    std::string items;
    for (int i = first; i <= last; ++i)
        items += item("Item " + std::to_string(i), "http://feed/" + std::to_string(i), "d");
    return feed(items);
}

std::unique_ptr<TXMLChannel> decode(const std::string& bytes, bool* stoppedEarly = nullptr)
{
    TRSS1Decoder decoder;
    std::unique_ptr<TXMLChannel> channel;
    const bool stopped = decoder.Decode(bytes, channel);
    if (stoppedEarly)
        *stoppedEarly = stopped;
    return channel;
}

bool isValidUtf8(const std::string& text)
{
    return ValidUtf8(text) == text;
}

int countWithStatus(const TXMLChannel& channel, TArticleStatus status)
{
    int count = 0;
    for (int i = 0; i < channel.ArticleCount(); ++i)
        count += channel.Article(i)->Status() == status ? 1 : 0;
    return count;
}

class StoreLimits : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() /
              ("zorvane-limits-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = (dir / "data.xml").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    // A start: every stored channel, in document order.
    std::vector<std::unique_ptr<TXMLChannel>> load()
    {
        std::vector<std::unique_ptr<TXMLChannel>> channels;
        TDesktop desktop(file);
        desktop.SetOnChannelLoaded([&](std::int32_t, std::unique_ptr<TXMLChannel> channel) {
            channels.push_back(std::move(channel));
        });
        desktop.LoadDocument();
        return channels;
    }

    // A close: the channels written over data.xml.
    void save(const std::vector<std::unique_ptr<TXMLChannel>>& channels)
    {
        TDesktop desktop(file);
        for (const auto& channel : channels)
            desktop.StoreChannel(*channel);
        desktop.SaveDocument();
    }

    std::vector<std::unique_ptr<TXMLChannel>> threeChannels()
    {
        std::vector<std::unique_ptr<TXMLChannel>> channels;
        for (int n = 1; n <= 3; ++n) {
            const std::string number = std::to_string(n);
            channels.push_back(std::make_unique<TXMLChannel>("Channel " + number, "http://c" + number + "/",
                                                             "", "http://c" + number + "/rss"));
            channels.back()->AddArticle("Kept " + number, "http://c" + number + "/a", "text " + number, asRead);
        }
        return channels;
    }

    fs::path dir;
    std::string file;
};

} // namespace

TEST(CutAtCharacterBoundary, NeverSplitsACharacter)
{
    // "a" 1 byte, "ž" 2, "€" 3, "😀" 4.
    const std::string text = "a\xC5\xBE\xE2\x82\xAC\xF0\x9F\x98\x80";
    const std::vector<std::pair<size_t, std::string>> cases = {
        {0, ""}, {1, "a"}, {2, "a"}, {3, "a\xC5\xBE"}, {4, "a\xC5\xBE"}, {5, "a\xC5\xBE"},
        {6, "a\xC5\xBE\xE2\x82\xAC"}, {9, "a\xC5\xBE\xE2\x82\xAC"}, {10, text}, {50, text},
    };
    for (const auto& [bound, expected] : cases)
        EXPECT_EQ(CutAtCharacterBoundary(text, bound), expected) << bound;
}

TEST_F(StoreLimits, TwelveMegabyteItemIsCutAndTheChannelsAfterItSurvive)
{
    save(threeChannels());
    // 9 MB of escaped text and 3 MB in a CDATA section, then a second item.
    const std::string description = escapedMarkup(9'000'000) + "<![CDATA[" + std::string(3'000'000, 'c') + "]]>";
    const std::string bytes = feed(item("Long", "http://big/long", description) +
                                   item("After", "http://big/after", "after the long one"));

    auto channels = load();
    ASSERT_EQ(channels.size(), 3u);
    bool stoppedEarly = true;
    auto fresh = decode(bytes, &stoppedEarly);
    ASSERT_TRUE(fresh);
    EXPECT_FALSE(stoppedEarly);
    ASSERT_EQ(fresh->ArticleCount(), 2);
    EXPECT_GT(fresh->Article(0)->Description().size(), 12'000'000u);
    TDesktop::MergeChannel(*channels[0], *fresh);
    save(channels);

    channels = load();
    ASSERT_EQ(channels.size(), 3u) << "the channels after the long item are still stored";
    const TXMLChannel& merged = *channels[0];
    ASSERT_EQ(merged.ArticleCount(), 3);
    EXPECT_EQ(merged.Article(0)->Title(), "Long");
    EXPECT_EQ(merged.Article(1)->Title(), "After");
    EXPECT_EQ(merged.Article(2)->Title(), "Kept 1");
    const std::string& kept = merged.Article(0)->Description();
    EXPECT_GT(kept.size(), MaxFeedTextBytes - 4);
    EXPECT_LE(kept.size(), MaxFeedTextBytes);
    EXPECT_TRUE(isValidUtf8(kept));
    EXPECT_LT(fs::file_size(file), 3 * MaxFeedTextBytes);

    const std::string page = TDesktop::ChannelPageContent(*channels[2]);
    EXPECT_NE(page.find("Kept 3"), std::string::npos);
    const std::string longPage = TDesktop::ChannelPageContent(merged);
    EXPECT_NE(longPage.find("after the long one"), std::string::npos);
    EXPECT_NE(longPage.find("Kept 1"), std::string::npos);
}

TEST_F(StoreLimits, SixteenMegabyteFeedKeepsTheItemAfterTheLongText)
{
    const std::string bytes = feed(item("Long", "http://big/long", escapedMarkup(11'600'000)) +
                                   item("Second", "http://big/second", "second"));
    bool stoppedEarly = true;
    auto fresh = decode(bytes, &stoppedEarly);
    ASSERT_TRUE(fresh);
    EXPECT_FALSE(stoppedEarly) << "the decode reached the end of the document";
    ASSERT_EQ(fresh->ArticleCount(), 2);
    EXPECT_GT(fresh->Article(0)->Description().size(), 10'000'000u);
    EXPECT_EQ(fresh->Article(1)->Title(), "Second");

    TXMLChannel stored("", "", "", "http://big/rss");
    TDesktop::MergeChannel(stored, *fresh);
    ASSERT_EQ(stored.ArticleCount(), 2);
    EXPECT_LE(stored.Article(0)->Description().size(), MaxFeedTextBytes);
    EXPECT_EQ(stored.Article(1)->Description(), "second");
}

TEST_F(StoreLimits, LongTextsOfTheChannelAndItsLinksAreCutToo)
{
    const std::string longLink = "http://big/" + std::string(MaxFeedTextBytes, 'x');
    TXMLChannel fresh(std::string(MaxFeedTextBytes + 10, 't'), longLink, std::string(MaxFeedTextBytes * 2, 'd'), "");
    fresh.AddArticle(std::string(MaxFeedTextBytes + 1, 'a'), longLink, "", asNew);
    TXMLChannel stored("", "", "", "http://big/rss");
    TDesktop::MergeChannel(stored, fresh);
    EXPECT_EQ(stored.Title().size(), MaxFeedTextBytes);
    EXPECT_EQ(stored.Description().size(), MaxFeedTextBytes);
    EXPECT_EQ(stored.Link().size(), MaxFeedTextBytes);
    EXPECT_EQ(stored.RssLink(), "http://big/rss");
    ASSERT_EQ(stored.ArticleCount(), 1);
    EXPECT_EQ(stored.Article(0)->Title().size(), MaxFeedTextBytes);

    // The cut link is the article's identity from then on: the next refresh knows it.
    TDesktop::MergeChannel(stored, fresh);
    EXPECT_EQ(stored.ArticleCount(), 1);
    EXPECT_EQ(stored.Article(0)->Status(), asUnread);
}

TEST_F(StoreLimits, ReadArticlesOfALongFeedNeverComeBackAsNew)
{
    const std::string bytes = numberedFeed(1, 55);
    std::vector<std::unique_ptr<TXMLChannel>> channels;
    channels.push_back(std::make_unique<TXMLChannel>("", "", "", "http://feed/rss"));
    TDesktop::MergeChannel(*channels[0], *decode(bytes));
    ASSERT_EQ(channels[0]->ArticleCount(), TDesktop::ArticleLoadLimit);
    EXPECT_EQ(channels[0]->Article(0)->Title(), "Item 1");
    EXPECT_EQ(channels[0]->Article(50)->Title(), "Item 51");
    // Odd rows read: the last stored row (Item 51) stays unread, it leaves the feed's
    // first 51 items when an item arrives on top.
    for (int i = 1; i < channels[0]->ArticleCount(); i += 2)
        channels[0]->Article(i)->SetStatus(asRead);
    const int readCount = countWithStatus(*channels[0], asRead);

    // Three restarts, each followed by a refresh of the same feed.
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        save(channels);
        channels = load();
        ASSERT_EQ(channels.size(), 1u);
        TDesktop::MergeChannel(*channels[0], *decode(bytes));
        EXPECT_EQ(countWithStatus(*channels[0], asNew), 0);
        EXPECT_EQ(countWithStatus(*channels[0], asRead), readCount);
        EXPECT_EQ(channels[0]->ArticleCount(), TDesktop::ArticleLoadLimit);
    }

    // One item more on top: that one alone is new, and no read state is lost.
    TDesktop::MergeChannel(*channels[0], *decode(numberedFeed(0, 55)));
    save(channels);
    channels = load();
    TDesktop::MergeChannel(*channels[0], *decode(numberedFeed(0, 55)));
    EXPECT_EQ(countWithStatus(*channels[0], asNew), 0);
    EXPECT_EQ(channels[0]->Article(0)->Title(), "Item 0");
    EXPECT_EQ(countWithStatus(*channels[0], asRead), readCount);
}
