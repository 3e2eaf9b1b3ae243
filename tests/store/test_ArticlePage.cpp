// The article page: what it shows of an article, with every field and with missing ones,
// and that nothing active from the feed reaches it.
#include "store/uArticlePage.h"
#include "store/dmDesktop.h"
#include "store/tpChannel.h"
#include "uMarkupScan.h"

#include "TestLanguage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// 2026-12-13 13:05:00 UTC, 14:05 in Prague (winter time).
constexpr std::int64_t December13 = 1797167100;

// Built once on first use and shared by every test, so the returned reference stays valid.
const QTimeZone& prague()
{
    static const QTimeZone zone("Europe/Prague");
    return zone;
}

bool contains(const std::string& page, const std::string& part)
{
    return page.find(part) != std::string::npos;
}

// The link already carries "&amp;" as a feed would send it. The description holds a relative
// image. The enclosures cover a percent-encoded name, a missing size (nullopt) and a relative
// address.
TArticlePageData fullArticle()
{
    TArticlePageData article;
    article.Title = "Rozhovor: <Kapky> & \"déšť\"";
    article.Link = "https://zpravy.example.cz/clanky/rozhovor?id=7&amp;s=rss";
    article.Published = December13;
    article.Author = "Jana <Nováková>";
    article.ChannelName = "Zprávy & počasí";
    article.Description = "<p>Úvod <b>tučně</b> <img src=\"/obr/mapa.png\" alt=\"mapa\"></p>";
    article.Enclosures = {
        {"https://cdn.example.cz/podcast/dil%2012.mp3", "audio/mpeg", 1234567},
        {"https://cdn.example.cz/foto.jpg", "", std::nullopt},
        {"/prilohy/text.pdf", "application/pdf", 512},
    };
    return article;
}

TEST(ArticlePage, ShowsEveryFieldEscaped)
{
    // ArticlePageText builds the whole document with the stylesheet address. An empty string from
    // MarkupFault is the pass condition for the markup.
    const std::string page = ArticlePageText(fullArticle(), "zorvane://style/zorvane.css", prague());
    EXPECT_EQ(markup_scan::MarkupFault(page, true), "") << page;
    EXPECT_TRUE(contains(page, "<title>Rozhovor: &lt;Kapky&gt; &amp; &quot;déšť&quot;</title>"));
    // The feed's "&amp;" in the link is the address's "&", escaped once on the page.
    const std::string href = "href=\"https://zpravy.example.cz/clanky/rozhovor?id=7&amp;s=rss\"";
    EXPECT_TRUE(contains(page, "<h2><a " + href + ">Rozhovor: &lt;Kapky&gt; &amp; &quot;déšť&quot;</a></h2>")) << page;
    // December13 is 13:05 UTC, which shows as 14:05 in the Prague zone, written as day. month.
    // year.
    EXPECT_TRUE(contains(page, "<span class=\"adate\">13. 12. 2026 14:05</span>")) << page;
    EXPECT_TRUE(contains(page, "Autor: Jana &lt;Nováková&gt;"));
    EXPECT_TRUE(contains(page, "Kanál: Zprávy &amp; počasí"));
    // The description sanitized, its relative image resolved against the article's link.
    EXPECT_TRUE(contains(page, "<b>tučně</b>"));
    EXPECT_TRUE(contains(page, "src=\"https://zpravy.example.cz/obr/mapa.png\"")) << page;
    // "%20" in the name shows as a space, and 1234567 bytes show as "1,2 MB".
    EXPECT_TRUE(contains(page, "<a href=\"https://cdn.example.cz/podcast/dil%2012.mp3\">dil 12.mp3</a> (audio/mpeg, 1,2 MB)"))
        << page;
    // An enclosure with neither type nor size gets no parenthesis after its link.
    EXPECT_TRUE(contains(page, "<a href=\"https://cdn.example.cz/foto.jpg\">foto.jpg</a></li>")) << page;
    // The relative "/prilohy/text.pdf" is resolved against the article link's host.
    EXPECT_TRUE(contains(page, "<a href=\"https://zpravy.example.cz/prilohy/text.pdf\">text.pdf</a> (application/pdf, 512 B)"))
        << page;
    EXPECT_TRUE(contains(page, "<a " + href + ">Otevřít stránku článku</a>")) << page;
}

TEST(ArticlePage, MissingFieldsLeaveTheirLinesOut)
{
    TArticlePageData bare;
    bare.Description = "Jen text.";
    const std::string page = ArticlePageContent(bare, prague());
    EXPECT_EQ(markup_scan::MarkupFault(page), "") << page;
    // Without a title, the default heading is used, and the missing date, author and link add no
    // meta lines.
    EXPECT_EQ(page, "<h2>Článek bez názvu</h2><div class=\"article\"><div class=\"descr\">Jen text.</div></div>");

    TArticlePageData dated;
    dated.Title = "Titulek";
    dated.Published = 0;
    dated.Link = "ftp://example.cz/soubor";
    const std::string datedPage = ArticlePageContent(dated, QTimeZone::utc());
    // Published 0 shown in UTC is midnight on 1 January 1970. The ftp: link gives neither a
    // heading link nor an open-article link.
    EXPECT_EQ(datedPage, "<h2>Titulek</h2><div class=\"article\"><p class=\"ameta\"><span class=\"adate\">1. 1. 1970 0:00</span></p></div>");
}

// Covers script in the title, a javascript: link, markup in the author, and in the description an
// event handler, a script, an iframe and a javascript: href written with a leading space and mixed
// case. It also covers a javascript: enclosure whose type tries to close its attribute.
TEST(ArticlePage, NothingActiveFromTheFeedReachesThePage)
{
    TArticlePageData article;
    article.Title = "<script>alert(1)</script>";
    article.Link = "javascript:alert(2)";
    article.Author = "<img src=x onerror=alert(3)>";
    article.Description = "<p onclick=\"alert(4)\">Text<script>alert(5)</script>"
                          "<a href=\" JaVaScRiPt:alert(6)\">odkaz</a><iframe src=\"https://x.cz/\"></iframe>"
                          "<img src=\"javascript:alert(7)\"><img src=\"https://x.cz/ok.png\"></p>";
    article.Enclosures = {{"javascript:alert(8)", "text/html\"><script>alert(9)</script>", 10}};
    const std::string page = ArticlePageText(article, "zorvane://style/zorvane.css", prague());
    EXPECT_EQ(markup_scan::MarkupFault(page, true), "") << page;
    EXPECT_FALSE(contains(page, "<script")) << page;
    for (const char* active : {"javascript:", "JaVaScRiPt", "onclick", "<iframe", "enclosures"})
        EXPECT_FALSE(contains(page, active)) << active << " in " << page;
    // No link to the article and no list of enclosures without web addresses; images from
    // the web stay.
    EXPECT_FALSE(contains(page, "Otevřít stránku článku"));
    EXPECT_TRUE(contains(page, "<img src=\"https://x.cz/ok.png\">")) << page;
    EXPECT_TRUE(contains(page, "Autor: &lt;img src=x onerror=alert(3)&gt;")) << page;
}

// The pages' own texts, dates and sizes in English; the feed's texts as they are.
TEST(ArticlePage, EnglishArticleAndChannelPages)
{
    // The language is switched to English only while the pages are built and set back to Czech
    // before the checks.
    ASSERT_TRUE(UseTestLanguage(TLanguage::English));
    const std::string page = ArticlePageText(fullArticle(), "zorvane://style/zorvane.css", prague());
    const std::string untitled = ArticlePageContent(TArticlePageData{}, prague());
    TXMLChannel channel("Zprávy", "http://a/", "popis", "http://a/rss");
    channel.AddArticle("Díl", "http://a/1", "", asNew)->SetEnclosures({{"http://a/dil.mp3", "audio/mpeg", 24'986'239}});
    const std::string channelPage = TDesktop::ChannelPageContent(channel);
    ASSERT_TRUE(UseTestLanguage(TLanguage::Czech));

    // In English the date reads month day, year with a 12-hour clock, and sizes use a decimal
    // point (1.2 MB).
    for (const char* part : {"<html lang=\"en\">", "<span class=\"adate\">Dec 13, 2026 2:05 PM</span>",
                             "Author: Jana &lt;Nováková&gt;", "Channel: Zprávy &amp; počasí", "<h4>Enclosures</h4>",
                             "dil 12.mp3</a> (audio/mpeg, 1.2 MB)", ">Open the article's page</a>"})
        EXPECT_TRUE(contains(page, part)) << part << "\n" << page;
    EXPECT_EQ(untitled, "<h2>Untitled article</h2><div class=\"article\"></div>");
    EXPECT_TRUE(contains(channelPage, "<h2> Contents of the channel \"Zprávy\"</h2>")) << channelPage;
    EXPECT_TRUE(contains(channelPage, "<p class=\"enclosures\">Enclosures: <a href=\"http://a/dil.mp3\">dil.mp3</a>"
                                      " (audio/mpeg, 23.8 MB)</p>"))
        << channelPage;
}

TEST(ArticlePage, HumanSizes)
{
    const struct {
        std::int64_t bytes;
        const char* text;
    } cases[] = {{0, "0 B"}, {999, "999 B"}, {1000, "1 kB"}, {734000, "734 kB"}, {1234567, "1,2 MB"}, {3400000000, "3,4 GB"}};
    for (const auto& c : cases)
        EXPECT_EQ(HumanSize(c.bytes), c.text) << c.bytes;
}

} // namespace
