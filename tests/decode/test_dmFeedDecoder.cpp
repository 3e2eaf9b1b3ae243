// The decoder of every format: Atom 1.0 and 0.3 and JSON Feed into the channel model, the
// format told from the document, and the channel page built from what they give.

#include "decode/dmAtomDecoder.h"
#include "decode/dmFeedDecoder.h"
#include "decode/dmJsonFeedDecoder.h"
#include "decode/dmRss1Decoder.h"
#include "store/dmDesktop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <vector>

namespace {

std::string fixture(const std::string& name)
{
    std::ifstream in(std::filesystem::path(ZORVANE_TEST_DATA_DIR) / "decode" / name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::unique_ptr<TXMLChannel> decode(std::string_view text, std::string_view address = {})
{
    TFeedDecoder decoder;
    std::unique_ptr<TXMLChannel> channel;
    const bool stoppedEarly = decoder.Decode(text, address, channel);
    EXPECT_EQ(stoppedEarly, channel == nullptr);
    return channel;
}

struct ExpectedArticle {
    std::string title;
    std::string link;
    std::string description;
};

struct ExpectedChannel {
    std::string title;
    std::string link;
    std::string description;
    std::vector<ExpectedArticle> articles;
};

void expectChannel(const TXMLChannel* channel, const ExpectedChannel& expected)
{
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->Title(), expected.title);
    EXPECT_EQ(channel->Link(), expected.link);
    EXPECT_EQ(channel->Description(), expected.description);
    EXPECT_EQ(channel->RssLink(), TRSS1Decoder::UnknownRssLink);
    ASSERT_EQ(channel->ArticleCount(), static_cast<int>(expected.articles.size()));
    for (int i = 0; i < channel->ArticleCount(); ++i) {
        SCOPED_TRACE("article " + std::to_string(i));
        const TXMLArticle& article = *channel->Article(i);
        const ExpectedArticle& want = expected.articles[static_cast<size_t>(i)];
        EXPECT_EQ(article.Title(), want.title);
        EXPECT_EQ(article.Link(), want.link);
        EXPECT_EQ(article.Description(), want.description);
        EXPECT_EQ(article.Status(), asNew);
    }
}

} // namespace

TEST(AtomDecode, LinksFollowXmlBaseAndPreferTheHtmlAlternate)
{
    const auto channel = decode(fixture("atom10-xml-base.xml"), "http://download.example/feed.atom");
    expectChannel(channel.get(),
                  {"Base test", "http://example.org/blog/index.html", "Links & bases",
                   {{"Relative to the feed's base", "http://example.org/blog/posts/1.html", ""},
                    {"Nested base", "http://example.org/blog/2026/12/post.html", ""},
                    {"Absolute base, relative base on the link", "http://other.example/x/y/z.html?a=1&b=2", ""},
                    {"Several links: text/html wins among the alternates", "http://example.org/blog/post.html", ""},
                    {"Only a self link: the id is a web address", "https://example.org/id/5", ""},
                    {"No link, id not a web address", "", ""},
                    {"Absolute link kept as written", "HTTP://Example.ORG/A%7eb?x=%41", ""}}});
}

TEST(AtomDecode, RelativeLinksWithoutXmlBaseFollowTheDocumentAddress)
{
    const std::string feed = R"(<feed xmlns="http://www.w3.org/2005/Atom"><title>t</title>
        <link href="../"/><entry><title>e</title><link href="/posts/1?a=b"/></entry>
        <entry xml:base="sub/"><title>f</title><link href="2"/></entry></feed>)";
    struct Case {
        const char* address;
        const char* home;
        const char* first;
        const char* second;
    };
    for (const Case& c : std::vector<Case>{
             {"https://host.example/feeds/atom.xml", "https://host.example/", "https://host.example/posts/1?a=b",
              "https://host.example/feeds/sub/2"},
             {"", "../", "/posts/1?a=b", "sub/2"}}) {
        SCOPED_TRACE(c.address);
        const auto channel = decode(feed, c.address);
        ASSERT_TRUE(channel);
        EXPECT_EQ(channel->Link(), c.home);
        ASSERT_EQ(channel->ArticleCount(), 2);
        EXPECT_EQ(channel->Article(0)->Link(), c.first);
        EXPECT_EQ(channel->Article(1)->Link(), c.second);
    }
}

TEST(AtomDecode, TextConstructsUnderAPrefixedNamespace)
{
    // Titles come out as plain text; descriptions as HTML, plain text escaped on the way in.
    const auto channel = decode(fixture("atom10-prefixed-text-constructs.xml"));
    expectChannel(channel.get(),
                  {"Fish & Chips", "http://example.org/", "About food",
                   {{"a < b", "", "1 &lt; 2 &amp; &quot;3&quot;"},
                    {"Escaped HTML", "", "<p>Hi &amp; bye</p>"},
                    {"XHTML title", "", R"(<p>Hi <em>there</em> &amp; <a href="http://example.org/x">x</a></p>)"},
                    {"Summary only", "", "<i>S</i>"},
                    {"Content kept elsewhere", "", "Watch &amp; see"}}});
}

TEST(AtomDecode, Atom03ModesAndTagline)
{
    const auto channel = decode(fixture("atom03.xml"));
    expectChannel(channel.get(), {"Old Atom", "http://example.org/old/", "Tag & line",
                                  {{"Escaped", "http://example.org/old/1", "<p>One</p>"},
                                   {"Inline markup", "http://example.org/old/2", "<p>Two</p>"},
                                   {"Base64", "http://example.org/old/3", "Three &lt; four"},
                                   {"Summary", "", "Plain &lt;summary&gt;"}}});
}

TEST(AtomDecode, LegacyEightBitEncoding)
{
    const auto channel = decode(fixture("atom10-windows-1250.xml"));
    expectChannel(channel.get(), {"\xC5\xBDlu\xC5\xA5ou\xC4\x8Dk\xC3\xBD k\xC5\xAF\xC5\x88", "http://example.cz/", "",
                                  {{"P\xC5\x99\xC3\xADli\xC5\xA1", "http://example.cz/1",
                                    "<p>\xE2\x82\xAC \xE2\x80\x9Ex\xE2\x80\x9C</p>"}}});
}

TEST(JsonFeedDecode, ItemsWithHtmlTextAndSummary)
{
    const auto channel = decode(fixture("jsonfeed-11.json"), "https://example.org/feeds/feed.json");
    expectChannel(channel.get(),
                  {"JSON \"Feed\" & more", "https://example.org/", "A feed in JSON",
                   {{"HTML content", "https://example.org/1", "<p>Hello <b>world</b></p>"},
                    {"Text content", "https://example.org/feeds/posts/2.html", "1 &lt; 2 &amp; &quot;3&quot;\nnext line"},
                    {"Summary only", "https://elsewhere.example/3", "Short &lt;summary&gt;"},
                    {"", "", "<p>Five</p>"},
                    {"\xC4\x8C" "e\xC5\xA1tina \xF0\x9F\x98\x80", "https://example.org/6", ""}}});
}

TEST(JsonFeedDecode, InvalidUtf8InOneItemKeepsEveryItem)
{
    // Each bad sequence in the second item's title: overlong forms, a surrogate, a stray
    // continuation byte, a cut sequence, bytes that never occur in UTF-8.
    const struct {
        const char* name;
        const char* bytes;
        const char* read;
    } cases[] = {
        {"overlong slash", "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"overlong NUL", "\xC0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"three-byte overlong", "\xE0\x80\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"four-byte overlong", "\xF0\x80\x80\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"surrogate", "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"stray continuation", "\x80", "\xEF\xBF\xBD"},
        {"cut sequence", "\xE2\x82", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"never in UTF-8", "\xFE\xFF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string feed = std::string(R"({"version": "https://jsonfeed.org/version/1.1", "title": "F", "items": [)") +
                                 R"({"title": "one", "url": "http://x/1"}, {"title": "a)" + c.bytes +
                                 R"(b", "url": "http://x/2"}, {"title": "t\u0159i \u010d", "url": "http://x/3"}]})";
        const auto channel = decode(feed);
        ASSERT_TRUE(channel);
        ASSERT_EQ(channel->ArticleCount(), 3);
        EXPECT_EQ(channel->Article(0)->Title(), "one");
        EXPECT_EQ(channel->Article(1)->Title(), std::string("a") + c.read + "b");
        EXPECT_EQ(channel->Article(2)->Title(), "t\xC5\x99i \xC4\x8D");
        EXPECT_EQ(channel->Article(2)->Link(), "http://x/3");
    }
}

TEST(AtomDecode, CdataInXhtmlContentIsText)
{
    const auto channel = decode(
        R"(<feed xmlns="http://www.w3.org/2005/Atom"><entry><title type="xhtml"><div xmlns="http://www.w3.org/1999/xhtml">)"
        R"(<b><![CDATA[<i>x</i>]]></b></div></title><content type="xhtml"><div xmlns="http://www.w3.org/1999/xhtml">)"
        R"(<p><![CDATA[</p><img src=x>]]></p><p>a <![CDATA[<&>]]> b</p></div></content></entry></feed>)");
    ASSERT_TRUE(channel);
    ASSERT_EQ(channel->ArticleCount(), 1);
    EXPECT_EQ(channel->Article(0)->Title(), "<i>x</i>");
    EXPECT_EQ(channel->Article(0)->Description(), "<p>&lt;/p&gt;&lt;img src=x&gt;</p><p>a &lt;&amp;&gt; b</p>");
    const std::string page = TDesktop::ChannelPageContent(*channel);
    EXPECT_EQ(page.find("<img"), std::string::npos) << page;
}

TEST(FeedDecode, FormatIsToldFromTheDocumentAlone)
{
    struct Case {
        const char* name;
        std::string text;
        bool hasChannel;
        const char* title;
    };
    const std::string deepJson = R"({"version":"https://jsonfeed.org/version/1","title":"deep","x":)" +
                                 std::string(100000, '[') + std::string(100000, ']') + "}";
    const std::vector<Case> cases = {
        {"RSS", "<rss><channel><title>r</title></channel></rss>", true, "r"},
        {"Atom 1.0", R"(<feed xmlns="http://www.w3.org/2005/Atom"><title>a</title></feed>)", true, "a"},
        {"Atom 0.3", R"(<feed xmlns="http://purl.org/atom/ns#"><title>o</title></feed>)", true, "o"},
        {"feed without the Atom namespace", "<feed><title>x</title><entry/></feed>", false, ""},
        {"Atom namespace on another root", R"(<entry xmlns="http://www.w3.org/2005/Atom"><title>x</title></entry>)", false, ""},
        {"JSON Feed after a mark and blanks", "\xEF\xBB\xBF \n{\"version\": \"https://jsonfeed.org/version/1.1\", \"title\": \"j\"}", true, "j"},
        {"JSON Feed with invalid UTF-8", "{\"version\": \"https://jsonfeed.org/version/1\", \"title\": \"a\xFF" "b\"}", true, "a\xEF\xBF\xBD" "b"},
        {"JSON without a version", R"({"title": "x", "items": []})", false, ""},
        {"JSON with another version", R"({"version": "1.1", "title": "x"})", false, ""},
        {"JSON array", R"([{"version": "https://jsonfeed.org/version/1"}])", false, ""},
        {"malformed JSON", R"({"version": "https://jsonfeed.org/version/1", "title": )", false, ""},
        {"JSON nested too deep", deepJson, false, ""},
        {"HTML page", "<!DOCTYPE html><html><head><title>p</title></head><body><p>x<br></body></html>", false, ""},
        {"empty", "", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto channel = decode(c.text);
        ASSERT_EQ(channel != nullptr, c.hasChannel);
        if (channel) {
            EXPECT_EQ(channel->Title(), c.title);
        }
    }
}

TEST(FeedDecode, HostileEntriesGiveASafeChannelPage)
{
    for (const char* name : {"atom10-hostile.xml", "jsonfeed-10-hostile.json"}) {
        SCOPED_TRACE(name);
        const auto channel = decode(fixture(name), "https://example.org/feed");
        ASSERT_TRUE(channel);
        ASSERT_EQ(channel->ArticleCount(), 2);
        std::string page = TDesktop::ChannelPageContent(*channel);
        std::transform(page.begin(), page.end(), page.begin(), [](unsigned char c) { return std::tolower(c); });
        // Active content would show as a tag or an attribute; escaped text is harmless.
        EXPECT_FALSE(std::regex_search(page, std::regex("<(script|iframe)"))) << page;
        EXPECT_FALSE(std::regex_search(page, std::regex(R"(<[^>]*\son[a-z]+\s*=)"))) << page;
        EXPECT_FALSE(std::regex_search(page, std::regex(R"(<[^>]*(href|src)\s*=\s*["']?\s*java\s*script:)"))) << page;
        EXPECT_NE(page.find("text"), std::string::npos) << "the ordinary markup stays: " << page;
    }
}

TEST(FeedDecode, EveryFormatRefusesOutsideResourcesAndEntityBombs)
{
    const std::string atomLeak = R"(<?xml version="1.0"?><!DOCTYPE feed [<!ENTITY leak SYSTEM "file:///etc/passwd">]>
        <feed xmlns="http://www.w3.org/2005/Atom"><title>leak:&leak;</title></feed>)";
    const auto leak = decode(atomLeak);
    ASSERT_TRUE(leak);
    EXPECT_EQ(leak->Title(), "leak:");

    std::string entities;
    for (char level = 'b'; level <= 'k'; ++level) {
        std::string refs;
        for (int i = 0; i < 10; ++i)
            refs += std::string("&") + static_cast<char>(level - 1) + ";";
        entities += std::string("<!ENTITY ") + level + " \"" + refs + "\">";
    }
    const std::string bomb = R"(<?xml version="1.0"?><!DOCTYPE feed [<!ENTITY a "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa">)" + entities +
           R"(]><feed xmlns="http://www.w3.org/2005/Atom"><title>&k;</title><entry><title>&k;</title></entry>)"
           R"(<entry><title type="xhtml"><div xmlns="http://www.w3.org/1999/xhtml">&k;</div></title>)"
           R"(<content type="xhtml"><div xmlns="http://www.w3.org/1999/xhtml"><p>&k;</p></div></content></entry></feed>)";
    const auto expanded = decode(bomb);
    EXPECT_TRUE(expanded == nullptr || expanded->ArticleCount() == 2);
    if (expanded) { // whatever was built must not hold the expansion
        EXPECT_LT(expanded->Title().size(), 1000u);
        for (int i = 0; i < expanded->ArticleCount(); ++i)
            EXPECT_LT(expanded->Article(i)->Title().size() + expanded->Article(i)->Description().size(), 1000u);
    }
}

TEST(FeedDecode, EachDecoderAloneReadsOnlyItsOwnFormat)
{
    const std::string atom = fixture("atom03.xml");
    const std::string json = fixture("jsonfeed-11.json");
    const std::string rss = fixture("rss20-cdata-escaped.xml");
    std::unique_ptr<TXMLChannel> channel;
    EXPECT_FALSE(TAtomDecoder().Decode(atom, channel));
    EXPECT_TRUE(TAtomDecoder().Decode(rss, channel));
    EXPECT_TRUE(TAtomDecoder().Decode(json, channel));
    EXPECT_FALSE(TJsonFeedDecoder().Decode(json, channel));
    EXPECT_TRUE(TJsonFeedDecoder().Decode(atom, channel));
    EXPECT_TRUE(TRSS1Decoder().Decode(atom, "http://example.org/", channel));
    EXPECT_FALSE(TRSS1Decoder().Decode(rss, "http://example.org/", channel));
}
