#include "decode/dmRss1Decoder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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

struct Decoded {
    bool stoppedEarly;
    std::unique_ptr<TXMLChannel> channel;
};

Decoded decode(std::string_view text)
{
    TRSS1Decoder decoder;
    Decoded result;
    result.stoppedEarly = decoder.Decode(text, result.channel);
    return result;
}

} // namespace

TEST(ByteOrderMark, DetectedAndStripped)
{
    struct Case {
        std::string text;
        TByteOrderMark mark;
        std::string rest;
    };
    const std::vector<Case> cases = {
        {"\xEF\xBB\xBF<x/>", TByteOrderMark::Utf8, "<x/>"},
        {"\xBB\xEF\xBF<x/>", TByteOrderMark::Utf8, "<x/>"},
        {"\xFF\xFE<\0", TByteOrderMark::Utf16LittleEndian, "<\0"},
        {"\xFE\xFF\0<", TByteOrderMark::Utf16BigEndian, "\0<"},
        {"\xEF\xBB", TByteOrderMark::None, "\xEF\xBB"},
        {"\xEF", TByteOrderMark::None, "\xEF"},
        {"", TByteOrderMark::None, ""},
        {"<?xml", TByteOrderMark::None, "<?xml"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DetectByteOrderMark(c.text), c.mark) << c.text;
        EXPECT_EQ(StripByteOrderMark(c.text), c.rest) << c.text;
    }
}

TEST(Decode, OutcomeTable)
{
    struct Case {
        const char* name;
        std::string text;
        bool stoppedEarly;
        bool hasChannel;
    };
    const std::vector<Case> cases = {
        {"channel with items", "<rss><channel><title>t</title><item/></channel></rss>", false, true},
        {"channel without items", "<rss><channel><title>t</title></channel></rss>", false, true},
        {"another format", "<feed xmlns=\"http://www.w3.org/2005/Atom\"><title>t</title></feed>", true, false},
        {"channel as root", "<channel><title>t</title></channel>", true, false},
        {"prefixed channel", "<r:rss xmlns:r=\"urn:x\"><r:channel/></r:rss>", true, false},
        {"malformed", "<rss><channel><title>t</channel></rss>", true, false},
        {"empty", "", true, false},
        {"mark only", "\xEF\xBB\xBF", true, false},
        {"undefined entity", "<rss><channel><title>&nbsp;</title></channel></rss>", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Decoded result = decode(c.text);
        EXPECT_EQ(result.stoppedEarly, c.stoppedEarly);
        EXPECT_EQ(result.channel != nullptr, c.hasChannel);
    }
}

TEST(Decode, Rss20AndRss10WithTheSameTextsGiveTheSameChannel)
{
    Decoded rss2 = decode(fixture("rss20-cdata-escaped.xml"));
    Decoded rss1 = decode(fixture("rss10-rdf.xml"));
    ASSERT_TRUE(rss2.channel && rss1.channel);
    for (const TXMLChannel* channel : {rss2.channel.get(), rss1.channel.get()}) {
        EXPECT_EQ(channel->Title(), "Same Texts") << "the image's title is not the channel's";
        EXPECT_EQ(channel->Link(), "http://example.com/");
        EXPECT_EQ(channel->Description(), "Channel & more");
        EXPECT_EQ(channel->RssLink(), "unknown");
        EXPECT_EQ(channel->Id(), 0);
        EXPECT_EQ(channel->AutoLoad(), 0);
        const TXMLArticle* first = channel->Article(0);
        EXPECT_EQ(first->Title(), "First 'one'");
        EXPECT_EQ(first->Link(), "http://example.com/1?a=1&b=2");
        EXPECT_EQ(first->Description(), "<p>Escaped <b>markup</b></p>");
    }
}

TEST(Decode, ItemTextsFollowTheElementTextRule)
{
    Decoded result = decode(fixture("rss20-cdata-escaped.xml"));
    ASSERT_TRUE(result.channel);
    const TXMLChannel& channel = *result.channel;
    ASSERT_EQ(channel.ArticleCount(), 3);
    EXPECT_EQ(channel.Article(1)->Title(), "Second <i>CDATA</i>");
    EXPECT_EQ(channel.Article(1)->Description(), "<p>Only CDATA</p>");
    EXPECT_EQ(channel.Article(2)->Link(), "");
    EXPECT_EQ(channel.Article(2)->Description(), "before after") << "comments and child elements add nothing";
    for (int i = 0; i < channel.ArticleCount(); ++i)
        EXPECT_EQ(channel.Article(i)->Status(), asNew);
}

// The decoder lets go of each text as soon as it has copied it: items inside the texts
// it has already read are still found, in document order, with their own texts.
TEST(Decode, ItemsNestedInTextsAlreadyReadKeepTheirTexts)
{
    Decoded result = decode("<rss><channel><title>A<item><title>inner</title><description>d<![CDATA[<b>c</b>]]>e"
                            "</description></item>B</title><item><title>x<item><title>deep</title></item>y</title>"
                            "<link>l</link></item></channel></rss>");
    ASSERT_TRUE(result.channel);
    EXPECT_EQ(result.channel->Title(), "AB");
    ASSERT_EQ(result.channel->ArticleCount(), 3);
    const struct {
        const char* title;
        const char* link;
        const char* description;
    } expected[] = {{"inner", "", "d<b>c</b>e"}, {"xy", "l", ""}, {"deep", "", ""}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(result.channel->Article(i)->Title(), expected[i].title) << i;
        EXPECT_EQ(result.channel->Article(i)->Link(), expected[i].link) << i;
        EXPECT_EQ(result.channel->Article(i)->Description(), expected[i].description) << i;
    }
}

TEST(Decode, TwoChannelsGiveTheFirstTextsAndEveryItem)
{
    Decoded result = decode(fixture("rss091-two-channels.xml"));
    ASSERT_TRUE(result.channel);
    EXPECT_FALSE(result.stoppedEarly);
    EXPECT_EQ(result.channel->Title(), "First");
    ASSERT_EQ(result.channel->ArticleCount(), 2);
    EXPECT_EQ(result.channel->Article(0)->Title(), "A");
    EXPECT_EQ(result.channel->Article(1)->Title(), "B");
}

TEST(Decode, DeclaredEncodingsAndUtf16)
{
    // Same Czech texts in every document; UTF-16 ones also carry CJK and an emoji.
    for (const char* name : {"windows-1250.xml", "iso-8859-2.xml", "utf-16le-bom.xml",
                             "utf-16be-bom.xml", "utf-16le-no-bom.xml"}) {
        SCOPED_TRACE(name);
        Decoded result = decode(fixture(name));
        ASSERT_TRUE(result.channel);
        EXPECT_EQ(result.channel->Title(), "\xC5\xBDlu\xC5\xA5ou\xC4\x8Dk\xC3\xBD k\xC5\xAF\xC5\x88");
        ASSERT_EQ(result.channel->ArticleCount(), 1);
        EXPECT_EQ(result.channel->Article(0)->Title(), "P\xC5\x99\xC3\xADli\xC5\xA1");
    }
    EXPECT_EQ(decode(fixture("utf-16be-bom.xml")).channel->Description(),
              "\xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80");
    EXPECT_EQ(decode(fixture("windows-1250.xml")).channel->Article(0)->Description(),
              "\xE2\x82\xAC \xE2\x80\x9Ex\xE2\x80\x9C");
}

TEST(Decode, ByteOrderMarksBeforeTheDeclarationAreIgnored)
{
    const std::string feed = fixture("rss20-cdata-escaped.xml");
    for (const std::string mark : {"\xEF\xBB\xBF", "\xBB\xEF\xBF"}) {
        Decoded result = decode(mark + feed);
        ASSERT_TRUE(result.channel);
        EXPECT_EQ(result.channel->Title(), "Same Texts");
        EXPECT_EQ(result.channel->ArticleCount(), 3);
    }
}

TEST(Decode, DocumentsCannotReadFilesOrExpandEntityBombs)
{
    Decoded external = decode(fixture("external-entity.xml"));
    ASSERT_TRUE(external.channel);
    EXPECT_EQ(external.channel->Title(), "leak:");

    Decoded bomb = decode(fixture("entity-bomb.xml"));
    EXPECT_TRUE(bomb.stoppedEarly);
    if (bomb.channel) { // whatever was built must not hold the expansion
        EXPECT_LT(bomb.channel->Title().size(), 1000u);
    }
}

TEST(Decode, DeepNestingDoesNotCrash)
{
    std::string deep = "<rss><channel><title>t</title><item>";
    for (int i = 0; i < 100000; ++i)
        deep += "<x>";
    Decoded result = decode(deep);
    EXPECT_TRUE(result.stoppedEarly);
}
