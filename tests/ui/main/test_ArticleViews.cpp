// The article views and the article search in the real window: "Nepřečtené" and "S
// hvězdičkou" list the articles of every channel newest first with their channels' names
// and follow reading and stars; N and P walk a view; the filter bar's words find articles
// by their texts, as a view at the top of the tree.

#include "tests/ui/main/uMainWindowFixture.h"
#include "ui/browser/frIEBrowser.h"
#include "ui/main/uTreeFilter.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace {

constexpr int kWaitMs = 30000;
constexpr std::int64_t Now = 1'765'000'000;
constexpr std::int64_t Hour = 3600;

struct TDatedArticle {
    std::string Title;
    std::string Path;
    std::int64_t HoursAgo;
    TArticleStatus Status = asNew;
    std::string Description = "";
    bool Starred = false;
};

class ArticleViewsTest : public TMainWindowTest {
protected:
    void SetUp() override
    {
        TMainWindowTest::SetUp();
        WriteSettings([](TData& data) { data.SetStoredValue("AutoActualize", false); });
    }

    TfRssMain& OpenWindow()
    {
        TfRssMain& window = CreateWindow();
        window.FirstRunPending = false;
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        EXPECT_TRUE(WaitUntil([&] { return window.PageCaption(0) == "Zorvane"; }, kWaitMs));
        return window;
    }

    TReadingChannel& AddDatedChannel(const std::string& title, const std::vector<TDatedArticle>& articles)
    {
        auto channel = std::make_unique<TXMLChannel>(title, "http://example.cz/", "Popis", Server.Url("/" + title));
        for (const TDatedArticle& a : articles) {
            Server.Add(a.Path, HtmlPage(a.Title));
            TXMLArticle* added = channel->AddArticle(a.Title, Server.Url(a.Path),
                                                     a.Description.empty() ? "o " + a.Title : a.Description, a.Status);
            added->SetDate(Now - a.HoursAgo * Hour);
            added->SetStarred(a.Starred);
        }
        return Window->Reading->AddChannel(std::move(channel));
    }

    // Two channels whose articles interleave in time.
    void AddTwoChannels()
    {
        AddDatedChannel("Zprávy", {{"a1", "/a1", 1}, {"a2", "/a2", 3, asUnread}, {"a3", "/a3", 5, asRead}});
        AddDatedChannel("Počasí", {{"b1", "/b1", 2}, {"b2", "/b2", 4, asNew, "", true}});
    }

    QModelIndex ViewRow(TViewKind kind) const { return Window->TreeItems->IndexOfView(kind); }

    // What the open view's rows show: "title (channel)", top down.
    std::vector<std::string> ViewRows(TViewKind kind) const
    {
        Window->Views->Flush();
        const QModelIndex view = ViewRow(kind);
        std::vector<std::string> rows;
        for (int row = 0; row < Window->TreeItems->rowCount(view); ++row) {
            const QModelIndex index = Window->TreeItems->index(row, 0, view);
            rows.push_back(index.data().toString().toStdString() + " (" +
                           index.data(TChannelItemModel::ChannelNameRole).toString().toStdString() + ")");
        }
        return rows;
    }
    int ViewCount(TViewKind kind) const
    {
        Window->Views->Flush();
        return ViewRow(kind).data(TChannelItemModel::CountRole).toInt();
    }
    bool ShowsPage(const std::string& path) const
    {
        return Window->CurrentPage()->LocationURL() == QString::fromStdString(Server.Url(path));
    }
};

using V = std::vector<std::string>;

} // namespace

TEST_F(ArticleViewsTest, ViewsListEveryChannelsArticlesNewestFirstAndFollowReadingAndStars)
{
    TfRssMain& window = OpenWindow();
    AddTwoChannels();
    TRssTree* tree = window.RssTree;
    ASSERT_EQ(ViewRow(TViewKind::Unread).row(), 0);
    EXPECT_EQ(ViewRow(TViewKind::Unread).data().toString(), "Nepřečtené");
    EXPECT_EQ(ViewRow(TViewKind::Starred).data().toString(), "S hvězdičkou");
    EXPECT_FALSE(ViewRow(TViewKind::Search).isValid()) << "no search, no results row";
    EXPECT_EQ(ViewCount(TViewKind::Unread), 4);
    EXPECT_EQ(ViewCount(TViewKind::Starred), 1);

    tree->expand(ViewRow(TViewKind::Unread));
    tree->expand(ViewRow(TViewKind::Starred));
    EXPECT_EQ(ViewRows(TViewKind::Unread), (V{"a1 (Zprávy)", "b1 (Počasí)", "a2 (Zprávy)", "b2 (Počasí)"}));
    EXPECT_EQ(ViewRows(TViewKind::Starred), (V{"b2 (Počasí)"}));

    // A star set elsewhere; an article read elsewhere.
    TReadingChannel& news = *window.Reading->FindChannel(Channels().at(0)->Id());
    window.Reading->ChangeArticles(news, [](TXMLChannel& c) { c.Article(2)->SetStarred(true); }, news.ShownArticles());
    window.Reading->SetArticleStatus(*Row(1), 0, asRead);
    EXPECT_TRUE(WaitUntil([&] { return ViewRows(TViewKind::Unread).size() == 3; }, kWaitMs));
    EXPECT_EQ(ViewRows(TViewKind::Unread), (V{"a1 (Zprávy)", "a2 (Zprávy)", "b2 (Počasí)"}));
    EXPECT_EQ(ViewRows(TViewKind::Starred), (V{"b2 (Počasí)", "a3 (Zprávy)"}));
    EXPECT_EQ(ViewCount(TViewKind::Unread), window.Reading->TotalCounts().Total());

    // A view's row closed lists nothing; opened again it lists what is there now.
    tree->collapse(ViewRow(TViewKind::Unread));
    EXPECT_EQ(window.TreeItems->rowCount(ViewRow(TViewKind::Unread)), 0);
    tree->expand(ViewRow(TViewKind::Unread));
    EXPECT_EQ(ViewRows(TViewKind::Unread), (V{"a1 (Zprávy)", "a2 (Zprávy)", "b2 (Počasí)"}));
}

TEST_F(ArticleViewsTest, OpeningFromAViewReadsTheArticleInItsChannelAndNAndPWalkTheView)
{
    TfRssMain& window = OpenWindow();
    AddTwoChannels();
    TRssTree* tree = window.RssTree;
    tree->setFocus();
    tree->SetCurrentQuietly(ViewRow(TViewKind::Unread), false);

    // N from the view's row: its newest article, read in its channel, gone from the view.
    QTest::keyClick(tree, Qt::Key_N);
    ASSERT_TRUE(WaitUntil([&] { return ShowsPage("/a1"); }, kWaitMs));
    EXPECT_EQ(ArticleStatus(0, 0), asRead);
    EXPECT_EQ(Row(0)->Counts().Total(), 1);
    EXPECT_TRUE(WaitUntil([&] { return ViewRows(TViewKind::Unread).size() == 3; }, kWaitMs));
    EXPECT_EQ(ViewCount(TViewKind::Unread), 3);
    EXPECT_EQ(QApplication::focusWidget(), tree);

    // N goes on in the view's order, across channels, not the tree's.
    QTest::keyClick(tree, Qt::Key_N);
    ASSERT_TRUE(WaitUntil([&] { return ShowsPage("/b1"); }, kWaitMs));
    QTest::keyClick(tree, Qt::Key_N);
    ASSERT_TRUE(WaitUntil([&] { return ShowsPage("/a2"); }, kWaitMs));
    // P: everything before it has been read.
    QTest::keyClick(tree, Qt::Key_P);
    QTest::qWait(100);
    EXPECT_TRUE(ShowsPage("/a2"));
    QTest::keyClick(tree, Qt::Key_N);
    ASSERT_TRUE(WaitUntil([&] { return ShowsPage("/b2"); }, kWaitMs));
    EXPECT_EQ(window.Reading->TotalCounts().Total(), 0);
    EXPECT_TRUE(WaitUntil([&] { return ViewRows(TViewKind::Unread).empty(); }, kWaitMs));

    // A click on a starred article opens it as its channel's row does.
    tree->expand(ViewRow(TViewKind::Starred));
    const QModelIndex starred = window.TreeItems->index(0, 0, ViewRow(TViewKind::Starred));
    ASSERT_TRUE(starred.isValid());
    window.CurrentPage()->Navigate2(QString::fromStdString(Server.Url("/a3")));
    ASSERT_TRUE(WaitUntil([&] { return ShowsPage("/a3"); }, kWaitMs));
    ASSERT_TRUE(WaitUntil([&] { return tree->visualRect(starred).isValid() && !tree->IsAnimating(); }, kWaitMs));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(starred).center());
    ASSERT_TRUE(WaitUntil([&] { return ShowsPage("/b2"); }, kWaitMs));
}

TEST_F(ArticleViewsTest, SearchFindsWordsOfArticleTextsWithoutCaseOrDiacriticsAsAView)
{
    TfRssMain& window = OpenWindow();
    AddDatedChannel("Zprávy", {{"Počasí na víkend", "/v", 2, asNew, "<p>Na skle zůstaly <b>kapky</b> deště.</p>"},
                               {"Kapka zájmu", "/k", 1, asRead, "<p>Nic víc.</p>"}});
    AddDatedChannel("Sport", {{"Zápas", "/z", 3, asNew, "<p>Hrálo se v DEŠTI a kapky padaly.</p>"}});
    ASSERT_TRUE(WaitUntil([&] { return window.ArticleIndexComplete(); }, kWaitMs));

    // "kapky" is in two texts, in no title.
    window.AcFindInArticles->trigger();
    EXPECT_EQ(QApplication::focusWidget(), window.FilterBar->EdFilter);
    QTest::keyClicks(window.FilterBar->EdFilter, "kapky");
    ASSERT_TRUE(WaitUntil([&] { return ViewRows(TViewKind::Search).size() == 2; }, kWaitMs));
    EXPECT_EQ(ViewRow(TViewKind::Search).data().toString(), "Výsledky hledání");
    EXPECT_EQ(ViewRow(TViewKind::Search).row(), 2);
    EXPECT_TRUE(window.RssTree->isExpanded(ViewRow(TViewKind::Search)));
    EXPECT_EQ(ViewRows(TViewKind::Search), (V{"Počasí na víkend (Zprávy)", "Zápas (Sport)"}));

    // Case and diacritics do not matter, either way; every word must be there.
    const struct {
        const char* Query;
        V Found;
    } cases[] = {
        {"KAPKÝ", {"Počasí na víkend (Zprávy)", "Zápas (Sport)"}},
        {"dešti", {"Zápas (Sport)"}},
        {"zustaly kapky", {"Počasí na víkend (Zprávy)"}},
        {"kapk", {"Kapka zájmu (Zprávy)", "Počasí na víkend (Zprávy)", "Zápas (Sport)"}},
        {"kapky snih", {}},
    };
    for (const auto& c : cases) {
        window.FilterBar->EdFilter->setText(QString::fromUtf8(c.Query));
        EXPECT_TRUE(WaitUntil([&] { return ViewRows(TViewKind::Search) == c.Found; }, kWaitMs)) << c.Query;
    }

    // A result opens like its channel's row; an empty box takes the results row away.
    window.FilterBar->EdFilter->setText("kapky");
    ASSERT_TRUE(WaitUntil([&] { return ViewRows(TViewKind::Search).size() == 2; }, kWaitMs));
    const QModelIndex hit = window.TreeItems->index(1, 0, ViewRow(TViewKind::Search));
    window.RssTree->selectionModel()->select(hit, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ASSERT_TRUE(WaitUntil([&] { return ShowsPage("/z"); }, kWaitMs));
    EXPECT_EQ(ArticleStatus(1, 0), asRead);
    window.FilterBar->EdFilter->clear();
    EXPECT_TRUE(WaitUntil([&] { return !ViewRow(TViewKind::Search).isValid(); }, kWaitMs));
    // Esc closes the bar, emptying its box quietly: the results go with it.
    window.AcFindInArticles->trigger();
    QTest::keyClicks(window.FilterBar->EdFilter, "kapky");
    ASSERT_TRUE(WaitUntil([&] { return ViewRows(TViewKind::Search).size() == 2; }, kWaitMs));
    QTest::keyClick(window.FilterBar->EdFilter, Qt::Key_Escape);
    EXPECT_TRUE(window.FilterBar->isHidden());
    EXPECT_TRUE(WaitUntil([&] { return !ViewRow(TViewKind::Search).isValid(); }, 2000));
}
