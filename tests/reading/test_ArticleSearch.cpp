// Article search: the folded words of texts, and queries over a small
// index of two channels, also after a channel changes or goes.
#include "reading/uArticleSearch.h"
#include "reading/uArticleText.h"
#include "reading/uSearchIndexer.h"
#include "store/tpChannel.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> wordsOf(const QString& text)
{
    const TSearchWords words(text);
    std::vector<std::string> list;
    for (int i = 0; i < words.Count(); ++i)
        list.emplace_back(words.Word(i));
    return list;
}

TEST(SearchWords, FoldedAndCutAtEveryNonLetter)
{
    using W = std::vector<std::string>;
    EXPECT_EQ(wordsOf(QStringLiteral("Žluťoučký KŮŇ úpěl")), (W{"zlutoucky", "kun", "upel"}));
    EXPECT_EQ(wordsOf(QStringLiteral("e-mail: jan.novak@x.cz, 3,14")), (W{"e", "mail", "jan", "novak", "x", "cz", "3", "14"}));
    // Decomposed input (e + combining acute), a letter outside the BMP.
    EXPECT_EQ(wordsOf(QStringLiteral("Cafe\u0301 \U0001D400bc")), (W{"cafe", "abc"}));
    EXPECT_EQ(wordsOf(QStringLiteral("  ... ")), W{});
}

TEST(SearchQuery, LastWordIsAPrefixWhileTyped)
{
    using W = std::vector<std::string>;
    const TSearchQuery typing(QStringLiteral("Praha poč"));
    EXPECT_EQ(typing.Words(), W{"praha"});
    EXPECT_EQ(typing.Prefix(), "poc");
    const TSearchQuery ended(QStringLiteral("praha počasí praha "));
    EXPECT_EQ(ended.Words(), (W{"praha", "pocasi"}));
    EXPECT_EQ(ended.Prefix(), "");
    EXPECT_TRUE(TSearchQuery(QStringLiteral(" -- ")).IsEmpty());
}

// Two channels (ids 1 and 2); article texts chosen so that each query below tells one
// rule apart. Dates: seconds, larger is newer.
class ArticleSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        News.AddArticle("Kapky deště nad Prahou", "", "<p>Meteorologové hlásí <b>žluťoučký</b> prach ze Sahary.</p>", asNew);
        News.AddArticle("Linux 6.1 vydán dnes",
                        "", "<p>Nové jádro&nbsp;přináší <a href=\"http://k.cz/\">ovladače</a>, hlásí Praha.</p>"
                            "<script>tajne heslo</script>", asNew);
        News.AddArticle("Bez data", "", "Plain text about AT&amp;T, dnes", asRead);
        newsDates = {1000, 3000, std::nullopt};
        Search.SetChannel(1, News, [this](const TXMLArticle& article) { return dateOf(article); });
        Search.SetChannel(2, {{"Zlutoucky kun dnes", "<i>Pra</i>ha", 3000},
                              {"Nothing", "<img alt=\"skryty\" src=\"http://x.cz/a.png\">Wordpress&eacute; tips", 2000}});
    }

    std::optional<std::int64_t> dateOf(const TXMLArticle& article) const
    {
        for (int i = 0; i < News.ArticleCount(); ++i)
            if (News.Article(i) == &article)
                return newsDates[static_cast<size_t>(i)];
        return std::nullopt;
    }

    // The hits as "channel:article" in the order found.
    std::string found(const QString& query, const TArticleSearch::TTreeOrder& order = {}) const
    {
        const TSearchResult result = Search.Find(query, SIZE_MAX, order);
        std::string text;
        for (const TSearchHit& hit : result.Hits)
            text += (text.empty() ? "" : " ") + std::to_string(hit.ChannelId) + ":" + std::to_string(hit.Article);
        EXPECT_EQ(result.Total, result.Hits.size());
        return text;
    }

    TXMLChannel News{"Zprávy", "http://zpravy.example/", "", "http://zpravy.example/rss"};
    std::vector<std::optional<std::int64_t>> newsDates;
    TArticleSearch Search;
};

TEST_F(ArticleSearchTest, QueriesFindArticlesNewestFirst)
{
    const struct {
        const char* query;
        const char* hits;
    } cases[] = {
        {"kapky", "1:0"},
        {"KAPKY", "1:0"},
        {"žluťoučký", "2:0 1:0"}, // title without diacritics, description with
        {"zlutoucky", "2:0 1:0"},
        {"ŽLUŤOUČKÝ kůň", "2:0"},
        {"praha", "1:1 2:0"},      // "<i>Pra</i>ha" is one word; "Prahou" is not "praha"
        {"prah", "1:1 2:0 1:0"},   // the last word is a prefix while typed
        {"prah ", ""},             // ... and whole once a space follows
        {"prah kapky", ""},        // earlier words are whole words
        {"linux ovladače", "1:1"}, // words from the title and from the description
        {"linux kapky", ""},
        {"jádro přináší", "1:1"},  // &nbsp; parts words
        {"nbsp", ""},
        {"amp", ""},
        {"at t", "1:2"},
        {"wordpresse", "2:1"},     // &eacute; decoded, then folded
        {"tajne", ""},             // script content
        {"href", ""},
        {"skryty", ""},            // alt text of an image
        {"", ""},
        {"   ", ""},
        {"?!", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(found(QString::fromUtf8(c.query)), c.hits) << c.query;
}

TEST_F(ArticleSearchTest, EqualDatesInTreeOrderAndUndatedLast)
{
    EXPECT_EQ(found(QStringLiteral("dnes")), "1:1 2:0 1:2");
    const auto channelTwoFirst = [](std::int32_t id) { return id == 2 ? 0 : 1; };
    EXPECT_EQ(found(QStringLiteral("dnes"), channelTwoFirst), "2:0 1:1 1:2");

    const TSearchResult firstOnly = Search.Find(QStringLiteral("dnes"), 1, channelTwoFirst);
    EXPECT_EQ(firstOnly.Total, 3u);
    ASSERT_EQ(firstOnly.Hits.size(), 1u);
    EXPECT_EQ(firstOnly.Hits[0], (TSearchHit{2, 0, 3000}));
}

TEST_F(ArticleSearchTest, ChannelChangedOrRemovedAfterIndexing)
{
    // A refresh brought a new article on top; the index takes the channel anew.
    News.InsertArticle(0, "Sníh v Krkonoších", "", "<p>Žluťoučký sníh?</p>", asNew);
    newsDates.insert(newsDates.begin(), 5000);
    Search.SetChannel(1, News, [this](const TXMLArticle& article) { return dateOf(article); });
    EXPECT_EQ(found(QStringLiteral("snih krkonos")), "1:0");
    EXPECT_EQ(found(QStringLiteral("zlutoucky")), "1:0 2:0 1:1");
    EXPECT_EQ(found(QStringLiteral("kapky")), "1:1");

    Search.RemoveChannel(2);
    EXPECT_FALSE(Search.HasChannel(2));
    EXPECT_EQ(found(QStringLiteral("zlutoucky")), "1:0 1:1");
    EXPECT_EQ(found(QStringLiteral("wordpresse")), "");

    News.ClearArticles();
    Search.SetChannel(1, News, {});
    EXPECT_EQ(found(QStringLiteral("zlutoucky")), "");
}

// Past 65,536 articles a channel's positions take four bytes each: none is cut short.
TEST(ArticleSearch, ChannelOfManyArticles)
{
    for (const std::uint32_t count : {65536u, 70000u}) {
        std::vector<std::string> titles(count, "x");
        titles.front() = "spolecne prvni";
        titles.back() = "spolecne posledni";
        std::vector<TSearchArticle> articles;
        for (const std::string& title : titles)
            articles.push_back({title, "", std::nullopt});
        TArticleSearch search;
        search.SetChannel(1, articles);
        EXPECT_EQ(search.Find(QStringLiteral("posledni")).Hits, (std::vector<TSearchHit>{{1, count - 1}})) << count;
        EXPECT_EQ(search.Find(QStringLiteral("spol")).Hits, (std::vector<TSearchHit>{{1, 0}, {1, count - 1}})) << count;
    }
}

// The indexer's worker against channels that change and go while it works.
class SearchIndexerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "test_article_search";
        static char* argv[] = {name, nullptr};
        Application = std::make_unique<QCoreApplication>(argc, argv);
    }
    static void TearDownTestSuite() { Application.reset(); }
    static inline std::unique_ptr<QCoreApplication> Application;

    void add(std::int32_t id, const std::string& title)
    {
        auto& channel = Channels[id] = std::make_unique<TXMLChannel>("Kanál", "", "", "");
        channel->AddArticle(title, "", "<p>" + title + "</p>", asNew);
    }

    // Runs the event loop until the indexer has nothing left to do (5 s at most).
    bool settled()
    {
        QElapsedTimer waited;
        waited.start();
        while (Indexer.Pending() > 0 && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return Indexer.Pending() == 0;
    }

    std::map<std::int32_t, std::unique_ptr<TXMLChannel>> Channels;
    TArticleSearch Search;
    TSearchIndexer Indexer{Search,
                           [this](std::int32_t id) -> const TXMLChannel* {
                               const auto found = Channels.find(id);
                               return found == Channels.end() ? nullptr : found->second.get();
                           },
                           [](const TXMLArticle&) { return std::optional<std::int64_t>(7); }};
};

TEST_F(SearchIndexerTest, ChannelsTakenInTurnAndReplaced)
{
    std::vector<std::int32_t> indexed;
    QObject::connect(&Indexer, &TSearchIndexer::ChannelIndexed, [&](std::int32_t id) { indexed.push_back(id); });
    add(1, "Kapky deště");
    add(2, "Sníh na horách");
    Indexer.ChannelChanged(1);
    Indexer.ChannelChanged(2);
    Indexer.ChannelChanged(1); // already waiting or under way: one turn each
    ASSERT_TRUE(settled());
    EXPECT_EQ(Search.Find(QStringLiteral("kapky")).Hits, (std::vector<TSearchHit>{{1, 0, 7}}));
    EXPECT_EQ(Search.Find(QStringLiteral("snih")).Hits, (std::vector<TSearchHit>{{2, 0, 7}}));

    add(1, "Mráz v údolí");
    Indexer.ChannelChanged(1);
    EXPECT_TRUE(Indexer.IsPending(1));
    EXPECT_FALSE(Indexer.IsPending(2));
    ASSERT_TRUE(settled());
    EXPECT_FALSE(Indexer.IsPending(1));
    EXPECT_EQ(Search.Find(QStringLiteral("kapky")).Total, 0u);
    EXPECT_EQ(Search.Find(QStringLiteral("mraz")).Total, 1u);
    EXPECT_EQ(std::count(indexed.begin(), indexed.end(), 2), 1);
    EXPECT_EQ(indexed.back(), 1);
}

TEST_F(SearchIndexerTest, ChannelRemovedWhileWaitingOrIndexedNeverReturns)
{
    add(1, "Kapky deště");
    add(2, "Sníh na horách");
    add(3, "Mráz v údolí");
    Indexer.ChannelChanged(1);
    ASSERT_TRUE(settled());
    Indexer.ChannelChanged(2); // the worker takes it at once
    Indexer.ChannelChanged(3); // waits for its turn
    Indexer.ChannelChanged(1);
    for (const std::int32_t id : {1, 2, 3}) {
        Indexer.ChannelRemoved(id);
        Channels.erase(id);
    }
    ASSERT_TRUE(settled());
    for (const std::int32_t id : {1, 2, 3})
        EXPECT_FALSE(Search.HasChannel(id)) << id;
    EXPECT_EQ(Search.Find(QStringLiteral("kapky snih mraz")).Total, 0u);
}

} // namespace
