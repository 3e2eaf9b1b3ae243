// The text an HTML description shows: for search (words kept apart where blocks part
// them) and for a hint (one line, cut at a word's end).

#include "store/uDescriptionText.h"

#include <gtest/gtest.h>

TEST(DescriptionText, ShowsWhatThePageShows)
{
    const struct {
        const char* html;
        const char* text;
    } cases[] = {
        {"plain text, no markup", "plain text, no markup"},
        {"<p>first</p><p>second</p>", "first second"},
        {"line<br>break", "line break"},
        {"<b>Pra</b>ha a <a href=\"http://x.cz/\">odkaz</a>", "Praha a odkaz"},
        {"AT&amp;T &lt;b&gt; &#269;&#x159;", "AT&T <b> čř"},
        {"before<script>var secret = 1;</script>after", "beforeafter"},
        {"<style>p { color: red }</style><form><input value=\"x\">hidden<p>too</p></form>shown", "shown"},
        {"<!-- note -->word<img src=\"http://x.cz/a.png\" alt=\"alt text\">", "word"},
        {"<iframe src=\"http://x.cz/\">frame text</iframe><noscript>no</noscript>kept", "kept"},
        {"unclosed <i>tag", "unclosed tag"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DescriptionText(c.html), c.text) << c.html;
}

TEST(HintText, MarkupGoesTextStaysOnOneLine)
{
    const struct {
        const char* Html;
        const char* Text;
    } cases[] = {
        {"Jen text", "Jen text"},
        {"  \n Řádek\n\tdruhý  ", "Řádek druhý"},
        {"<p>První&nbsp;odstavec</p><p>Druhý</p>", "První odstavec Druhý"},
        {"a<br>b<br/>c", "a b c"},
        {"<b>tuč</b>ně a <a href=\"x\">odkaz</a>.", "tučně a odkaz."},
        {"<ul><li>jedna</li><li>dvě</li></ul>", "jedna dvě"},
        {"<script>alert('x')</script>Text<style>p { color: red }</style>", "Text"},
        {"&lt;b&gt; není značka &amp; &#x10C;&#269;", "<b> není značka & Čč"},
        {"<img src=x onerror=alert(1)>", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HintText(c.Html, 200), c.Text) << c.Html;
}

TEST(HintText, LongTextIsCutAtAWordEndWhereOneIsNear)
{
    EXPECT_EQ(HintText("<p>aaaa bbbb cccc dddd</p>", 10), "aaaa bbbb\u2026");
    EXPECT_EQ(HintText("abcdefghijklmnop", 5), "abcde\u2026");
    EXPECT_EQ(HintText("žluťoučký", 4), "žluť\u2026") << "characters, not bytes";
    EXPECT_EQ(HintText("žluťoučký", 9), "žluťoučký") << "as long as allowed: not cut";
}
