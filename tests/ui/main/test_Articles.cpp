// Single articles in the real window: the row's date, star and text hint; S and U from
// the tree and from a page; articles opened as the feed's own content with its web images;
// Enter and a double click for the web page; N, P and Space while a page has the focus.

#include "tests/ui/main/uMainWindowFixture.h"
#include "ui/browser/frIEBrowser.h"
#include "ui/main/uArticleContentPage.h"
#include "ui/main/uArticleKeys.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

namespace {

constexpr int kWaitMs = 30000;

// An article as data.xml holds it, with what a feed may carry beyond its title and link.
struct TStoredArticle {
    std::string Title;
    std::string Link;
    TArticleStatus Status = asNew;
    std::string Description;
    std::string Content;
    std::int64_t Date = 0;
    bool Starred = false;
};

struct TStoredChannel {
    std::string Title;
    std::vector<TStoredArticle> Articles;
    TArticleView View = TArticleView::Default;
};

class ArticlesTest : public TMainWindowTest {
protected:
    void SetUp() override
    {
        TMainWindowTest::SetUp();
        WriteSettings([](TData& data) { data.SetStoredValue("AutoActualize", false); });
    }

    void WriteChannels(const std::vector<TStoredChannel>& channels)
    {
        TDesktop desktop(DataFile().toStdString());
        for (const TStoredChannel& stored : channels) {
            TXMLChannel channel(stored.Title, "http://example.cz/", "popis", Server.Url("/" + stored.Title + ".xml"));
            channel.SetArticleView(stored.View);
            for (const TStoredArticle& a : stored.Articles) {
                TXMLArticle* article = channel.AddArticle(a.Title, a.Link, a.Description, a.Status);
                article->SetContent(a.Content);
                article->SetDate(a.Date);
                article->SetStarred(a.Starred);
            }
            desktop.StoreChannel(channel);
        }
        desktop.SaveDocument();
    }

    void ClickRow(const QModelIndex& index)
    {
        TRssTree* tree = Window->RssTree;
        tree->scrollTo(index);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(index).center());
    }

    // The article whose content the current page shows (its position in its channel), -1
    // for any other page; once the page has loaded.
    int ShownContent(int channel)
    {
        QWebEngineView* view = Window->CurrentBrowser();
        const std::optional<TArticleAddress> address = ArticleOfContentAddress(view->url());
        if (!address || address->ChannelId != Row(channel)->Id() || Window->CurrentPage()->LocationURL().isEmpty())
            return -1;
        return FindAddressedArticle(Row(channel)->Channel(), *address);
    }

    bool WaitForContent(int channel, int article)
    {
        return WaitUntil([&] { return ShownContent(channel) == article && Window->CurrentBrowser()->page()->contentsSize().height() > 0; },
                         kWaitMs);
    }

    // A click into the current page: its view takes the keyboard focus.
    QWidget* ClickIntoPage()
    {
        QWidget* input = Window->CurrentBrowser()->focusProxy();
        EXPECT_NE(input, nullptr);
        QTest::mouseClick(input, Qt::LeftButton, {}, QPoint(input->width() - 30, input->height() / 2));
        EXPECT_TRUE(WaitUntil([&] { return QApplication::focusWidget() == input; }, kWaitMs));
        return input;
    }

    QString PageText()
    {
        QString text;
        bool answered = false;
        Window->CurrentBrowser()->page()->toPlainText([&](const QString& plain) {
            text = plain;
            answered = true;
        });
        EXPECT_TRUE(WaitUntil([&] { return answered; }, kWaitMs));
        return text;
    }

    bool Starred(int channel, int article) const
    {
        return ArticleIndex(channel, article).data(TChannelItemModel::StarredRole).toBool();
    }
};

} // namespace

TEST_F(ArticlesTest, RowShowsItsShortDateAtTheRightEdgeItsStarAndItsDescriptionAsTextInTheHint)
{
    const std::int64_t march2020 = 1583402400; // 5. 3. 2020 10:00 UTC
    WriteChannels({{"Zprávy",
                    {{"Déšť", "http://example.cz/1", asNew,
                      "<p><b>Silné</b> kapky &amp; <a href=\"http://example.cz/x\">déšť</a></p><script>alert(1)</script>",
                      "", march2020, true},
                     {"x", "http://example.cz/2", asRead, "", "<p>Jen obsah</p>"}}}});
    TfRssMain& window = OpenWindowOnStartPage();
    window.RssTree->expand(RowIndex(0));

    EXPECT_EQ(ArticleIndex(0, 0).data(TChannelItemModel::DateRole).toString(), "5. 3. 2020");
    EXPECT_EQ(ArticleIndex(0, 1).data(TChannelItemModel::DateRole).toString(), "") << "no date known";
    EXPECT_EQ(TRssTree::HintText(ArticleIndex(0, 0)), "Silné kapky & déšť");
    EXPECT_EQ(TRssTree::HintText(ArticleIndex(0, 1)), "Jen obsah") << "the content when there is no description";
    EXPECT_TRUE(Starred(0, 0));
    EXPECT_FALSE(Starred(0, 1));

    // Drawn: the right end of the row with the date and the star holds text, that of the
    // short row without them none.
    const QImage tree = window.RssTree->viewport()->grab().toImage();
    const QColor base = window.RssTree->palette().color(QPalette::Base);
    const auto inkAtRightEnd = [&](const QModelIndex& index) {
        const QRect row = window.RssTree->visualRect(index);
        int ink = 0;
        for (int x = row.right() - 80; x < row.right(); ++x)
            for (int y = row.top(); y <= row.bottom(); ++y)
                ink += tree.pixelColor(x, y) != base ? 1 : 0;
        return ink;
    };
    EXPECT_GT(inkAtRightEnd(ArticleIndex(0, 0)), 20);
    EXPECT_EQ(inkAtRightEnd(ArticleIndex(0, 1)), 0);
}

TEST_F(ArticlesTest, StarAndUnreadFromTheTreeAndFromThePageChangeRowsCountsAndDataXml)
{
    for (const char* path : {"/a0", "/a1"})
        Server.Add(path, HtmlPage(std::string("Článek ") + path, "<p>text</p>"));
    WriteChannels({{"Zprávy", {{"Nula", Server.Url("/a0"), asRead}, {"Jedna", Server.Url("/a1"), asNew}}},
                   {"Jiný", {{"Cizí", "http://example.cz/c", asNew}}}});
    TfRssMain& window = OpenWindowOnStartPage();
    TRssTree* tree = window.RssTree;
    EXPECT_EQ(window.windowTitle(), "(2) Zorvane");

    // From the tree: U makes the read article unread, S stars it and S again takes the star.
    tree->setCurrentIndex(ArticleIndex(0, 0));
    ASSERT_TRUE(WaitUntil([&] { return window.CurrentPage()->LocationURL() == Url("/a0"); }, kWaitMs));
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_U);
    EXPECT_EQ(ArticleStatus(0, 0), asUnread);
    EXPECT_EQ(RowIndex(0).data(TChannelItemModel::CountRole).toInt(), 2);
    EXPECT_EQ(window.windowTitle(), "(3) Zorvane");
    QTest::keyClick(tree, Qt::Key_S);
    EXPECT_TRUE(Starred(0, 0));
    QTest::keyClick(tree, Qt::Key_S);
    EXPECT_FALSE(Starred(0, 0));
    QTest::keyClick(tree, Qt::Key_S);
    EXPECT_TRUE(Starred(0, 0));

    // The tree's menu offers both for its row.
    EXPECT_TRUE(window.TreeMenu->actions().contains(window.AcStarArticle));
    EXPECT_TRUE(window.TreeMenu->actions().contains(window.AcMarkArticleUnread));
    EXPECT_EQ(window.AcStarArticle->text(), "Označit hvězdičkou");
    EXPECT_EQ(window.AcMarkArticleUnread->text(), "Označit jako nepřečtené");

    // From the page, after a click into it: the article the page shows.
    ClickRow(ArticleIndex(0, 1));
    ASSERT_TRUE(WaitUntil([&] { return window.CurrentPage()->LocationURL() == Url("/a1"); }, kWaitMs));
    EXPECT_EQ(ArticleStatus(0, 1), asRead);
    EXPECT_EQ(window.windowTitle(), "(2) Zorvane");
    QWidget* page = ClickIntoPage();
    QTest::keyClick(page, Qt::Key_U);
    EXPECT_TRUE(WaitUntil([&] { return ArticleStatus(0, 1) == asUnread; }, kWaitMs));
    EXPECT_EQ(window.windowTitle(), "(3) Zorvane");
    EXPECT_EQ(RowIndex(0).data(TChannelItemModel::UnreadCountRole).toInt(), 2);
    QTest::keyClick(page, Qt::Key_S);
    EXPECT_TRUE(WaitUntil([&] { return Starred(0, 1); }, kWaitMs));
    EXPECT_EQ(window.CurrentPage()->LocationURL(), Url("/a1")) << "the keys did nothing else";

    ASSERT_TRUE(CloseWindow());
    const auto saved = ReadDataXml();
    ASSERT_EQ(saved.size(), 2u);
    for (int i : {0, 1}) {
        EXPECT_EQ(saved[0]->Article(i)->Status(), asUnread) << i;
        EXPECT_TRUE(saved[0]->Article(i)->Starred()) << i;
    }
    EXPECT_FALSE(saved[1]->Article(0)->Starred());

    // The next start shows them so, also once the page of the second one has come back.
    DestroyWindow();
    CreateWindow();
    EXPECT_TRUE(WaitUntil([&] { return Window->PageCaption(0) == "Článek /a1"; }, kWaitMs));
    EXPECT_TRUE(Starred(0, 0) && Starred(0, 1));
    EXPECT_EQ(ArticleStatus(0, 1), asUnread);
    EXPECT_EQ(Window->windowTitle(), "(3) Zorvane");
}

TEST_F(ArticlesTest, ContentPageShowsTheFeedsTextWithWebImagesUnlessTheSettingIsOffAndEnterOpensTheWebPage)
{
    WriteSettings([](TData& data) { data.SetStoredValue("OpenArticlesAs", 1); });
    Server.Add("/img1.png", PngImage(30, 20, Qt::red));
    Server.Add("/img2.png", PngImage(30, 20, Qt::red));
    for (const char* path : {"/web1", "/web2", "/web3"})
        Server.Add(path, HtmlPage(std::string("Web ") + path));
    WriteChannels({{"Obsah",
                    {{"S obrázkem", Server.Url("/web1"), asNew, "krátce",
                      "<p>Celý text článku</p><img src=\"" + Server.Url("/img1.png") + "\">", 1583402400},
                     {"Bez obrázků", Server.Url("/web2"), asNew, "", "<img src=\"" + Server.Url("/img2.png") + "\">"}}},
                   {"Web", {{"Stránka", Server.Url("/web3"), asNew}}, TArticleView::WebPage}});
    TfRssMain& window = OpenWindowOnStartPage();

    ClickRow(ArticleIndex(0, 0));
    ASSERT_TRUE(WaitForContent(0, 0));
    EXPECT_TRUE(WaitUntil([&] { return Server.Hits("/img1.png") == 1; }, kWaitMs)) << "the web image is loaded";
    QString text;
    EXPECT_TRUE(WaitUntil([&] { return (text = PageText()).contains("Celý text článku"); }, kWaitMs)) << text.toStdString();
    EXPECT_TRUE(text.contains("Kanál: Obsah")) << text.toStdString();
    EXPECT_TRUE(text.contains("Otevřít stránku článku")) << text.toStdString();
    EXPECT_EQ(Server.Hits("/web1"), 0);
    EXPECT_EQ(ArticleStatus(0, 0), asRead);

    // Enter on the row: its web page.
    window.RssTree->setFocus();
    QTest::keyClick(window.RssTree, Qt::Key_Return);
    EXPECT_TRUE(WaitUntil([&] { return window.CurrentPage()->LocationURL() == Url("/web1"); }, kWaitMs));

    // Images off: the next content page asks the web for nothing.
    window.Data().SetStoredValue("LoadWebImages", false);
    window.ApplyWebImagesSetting();
    ClickRow(ArticleIndex(0, 1));
    ASSERT_TRUE(WaitForContent(0, 1));
    EXPECT_FALSE(WaitUntil([&] { return Server.Hits("/img2.png") > 0; }, 2000)) << "the image was asked for";

    // A double click: the web page.
    const QPoint second = window.RssTree->visualRect(ArticleIndex(0, 1)).center();
    QTest::mouseDClick(window.RssTree->viewport(), Qt::LeftButton, {}, second);
    EXPECT_TRUE(WaitUntil([&] { return window.CurrentPage()->LocationURL() == Url("/web2"); }, kWaitMs));

    // A channel that chose web pages opens them whatever the setting.
    ClickRow(ArticleIndex(1, 0));
    EXPECT_TRUE(WaitUntil([&] { return window.CurrentPage()->LocationURL() == Url("/web3"); }, kWaitMs));
}

TEST_F(ArticlesTest, NPAndSpaceWorkAfterAClickIntoThePage)
{
    WriteSettings([](TData& data) { data.SetStoredValue("OpenArticlesAs", 1); });
    std::string longText;
    for (int i = 0; i < 120; ++i)
        longText += "<p>Odstavec " + std::to_string(i) + "</p>";
    WriteChannels({{"Zprávy",
                    {{"Dlouhý", "http://example.cz/0", asNew, "", longText},
                     {"Druhý", "http://example.cz/1", asNew, "", "<p>krátký</p>"},
                     {"Třetí", "http://example.cz/2", asNew, "", "<p>krátký</p>"},
                     {"Čtvrtý", "http://example.cz/3", asNew, "", "<p>krátký</p>"}}}});
    TfRssMain& window = OpenWindowOnStartPage();

    ClickRow(ArticleIndex(0, 1));
    ASSERT_TRUE(WaitForContent(0, 1));

    // P in the page: the previous unread article.
    QTest::keyClick(ClickIntoPage(), Qt::Key_P);
    ASSERT_TRUE(WaitForContent(0, 0));
    EXPECT_EQ(window.RssTree->currentIndex(), ArticleIndex(0, 0));

    // Space scrolls the long article while it can.
    QWebEnginePage* page = window.CurrentBrowser()->page();
    ASSERT_TRUE(WaitUntil([&] { return PageCanScrollDown(*page, window.CurrentBrowser()->size()); }, kWaitMs));
    QTest::keyClick(ClickIntoPage(), Qt::Key_Space);
    EXPECT_TRUE(WaitUntil([&] { return page->scrollPosition().y() > 0; }, kWaitMs));
    EXPECT_EQ(ShownContent(0), 0);

    // From the tree as well, while its current row is the article in view.
    const qreal scrolled = page->scrollPosition().y();
    window.RssTree->setFocus();
    QTest::keyClick(window.RssTree, Qt::Key_Space);
    EXPECT_TRUE(WaitUntil([&] { return page->scrollPosition().y() > scrolled; }, kWaitMs));
    EXPECT_EQ(ShownContent(0), 0);

    // At its end Space opens the next unread article (the second one is read).
    page->runJavaScript("window.scrollTo(0, document.body.scrollHeight);", QWebEngineScript::ApplicationWorld);
    ASSERT_TRUE(WaitUntil([&] { return !PageCanScrollDown(*page, window.CurrentBrowser()->size()); }, kWaitMs));
    QTest::keyClick(ClickIntoPage(), Qt::Key_Space);
    ASSERT_TRUE(WaitForContent(0, 2));

    // N in the page: the next unread one.
    QTest::keyClick(ClickIntoPage(), Qt::Key_N);
    ASSERT_TRUE(WaitForContent(0, 3));
    EXPECT_EQ(window.RssTree->currentIndex(), ArticleIndex(0, 3));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ArticleStatus(0, i), asRead) << i;
}

TEST_F(ArticlesTest, KeysRightAfterAClickOnTheRowReachTheOpenedArticle)
{
    // A key goes where the focus is: the page the click opened, from the start page (another
    // kind of page) as well as from a page of the same kind.
    Server.Add("/w0", HtmlPage("Web 0", "<p>text</p>"));
    Server.Add("/w1", HtmlPage("Web 1", "<p>text</p>"));
    WriteChannels({{"Obsah", {{"Nula", "http://example.cz/0", asNew, "", "<p>obsah</p>"},
                              {"Jedna", "http://example.cz/1", asNew, "", "<p>obsah</p>"}}, TArticleView::Content},
                   {"Web", {{"Dva", Server.Url("/w0"), asNew}, {"Tři", Server.Url("/w1"), asNew}}, TArticleView::WebPage}});
    TfRssMain& window = OpenWindowOnStartPage();
    const auto pressWhereTheFocusIs = [&](Qt::Key key) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : static_cast<QWidget*>(&window), key);
    };
    struct TCase {
        int Channel;
        int Article;
        const char* Web; // the web page's path, none for the feed's content
    };
    for (const TCase& c : {TCase{0, 0, nullptr}, TCase{0, 1, nullptr}, TCase{1, 0, "/w0"}, TCase{1, 1, "/w1"}}) {
        SCOPED_TRACE(testing::Message() << c.Channel << "/" << c.Article);
        ClickRow(ArticleIndex(c.Channel, c.Article));
        if (c.Web)
            ASSERT_TRUE(WaitUntil([&] { return window.CurrentPage()->LocationURL() == Url(c.Web); }, kWaitMs));
        else
            ASSERT_TRUE(WaitForContent(c.Channel, c.Article));
        QTest::qWait(200); // what the page does after its load
        pressWhereTheFocusIs(Qt::Key_S);
        EXPECT_TRUE(WaitUntil([&] { return Starred(c.Channel, c.Article); }, kWaitMs));
        pressWhereTheFocusIs(Qt::Key_U);
        EXPECT_TRUE(WaitUntil([&] { return ArticleStatus(c.Channel, c.Article) == asUnread; }, kWaitMs));
    }
}

TEST(ArticleContentAddress, NamesItsArticleByLinkAfterNewOnesArriveAndRefusesOtherAddresses)
{
    TXMLChannel channel("Kanál", "http://example.cz/", "", "http://example.cz/rss");
    const std::vector<std::string> links = {"http://example.cz/a?x=1&y=2#kotva", "http://example.cz/čeština s mezerou",
                                            "", "http://example.cz/%41+b"};
    for (const std::string& link : links)
        channel.AddArticle("t", link, "", asNew);
    for (int i = 0; i < static_cast<int>(links.size()); ++i) {
        SCOPED_TRACE(links[static_cast<size_t>(i)]);
        const QUrl address = ArticleContentAddress(7, i, links[static_cast<size_t>(i)]);
        // Through its text, as the engine hands it back.
        const std::optional<TArticleAddress> named = ArticleOfContentAddress(QUrl(address.toString(QUrl::FullyEncoded)));
        ASSERT_TRUE(named);
        EXPECT_EQ(named->ChannelId, 7);
        EXPECT_EQ(named->Link, links[static_cast<size_t>(i)]);
        EXPECT_EQ(FindAddressedArticle(channel, *named), i);
    }

    // Two new articles on top: a linked article is found where it went; one without a link
    // only where it was, so it is not found in another's place.
    const TArticleAddress first = *ArticleOfContentAddress(ArticleContentAddress(7, 0, links[0]));
    const TArticleAddress unlinked = *ArticleOfContentAddress(ArticleContentAddress(7, 2, ""));
    channel.InsertArticle(0, "nový", "http://example.cz/n1", "", asNew);
    channel.InsertArticle(0, "nový", "http://example.cz/n2", "", asNew);
    EXPECT_EQ(FindAddressedArticle(channel, first), 2);
    EXPECT_EQ(FindAddressedArticle(channel, unlinked), -1);
    EXPECT_EQ(FindAddressedArticle(channel, {7, 0, "http://example.cz/gone"}), -1);

    for (const char* other : {"zorvane://channel/7", "zorvane://article/7", "zorvane://article/x/1?link=",
                              "http://article/7/1?link=", "zorvane://article/7/-1?link="})
        EXPECT_FALSE(ArticleOfContentAddress(QUrl(other))) << other;
}
