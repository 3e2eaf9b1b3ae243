// HTML as the text a hint shows.

#include "decode/uHtmlText.h"

#include <gtest/gtest.h>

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
