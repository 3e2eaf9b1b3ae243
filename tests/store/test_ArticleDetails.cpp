// What an article carries beyond its title, link, description and status (date, author,
// whole text, enclosures, star): through merges, data.xml and the limit on kept articles.

#include "store/dmDesktop.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Binary mode keeps the bytes exactly as given, with no newline translation. The temporary stream
// is flushed and closed at the end of this statement, so the file is complete before the next line
// reads it.
void writeBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Everything an article holds, on one line.
std::string dump(const TXMLArticle& article)
{
    // Fields are joined by '|'. A star shows as '*' or as nothing, and each enclosure adds "url
    // type length;". So an enclosure with an empty type gives two spaces, as in "u  -1;".
    std::string text = article.Title() + "|" + article.Link() + "|" + article.Description() + "|" +
                       std::to_string(article.Status()) + "|" + (article.Starred() ? "*" : "") + "|" +
                       std::to_string(article.Date()) + "|" + article.Author() + "|" + article.Content() + "|";
    for (const TEnclosure& enclosure : article.Enclosures())
        text += enclosure.Url + " " + enclosure.Type + " " + std::to_string(enclosure.Length) + ";";
    return text;
}

std::string dump(const TXMLChannel& channel)
{
    std::string text;
    // Writes one line per article, top first, so two dumps compare equal only if every article
    // matches and the order is the same.
    for (int i = 0; i < channel.ArticleCount(); ++i)
        text += dump(*channel.Article(i)) + "\n";
    return text;
}

// Article links from the top, by their numbers ("a7" gives 7).
std::string links(const TXMLChannel& channel)
{
    std::string text;
    for (int i = 0; i < channel.ArticleCount(); ++i)
        text += channel.Article(i)->Link() + " ";
    return text;
}

// A feed of `count` items with links prefix0, prefix1, ... from the top.
TXMLChannel feed(const std::string& prefix, int count)
{
    // Every item is new, titled "t", with no description, and index 0 is the top. For example,
    // feed("old", 3) holds old0, old1, old2 in that order.
    TXMLChannel channel("Feed", "http://home", "", "unknown");
    for (int i = 0; i < count; ++i)
        channel.AddArticle("t", prefix + std::to_string(i), "", asNew);
    return channel;
}

// Each test gets its own directory, named after the process id and the test name, so tests and
// parallel runs never share a data.xml.
class ArticleDetails : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() /
              ("zorvane-articles-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears whatever a previous run with the same pid and test name may have left, so a test
        // never starts from old data.
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "data.xml";
    }
    void TearDown() override { fs::remove_all(dir); }

    // A new TDesktop is made for each load, so nothing held in memory from a save can hide what
    // the file really contains. Channels are collected in the order the callback reports them.
    std::vector<std::unique_ptr<TXMLChannel>> load(int kept = TDesktop::ArticleLoadLimit)
    {
        TDesktop desktop(file.string());
        // Set before LoadDocument. The kept-articles tests below expect the count to be applied
        // while loading.
        desktop.SetKeptArticles(kept);
        std::vector<std::unique_ptr<TXMLChannel>> channels;
        desktop.SetOnChannelLoaded(
            [&](std::int32_t, std::unique_ptr<TXMLChannel> channel) { channels.push_back(std::move(channel)); });
        desktop.LoadDocument();
        return channels;
    }

    // Writes only the given channel, in place of the file's whole desktop.
    void save(const TXMLChannel& channel)
    {
        TDesktop desktop(file.string());
        desktop.SaveDocument({&channel});
    }

    fs::path dir;
    fs::path file;
};

// The first article carries every detail: non-ASCII and markup characters, CRLF inside the
// content, a length beyond 32 bits and a length of -1. The second carries only a date before 1970,
// and the third carries none, which covers both escaping and the bare case.
TXMLChannel channelWithEveryDetail()
{
    TXMLChannel channel("Kanál", "http://home", "popis", "http://feed");
    TXMLArticle* full = channel.AddArticle("Plný", "http://a/1", "<p>krátce</p>", asRead);
    full->SetStarred(true);
    full->SetDate(1'765'548'300);
    full->SetAuthor("Jana Nováková & „Petr“ <p@x.cz> 中文");
    full->SetContent("<p>Celý text\r\nna dva řádky & víc</p>");
    full->SetEnclosures({{"http://a/1.mp3?x=1&y=2", "audio/mpeg", 12'345'678'901}, {"http://a/1.jpg", "", -1}});
    TXMLArticle* old = channel.AddArticle("Starý", "http://a/2", "", asUnread);
    old->SetDate(-86'400);
    channel.AddArticle("Holý", "http://a/3", "jen popis", asNew);
    return channel;
}

} // namespace

// Save, load and save again. Both the dumps and the file's bytes must match, so nothing is lost or
// reshaped on the way through data.xml.
TEST_F(ArticleDetails, DataXmlKeepsEveryDetailAndWritesItBackByteForByte)
{
    const TXMLChannel channel = channelWithEveryDetail();
    save(channel);
    const std::string written = readBytes(file);

    const auto loaded = load();
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(dump(*loaded[0]), dump(channel));
    // This save starts from the loaded copy, not the original, so any detail lost in loading would
    // change the bytes.
    save(*loaded[0]);
    EXPECT_EQ(readBytes(file), written);

    // The article without details is written exactly as before they existed.
    EXPECT_NE(written.find("<article status=\"0\"><title>Hol\xFD</title><link>http://a/3</link>"
                           "<description>jen popis</description></article>"),
              std::string::npos)
        << written;
}

// Reads the file with only the generic XML helpers and compares title, link, description and
// status. Child elements such as author or enclosure are simply passed over.
TEST_F(ArticleDetails, AnOlderLoaderReadsTheSameArticlesFromAFileWithDetails)
{
    const TXMLChannel channel = channelWithEveryDetail();
    save(channel);
    // The rules of a loader that knows no details: every article element below the
    // channel, its title, link and description children, its status attribute.
    const xml::DocPtr doc = xml::ParseFile(file.string());
    xmlNode* channelElement = nullptr;
    // Each match overwrites the variable, so the last channel element found is kept; the file
    // holds one.
    xml::ForEachDescendant(xmlDocGetRootElement(doc.get()), "channel", [&](xmlNode* c) { channelElement = c; });
    ASSERT_TRUE(channelElement);
    std::string seen;
    // Articles are searched at any depth below the channel, as a loader that knows no details
    // would search them.
    xml::ForEachDescendant(channelElement, "article", [&](xmlNode* article) {
        seen += GetElementText(article, "title") + "|" + GetElementText(article, "link") + "|" +
                GetElementText(article, "description") + "|" + xml::Attribute(article, "status") + "\n";
    });
    std::string expected;
    for (int i = 0; i < channel.ArticleCount(); ++i) {
        const TXMLArticle& article = *channel.Article(i);
        expected += article.Title() + "|" + article.Link() + "|" + article.Description() + "|" +
                    std::to_string(article.Status()) + "\n";
    }
    EXPECT_EQ(seen, expected);
}

// The first article: status 1, starred="yes" is not a star, "soon" reads as date 0, and the
// enclosure with no url is dropped. The enclosure with url "u" has no type, and its length -7
// reads as -1. The second article: no status reads as 0, starred="1" is a star, date -5 is kept as
// given, and the content comes from the CDATA.
TEST_F(ArticleDetails, DetailsOfOtherShapesReadAsUnknownOrAsGiven)
{
    writeBytes(file, std::string(TDesktop::Declaration) +
                         "<zorvane><desktop><channel autoload=\"0\"><title>K</title><rsslink>r</rsslink>"
                         "<article status=\"1\" starred=\"yes\" date=\"soon\" author=\"\"><title>a</title>"
                         "<enclosure type=\"x/y\"/><enclosure url=\"u\" length=\"-7\"/></article>"
                         "<article starred=\"1\" date=\"-5\"><content><![CDATA[<b>c</b>]]></content></article>"
                         "</channel></desktop></zorvane>");
    const auto loaded = load();
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(dump(*loaded[0]), "a|||1||0|||u  -1;\n"
                                "|||0|*|-5||<b>c</b>|\n");
}

// The stored channel is capped at ArticleLoadLimit by the first merge. Its article at index 10
// (old10) is then starred and marked read.
TEST_F(ArticleDetails, AStarredArticleOutlivesTheLoadLimitAndTheMerges)
{
    // The feed had the article tenth from the top; the user starred it.
    TXMLChannel stored("Feed", "", "", "http://feed");
    TDesktop::MergeChannel(stored, feed("old", 120));
    ASSERT_EQ(stored.ArticleCount(), TDesktop::ArticleLoadLimit);
    stored.Article(10)->SetStarred(true);
    stored.Article(10)->SetStatus(asRead);

    // Fifty newer items later it stands at position 60 of the 120-item feed.
    TXMLChannel grown = feed("new", 50);
    // The grown feed is 50 new items followed by old0..old69, 120 items in all, so old10 lands at
    // index 60.
    for (int i = 0; i < 70; ++i)
        grown.AddArticle("t", "old" + std::to_string(i), "", asNew);
    ASSERT_EQ(grown.Article(60)->Link(), "old10");
    TDesktop::MergeChannel(stored, grown);
    ASSERT_EQ(stored.Article(60)->Link(), "old10");

    // Two save, load and merge rounds, so the starred article must survive repeated cycles and not
    // just one.
    for (int restart = 0; restart < 2; ++restart) {
        SCOPED_TRACE(restart);
        save(stored);
        auto loaded = load();
        ASSERT_EQ(loaded.size(), 1u);
        stored = std::move(*loaded[0]);
        // The top ArticleLoadLimit articles plus the starred one, which is placed just past the
        // limit, with old0 right before it.
        ASSERT_EQ(stored.ArticleCount(), TDesktop::ArticleLoadLimit + 1);
        const TXMLArticle* kept = stored.Article(TDesktop::ArticleLoadLimit);
        EXPECT_EQ(kept->Link(), "old10");
        EXPECT_TRUE(kept->Starred());
        EXPECT_EQ(kept->Status(), asRead);
        EXPECT_EQ(stored.Article(TDesktop::ArticleLoadLimit - 1)->Link(), "old0");
        // The feed again: nothing comes back as new, the starred one is not doubled.
        TDesktop::MergeChannel(stored, grown);
        EXPECT_EQ(stored.ArticleCount(), TDesktop::ArticleLoadLimit + 1);
    }

    // Unstarred, it goes with the next load like any other article below the limit.
    stored.Article(TDesktop::ArticleLoadLimit)->SetStarred(false);
    save(stored);
    const auto loaded = load();
    EXPECT_EQ(loaded[0]->ArticleCount(), TDesktop::ArticleLoadLimit);
    EXPECT_EQ(loaded[0]->FindArticleByLink("old10"), nullptr);
}

TEST_F(ArticleDetails, TheKeptCountIsTheLoadsAndTheMergesLimit)
{
    TXMLChannel stored("Feed", "", "", "http://feed");
    // The third argument caps the merge, so only the top 200 of the 300 items are stored,
    // a0..a199.
    TDesktop::MergeChannel(stored, feed("a", 300), 200);
    EXPECT_EQ(stored.ArticleCount(), 200);
    stored.Article(150)->SetStarred(true);
    save(stored);
    // With kept 100, the load gives 100 plus the starred a150, so 101. With 1000 it gives all 200
    // stored. With 0 it gives only the starred one.
    for (const auto& [kept, count] : std::vector<std::pair<int, int>>{{200, 200}, {100, 101}, {1000, 200}, {0, 1}}) {
        SCOPED_TRACE(kept);
        const auto loaded = load(kept);
        ASSERT_EQ(loaded.size(), 1u);
        EXPECT_EQ(loaded[0]->ArticleCount(), count);
        EXPECT_TRUE(loaded[0]->FindArticleByLink("a150")->Starred());
    }
}

// The new article (a/0) arrives with all of its details. The known a/1 keeps its title,
// description, date, author and star, and takes only the content it lacked. The bare a/2 keeps its
// title and status and gains date, author and enclosure.
TEST(ArticleMerge, NewArticlesBringTheirDetailsAndKnownOnesOnlyFillWhatTheyLack)
{
    TXMLChannel stored("S", "", "", "http://feed");
    TXMLArticle* kept = stored.AddArticle("kept", "http://a/1", "old text", asNew);
    kept->SetDate(100);
    kept->SetAuthor("Stored Author");
    kept->SetStarred(true);
    stored.AddArticle("bare", "http://a/2", "", asRead); // stored before details were kept

    TXMLChannel fresh("F", "", "", "unknown");
    TXMLArticle* newer = fresh.AddArticle("new", "http://a/0", "summary", asNew);
    newer->SetDate(300);
    newer->SetAuthor("New Author");
    newer->SetContent("<p>whole</p>");
    newer->SetEnclosures({{"http://a/0.mp3", "audio/mpeg", 10}});
    TXMLArticle* again = fresh.AddArticle("kept, retitled", "http://a/1", "new text", asNew);
    again->SetDate(200);
    again->SetAuthor("Other");
    again->SetContent("<p>kept's whole text</p>");
    TXMLArticle* bare = fresh.AddArticle("bare", "http://a/2", "", asNew);
    bare->SetDate(50);
    bare->SetAuthor("Bare Author");
    bare->SetEnclosures({{"http://a/2.ogg", "", -1}});

    TDesktop::MergeChannel(stored, fresh);
    EXPECT_EQ(dump(stored), "new|http://a/0|summary|0||300|New Author|<p>whole</p>|http://a/0.mp3 audio/mpeg 10;\n"
                            "kept|http://a/1|old text|1|*|100|Stored Author|<p>kept's whole text</p>|\n"
                            "bare|http://a/2||2||50|Bare Author||http://a/2.ogg  -1;\n");
}

// MarkUnread turns a read article into an unread one and leaves new and unread ones as they are.
TEST(ArticleMarks, ReadArticlesBecomeUnreadAgainAndStarsStayOnCopies)
{
    TXMLChannel channel("S", "", "", "r");
    for (const TArticleStatus status : {asNew, asUnread, asRead})
        channel.AddArticle("t", "l", "", status);
    for (int i = 0; i < channel.ArticleCount(); ++i)
        channel.Article(i)->MarkUnread();
    EXPECT_EQ(channel.Article(0)->Status(), asNew);
    EXPECT_EQ(channel.Article(1)->Status(), asUnread);
    EXPECT_EQ(channel.Article(2)->Status(), asUnread);

    channel.Article(1)->SetStarred(true);
    channel.Article(1)->SetContent("c");
    // The clone is checked after the original changes: the copy must still hold "c" and the star,
    // so it shares no state with the original.
    const auto copy = channel.Clone();
    channel.Article(1)->SetContent("changed");
    EXPECT_TRUE(copy->Article(1)->Starred());
    EXPECT_EQ(copy->Article(1)->Content(), "c");
    channel.Article(1)->SetStarred(false);
    EXPECT_TRUE(copy->Article(1)->Starred());
}

// TZ is fixed so local times are predictable: 14:05Z shows as 15:05 in winter, and 00:00Z as 2:00
// in summer.
TEST(ArticlePage, ShowsDateAuthorAndEnclosuresWhereKnown)
{
    ::setenv("TZ", "Europe/Prague", 1);
    ::tzset();
    TXMLChannel channel("K", "", "", "r");
    TXMLArticle* full = channel.AddArticle("Díl", "http://a/1", "popis", asNew);
    full->SetDate(1'765'548'300); // 2025-12-12T14:05:00Z
    full->SetAuthor("Jana <J> Nováková");
    full->SetEnclosures({{"http://a/d%C3%ADl.mp3?x=1&y=2", "audio/mpeg", 24'986'239},
                         {"javascript:alert(1)", "", 900},
                         {"http://a/", "image/jpeg", -1},
                         {"https://a/big.iso", "", std::int64_t{5} * 1024 * 1024 * 1024}});
    TXMLArticle* dated = channel.AddArticle("Jen datum", "http://a/2", "", asNew);
    dated->SetDate(1'751'328'000); // 2025-07-01T00:00:00Z, summer time
    channel.AddArticle("Holý", "http://a/3", "", asNew);

    const std::string page = TDesktop::ChannelPageContent(channel);
    EXPECT_NE(page.find("<h3 class=\"atitle\"><a href=\"http://a/1\">Díl</a></h3>"
                        "<p class=\"ainfo\"><time datetime=\"2025-12-12T14:05:00Z\">12. 12. 2025 15:05</time>"
                        " \u2013 Jana &lt;J&gt; Nováková</p><p class=\"descr\">popis</p>"
                        "<p class=\"enclosures\">Přílohy: <a href=\"http://a/d%C3%ADl.mp3?x=1&amp;y=2\">d%C3%ADl.mp3</a>"
                        " (audio/mpeg, 23,8 MB), <a>javascript:alert(1)</a> (900 B), <a href=\"http://a/\">http://a/</a>"
                        " (image/jpeg), <a href=\"https://a/big.iso\">big.iso</a> (5,0 GB)</p></div>"),
              std::string::npos)
        << page;
    EXPECT_NE(page.find("<p class=\"ainfo\"><time datetime=\"2025-07-01T00:00:00Z\">1. 7. 2025 2:00</time></p>"),
              std::string::npos)
        << page;
    // The article without details gets no ainfo paragraph, only an empty description paragraph.
    EXPECT_NE(page.find("<a href=\"http://a/3\">Holý</a></h3><p class=\"descr\"></p></div>"), std::string::npos) << page;
}
