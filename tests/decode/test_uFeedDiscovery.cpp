// Finding the feeds a page announces, and the address resolution both it and the
// decoders rely on.

#include "decode/dmFeedDecoder.h"
#include "decode/uDownloadedFeed.h"
#include "decode/uFeedDiscovery.h"
#include "decode/uUrlResolve.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

using Links = std::vector<std::string>;

std::string page(const std::string& head, const std::string& body = "<p>Hello</p>")
{
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Site</title>" + head + "</head><body>" + body +
           "</body></html>";
}

} // namespace

TEST(FeedDiscovery, AnnouncedFeedsInDocumentOrder)
{
    struct Case {
        const char* name;
        std::string page;
        Links links;
    };
    const char* address = "https://example.org/blog/index.html";
    const std::vector<Case> cases = {
        {"absolute Atom", page(R"(<link rel="alternate" type="application/atom+xml" href="https://example.org/atom.xml">)"),
         {"https://example.org/atom.xml"}},
        {"relative to the page", page(R"(<link rel="alternate" type="application/rss+xml" href="feed.xml">)"),
         {"https://example.org/blog/feed.xml"}},
        {"relative to the host", page(R"(<link rel="alternate" type="application/rss+xml" href="/rss">)"),
         {"https://example.org/rss"}},
        {"scheme-relative", page(R"(<link rel="alternate" type="application/rss+xml" href="//feeds.example/rss">)"),
         {"https://feeds.example/rss"}},
        {"absolute base", page(R"(<base href="https://cdn.example/x/"><link rel="alternate" type="application/atom+xml" href="feed">)"),
         {"https://cdn.example/x/feed"}},
        {"relative base", page(R"(<base href="/sub/"><link rel="alternate" type="application/atom+xml" href="feed?a=1&amp;b=2">)"),
         {"https://example.org/sub/feed?a=1&b=2"}},
        {"every feed type in order, others skipped",
         page(R"(<link rel="stylesheet" href="s.css"><link rel="alternate" type="text/html" href="cs.html">)"
              R"(<link rel="alternate" type="application/json" href="/api/posts">)"
              R"(<link rel="alternate" type="application/rss+xml; charset=utf-8" href="/1.rss">)"
              R"(<link rel="home" type="application/atom+xml" href="/not-alternate.xml">)"
              R"(<link rel="Alternate feed" type="Application/Atom+XML" href="/2.atom">)"
              R"(<link rel="alternate" type="application/feed+json" href="/3.json">)"
              R"(<link rel="alternate" type="application/json" href="/4.JSON">)"
              R"(<link rel="alternate" type="application/atom+xml" href="  ">)"),
         {"https://example.org/1.rss", "https://example.org/2.atom", "https://example.org/3.json", "https://example.org/4.JSON"}},
        {"upper-case markup without quotes", "<HTML><HEAD><LINK REL=alternate TYPE=application/rss+xml HREF=/u.rss></HEAD></HTML>",
         {"https://example.org/u.rss"}},
        {"a link in the body does not count",
         page("", R"(<link rel="alternate" type="application/rss+xml" href="/body.rss">)"), {}},
        {"no feed", page(R"(<link rel="icon" href="/favicon.ico">)"), {}},
        {"not a page", "\x01\x02 binary \xFF data", {}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DiscoverFeedLinks(c.page, address), c.links);
    }
}

TEST(UrlResolve, RelativeReferencesAgainstABase)
{
    struct Case {
        const char* reference;
        const char* base;
        const char* resolved;
    };
    const std::vector<Case> cases = {
        {"b/c", "http://a.example/x/y", "http://a.example/x/b/c"},
        {"../d", "http://a.example/x/y/z", "http://a.example/x/d"},
        {"?q=1", "http://a.example/x/y", "http://a.example/x/y?q=1"},
        {"#frag", "http://a.example/x/y", "http://a.example/x/y#frag"},
        {" /trimmed ", "http://a.example/x", "http://a.example/trimmed"},
        {"HTTP://Kept.Example/%7e?x", "http://a.example/", "HTTP://Kept.Example/%7e?x"},
        {"mailto:someone@example.org", "http://a.example/", "mailto:someone@example.org"},
        {"relative", "", "relative"},
        {"\xC4\x8Dl\xC3\xA1nky/a b", "http://a.example/x/", "http://a.example/x/%C4%8Dl%C3%A1nky/a%20b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolveUrl(c.reference, c.base), c.resolved) << c.reference << " against " << c.base;
    EXPECT_TRUE(IsHttpUrl("HTTPS://example.org/1"));
    EXPECT_FALSE(IsHttpUrl("urn:uuid:1"));
    EXPECT_FALSE(IsHttpUrl("http://"));
}

TEST(FeedDiscovery, PageFromAFile)
{
    std::ifstream in(std::filesystem::path(ZORVANE_TEST_DATA_DIR) / "decode" / "site-announcing-feeds.html", std::ios::binary);
    ASSERT_TRUE(in.good());
    std::ostringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(DiscoverFeedLinks(bytes.str(), "http://web.example/index.php?page=1"),
              (Links{"http://web.example/novinky/atom.xml", "https://feeds.example/rss", "http://web.example/feed.json"}));
}

TEST(DownloadedFeed, FeedPageOrNeither)
{
    const std::string atom = R"(<feed xmlns="http://www.w3.org/2005/Atom"><title>a</title></feed>)";
    const std::string announcing = page(R"(<link rel="alternate" type="application/atom+xml" href="atom.xml">)");
    const std::string plain = page("");
    struct Case {
        const char* name;
        std::string text;
        bool addressWasAnnounced;
        bool hasChannel;
        std::string announced;
        TFeedProblem problem;
    };
    const std::vector<Case> cases = {
        {"feed", atom, false, true, "", TFeedProblem::None},
        {"feed at an announced address", atom, true, true, "", TFeedProblem::None},
        {"page announcing a feed", announcing, false, false, "http://site.example/dir/atom.xml", TFeedProblem::None},
        {"page at an announced address", announcing, true, false, "", TFeedProblem::AnnouncedNotAFeed},
        {"page without a feed", plain, false, false, "", TFeedProblem::NoFeedFound},
        {"broken feed", "<rss><channel><title>x</channel>", false, false, "", TFeedProblem::NoFeedFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFeedDecoder decoder;
        const TDownloadedFeed download = ReadDownloadedFeed(decoder, c.text, "http://site.example/dir/", c.addressWasAnnounced);
        EXPECT_EQ(download.Channel != nullptr, c.hasChannel);
        EXPECT_EQ(download.AnnouncedAddress, c.announced);
        EXPECT_EQ(download.Problem, c.problem);
    }
}
