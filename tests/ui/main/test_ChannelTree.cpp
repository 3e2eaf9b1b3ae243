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
    // Every test channel gets the same site and RSS address, and the description "popis " followed
    // by its title. The hint test reads that description back as the channel row's hint.
    auto channel = std::make_unique<TXMLChannel>(title, "http://example.cz/", "popis " + title, "http://example.cz/rss");
    for (int i = 0; i < articles; ++i)
        channel->AddArticle(prefix + std::to_string(i), linkBase + prefix + std::to_string(i),
                            "o " + prefix + std::to_string(i), status);
    return channel;
}

// The rows' texts as the tree shows them, in tree order, with the rows below closed ones.
std::vector<std::string> RowTexts(const QAbstractItemModel& items, const QModelIndex& parent = {})
{
    std::vector<std::string> texts;
    for (int row = 0; row < items.rowCount(parent); ++row) {
        const QModelIndex index = items.index(row, 0, parent);
        texts.push_back(index.data().toString().toStdString());
        // The recursion is depth first, so a channel's articles follow it directly: "A", "a0",
        // "a1", then "B".
        for (const std::string& below : RowTexts(items, index))
            texts.push_back(below);
    }
    return texts;
}

class ChannelTreeTest : public TMainWindowTest {
protected:
    void SetUp() override
    {
        TMainWindowTest::SetUp();
        // The setting is written after the base SetUp and before any test opens a window, so every
        // window in this suite starts with AutoActualize stored as false.
        WriteSettings([](TData& data) { data.SetStoredValue("AutoActualize", false); });
    }

    // The window without its first-run question: over a tree that starts empty it would
    // open a second after the show, modal, in the middle of a test that runs slowly.
    TfRssMain& OpenWindow()
    {
        TfRssMain& window = CreateWindow();
        window.FirstRunPending = false;
        return window;
    }
};

} // namespace

TEST_F(ChannelTreeTest, LoadedChannelShowsARowForEveryKeptArticleAndTheStarredOnesBeyond)
{
    TChannelFixture fixture{"Kanál", "http://127.0.0.1:9/rss", {}};
    // The fixture has 70 read articles, a0 to a69, and only a65 is starred. a65 lies past the load
    // limit, so it can only appear through the starred exception.
    for (int i = 0; i < 70; ++i)
        fixture.Articles.push_back({"a" + std::to_string(i), "http://example.cz/a" + std::to_string(i), asRead, i == 65});
    WriteDataXml({fixture});

    TfRssMain& window = OpenWindow();
    TReadingChannel* row = Row(0);
    // Row 50 holds a50 and row 51 holds a65, so rows 0 to 50 are a0 to a50. That makes the limit
    // 51 and kept 52: the plain articles past a50 are dropped, but the starred one is appended.
    const int kept = TDesktop::ArticleLoadLimit + 1; // the first 51 and the starred a65
    EXPECT_EQ(row->ShownArticles(), kept);
    ASSERT_EQ(window.TreeItems->rowCount(RowIndex(0)), kept);
    // The channel was read from the stored data and not downloaded in this run, so it stays
    // pending, like the dropped channel below before its download.
    EXPECT_TRUE(row->Pending());
    EXPECT_EQ(ArticleIndex(0, 50).data().toString(), "a50");
    EXPECT_EQ(ArticleIndex(0, 51).data().toString(), "a65");
    EXPECT_TRUE(ArticleIndex(0, 51).data(TChannelItemModel::StarredRole).toBool());

    // Closing writes the data file again. The file holds the same 52 articles, with a65 at index
    // 51, still starred, so a cut made at load time persists.
    ASSERT_TRUE(CloseWindow());
    const auto saved = ReadDataXml();
    ASSERT_EQ(saved.size(), 1u);
    ASSERT_EQ(saved[0]->ArticleCount(), kept);
    EXPECT_EQ(saved[0]->Article(51)->Link(), "http://example.cz/a65");
    EXPECT_TRUE(saved[0]->Article(51)->Starred());
}

TEST_F(ChannelTreeTest, KeptArticlesSettingLimitsTheRowsAtTheLoadAndAfterAMerge)
{
    // With KeptArticles at 3, loading keeps a0 to a2. Of a3 to a5, only the starred a4 survives.
    WriteSettings([](TData& data) { data.SetStoredValue("KeptArticles", 3); });
    TChannelFixture fixture{"Kanál", "http://127.0.0.1:9/rss", {}};
    for (int i = 0; i < 6; ++i)
        fixture.Articles.push_back({"a" + std::to_string(i), "http://example.cz/a" + std::to_string(i), asRead, i == 4});
    WriteDataXml({fixture});

    TfRssMain& window = OpenWindow();
    EXPECT_EQ(ShownTitles(*Row(0)), (std::vector<std::string>{"a0", "a1", "a2", "a4"}));

    // Two new items on top: the third kept article and the unstarred ones past it go, the
    // starred one stays, as the next start would have it.
    auto received = ChannelWith("Kanál", 2, "new", asNew);
    // The merge puts new0 and new1 above the stored list, so the first three become new0, new1 and
    // a0. a1 and a2 fall past the limit, but the starred a4 is kept, which leaves four rows. Only
    // the two received articles count as new.
    window.UpdateChannelNode(Row(0)->Id(), std::move(received));
    EXPECT_EQ(ShownTitles(*Row(0)), (std::vector<std::string>{"new0", "new1", "a0", "a4"}));
    EXPECT_EQ(ArticleRowCount(0), 4);
    EXPECT_EQ(Row(0)->Counts().New, 2);
}

TEST_F(ChannelTreeTest, ReceivedFeedGoesOnTopOfTheMergedListAndEveryKeptArticleHasARow)
{
    TfRssMain& window = OpenWindow();
    // A first argument of -1 adds a channel. The first channel gets Id 1, and a channel that comes
    // with a received feed is not pending.
    TReadingChannel* row = window.UpdateChannelNode(-1, ChannelWith("Kanál", 60, "old", asNew));
    EXPECT_EQ(row->Id(), 1);
    EXPECT_FALSE(row->Pending());
    // All 60 articles get rows here. The limit is applied only by the merge below.
    ASSERT_EQ(window.TreeItems->rowCount(window.RssTree->IndexOf(*row)), 60);
    // The row is collapsed first so that the expansion check after the merge shows the new article
    // reopened it.
    window.RssTree->collapse(window.RssTree->IndexOf(*row));

    // The feed now lists ten items: one new, nine already stored.
    auto received = ChannelWith("Nový název", 0, "");
    received->SetDescription("nový popis");
    received->AddArticle("fresh", "http://example.cz/fresh", "o fresh", asNew);
    // old0 to old8 are also stored already, so the merge must place them once, directly under
    // "fresh".
    for (int i = 0; i < 9; ++i)
        received->AddArticle("old" + std::to_string(i), "http://example.cz/old" + std::to_string(i), "", asNew);
    EXPECT_EQ(window.UpdateChannelNode(row->Id(), std::move(received)), row);

    const QModelIndex index = window.RssTree->IndexOf(*row);
    const int kept = TDesktop::ArticleLoadLimit;
    ASSERT_EQ(window.TreeItems->rowCount(index), kept) << "the merged list as far as a start keeps it";
    EXPECT_EQ(row->ShownArticles(), kept);
    EXPECT_EQ(ShownTitles(*row)[0], "fresh");
    EXPECT_EQ(ShownTitles(*row)[9], "old8");
    // The merged order is fresh, then old0 to old8 from the feed, then the stored old9 onward.
    // Index k≥10 therefore holds old(k−1), and index 50, the last kept one, is old49.
    EXPECT_EQ(window.RssTree->IndexOfArticle(*row, kept - 1).data().toString(), "old49");
    EXPECT_EQ(window.RssTree->IndexOfArticle(*row, 0).data(TChannelItemModel::StatusRole).toInt(), asNew);
    // old0 came in again as new, but it was already stored, so it shows as unread. Only "fresh"
    // stays new.
    EXPECT_EQ(window.RssTree->IndexOfArticle(*row, 1).data(TChannelItemModel::StatusRole).toInt(), asUnread);
    EXPECT_TRUE(window.RssTree->isExpanded(index)) << "a new article opens the row";
    EXPECT_EQ(index.data().toString(), "Nový název");
    EXPECT_EQ(index.data(TChannelItemModel::SecondLineRole).toString(), "nový popis");
    const TXMLChannel& stored = row->Channel();
    EXPECT_EQ(stored.ArticleCount(), kept);
    EXPECT_EQ(stored.Title(), "Nový název");
    EXPECT_EQ(stored.Description(), "nový popis");
    EXPECT_EQ(stored.RssLink(), "http://example.cz/rss") << "the decoded placeholder address is not taken over";
    EXPECT_EQ(stored.Id(), row->Id());
}

TEST_F(ChannelTreeTest, RefreshWithoutNewArticlesKeepsTheRowsExpansion)
{
    // Each pass opens its own window and destroys it at the end, so the second state starts from a
    // fresh tree with Id numbering reset by the new window.
    for (const bool expanded : {true, false}) {
        SCOPED_TRACE(expanded);
        TfRssMain& window = OpenWindow();
        TReadingChannel* row = window.UpdateChannelNode(-1, ChannelWith("Kanál", 3, "a"));
        window.RssTree->setExpanded(window.RssTree->IndexOf(*row), expanded);
        // The refresh carries the same three articles, so nothing new arrives, and the row must
        // keep whichever expansion state it was given.
        window.UpdateChannelNode(row->Id(), ChannelWith("Kanál", 3, "a"));
        EXPECT_EQ(IsExpanded(*row), expanded);
        EXPECT_EQ(window.TreeItems->rowCount(window.RssTree->IndexOf(*row)), 3);
        DestroyWindow();
    }
}

TEST_F(ChannelTreeTest, MarkReadByUrlMarksOnlyTheArticleOfTheUpperChannel)
{
    TfRssMain& window = OpenWindow();
    TReadingChannel* upper = window.UpdateChannelNode(-1, ChannelWith("A", 2, "x", asNew));
    // Both channels hold articles at the same links, x0 and x1, so a URL matches one article in
    // each.
    TReadingChannel* lower = window.UpdateChannelNode(-1, ChannelWith("B", 2, "x", asNew));
    auto shownStatus = [&](const TReadingChannel* channel, int article) {
        return window.RssTree->IndexOfArticle(*channel, article).data(TChannelItemModel::StatusRole).toInt();
    };

    // An unknown URL matches nothing and changes no status.
    window.MarkReadByUrl("http://example.cz/unknown");
    EXPECT_EQ(upper->Channel().Article(1)->Status(), asNew);

    // Only the first matching article, in the upper channel, is marked, both in the stored channel
    // and in the status the tree shows. Its sibling and the lower channel's copy stay new.
    window.MarkReadByUrl("http://example.cz/x1");
    EXPECT_EQ(upper->Channel().Article(1)->Status(), asRead);
    EXPECT_EQ(shownStatus(upper, 1), asRead);
    EXPECT_EQ(upper->Channel().Article(0)->Status(), asNew);
    EXPECT_EQ(lower->Channel().Article(1)->Status(), asNew);
    EXPECT_EQ(shownStatus(lower, 1), asNew);

    window.MarkReadByUrl("HTTP://example.cz/x0");
    EXPECT_EQ(upper->Channel().Article(0)->Status(), asNew) << "the comparison is case-sensitive";
}

TEST_F(ChannelTreeTest, ClickOnAnotherChannelRowCollapsesTheOneThatHadTheFocus)
{
    TfRssMain& window = OpenWindow();
    TReadingChannel* channelA = window.UpdateChannelNode(-1, ChannelWith("A", 3, "a"));
    // B's articles open from the local server.
    TReadingChannel* channelB = window.UpdateChannelNode(-1, ChannelWith("B", 3, "b", asRead, Server.Url("/")));
    TRssTree* tree = window.RssTree;
    // The indexes are persistent so they still point at the same rows after expanding and
    // collapsing change the view.
    const QPersistentModelIndex a = tree->IndexOf(*channelA);
    const QPersistentModelIndex b = tree->IndexOf(*channelB);
    const QPersistentModelIndex b1 = tree->IndexOfArticle(*channelB, 1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    auto click = [&](Qt::MouseButton button, const QModelIndex& row) {
        QTest::mouseClick(tree->viewport(), button, {}, tree->visualRect(row).center());
        // Expanding and collapsing are animated; the tree takes no clicks meanwhile.
        QCoreApplication::processEvents();
        ASSERT_TRUE(WaitUntil([&] { return !tree->IsAnimating(); }, 5000));
    };
    // Clicking A opens it, and B, which was never opened, stays closed.
    click(Qt::LeftButton, a);
    EXPECT_TRUE(tree->isExpanded(a));
    EXPECT_FALSE(tree->isExpanded(b));

    // B takes the focus, so A collapses and B opens. B is then the selected channel row, which
    // enables editing and deleting its link.
    click(Qt::LeftButton, b);
    EXPECT_FALSE(tree->isExpanded(a));
    EXPECT_TRUE(tree->isExpanded(b));
    EXPECT_EQ(tree->FirstSelectedIndex(), b);
    EXPECT_TRUE(window.AcEditLink->isEnabled());
    EXPECT_TRUE(window.AcDeleteLink->isEnabled());

    // An article row of B, then back: moving within B leaves it open. Opening the article
    // clears the selection.
    click(Qt::LeftButton, b1);
    EXPECT_TRUE(tree->isExpanded(b));
    EXPECT_FALSE(tree->FirstSelectedIndex().isValid());
    EXPECT_EQ(tree->currentIndex(), b1);
    EXPECT_FALSE(window.AcEditLink->isEnabled()) << "edit and delete need a channel row";

    // A right click makes the row under the pointer the selected one, without opening it.
    click(Qt::LeftButton, b);
    // The right click moves the selection to A but neither opens A nor closes B. The context menu
    // it shows is hidden so it does not stay open past the test.
    click(Qt::RightButton, a);
    EXPECT_EQ(tree->FirstSelectedIndex(), a);
    EXPECT_TRUE(tree->isExpanded(b));
    window.TreeMenu->hide();
}

TEST_F(ChannelTreeTest, RowsFollowTheOrderTheChannelsWereAddedIn)
{
    TfRssMain& window = OpenWindow();
    window.UpdateChannelNode(-1, ChannelWith("A", 2, "a"));
    window.UpdateChannelNode(-1, ChannelWith("B", 1, "b"));

    // Below the views' rows (closed: they list their articles when opened).
    EXPECT_EQ(RowTexts(*window.TreeItems),
              (std::vector<std::string>{"Nepřečtené", "S hvězdičkou", "A", "a0", "a1", "B", "b0"}));
    // TitleOf counts channels only, so index 0 is A even though the two view rows come first in
    // the tree.
    EXPECT_EQ(TitleOf(0), "A");
    EXPECT_EQ(TitleOf(1), "B");
}

TEST_F(ChannelTreeTest, ViewFilterShowsTheAdmittedArticlesAndTheChannelsThatKeepAny)
{
    TfRssMain& window = OpenWindow();
    auto mixed = ChannelWith("Mixed", 0, "");
    mixed->AddArticle("new", "l1", "", asNew);
    mixed->AddArticle("unread", "l2", "", asUnread);
    mixed->AddArticle("read", "l3", "", asRead);
    TRssTree* tree = window.RssTree;
    // The mixed channel holds one article of each status: new at index 0, unread at 1 and read at
    // 2.
    const TReadingChannel* mixedChannel = window.UpdateChannelNode(-1, std::move(mixed));
    const QPersistentModelIndex a = tree->IndexOf(*mixedChannel);
    const QPersistentModelIndex b = tree->IndexOf(*window.UpdateChannelNode(-1, ChannelWith("Read", 2, "r", asRead)));
    const QPersistentModelIndex empty = tree->IndexOf(*window.UpdateChannelNode(-1, ChannelWith("Empty", 0, "")));
    tree->expand(a);

    struct Case {
        int Entry;
        std::vector<bool> MixedVisible;
        bool ReadChannelVisible;
    };
    // Entry 1 admits only new articles, entry 2 admits new and unread ones, and entry 0 admits
    // all. The read-only channel therefore shows only under entry 0, while the mixed channel
    // always keeps at least its new article.
    for (const Case& c : {Case{1, {true, false, false}, false}, Case{2, {true, true, false}, false},
                          Case{0, {true, true, true}, true}}) {
        SCOPED_TRACE(c.Entry);
        window.CbxView->setCurrentIndex(c.Entry);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(!IsHidden(tree->IndexOfArticle(*mixedChannel, i)), c.MixedVisible[static_cast<size_t>(i)]);
        EXPECT_FALSE(IsHidden(a));
        EXPECT_TRUE(tree->isExpanded(a)) << "an expanded row opens again";
        EXPECT_EQ(!IsHidden(b), c.ReadChannelVisible);
        // "All" is no filter: the tree is back as it was, the empty channel too.
        EXPECT_EQ(IsHidden(empty), c.Entry != 0) << "a channel without articles has nothing to show";
    }
    // The last case selects entry 0, and with that entry no filter bar is shown.
    EXPECT_TRUE(window.FilterBar->isHidden());
}

TEST_F(ChannelTreeTest, HintsShowTheDescriptionWrappedToTwoHundredPixels)
{
    TfRssMain& window = OpenWindow();
    TReadingChannel* channel = window.UpdateChannelNode(-1, ChannelWith("A", 1, "a"));
    const QModelIndex row = window.RssTree->IndexOf(*channel);
    // A channel row's hint is its description, an article row's hint is the article's description,
    // and an invalid index gets an empty hint.
    EXPECT_EQ(TRssTree::HintText(row), "popis A");
    EXPECT_EQ(TRssTree::HintText(window.RssTree->IndexOfArticle(*channel, 0)), "o a0");
    EXPECT_EQ(TRssTree::HintText(QModelIndex()), "");

    const QFont font = window.RssTree->font();
    // An empty text measures 0 by 0, so no hint window needs any size.
    EXPECT_EQ(TTreeHint::MeasureHint("", font), QSize(0, 0));
    const QSize oneLine = TTreeHint::MeasureHint("krátký", font);
    const QSize wrapped = TTreeHint::MeasureHint(QString("slovo ").repeated(60), font);
    // 15 pixels is the allowance for the hint's margins in each comparison.
    EXPECT_GT(oneLine.width(), 15);
    EXPECT_LE(wrapped.width(), TTreeHint::WrapWidth + 15);
    // Sixty repetitions of "slovo " cannot fit in one line of WrapWidth pixels. They wrap to more
    // than three lines, so the height must exceed three line heights net of the margin.
    EXPECT_GT(wrapped.height(), 3 * (oneLine.height() - 15));

    // Hovering a row shows its hint; a row without description shows none.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    TRssTree* tree = window.RssTree;
    const QPoint pos = tree->visualRect(row).center();
    // The event's position is in viewport coordinates and its global position is mapped from it,
    // which is how a real hover would arrive.
    QHelpEvent help(QEvent::ToolTip, pos, tree->viewport()->mapToGlobal(pos));
    QCoreApplication::sendEvent(tree->viewport(), &help);
    EXPECT_TRUE(tree->HintWindow()->isVisible());
    EXPECT_EQ(tree->HintWindow()->Text(), "popis A");
    // The same hover is sent again after the description is cleared, so the only difference is the
    // empty text, and the visible hint must be hidden.
    window.Reading->ChangeChannel(*channel, [](TXMLChannel& stored) { stored.SetDescription(""); });
    QCoreApplication::sendEvent(tree->viewport(), &help);
    EXPECT_FALSE(tree->HintWindow()->isVisible());
}

TEST_F(ChannelTreeTest, DroppedLinkBecomesAChannelThatIsDownloaded)
{
    Server.Add("/dropped.xml", testnet::Body(RssFeed("Upuštěný kanál", {{"Článek", "http://example.cz/c1"}})));
    TfRssMain& window = OpenWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    TRssTree* tree = window.RssTree;
    const QString url = QString::fromStdString(Server.Url("/dropped.xml"));

    // The same URL is dropped twice. Each drop adds its own channel with a distinct Id, so a
    // duplicate link is not refused.
    for (int times = 0; times < 2; ++times) {
        QMimeData mime;
        mime.setUrls({QUrl(url)});
        const QPoint at(20, 20);
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(tree->viewport(), &enter);
        // The drag must be accepted on entry, or the drop event that follows would not count as a
        // drop.
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(tree->viewport(), &drop);
    }
    ASSERT_EQ(ChannelCount(), 2);
    // Until its download, a dropped channel's title is its own URL, and its second line reads
    // "Neznámý".
    EXPECT_EQ(RowIndex(0).data().toString(), url);
    EXPECT_EQ(RowIndex(0).data(TChannelItemModel::SecondLineRole).toString(), "Neznámý");
    EXPECT_TRUE(Row(0)->Pending()) << "a new channel's lamp is dark until its download";
    EXPECT_NE(Row(0)->Id(), Row(1)->Id());

    ASSERT_TRUE(WaitUntil([&] {
        // Each poll fires the update timer's handler by hand, which starts the downloads the test
        // waits for, because automatic updating is off in SetUp.
        window.UpdateTimerTimer();
        return TitleOf(0) == "Upuštěný kanál" && TitleOf(1) == "Upuštěný kanál";
    }));
    EXPECT_FALSE(Row(0)->Pending() || Row(1)->Pending());
    EXPECT_EQ(window.TreeItems->rowCount(RowIndex(0)), 1);
    // After the download the channel has one article row from the served feed, and it keeps the
    // dropped URL as its RSS address.
    EXPECT_EQ(Row(0)->Channel().RssLink(), url.toStdString());
}
