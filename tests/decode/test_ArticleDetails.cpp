// What the decoders read from an item beside its title, link and description: its date,
// its authors, its enclosures and its whole text.

#include "decode/dmFeedDecoder.h"
#include "decode/uDownloadedFeed.h"
#include "decode/uFeedDate.h"

#include <gtest/gtest.h>

namespace {

// Uses a fixed feed address, against which relative enclosure URLs resolve. Decode's return value
// is ignored, and a null channel comes back when the decoder made none.
std::unique_ptr<TXMLChannel> decode(std::string_view text, std::string_view address = "http://example.org/feed/")
{
    TFeedDecoder decoder;
    std::unique_ptr<TXMLChannel> channel;
    decoder.Decode(text, address, channel);
    return channel;
}

std::string dateOf(const TXMLArticle& article)
{
    // Date() of zero means no date, printed "none"; any other value is printed as an ISO UTC
    // instant.
    return article.Date() ? IsoUtcDate(article.Date()) : "none";
}

std::string enclosuresOf(const TXMLArticle& article)
{
    std::string text;
    for (const TEnclosure& enclosure : article.Enclosures())
        text += enclosure.Url + "|" + enclosure.Type + "|" + std::to_string(enclosure.Length) + " ";
    return text;
}

} // namespace

TEST(ArticleDetails, RssItems)
{
    const auto channel = decode(R"(<?xml version="1.0"?>
<rss version="2.0" xmlns:dc="http://purl.org/dc/elements/1.1/" xmlns:c="http://purl.org/rss/1.0/modules/content/"
     xmlns:other="http://example.org/not-content/" xmlns:itunes="http://www.itunes.com/dtds/podcast-1.0.dtd">
<channel><title>T</title>
 <item><title>full</title><link>http://a/1</link><description>Short</description>
  <c:encoded><![CDATA[<p>The whole text</p>]]></c:encoded>
  <pubDate>Tue, 10 Jun 2003 04:00:00 +0200</pubDate><dc:date>2001-01-01T00:00:00Z</dc:date>
  <dc:creator>Jana Nováková</dc:creator><dc:creator> Petr Novák </dc:creator><author>x@example.org (X)</author>
  <enclosure url="http://a/1.mp3" type="audio/mpeg" length="12345"/>
  <enclosure url="http://a/1.jpg" length="many"/><enclosure type="image/png"/></item>
 <item><title>only content</title><link>http://a/2</link><c:encoded>&lt;b&gt;Bold&lt;/b&gt;</c:encoded>
  <pubDate>no date at all</pubDate><dc:date>2001-01-01T10:00:00+01:00</dc:date>
  <author> joe@example.com (Joe Doe) </author></item>
 <item><title>same text</title><link>http://a/3</link><description>Same</description><c:encoded>Same</c:encoded>
  <other:encoded>Not the content</other:encoded><author>joe@example.com</author></item>
 <item><title>podcast</title><link>http://a/4</link><itunes:author>Podcast Host</itunes:author></item>
</channel></rss>)");
    ASSERT_TRUE(channel);
    ASSERT_EQ(channel->ArticleCount(), 4);
    const TXMLArticle& full = *channel->Article(0);
    EXPECT_EQ(full.Description(), "Short");
    // content:encoded in the content namespace is both Content and FullText, while the description
    // stays separate.
    EXPECT_EQ(full.Content(), "<p>The whole text</p>");
    EXPECT_EQ(full.FullText(), "<p>The whole text</p>");
    // pubDate wins over dc:date: 04:00 at +0200 is 02:00 UTC, whereas dc:date would have given
    // 2001.
    EXPECT_EQ(dateOf(full), "2003-06-10T02:00:00Z");
    // Several dc:creator elements are trimmed and joined with ", ", and the <author> element is
    // then not used.
    EXPECT_EQ(full.Author(), "Jana Nováková, Petr Novák");
    // length "many" gives -1, and the enclosure without a url is dropped.
    EXPECT_EQ(enclosuresOf(full), "http://a/1.mp3|audio/mpeg|12345 http://a/1.jpg||-1 ");

    const TXMLArticle& onlyContent = *channel->Article(1);
    // With no description, the content (entities decoded) becomes the description, and Content
    // stays empty.
    EXPECT_EQ(onlyContent.Description(), "<b>Bold</b>");
    EXPECT_EQ(onlyContent.Content(), "");
    // An unreadable pubDate falls back to dc:date: 10:00 at +01:00 is 09:00 UTC.
    EXPECT_EQ(dateOf(onlyContent), "2001-01-01T09:00:00Z");
    // From an "address (Name)" author, the name in parentheses is kept.
    EXPECT_EQ(onlyContent.Author(), "Joe Doe");

    const TXMLArticle& same = *channel->Article(2);
    EXPECT_EQ(same.Description(), "Same");
    // Content identical to the description is not kept, and encoded in another namespace is
    // ignored.
    EXPECT_EQ(same.Content(), "");
    EXPECT_EQ(dateOf(same), "none");
    // An author given only as an address is kept as written.
    EXPECT_EQ(same.Author(), "joe@example.com");
    EXPECT_EQ(enclosuresOf(same), "");
    // itunes:author is read when no other author element is present.
    EXPECT_EQ(channel->Article(3)->Author(), "Podcast Host");
}

TEST(ArticleDetails, AtomEntries)
{
    const auto channel = decode(R"(<?xml version="1.0"?>
<feed xmlns="http://www.w3.org/2005/Atom" xml:base="http://example.org/blog/">
 <title>T</title><author><name>Feed Author</name></author>
 <entry><title>both</title><link href="1"/><published>2003-12-13T18:30:02+01:00</published>
  <updated>2004-01-01T00:00:00Z</updated><author><name>A</name></author><author><name>B</name></author>
  <link rel="enclosure" href="media/1.ogg" type="audio/ogg" length="99"/><link rel="related" href="x"/>
  <content type="html">&lt;p&gt;Whole&lt;/p&gt;</content><summary>Sum</summary></entry>
 <entry><title>updated only</title><link href="2"/><updated>2004-01-01T00:00:00Z</updated></entry>
 <entry><title>bad date</title><link href="3"/><updated>someday</updated></entry>
</feed>)");
    ASSERT_TRUE(channel);
    ASSERT_EQ(channel->ArticleCount(), 3);
    const TXMLArticle& both = *channel->Article(0);
    // published wins over updated: 18:30:02 at +01:00 is 17:30:02 UTC.
    EXPECT_EQ(dateOf(both), "2003-12-13T17:30:02Z");
    EXPECT_EQ(both.Author(), "A, B");
    // The enclosure link resolves against xml:base, and the rel="related" link is not an
    // enclosure.
    EXPECT_EQ(enclosuresOf(both), "http://example.org/blog/media/1.ogg|audio/ogg|99 ");
    // The content is the description, as the channel page has always shown it.
    EXPECT_EQ(both.Description(), "<p>Whole</p>");
    // The summary "Sum" appears in neither Description nor Content.
    EXPECT_EQ(both.Content(), "");
    EXPECT_EQ(dateOf(*channel->Article(1)), "2004-01-01T00:00:00Z");
    // An entry with no author of its own takes the feed's author.
    EXPECT_EQ(channel->Article(1)->Author(), "Feed Author");
    EXPECT_EQ(dateOf(*channel->Article(2)), "none");

    // Atom 0.3 namespace: issued wins over modified, and 12:00 at -02:00 is 14:00 UTC.
    const auto legacy = decode(R"(<feed version="0.3" xmlns="http://purl.org/atom/ns#"><title>L</title>
 <entry><title>e</title><issued>2004-04-01T12:00:00-02:00</issued><modified>2004-05-01T00:00:00Z</modified>
  <author><name>Old</name></author></entry></feed>)");
    ASSERT_TRUE(legacy && legacy->ArticleCount() == 1);
    EXPECT_EQ(dateOf(*legacy->Article(0)), "2004-04-01T14:00:00Z");
    EXPECT_EQ(legacy->Article(0)->Author(), "Old");
}

TEST(ArticleDetails, JsonFeedItems)
{
    const auto channel = decode(R"({"version": "https://jsonfeed.org/version/1.1", "title": "J",
 "authors": [{"name": "Feed Author"}],
 "items": [
  {"id": "1", "url": "1", "content_html": "<p>Hi</p>", "date_published": "2020-02-02T10:00:00-05:00",
   "date_modified": "2021-01-01T00:00:00Z", "authors": [{"name": "A"}, {"url": "http://b"}, {"name": "C"}],
   "attachments": [{"url": "ep1.mp3", "mime_type": "audio/mpeg", "size_in_bytes": 5000},
                   {"url": "http://cdn/x.jpg"}, {"mime_type": "no/url"}, {"url": "big", "size_in_bytes": -5}]},
  {"id": "2", "url": "2", "date_published": "not a date", "date_modified": "2021-01-01T00:00:00Z",
   "author": {"name": "Old Style"}},
  {"id": "3", "url": "3"}
 ]})");
    ASSERT_TRUE(channel);
    ASSERT_EQ(channel->ArticleCount(), 3);
    const TXMLArticle& first = *channel->Article(0);
    // date_published wins over date_modified: 10:00 at -05:00 is 15:00 UTC.
    EXPECT_EQ(dateOf(first), "2020-02-02T15:00:00Z");
    // An author with no name is skipped.
    EXPECT_EQ(first.Author(), "A, C");
    // Attachment URLs resolve against the feed address. The one with no url is dropped, and a
    // negative size prints -1 like a missing one.
    EXPECT_EQ(enclosuresOf(first),
              "http://example.org/feed/ep1.mp3|audio/mpeg|5000 http://cdn/x.jpg||-1 http://example.org/feed/big||-1 ");
    // An unreadable date_published falls back to date_modified.
    EXPECT_EQ(dateOf(*channel->Article(1)), "2021-01-01T00:00:00Z");
    // The single "author" object is read when there is no "authors" array.
    EXPECT_EQ(channel->Article(1)->Author(), "Old Style");
    EXPECT_EQ(dateOf(*channel->Article(2)), "none");
    // An item with no author takes the feed-level authors.
    EXPECT_EQ(channel->Article(2)->Author(), "Feed Author");
}

TEST(ArticleDetails, ADownloadedFeedDatesItsUndatedArticlesWhenSeen)
{
    TFeedDecoder decoder;
    // The last argument is the time the feed was seen.
    const TDownloadedFeed feed = ReadDownloadedFeed(decoder, R"(<rss><channel><title>T</title>
 <item><link>http://a/1</link><pubDate>Tue, 10 Jun 2003 04:00:00 GMT</pubDate></item>
 <item><link>http://a/2</link></item></channel></rss>)", "http://a/feed", false, 1'700'000'000);
    ASSERT_TRUE(feed.Channel);
    EXPECT_EQ(dateOf(*feed.Channel->Article(0)), "2003-06-10T04:00:00Z");
    // The undated item gets the seen time, while the dated one keeps its own GMT date.
    EXPECT_EQ(feed.Channel->Article(1)->Date(), 1'700'000'000);
}
