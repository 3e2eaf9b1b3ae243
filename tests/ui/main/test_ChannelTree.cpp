// The channel tree's rows: building them from channels, merging, expansion, marking read,
// walking, filtering, hints and dropped links.

#include "tests/ui/main/uMainWindowFixture.h"
#include "ui/main/ChannelTreePaint.h"

#include <QComboBox>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QUrl>

namespace {

std::unique_ptr<TXMLChannel> ChannelWith(const std::string& title, int articles, const std::string& prefix,
                                         TArticleStatus status = asRead,
                                         const std::string& linkBase = "http://example.cz/")
{
    auto channel = std::make_unique<TXMLChannel>(title, "http://example.cz/", "popis " + title, "http://example.cz/rss");
    for (int i = 0; i < articles; ++i)
        channel->AddArticle(prefix + std::to_string(i), linkBase + prefix + std::to_string(i),
                            "o " + prefix + std::to_string(i), status);
    return channel;
}

std::vector<std::string> RowTitles(const QTreeWidgetItem* row)
{
    std::vector<std::string> titles;
    for (int i = 0; i < row->childCount(); ++i)
        titles.push_back(static_cast<const TArticleRow*>(row->child(i))->Record.Title().toStdString());
    return titles;
}

class ChannelTreeTest : public TMainWindowTest {
protected:
    void SetUp() override
    {
        TMainWindowTest::SetUp();
        WriteSettings([](TData& data) { data.SetStoredValue("AutoActualize", false); });
    }
};

} // namespace

TEST_F(ChannelTreeTest, LoadedChannelShowsFiftyArticleRowsAndKeepsTheFiftyFirstArticle)
{
    TChannelFixture fixture{"Kanál", "http://127.0.0.1:9/rss", {}};
    for (int i = 0; i < 51; ++i)
        fixture.Articles.push_back({"a" + std::to_string(i), "http://example.cz/a" + std::to_string(i), asRead});
    WriteDataXml({fixture});

    CreateWindow();
    TChannelRow* row = Row(0);
    ASSERT_EQ(row->childCount(), 50);
    EXPECT_TRUE(row->Record.Pending);
    EXPECT_EQ(row->Record.Channel->Article(49)->Node(), row->child(49));
    EXPECT_EQ(row->Record.Channel->Article(50)->Node(), nullptr);

    ASSERT_TRUE(CloseWindow());
    const auto saved = ReadDataXml();
    ASSERT_EQ(saved.size(), 1u);
    ASSERT_EQ(saved[0]->ArticleCount(), 51);
    EXPECT_EQ(saved[0]->Article(50)->Title(), "a50");
    EXPECT_EQ(saved[0]->Article(50)->Link(), "http://example.cz/a50");
}

TEST_F(ChannelTreeTest, ReceivedFeedShowsItsItemCountFromTheTopOfTheMergedList)
{
    TfRssMain& window = CreateWindow();
    TChannelRow* row = window.UpdateChannelNode(-1, ChannelWith("Kanál", 60, "old", asNew));
    EXPECT_EQ(row->Record.Id, 1);
    EXPECT_FALSE(row->Record.Pending);
    ASSERT_EQ(row->childCount(), 50);
    row->setExpanded(false);

    // The feed now lists ten items: one new, nine already stored.
    auto received = ChannelWith("Nový název", 0, "");
    received->SetDescription("nový popis");
    received->AddArticle("fresh", "http://example.cz/fresh", "o fresh", asNew);
    for (int i = 0; i < 9; ++i)
        received->AddArticle("old" + std::to_string(i), "http://example.cz/old" + std::to_string(i), "", asNew);
    EXPECT_EQ(window.UpdateChannelNode(row->Record.Id, std::move(received)), row);

    ASSERT_EQ(row->childCount(), 10);
    EXPECT_EQ(RowTitles(row)[0], "fresh");
    EXPECT_EQ(RowTitles(row)[9], "old8");
    EXPECT_EQ(static_cast<TArticleRow*>(row->child(0))->Record.Status, asNew);
    EXPECT_EQ(static_cast<TArticleRow*>(row->child(1))->Record.Status, asUnread);
    EXPECT_TRUE(row->isExpanded()) << "a new article opens the row";
    EXPECT_EQ(row->Record.Title, "Nový název");
    EXPECT_EQ(row->Record.Description, "nový popis");
    const TXMLChannel& stored = *row->Record.Channel;
    EXPECT_EQ(stored.ArticleCount(), 61);
    EXPECT_EQ(stored.Title(), "Nový název");
    EXPECT_EQ(stored.RssLink(), "http://example.cz/rss") << "the decoded placeholder address is not taken over";
    EXPECT_EQ(stored.Id(), row->Record.Id);
    EXPECT_EQ(stored.Article(10)->Node(), nullptr);
    EXPECT_EQ(stored.Article(11)->Node(), nullptr) << "rows of the earlier build are gone";
}

TEST_F(ChannelTreeTest, RefreshWithoutNewArticlesKeepsTheRowsExpansion)
{
    for (const bool expanded : {true, false}) {
        SCOPED_TRACE(expanded);
        TfRssMain& window = CreateWindow();
        TChannelRow* row = window.UpdateChannelNode(-1, ChannelWith("Kanál", 3, "a"));
        row->setExpanded(expanded);
        window.UpdateChannelNode(row->Record.Id, ChannelWith("Kanál", 3, "a"));
        EXPECT_EQ(row->isExpanded(), expanded);
        EXPECT_EQ(row->childCount(), 3);
        DestroyWindow();
    }
}

TEST_F(ChannelTreeTest, MarkReadByUrlMarksOnlyTheArticleOfTheUpperChannel)
{
    TfRssMain& window = CreateWindow();
    TChannelRow* upper = window.UpdateChannelNode(-1, ChannelWith("A", 2, "x", asNew));
    TChannelRow* lower = window.UpdateChannelNode(-1, ChannelWith("B", 2, "x", asNew));

    window.MarkReadByUrl("http://example.cz/unknown");
    EXPECT_EQ(upper->Record.Channel->Article(1)->Status(), asNew);

    window.MarkReadByUrl("http://example.cz/x1");
    EXPECT_EQ(upper->Record.Channel->Article(1)->Status(), asRead);
    EXPECT_EQ(static_cast<TArticleRow*>(upper->child(1))->Record.Status, asRead);
    EXPECT_EQ(upper->Record.Channel->Article(0)->Status(), asNew);
    EXPECT_EQ(lower->Record.Channel->Article(1)->Status(), asNew);
    EXPECT_EQ(static_cast<TArticleRow*>(lower->child(1))->Record.Status, asNew);

    window.MarkReadByUrl("HTTP://example.cz/x0");
    EXPECT_EQ(upper->Record.Channel->Article(0)->Status(), asNew) << "the comparison is case-sensitive";
}

TEST_F(ChannelTreeTest, ClickOnAnotherChannelRowCollapsesTheOneThatHadTheFocus)
{
    TfRssMain& window = CreateWindow();
    TChannelRow* a = window.UpdateChannelNode(-1, ChannelWith("A", 3, "a"));
    // B's articles open from the local server.
    TChannelRow* b = window.UpdateChannelNode(-1, ChannelWith("B", 3, "b", asRead, Server.Url("/")));
    TRssTree* tree = window.RssTree;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    auto click = [&](Qt::MouseButton button, QTreeWidgetItem* row) {
        QTest::mouseClick(tree->viewport(), button, {}, tree->visualItemRect(row).center());
        // Expanding and collapsing are animated; the tree takes no clicks meanwhile.
        QCoreApplication::processEvents();
        ASSERT_TRUE(WaitUntil([&] { return !tree->IsAnimating(); }, 5000));
    };
    click(Qt::LeftButton, a);
    EXPECT_TRUE(a->isExpanded());
    EXPECT_FALSE(b->isExpanded());

    click(Qt::LeftButton, b);
    EXPECT_FALSE(a->isExpanded());
    EXPECT_TRUE(b->isExpanded());
    EXPECT_EQ(tree->FirstSelectedRow(), b);
    EXPECT_TRUE(window.AcEditLink->isEnabled());
    EXPECT_TRUE(window.AcDeleteLink->isEnabled());

    // An article row of B, then back: moving within B leaves it open. Opening the article
    // clears the selection.
    click(Qt::LeftButton, b->child(1));
    EXPECT_TRUE(b->isExpanded());
    EXPECT_EQ(tree->FirstSelectedRow(), nullptr);
    EXPECT_EQ(tree->currentItem(), b->child(1));
    EXPECT_FALSE(window.AcEditLink->isEnabled()) << "edit and delete need a channel row";

    // A right click makes the row under the pointer the selected one, without opening it.
    click(Qt::LeftButton, b);
    click(Qt::RightButton, a);
    EXPECT_EQ(tree->FirstSelectedRow(), a);
    EXPECT_TRUE(b->isExpanded());
    window.TreeMenu->hide();
}

TEST_F(ChannelTreeTest, IterateNodesWalksInDisplayOrderAndStopsWhenAsked)
{
    TfRssMain& window = CreateWindow();
    window.UpdateChannelNode(-1, ChannelWith("A", 2, "a"));
    window.UpdateChannelNode(-1, ChannelWith("B", 1, "b"));

    auto walk = [&](bool deep, int stopAfter) {
        std::vector<std::string> seen;
        window.IterateNodes(deep, [&](QTreeWidgetItem* row) {
            const TNodeClass node = TfRssMain::ClassifyNode(row);
            seen.push_back(node.Kind == TNodeKind::Channel ? node.Channel->Title.toStdString()
                                                           : node.Article->Title().toStdString());
            return static_cast<int>(seen.size()) < stopAfter;
        });
        return seen;
    };
    EXPECT_EQ(walk(true, 100), (std::vector<std::string>{"A", "a0", "a1", "B", "b0"}));
    EXPECT_EQ(walk(false, 100), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(walk(true, 2), (std::vector<std::string>{"A", "a0"}));
}

TEST_F(ChannelTreeTest, ViewFilterShowsTheAdmittedArticlesAndTheChannelsThatKeepAny)
{
    TfRssMain& window = CreateWindow();
    auto mixed = ChannelWith("Mixed", 0, "");
    mixed->AddArticle("new", "l1", "", asNew);
    mixed->AddArticle("unread", "l2", "", asUnread);
    mixed->AddArticle("read", "l3", "", asRead);
    TChannelRow* a = window.UpdateChannelNode(-1, std::move(mixed));
    TChannelRow* b = window.UpdateChannelNode(-1, ChannelWith("Read", 2, "r", asRead));
    TChannelRow* empty = window.UpdateChannelNode(-1, ChannelWith("Empty", 0, ""));
    a->setExpanded(true);

    struct Case {
        int Entry;
        std::vector<bool> MixedVisible;
        bool ReadChannelVisible;
    };
    for (const Case& c : {Case{1, {true, false, false}, false}, Case{2, {true, true, false}, false},
                          Case{0, {true, true, true}, true}}) {
        SCOPED_TRACE(c.Entry);
        window.CbxView->setCurrentIndex(c.Entry);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(!a->child(i)->isHidden(), c.MixedVisible[static_cast<size_t>(i)]);
        EXPECT_FALSE(a->isHidden());
        EXPECT_TRUE(a->isExpanded()) << "an expanded row opens again";
        EXPECT_EQ(!b->isHidden(), c.ReadChannelVisible);
        // "All" is no filter: the tree is back as it was, the empty channel too.
        EXPECT_EQ(empty->isHidden(), c.Entry != 0) << "a channel without articles has nothing to show";
    }
    EXPECT_TRUE(window.FilterBar->isHidden());
}

TEST_F(ChannelTreeTest, HintsShowTheDescriptionWrappedToTwoHundredPixels)
{
    TfRssMain& window = CreateWindow();
    TChannelRow* row = window.UpdateChannelNode(-1, ChannelWith("A", 1, "a"));
    EXPECT_EQ(TRssTree::HintText(row), "popis A");
    EXPECT_EQ(TRssTree::HintText(row->child(0)), "o a0");
    EXPECT_EQ(TRssTree::HintText(nullptr), "");

    const QFont font = window.RssTree->font();
    EXPECT_EQ(TTreeHint::MeasureHint("", font), QSize(0, 0));
    const QSize oneLine = TTreeHint::MeasureHint("krátký", font);
    const QSize wrapped = TTreeHint::MeasureHint(QString("slovo ").repeated(60), font);
    EXPECT_GT(oneLine.width(), 15);
    EXPECT_LE(wrapped.width(), TTreeHint::WrapWidth + 15);
    EXPECT_GT(wrapped.height(), 3 * (oneLine.height() - 15));

    // Hovering a row shows its hint; a row without description shows none.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    TRssTree* tree = window.RssTree;
    const QPoint pos = tree->visualItemRect(row).center();
    QHelpEvent help(QEvent::ToolTip, pos, tree->viewport()->mapToGlobal(pos));
    QCoreApplication::sendEvent(tree->viewport(), &help);
    EXPECT_TRUE(tree->HintWindow()->isVisible());
    EXPECT_EQ(tree->HintWindow()->Text(), "popis A");
    row->Record.Description.clear();
    QCoreApplication::sendEvent(tree->viewport(), &help);
    EXPECT_FALSE(tree->HintWindow()->isVisible());
}

TEST_F(ChannelTreeTest, DroppedLinkBecomesAChannelThatIsDownloaded)
{
    Server.Add("/dropped.xml", testnet::Body(RssFeed("Upuštěný kanál", {{"Článek", "http://example.cz/c1"}})));
    TfRssMain& window = CreateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    TRssTree* tree = window.RssTree;
    const QString url = QString::fromStdString(Server.Url("/dropped.xml"));

    for (int times = 0; times < 2; ++times) {
        QMimeData mime;
        mime.setUrls({QUrl(url)});
        const QPoint at(20, 20);
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(tree->viewport(), &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(tree->viewport(), &drop);
    }
    ASSERT_EQ(tree->ChannelRowCount(), 2);
    EXPECT_EQ(Row(0)->Record.Title, url);
    EXPECT_EQ(Row(0)->Record.Description, "Neznámý");
    EXPECT_TRUE(Row(0)->Record.Pending) << "a new channel's lamp is dark until its download";
    EXPECT_NE(Row(0)->Record.Id, Row(1)->Record.Id);

    ASSERT_TRUE(WaitUntil([&] {
        window.UpdateTimerTimer();
        return Row(0)->Record.Title == "Upuštěný kanál" && Row(1)->Record.Title == "Upuštěný kanál";
    }));
    EXPECT_FALSE(Row(0)->Record.Pending || Row(1)->Record.Pending);
    EXPECT_EQ(Row(0)->childCount(), 1);
    EXPECT_EQ(Row(0)->Record.Channel->RssLink(), url.toStdString());
}
