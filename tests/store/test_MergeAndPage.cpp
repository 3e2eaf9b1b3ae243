#include "store/dmDesktop.h"
#include "store/uHtml.h"
#include "tests/store/uMarkupScan.h"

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
    EXPECT_NE(page.find("<a>js</a>"), std::string::npos) << page;
    EXPECT_EQ(page.find("<script"), std::string::npos);
}

TEST(ChannelPageContent, LinksOnlyWebAndMailAddressesWithAmpersandsUnescapedOnce)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"http://a/?x=1&amp;y=2", "<a href=\"http://a/?x=1&amp;y=2\">"},
        {"http://a/?x=1&amp;amp;y=2", "<a href=\"http://a/?x=1&amp;amp;y=2\">"},
        {"http://a/?x=1&y=2", "<a href=\"http://a/?x=1&amp;y=2\">"},
        {"  HTTPS://a/\n", "<a href=\"HTTPS://a/\">"},
        {"mailto:a@b.cz", "<a href=\"mailto:a@b.cz\">"},
        {"file:///etc/passwd", "<a>"},
        {"FILE:/home/u/.ssh/id_rsa", "<a>"},
        {"blob:http://a/1", "<a>"},
        {"filesystem:http://a/temporary/x", "<a>"},
        {"data:text/html,x", "<a>"},
        {"java\tscript:alert(1)", "<a>"},
        {"/etc/passwd", "<a>"},
        {"//host/share", "<a>"},
        {"relative/page.html", "<a>"},
        {"", "<a>"},
    };
    for (const auto& [link, anchor] : cases) {
        TXMLChannel channel("T", "", "", "");
        channel.AddArticle("t", link, "", asNew);
        const std::string page = TDesktop::ChannelPageContent(channel);
        EXPECT_NE(page.find("<h3 class=\"atitle\">" + anchor + "t</a></h3>"), std::string::npos)
            << link << " -> " << page;
    }
}

TEST(ChannelPageContent, HostileDescriptionsStayInertAndWithinTheirArticle)
{
    TXMLChannel channel("T", "", "", "");
    for (const char* description : {
             "<plaintext>swallow",
             "<xmp>swallow",
             "<noembed><i title=\"&{</noembed><img src=x onerror=fetch('http://127.0.0.1:8765/hit')>}\"></i></noembed>Hello",
             "<b><i><table><tr><td>open",
             "</p></div></body></html><div class=\"article\">fake",
             "<!-- <script>x()</script> -->",
         })
        channel.AddArticle("t", "http://a/", description, asNew);
    const std::string page = TDesktop::ChannelPageContent(channel);
    EXPECT_EQ(markup_scan::MarkupFault(page), "") << page;
    size_t articles = 0;
    for (size_t at = page.find("<div class=\"article\">"); at != std::string::npos;
         at = page.find("<div class=\"article\">", at + 1))
        ++articles;
    EXPECT_EQ(articles, 6u) << page;
}

TEST(SanitizeHtmlFragment, KeepsAllowedMarkupAndDropsTheRest)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain text", "plain text"},
        {"a & b", "a &amp; b"},
        {"<p>Hello <b>bold</b> <a href=\"http://x/?a=1&amp;b=2\">link</a></p>",
         "<p>Hello <b>bold</b> <a href=\"http://x/?a=1&amp;b=2\">link</a></p>"},
        {"<img src=\"http://x/i.png\" alt=\"i\">", "<img src=\"http://x/i.png\" alt=\"i\">"},
        {"<UL><LI>one<li>two</UL>", "<ul><li>one</li><li>two</li></ul>"},
        {"<table><tr><th colspan=2>h</th></tr><tr><td rowspan=\"1\">c</td></tr></table>",
         "<table><tr><th colspan=\"2\">h</th></tr><tr><td rowspan=\"1\">c</td></tr></table>"},
        {"<figure><img src=\"https://x/p.jpg\" width=\"10\"><figcaption>Obr.</figcaption></figure>",
         "<figure><img src=\"https://x/p.jpg\" width=\"10\"><figcaption>Obr.</figcaption></figure>"},
        {"<blockquote cite=\"http://s/\"><pre><code>a &lt; b</code></pre></blockquote>",
         "<blockquote cite=\"http://s/\"><pre><code>a &lt; b</code></pre></blockquote>"},
        {"<p lang=\"cs\" dir=\"ltr\" title=\"t\" class=\"c\" id=\"i\">x</p>", "<p lang=\"cs\" dir=\"ltr\" title=\"t\">x</p>"},
        {"x<script>alert(1)</script>y", "xy"},
        {"<style>body{}</style><iframe src=\"http://e\"></iframe><object></object><embed src=\"e\">z", "z"},
        {"<form action=\"http://e\"><input name=\"p\"></form>after", "after"},
        {"<img src=\"http://x/x.png\" onerror=\"alert(1)\" OnLoad=\"y()\">", "<img src=\"http://x/x.png\">"},
        {"<p style=\"position:fixed;inset:0\">o</p>", "<p>o</p>"},
        {"<a href=\"http://x/\" ping=\"http://t/\" target=\"_blank\">p</a>", "<a href=\"http://x/\">p</a>"},
        {"<p autofocus tabindex=\"1\">f</p>", "<p>f</p>"},
        {"<a href=\"javascript:alert(1)\">j</a>", "<a>j</a>"},
        {"<a href=\"  vbscript:x\">v</a><a href=\"data:text/html,x\">d</a>", "<a>v</a><a>d</a>"},
        {"<a href=\"java&#09;script:x\">t</a>", "<a>t</a>"},
        {"<a href=\"file:///etc/passwd\">f</a><a href=\"blob:http://x/1\">b</a>", "<a>f</a><a>b</a>"},
        {"<a href=\"filesystem:http://x/t/a\">s</a><a href=\"/local\">l</a>", "<a>s</a><a>l</a>"},
        {"<a href=\" mailto:a@b.cz \">m</a>", "<a href=\"mailto:a@b.cz\">m</a>"},
        {"<img src=\"mailto:a@b.cz\"><img src=\"file:///x.png\"><img src=\"x.png\">", "<img><img><img>"},
        {"<a href=\"http://x/\" href=\"javascript:y\">d</a>", "<a href=\"http://x/\">d</a>"},
        {"<font color=red><center>c</center></font><u>u</u>", "c<u>u</u>"},
        {"<svg><a href=\"http://x/\">s</a></svg><math>m</math>k", "k"},
        {"<!-- comment --><?pi x?>t", "t"},
        {"text<embed src=\"e\">after embed", "textafter embed"},
        {"<p>unclosed <b>bold", "<p>unclosed <b>bold</b></p>"},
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

// The engine reads raw-text and RCDATA elements up to their first end tag, also inside an
// attribute value, while the HTML 4 parser reads their content as markup: an end tag in an
// attribute must not turn into a tag on the page, through any such element or attribute.
TEST(SanitizeHtmlFragment, RelativeAddressesResolveAgainstAWebBaseOnly)
{
    struct TCase {
        std::string Base;
        std::string Input;
        std::string Expected;
    };
    const TCase cases[] = {
        {"http://a.cz/clanky/x.html", "<img src=\"obr/b.png\">", "<img src=\"http://a.cz/clanky/obr/b.png\">"},
        {"http://a.cz/clanky/x.html", "<img src=\"../b.png\">", "<img src=\"http://a.cz/b.png\">"},
        {"http://a.cz/clanky/x.html", "<img src=\"/b.png?s=1&amp;t=2\">", "<img src=\"http://a.cz/b.png?s=1&amp;t=2\">"},
        {"https://a.cz/x", "<img src=\"//cdn.cz/b.png\">", "<img src=\"https://cdn.cz/b.png\">"},
        {"http://a.cz/x", "<img src=\" http://b.cz/c.png \">", "<img src=\"http://b.cz/c.png\">"},
        {"http://a.cz/clanky/x.html", "<a href=\"dalsi.html\">d</a>", "<a href=\"http://a.cz/clanky/dalsi.html\">d</a>"},
        // Absolute addresses of other schemes stay refused.
        {"http://a.cz/x", "<img src=\"file:///etc/b.png\">", "<img>"},
        {"http://a.cz/x", "<img src=\"javascript:x()\">", "<img>"},
        // No web base: relative addresses are dropped as before.
        {"", "<img src=\"b.png\">", "<img>"},
        {"file:///home/u/x.html", "<img src=\"b.png\">", "<img>"},
        {"mailto:a@b.cz", "<a href=\"b.html\">b</a>", "<a>b</a>"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(SanitizeHtmlFragment(c.Input, c.Base), c.Expected) << c.Base << " " << c.Input;
}

TEST(ChannelPageContent, ImagesOfADescriptionResolveAgainstTheArticlesLink)
{
    TXMLChannel channel("T", "", "", "");
    channel.AddArticle("t", "http://a.cz/clanky/x.html", "<img src=\"obr/b.png\">", asNew);
    EXPECT_NE(TDesktop::ChannelPageContent(channel).find("<img src=\"http://a.cz/clanky/obr/b.png\">"),
              std::string::npos);
}

TEST(SanitizeHtmlFragment, EndTagsInAttributesNeverBecomeMarkup)
{
    const char* const hit = "<img src=x onerror=fetch('http://127.0.0.1:8765/hit')>";
    for (const std::string element : {"noembed", "noframes", "xmp", "plaintext", "textarea", "title",
                                      "noscript", "style", "script", "iframe"}) {
        for (const std::string attribute : {"title", "class", "alt", "lang", "href"}) {
            const std::string trick = "&{</" + element + ">" + hit + "}";
            for (const std::string& input : {
                     "<" + element + "><i " + attribute + "=\"" + trick + "\"></i></" + element + ">Hello",
                     "<" + element + "><img " + attribute + "='" + trick + "'></" + element + ">Hello",
                     "<i " + attribute + "=\"" + trick + "\">Hello</i>",
                     "<a " + attribute + "=\"" + trick + "\">Hello</a>",
                     "<img " + attribute + "=\"" + trick + "\">Hello",
                 }) {
                const std::string output = SanitizeHtmlFragment(input);
                EXPECT_EQ(markup_scan::MarkupFault(output), "") << input << " -> " << output;
                EXPECT_EQ(output.find("<img src=x"), std::string::npos) << input << " -> " << output;
                EXPECT_EQ(output.find("&{"), std::string::npos) << input << " -> " << output;
                EXPECT_NE(output.find("Hello"), std::string::npos) << input << " -> " << output;
            }
        }
    }
    // An allowed attribute keeps its text, escaped.
    EXPECT_EQ(SanitizeHtmlFragment("<i title=\"&{</xmp><b x=1>}\">i</i>"),
              "<i title=\"&amp;{&lt;/xmp&gt;&lt;b x=1&gt;}\">i</i>");
}

// Nesting as deep as the parser takes is written out whole; deeper markup (the parser
// gives up on it) still comes out balanced.
TEST(SanitizeHtmlFragment, DeepNestingComesOutBalanced)
{
    for (const int depth : {100, 20000}) {
        std::string deep;
        for (int i = 0; i < depth; ++i)
            deep += "<span><b>";
        deep += "x";
        const std::string output = SanitizeHtmlFragment(deep);
        EXPECT_EQ(markup_scan::MarkupFault(output), "") << depth;
        if (depth == 100)
            EXPECT_NE(output.find('x'), std::string::npos);
    }
}

TEST(BrowserAddress, WebAndMailSchemesAsTheBrowserReadsThem)
{
    struct Case {
        std::string url;
        bool web, webOrMail;
    };
    const std::vector<Case> cases = {
        {"http://a/", true, true},
        {"HTTPS://a/", true, true},
        {" \x01\thttp://a/ \n", true, true},
        {"ht\ttp://a/", true, true},
        {"mailto:a@b", false, true},
        {"MailTo:a@b", false, true},
        {"javascript:x", false, false},
        {"java\nscript:x", false, false},
        {"vbscript:x", false, false},
        {"data:text/html,x", false, false},
        {"file:///etc/passwd", false, false},
        {"blob:http://a/1", false, false},
        {"filesystem:http://a/t", false, false},
        {"ftp://a/", false, false},
        {"http", false, false},
        {"/http://a/", false, false},
        {"relative/http:", false, false},
        {":http", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsWebAddress(c.url), c.web) << c.url;
        EXPECT_EQ(IsWebOrMailAddress(c.url), c.webOrMail) << c.url;
    }
    EXPECT_EQ(BrowserAddress(" \x01ht\ttp://a/b\r\n "), "http://a/b");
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

// The independent check of the tests and the fuzz target sees what it must refuse.
TEST(MarkupScan, FindsRawTextElementsHandlersAndUnbalancedMarkup)
{
    const std::vector<std::pair<std::string, std::string>> faulty = {
        {"<noembed><i title=\"&{</noembed><img src=x onerror=fetch('http://127.0.0.1:8765/hit')>}\"></i></noembed>Hello",
         "raw-text element <noembed>"},
        {"<p><XMP>x</XMP></p>", "raw-text element <xmp>"},
        {"<img src=x OnError=y()>", "attribute onerror on <img>"},
        {"<p title='a>b' onclick=\"x\">t</p>", "attribute onclick on <p>"},
        {"<p style=\"position:fixed\">t</p>", "attribute style on <p>"},
        {"<b><i>t</b></i>", "</b> closes <i>"},
        {"<div>open", "<div> left open"},
        {"t</p>", "</p> closes nothing"},
    };
    for (const auto& [html, fault] : faulty)
        EXPECT_EQ(markup_scan::MarkupFault(html), fault) << html;
    for (const char* html : {"<p title=\"&lt;/p&gt;&lt;script&gt;\">a &lt; b<br><img src=\"http://a/\"></p>",
                             "<!-- <script> -->x", "1 < 2", ""})
        EXPECT_EQ(markup_scan::MarkupFault(html), "") << html;
}
