#include "store/dmDesktop.h"
#include "store/uHtml.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct A {
    std::string link;
    TArticleStatus status = asNew;
    std::string title = "";
};

std::unique_ptr<TXMLChannel> channelOf(const std::vector<A>& articles)
{
    auto channel = std::make_unique<TXMLChannel>("Title", "http://home", "Desc", "http://rss");
    for (const A& a : articles)
        channel->AddArticle(a.title.empty() ? "title " + a.link : a.title, a.link, "d " + a.link, a.status);
    return channel;
}

std::string describe(const TXMLChannel& channel)
{
    std::string text;
    for (int i = 0; i < channel.ArticleCount(); ++i)
        text += channel.Article(i)->Link() + ":" + std::to_string(channel.Article(i)->Status()) + " ";
    return text;
}

} // namespace

TEST(MergeChannel, AgesNewArticlesAndInsertsUnknownOnesOnTopInFeedOrder)
{
    struct Case {
        const char* name;
        std::vector<A> stored, fresh;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"new on top, old aged", {{"A", asNew}, {"B", asRead}}, {{"C"}, {"A"}}, "C:0 A:1 B:2 "},
        {"empty feed only ages", {{"A", asNew}}, {}, "A:1 "},
        {"into an empty channel", {}, {{"X"}, {"Y"}, {"Z"}}, "X:0 Y:0 Z:0 "},
        {"case differs: new", {{"http://a/x", asRead}}, {{"http://a/X"}}, "http://a/X:0 http://a/x:2 "},
        {"no links: one empty", {}, {{""}, {""}}, ":0 "},
        {"empty link already stored", {{"", asUnread}}, {{""}}, ":1 "},
        {"read stays read", {{"A", asRead}, {"B", asUnread}}, {{"B"}, {"A"}}, "A:2 B:1 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto stored = channelOf(c.stored);
        auto fresh = channelOf(c.fresh);
        TDesktop::MergeChannel(*stored, *fresh);
        EXPECT_EQ(describe(*stored), c.expected);
        EXPECT_EQ(stored->RssLink(), "http://rss");
    }
}

TEST(MergeChannel, RepeatedLinkTakesTheLastItemAndStoredTextsStay)
{
    auto stored = channelOf({{"S", asRead, "old title"}});
    auto fresh = channelOf({{"L", asNew, "P"}, {"L", asNew, "Q"}, {"S", asNew, "new title"}});
    TDesktop::MergeChannel(*stored, *fresh);
    ASSERT_EQ(stored->ArticleCount(), 2);
    EXPECT_EQ(stored->Article(0)->Title(), "Q");
    EXPECT_EQ(stored->Article(0)->Description(), "d L");
    EXPECT_EQ(stored->Article(1)->Title(), "old title");
    EXPECT_EQ(fresh->ArticleCount(), 3) << "the fresh channel is only read";
}

TEST(ChannelPageContent, ComposesHeadingAndArticles)
{
    auto channel = channelOf({{"http://a/1", asRead, "One"}});
    EXPECT_EQ(TDesktop::ChannelPageContent(*channel),
              "<h2> Obsah kanálu \"Title\"</h2>"
              "<div class=\"article\"><h3 class=\"atitle\"><a href=\"http://a/1\">One</a></h3>"
              "<p class=\"descr\">d http://a/1</p></div>");
    TXMLChannel empty("Q & A", "", "", "");
    EXPECT_EQ(TDesktop::ChannelPageContent(empty), "<h2> Obsah kanálu \"Q &amp; A\"</h2>");
}

TEST(ChannelPageContent, EscapesTitlesAndLinksAndNeutralisesScriptLinks)
{
    TXMLChannel channel("<b>T</b>", "", "", "");
    channel.AddArticle("1 < 2 & \"x\"", "http://a/?q=\"><script>x()</script>&b=%s", "", asNew);
    channel.AddArticle("js", " JavaScript:alert(1)", "", asNew);
    const std::string page = TDesktop::ChannelPageContent(channel);
    EXPECT_NE(page.find("\"&lt;b&gt;T&lt;/b&gt;\""), std::string::npos);
    EXPECT_NE(page.find(">1 &lt; 2 &amp; &quot;x&quot;</a>"), std::string::npos);
    EXPECT_NE(page.find("href=\"http://a/?q=&quot;&gt;&lt;script&gt;x()&lt;/script&gt;&amp;b=%s\""),
              std::string::npos);
    EXPECT_NE(page.find("<a href=\"\">js</a>"), std::string::npos);
    EXPECT_EQ(page.find("<script"), std::string::npos);
}

TEST(SanitizeHtmlFragment, KeepsOrdinaryMarkupAndDropsActiveContent)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain text", "plain text"},
        {"a & b", "a &amp; b"},
        {"<p>Hello <b>bold</b> <a href=\"http://x/?a=1&amp;b=2\">link</a></p>",
         "<p>Hello <b>bold</b> <a href=\"http://x/?a=1&amp;b=2\">link</a></p>"},
        {"<img src=\"http://x/i.png\" alt=\"i\">", "<img src=\"http://x/i.png\" alt=\"i\">"},
        {"x<script>alert(1)</script>y", "xy"},
        {"<style>body{}</style><iframe src=\"http://e\"></iframe><object></object><embed src=\"e\">z", "z"},
        {"<form action=\"http://e\"><input name=\"p\"></form>after", "after"},
        {"<img src=\"x.png\" onerror=\"alert(1)\" OnLoad=\"y()\">", "<img src=\"x.png\">"},
        {"<a href=\"javascript:alert(1)\">j</a>", "<a>j</a>"},
        {"<a href=\"  vbscript:x\">v</a><a href=\"data:text/html,x\">d</a>", "<a>v</a><a>d</a>"},
        {"<a href=\"java&#09;script:x\">t</a>", "<a>t</a>"},
        {"text<embed src=\"e\">after embed", "textafter embed"},
        {"", ""},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(SanitizeHtmlFragment(input), expected) << input;

    // Markup that tries to close the wrapper still loses its script and keeps its text.
    const std::string escaped = SanitizeHtmlFragment("</div><script>x()</script>tail</body></html><img src=x onerror=y()>");
    EXPECT_EQ(escaped.find("script"), std::string::npos) << escaped;
    EXPECT_EQ(escaped.find("onerror"), std::string::npos) << escaped;
    EXPECT_NE(escaped.find("tail"), std::string::npos) << escaped;
}

TEST(IsUnsafeUrl, RecognisesScriptAndDataSchemes)
{
    for (const char* url : {"javascript:x", "JAVASCRIPT:x", " \tjavascript:x", "java\nscript:x",
                            "vbscript:x", "data:text/html,x"})
        EXPECT_TRUE(IsUnsafeUrl(url)) << url;
    for (const char* url : {"http://a/javascript:x", "https://a", "", "relative/path", "mailto:a@b"})
        EXPECT_FALSE(IsUnsafeUrl(url)) << url;
}

TEST(UnescapeAmpersands, ReplacesEveryReferenceOnceInAnyCase)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"http://a/?x=1&amp;y=2&AMP;z=3&Amp;w", "http://a/?x=1&y=2&z=3&w"},
        {"&amp;amp;", "&amp;"},
        {"no reference & here", "no reference & here"},
        {"&amp", "&amp"},
        {"", ""},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(UnescapeAmpersands(input), expected) << input;
}
