// The browser pages of the main window with real web pages from 127.0.0.1: the start page,
// tab captions, the tab strip, opening articles from the tree, marking read, new windows
// caught into tabs, closing pages, the navigation commands, the wait cursor and the
// address box with its history of typed addresses.

#include "tests/ui/browser/QtPrinters.h"
#include "tests/ui/main/uMainWindowFixture.h"
#include "TestLanguage.h"
#include "ui/browser/frBrowserWindow.h"
#include "ui/browser/frIEBrowser.h"
#include "ui/browser/frmLogin.h"
#include "ui/browser/uProxyChangeNotice.h"
#include "ui/main/uLocalPages.h"
#include "ui/main/uLoginStore.h"
#include "ui/main/uPageDownloads.h"
#include "ui/main/uTypedUrls.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QToolBar>
#include <QPointer>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

using browser::TIEBrowser;

// Drives a real main window end to end against the fixture's local HTTP server. Each test first
// writes settings, feed data or key-store entries, then creates the window with OpenWindow and
// acts on it through mouse clicks, key presses, triggered actions or emitted signals. Asynchronous
// results are awaited with WaitUntil, or with a QSignalSpy on NavigateComplete2, each bounded by
// kWaitMs; where the check is that nothing happens, a fixed 300 ms pause is used instead. A few
// plain TEST cases call the typed-address, page-proxy and start-page helpers directly, without a
// window.
constexpr int kWaitMs = 30000;

class BrowserPagesTest : public TMainWindowTest {
protected:
    // Every test starts with the stored AutoActualize value off. It is written before any window
    // exists, so every window opened later reads it.
    void SetUp() override
    {
        TMainWindowTest::SetUp();
        WriteSettings([](TData& data) { data.SetStoredValue("AutoActualize", false); });
    }

    // Stores the CatchWin value. The tests call it before OpenWindow, so the window created next
    // starts with that value; a window already open is not touched.
    void CatchWindows(bool on)
    {
        WriteSettings([on](TData& data) { data.SetStoredValue("CatchWin", on); });
    }

    // The window, once its start page has completed.
    TfRssMain& OpenWindow()
    {
        // Creates the window through the fixture, then waits until exactly one page exists and its
        // caption is the start page's title.
        TfRssMain& window = CreateWindow();
        window.FirstRunPending = false; // no first-run question over an empty tree
        // This is an EXPECT rather than an ASSERT, because the function must still return a
        // reference. A timeout is reported, but the caller goes on with the window in whatever
        // state it reached.
        EXPECT_TRUE(WaitUntil([&] { return window.Pages.size() == 1 && window.PageCaption(0) == "Zorvane"; }, kWaitMs));
        return window;
    }

    // Navigates the page and waits for the navigation's end.
    static bool Load(TIEBrowser* page, const QString& url)
    {
        // The spy is attached before Navigate2 is called, so a completion signalled during the
        // call is still counted. If Navigate2 returns false, the && skips the wait and false comes
        // back at once.
        QSignalSpy done(page, &TIEBrowser::NavigateComplete2);
        return page->Navigate2(url) && done.wait(kWaitMs);
    }

    // Clicks the centre of a tree row, with optional keyboard modifiers. scrollTo comes first
    // because visualRect only gives a point inside the viewport for a row that is scrolled into
    // view.
    void ClickRow(const QModelIndex& row, Qt::KeyboardModifiers modifiers = {})
    {
        TRssTree* tree = Window->RssTree;
        tree->scrollTo(row);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, modifiers, tree->visualRect(row).center());
        if (modifiers.testFlag(Qt::ShiftModifier)) // the next handler must not see the key still held
            QTest::keyRelease(tree, Qt::Key_Shift);
    }

};

// A page whose link opens a new window; the link fills the top of the page.
std::string LinksPage(const std::string& target)
{
    // The link is absolutely positioned at the page's top-left corner and sized 400 by 150 pixels,
    // so the point (100, 75) used by the target-window test lands on its centre. target='_blank'
    // makes the engine ask for a new window.
    return "<a id='l' href='" + target + "' target='_blank' style='position:absolute;left:0;top:0;"
           "width:400px;height:150px;display:block'>odkaz</a>";
}

} // namespace

// The body runs once with CatchWin off and once with it on. Each pass ends with DestroyWindow, so
// the next OpenWindow reads the newly written setting.
TEST_F(BrowserPagesTest, StartPageOpensInTheFirstPageAndTheTabStripFollowsItsRule)
{
    for (const bool catchWin : {false, true}) {
        SCOPED_TRACE(catchWin);
        CatchWindows(catchWin);
        TfRssMain& window = OpenWindow();
        EXPECT_EQ(window.HomeUrl, "zorvane://start/");
        // The start page is produced locally; the server's StartPagePath must stay unrequested.
        EXPECT_EQ(Server.Hits(StartPagePath), 0) << "the program's site is not asked for a start page";
        EXPECT_EQ(window.CurrentPage()->LocationURL(), window.HomeUrl);
        EXPECT_EQ(window.EdAdresa->currentText(), window.HomeUrl);
        // With a single page the tab bar is hidden unless CatchWin is on.
        EXPECT_EQ(window.TabSet->tabBar()->isHidden(), !catchWin) << "one page: the strip shows only for CatchWin";
        EXPECT_EQ(window.WaitCursorDepth(), 0) << "the start page begins no wait";

        // A new page becomes the current one, and it shows the loading caption until a document
        // title arrives.
        TIEBrowser* second = window.NewBrowserPage();
        EXPECT_EQ(window.Pages.size(), 2);
        EXPECT_EQ(window.CurrentPage(), second);
        EXPECT_EQ(window.CurrentBrowser(), second->IE());
        EXPECT_EQ(window.PageCaption(1), "Načítám...");
        EXPECT_FALSE(window.TabSet->tabBar()->isHidden());

        // Closing a page leaves the strip as it was; the settings dialog re-applies the rule.
        ASSERT_TRUE(window.ClosePage(1));
        EXPECT_FALSE(window.TabSet->tabBar()->isHidden());
        window.UpdateTabPanelVisibility();
        EXPECT_EQ(window.TabSet->tabBar()->isHidden(), !catchWin);
        DestroyWindow();
    }
}

// Cases for the caption rule. Surrounding whitespace is trimmed; an all-blank title becomes the
// untitled caption; exactly 20 characters are kept whole; a longer title keeps its first 20
// characters plus "...". In the long case, "Příliš žluťoučký kůň" is 6+1+9+1+3 = 20 characters.
// The HTML entity arrives already decoded by the page.
TEST_F(BrowserPagesTest, TabCaptionIsTheDocumentTitleTrimmedAndShortened)
{
    struct TCase {
        const char* Path;
        std::string Title;
        QString Caption;
    };
    const TCase cases[] = {
        {"/trimmed", " \t\n Zprávy z domova \n", "Zprávy z domova"},
        {"/blank", "    ", "Bez názvu"},
        {"/exact", "12345678901234567890", "12345678901234567890"},
        {"/long", "Příliš žluťoučký kůň úpěl ďábelské ódy", "Příliš žluťoučký kůň..."},
        {"/ampersand", "Tom &amp; Jerry", "Tom & Jerry"},
    };
    // All cases reuse one page, and each load replaces the previous document.
    TfRssMain& window = OpenWindow();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Path);
        Server.Add(c.Path, HtmlPage(c.Title));
        ASSERT_TRUE(Load(window.CurrentPage(), Url(c.Path)));
        // The caption is polled because the title change may arrive after NavigateComplete2.
        EXPECT_TRUE(WaitUntil([&] { return window.PageCaption(0) == c.Caption; }, kWaitMs))
            << window.PageCaption(0).toStdString();
    }
    // QTabBar treats a single '&' as a mnemonic marker, so the caption "Tom & Jerry" must reach
    // the strip with the ampersand doubled.
    EXPECT_EQ(window.TabSet->tabText(0), "Tom && Jerry") << "the strip shows '&' rather than a mnemonic";
}

// Back and forward are enabled from the current page's own history, and they are re-evaluated when
// the current page changes.
TEST_F(BrowserPagesTest, BackAndForwardFollowTheCurrentPage)
{
    Server.Add("/a1", HtmlPage("První"));
    Server.Add("/a2", HtmlPage("Druhý"));
    WriteDataXml({{"Kanál", Server.Url("/feed.xml"),
                   {{"první", Server.Url("/a1"), asNew}, {"druhý", Server.Url("/a2"), asNew}}}});
    TfRssMain& window = OpenWindow();
    TIEBrowser* page = window.CurrentPage();
    ASSERT_FALSE(window.AcBack->isEnabled());
    ASSERT_FALSE(window.AcForward->isEnabled());

    // The spy is attached before the click so that the first article's navigation is not missed.
    QSignalSpy done(page, &TIEBrowser::NavigateComplete2);
    ClickRow(ArticleIndex(0, 0));
    ASSERT_TRUE(done.wait(kWaitMs));
    ClickRow(ArticleIndex(0, 1));
    // The second click is awaited on both the address and the Back state, since the actions update
    // after the navigation.
    ASSERT_TRUE(WaitUntil([&] { return page->LocationURL() == Url("/a2") && window.AcBack->isEnabled(); }, kWaitMs));
    EXPECT_FALSE(window.AcForward->isEnabled());

    window.AcBack->trigger();
    ASSERT_TRUE(WaitUntil([&] { return page->LocationURL() == Url("/a1") && window.AcForward->isEnabled(); }, kWaitMs));
    EXPECT_TRUE(window.AcBack->isEnabled()) << "the start page is still behind";
    EXPECT_EQ(window.EdAdresa->currentText(), Url("/a1")) << "the address box follows the page";

    // Another page has a history of its own; switching back brings the first one's state.
    window.NewBrowserPage();
    EXPECT_FALSE(window.AcBack->isEnabled());
    EXPECT_FALSE(window.AcForward->isEnabled());
    // Switching back to page 0 must restore its state: the start page lies behind it and /a2 lies
    // ahead.
    window.TabSet->setCurrentIndex(0);
    EXPECT_TRUE(window.AcBack->isEnabled());
    EXPECT_TRUE(window.AcForward->isEnabled());

    window.AcForward->trigger();
    ASSERT_TRUE(WaitUntil([&] { return page->LocationURL() == Url("/a2") && !window.AcForward->isEnabled(); }, kWaitMs));
    // Back and forward with no history in that direction are ignored.
    window.AcForward->trigger();
    EXPECT_TRUE(Errors.empty());
}

// The links are kept escaped in data.xml. The server registers the unescaped path, so a hit there
// proves the link was unescaped before navigation.
TEST_F(BrowserPagesTest, OpenedAndVisitedArticlesBecomeReadInTheTreeAndInDataXml)
{
    Server.Add("/clanek?x=1&y=2", HtmlPage("Článek"));
    Server.Add("/visited", HtmlPage("Navštívený"));
    // The stored link contains "&amp;". The check at the end expects it unchanged in the saved
    // file.
    const std::string escaped = Server.Url("/clanek?x=1&amp;y=2");
    WriteDataXml({{"Kanál", Server.Url("/feed.xml"),
                   {{"escaped", escaped, asNew},
                    {"visited", Server.Url("/visited"), asUnread},
                    {"script", "javascript:document.title='pwned'", asNew},
                    {"untouched", Server.Url("/untouched"), asNew}}}});
    TfRssMain& window = OpenWindow();
    TIEBrowser* page = window.CurrentPage();
    ASSERT_EQ(ArticleRowCount(0), 4);

    // A click opens the link with "&amp;" repaired, in the current page, behind a wait cursor.
    QSignalSpy done(page, &TIEBrowser::NavigateComplete2);
    ClickRow(ArticleIndex(0, 0));
    // The wait cursor and the read status are set synchronously by the click, before the
    // navigation completes.
    EXPECT_EQ(window.WaitCursorDepth(), 1);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    EXPECT_EQ(window.EdAdresa->currentText(), Url("/clanek?x=1&y=2"));
    EXPECT_EQ(ArticleStatus(0, 0), asRead);
    EXPECT_EQ(window.RssTree->FirstSelectedIndex(), QModelIndex()) << "opening an article clears the selection";
    ASSERT_TRUE(done.wait(kWaitMs));
    // One hit on "/clanek?x=1&y=2" shows the "&amp;" was turned into "&" before the request was
    // sent.
    EXPECT_EQ(Server.Hits("/clanek?x=1&y=2"), 1);
    EXPECT_EQ(window.WaitCursorDepth(), 0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(window.Pages.size(), 1);

    // Any completed navigation marks the article with that address read.
    window.EdAdresa->setFocus();
    window.EdAdresa->setEditText(Url("/visited"));
    done.clear();
    QTest::keyClick(window.EdAdresa, Qt::Key_Return);
    ASSERT_TRUE(done.wait(kWaitMs));
    EXPECT_EQ(ArticleStatus(0, 1), asRead);

    // A script link is marked read but not run, and leaves no wait behind.
    ClickRow(ArticleIndex(0, 2));
    EXPECT_EQ(ArticleStatus(0, 2), asRead);
    EXPECT_EQ(window.WaitCursorDepth(), 0);
    QVariant title;
    // runJavaScript answers through a callback, so the result is polled until the QVariant becomes
    // valid. A title still equal to the previous page's proves the script link did not run.
    page->IE()->page()->runJavaScript("document.title", [&](const QVariant& value) { title = value; });
    ASSERT_TRUE(WaitUntil([&] { return title.isValid(); }));
    EXPECT_EQ(title.toString(), "Navštívený");
    EXPECT_EQ(page->LocationURL(), Url("/visited"));

    EXPECT_EQ(ArticleStatus(0, 3), asNew);
    // CloseWindow writes data.xml, which is then read back to compare the stored statuses with
    // those in the tree.
    ASSERT_TRUE(CloseWindow());
    const auto saved = ReadDataXml();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0]->Article(0)->Link(), escaped) << "the stored link stays as the feed gave it";
    EXPECT_EQ(saved[0]->Article(0)->Status(), asRead);
    EXPECT_EQ(saved[0]->Article(1)->Status(), asRead);
    EXPECT_EQ(saved[0]->Article(2)->Status(), asRead);
    EXPECT_EQ(saved[0]->Article(3)->Status(), asNew);
    EXPECT_TRUE(Errors.empty());
}

// Feed content leads to web and mail addresses only: an article whose link names a local
// file (or any other scheme) is marked read but not opened. A typed address may be local.
TEST_F(BrowserPagesTest, ArticleLinksOpenOnlyWebAddressesWhileTypedOnesMayBeLocal)
{
    const QString secret = QDir(Home.path()).filePath("tajne.html");
    {
        QFile file(secret);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<html><head><title>Tajné</title></head><body>soubor</body></html>");
    }
    Server.Add("/web", HtmlPage("Web"));
    const std::vector<std::string> refused = {
        QUrl::fromLocalFile(secret).toString().toStdString(),
        "FILE://" + secret.toStdString(),
        secret.toStdString(), // a bare path, as a browser would read it, is a local file
        "ftp://127.0.0.1/x",
        "blob:" + Server.Url("/web"),
    };
    std::vector<TArticleSpec> articles;
    for (const std::string& link : refused)
        articles.push_back({"odmítnutý " + link, link, asNew});
    articles.push_back({"web", Server.Url("/web"), asNew});
    WriteDataXml({{"Kanál", Server.Url("/feed.xml"), articles}});
    TfRssMain& window = OpenWindow();
    TIEBrowser* page = window.CurrentPage();
    // Remembered so that it can be shown later that none of the refused clicks moved the page.
    const QString start = page->LocationURL();

    QSignalSpy done(page, &TIEBrowser::NavigateComplete2);
    for (int i = 0; i < static_cast<int>(refused.size()); ++i) {
        ClickRow(ArticleIndex(0, i));
        EXPECT_EQ(ArticleStatus(0, i), asRead) << refused[i];
        EXPECT_EQ(window.WaitCursorDepth(), 0) << refused[i];
    }
    // Nothing should happen, so a fixed pause takes the place of a signal wait. The spy must count
    // zero afterwards.
    QTest::qWait(300);
    EXPECT_EQ(done.count(), 0);
    EXPECT_EQ(page->LocationURL(), start);

    ClickRow(ArticleIndex(0, static_cast<int>(refused.size())));
    ASSERT_TRUE(done.wait(kWaitMs));
    EXPECT_EQ(page->LocationURL(), Url("/web"));

    // The same local file, typed into the address box, is loaded, and its title becomes the tab
    // caption.
    window.EdAdresa->setFocus();
    window.EdAdresa->setEditText(secret);
    done.clear();
    QTest::keyClick(window.EdAdresa, Qt::Key_Return);
    ASSERT_TRUE(done.wait(kWaitMs));
    EXPECT_EQ(page->IE()->url(), QUrl::fromLocalFile(secret));
    EXPECT_TRUE(WaitUntil([&] { return window.PageCaption(0) == "Tajné"; }, kWaitMs));
}

// A Shift click opens the article in a new page. Arrow keys in the tree also open articles, and a
// Shift click on a channel row opens an empty page.
TEST_F(BrowserPagesTest, ShiftOpensANewPageAndTheKeyboardOpensArticlesToo)
{
    Server.Add("/a1", HtmlPage("První článek"));
    Server.Add("/a2", HtmlPage("Druhý článek"));
    WriteDataXml({{"Kanál", Server.Url("/feed.xml"),
                   {{"první", Server.Url("/a1"), asNew}, {"druhý", Server.Url("/a2"), asNew}}}});
    TfRssMain& window = OpenWindow();
    TIEBrowser* first = window.CurrentPage();
    ASSERT_TRUE(window.TabSet->tabBar()->isHidden());

    // The new page is appended at index 1 and made current, which brings out the tab strip.
    ClickRow(ArticleIndex(0, 0), Qt::ShiftModifier);
    ASSERT_EQ(window.Pages.size(), 2);
    EXPECT_EQ(window.TabSet->currentIndex(), 1);
    EXPECT_FALSE(window.TabSet->tabBar()->isHidden());
    EXPECT_EQ(window.PageCaption(1), "Načítám...");
    ASSERT_TRUE(WaitUntil([&] { return window.PageCaption(1) == "První článek"; }, kWaitMs));
    // The page that was current before keeps showing the start page.
    EXPECT_EQ(first->LocationURL(), window.HomeUrl);

    // The arrow key moves the focus onto the next article, which opens in the current page.
    window.RssTree->setFocus();
    QTest::keyClick(window.RssTree, Qt::Key_Down);
    ASSERT_TRUE(WaitUntil([&] { return window.Pages.at(1)->LocationURL() == Url("/a2"); }, kWaitMs));
    EXPECT_EQ(window.Pages.size(), 2);
    EXPECT_EQ(ArticleStatus(0, 1), asRead);

    // Shift on a channel row opens an empty page that keeps its first caption.
    ClickRow(RowIndex(0), Qt::ShiftModifier);
    ASSERT_EQ(window.Pages.size(), 3);
    EXPECT_EQ(window.TabSet->currentIndex(), 2);
    QTest::qWait(300);
    EXPECT_EQ(window.PageCaption(2), "Načítám...");
    EXPECT_TRUE(window.Pages.at(2)->LocationURL().isEmpty());
}

// The same /links page is used in both passes. Its link opens /target with target='_blank'.
TEST_F(BrowserPagesTest, LinkWithATargetWindowOpensATabOnlyWhenCatchWinIsOn)
{
    Server.Add("/links", HtmlPage("Odkazy", LinksPage("/target")));
    Server.Add("/target", HtmlPage("Cíl"));
    for (const bool catchWin : {false, true}) {
        SCOPED_TRACE(catchWin);
        CatchWindows(catchWin);
        TfRssMain& window = OpenWindow();
        TIEBrowser* page = window.CurrentPage();
        ASSERT_TRUE(Load(page, Url("/links")));
        // Hits on /target accumulate across the two passes, so each pass counts from its own
        // starting value.
        const int targetHits = Server.Hits("/target");

        // The pointer over the link shows its address in the status bar.
        QWidget* input = page->IE()->focusProxy();
        ASSERT_NE(input, nullptr);
        // (100, 75) is the centre of the 400 by 150 pixel link box from LinksPage.
        const QPoint overLink(100, 75);
        int moves = 0;
        ASSERT_TRUE(WaitUntil([&] {
            // A move to where the pointer already is reports nothing: wiggle over the link.
            QTest::mouseMove(input, overLink + QPoint(++moves % 2, 0));
            return window.StatusText->text() == Url("/target");
        }, kWaitMs));
        // The hovered address is also set as the browser widget's status tip.
        EXPECT_EQ(window.CurrentBrowser()->statusTip(), Url("/target"));

        QTest::mouseClick(input, Qt::LeftButton, {}, overLink);
        ASSERT_TRUE(WaitUntil([&] { return Server.Hits("/target") == targetHits + 1; }, kWaitMs));
        // With CatchWin on, the new window becomes page 1 and the current tab. With it off, no
        // page is added and a separate TBrowserWindow shows the target.
        if (catchWin) {
            ASSERT_EQ(window.Pages.size(), 2);
            EXPECT_EQ(window.TabSet->currentIndex(), 1);
            EXPECT_TRUE(WaitUntil([&] { return window.PageCaption(1) == "Cíl"; }, kWaitMs));
            EXPECT_EQ(window.Pages.at(1)->LocationURL(), Url("/target"));
        } else {
            EXPECT_EQ(window.Pages.size(), 1);
            // QPointer, so that a frame destroyed while polling reads as null instead of dangling.
            // The last visible TBrowserWindow found during a poll is kept.
            QPointer<browser::TBrowserWindow> separate;
            ASSERT_TRUE(WaitUntil([&] {
                for (QWidget* widget : QApplication::topLevelWidgets())
                    if (auto* frame = qobject_cast<browser::TBrowserWindow*>(widget); frame && frame->isVisible())
                        separate = frame;
                return separate && separate->Frame()->LocationURL() == Url("/target");
            }, kWaitMs));
            // The window has a navigation bar with the page's address.
            EXPECT_TRUE(WaitUntil([&] { return separate->Address->text() == Url("/target"); }, kWaitMs));
            EXPECT_TRUE(separate->NavigationBar->isVisible());
            // The separate window is deleted here so that it does not survive into the next pass.
            delete separate.data();
        }
        // In both passes the page holding the link stays on /links.
        EXPECT_EQ(page->LocationURL(), Url("/links"));
        DestroyWindow();
    }
}

// Four pages are used. Closing the active one activates its right neighbour, or its left neighbour
// when it was last; closing any other page keeps the active one.
TEST_F(BrowserPagesTest, ClosingAPageActivatesTheTabThatTakesItsPlace)
{
    TfRssMain& window = OpenWindow();
    TIEBrowser* p0 = window.CurrentPage();
    TIEBrowser* p1 = window.NewBrowserPage();
    TIEBrowser* p2 = window.NewBrowserPage();
    TIEBrowser* p3 = window.NewBrowserPage();
    ASSERT_EQ(window.Pages, QList<TIEBrowser*>({p0, p1, p2, p3}));

    // The active page in the middle: its right neighbour takes its place.
    window.TabSet->setCurrentIndex(1);
    // Watches p1 so its destruction can be observed. The destruction may come after ClosePage
    // returns, hence the wait.
    QPointer<TIEBrowser> closed(p1);
    ASSERT_TRUE(window.ClosePage(1));
    EXPECT_EQ(window.Pages, QList<TIEBrowser*>({p0, p2, p3}));
    EXPECT_EQ(window.CurrentPage(), p2);
    EXPECT_EQ(window.TabSet->count(), 3);
    ASSERT_TRUE(WaitUntil([&] { return closed.isNull(); })) << "the frame is destroyed";

    // The active last page: its left neighbour.
    window.TabSet->setCurrentIndex(2);
    ASSERT_TRUE(window.ClosePage(2));
    EXPECT_EQ(window.CurrentPage(), p2);

    // Another page than the active one: the active one stays.
    window.TabSet->setCurrentIndex(0);
    ASSERT_TRUE(window.ClosePage(1));
    EXPECT_EQ(window.Pages, QList<TIEBrowser*>({p0}));
    EXPECT_EQ(window.CurrentPage(), p0);

    // The last page cannot be closed, nor can a tab that does not exist.
    EXPECT_FALSE(window.ClosePage(0));
    EXPECT_FALSE(window.ClosePage(5));
    EXPECT_EQ(window.Pages.size(), 1);

    // "Zavři stránku" closes the tab under the point where the menu opened.
    window.NewBrowserPage();
    TIEBrowser* q2 = window.NewBrowserPage();
    QTabBar* strip = window.TabSet->tabBar();
    // Tab rectangles are valid only after the strip is laid out and shown, so the test waits for
    // both.
    ASSERT_TRUE(WaitUntil([&] { return strip->isVisible() && strip->tabRect(2).isValid(); }));
    // The point lies 50 pixels right of the last tab, on the strip but beside every tab; tabAt
    // confirms -1.
    window.PageMenuPoint = strip->mapToGlobal(QPoint(strip->tabRect(2).right() + 50, strip->height() / 2));
    ASSERT_EQ(strip->tabAt(strip->mapFromGlobal(window.PageMenuPoint)), -1);
    window.EAcClosePage->trigger();
    EXPECT_EQ(window.Pages.size(), 3) << "beside the tabs nothing is closed";
    window.PageMenuPoint = strip->mapToGlobal(strip->tabRect(1).center());
    window.EAcClosePage->trigger();
    EXPECT_EQ(window.Pages, QList<TIEBrowser*>({p0, q2}));
}

// BeginWaitCursor and EndWaitCursor keep a depth counter. The override cursor is present while the
// depth is above zero and is removed when it returns to zero.
TEST_F(BrowserPagesTest, WaitCursorNestsAndStopEndsOneLevel)
{
    TfRssMain& window = OpenWindow();
    // An unbalanced end is ignored. The depth does not go negative, which would otherwise swallow
    // the next begin.
    window.EndWaitCursor();
    EXPECT_EQ(window.WaitCursorDepth(), 0) << "an end without a begin does nothing";
    window.BeginWaitCursor();
    window.BeginWaitCursor();
    EXPECT_EQ(window.WaitCursorDepth(), 2);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Stop ends a single level: the depth goes from 2 to 1 and the override cursor stays.
    window.AcStop->trigger();
    EXPECT_EQ(window.WaitCursorDepth(), 1);
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    window.EndWaitCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // The window goes with a wait still open: the cursor is given back.
    window.BeginWaitCursor();
    DestroyWindow();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// The Home action reads the WWW_HOME environment variable, set here to a local page, and the
// server's start page must not be requested.
TEST_F(BrowserPagesTest, HomeOpensThePlatformBrowsersHomePageNotTheStartPage)
{
    TfRssMain& window = OpenWindow();
    const int startHits = Server.Hits(StartPagePath);
    Server.Add("/domov", HtmlPage("Domov"));
    qputenv("WWW_HOME", Url("/domov").toUtf8());
    window.AcHome->trigger();
    const bool reached = WaitUntil([&] { return window.CurrentPage()->LocationURL() == Url("/domov"); }, kWaitMs);
    // The variable is removed before the ASSERT, so a failed wait does not leave it set for later
    // tests.
    qunsetenv("WWW_HOME");
    ASSERT_TRUE(reached);
    EXPECT_EQ(Server.Hits(StartPagePath), startHits);

    // AcActualize reloads the current page, which raises the /domov hit count from 1 to 2.
    window.AcActualize->trigger();
    EXPECT_TRUE(WaitUntil([&] { return Server.Hits("/domov") == 2; }, kWaitMs)) << "Obnovit loads the page again";
}

TEST_F(BrowserPagesTest, TypedAddressesAreKeptWithAtMostTwentyFiveEntries)
{
    {
        // Url1 to Url30 are written before the window exists, with Url3 empty. The window reads
        // only Url1 to Url25 and skips empty entries, so 24 items reach the address box.
        platform::TKeyStore store(platform::ZorvaneOrganization, platform::ZorvaneApplication);
        for (int n = 1; n <= 30; ++n)
            store.WriteString(TypedUrlsSection, "Url" + std::to_string(n), n == 3 ? "" : Server.Url("/h" + std::to_string(n)));
        store.Flush();
    }
    Server.Add("/typed", HtmlPage("Napsaná"));
    Server.Add("/h2", HtmlPage("Historie"));
    TfRssMain& window = OpenWindow();
    ASSERT_EQ(window.EdAdresa->count(), 24) << "Url1..Url25 without the empty Url3";
    EXPECT_EQ(window.EdAdresa->itemText(0), Url("/h1"));
    EXPECT_EQ(window.EdAdresa->itemText(1), Url("/h2"));
    EXPECT_EQ(window.EdAdresa->itemText(23), Url("/h25"));

    // Enter twice on the same address, typed without a scheme: it goes twice to the top.
    const QString typed = QString("127.0.0.1:%1/typed").arg(Server.Port());
    TIEBrowser* page = window.CurrentPage();
    window.EdAdresa->setFocus();
    for (int i = 0; i < 2; ++i) {
        QSignalSpy done(page, &TIEBrowser::NavigateComplete2);
        window.EdAdresa->setEditText(typed);
        QTest::keyClick(window.EdAdresa, Qt::Key_Return);
        ASSERT_TRUE(done.wait(kWaitMs));
    }
    EXPECT_EQ(Server.Hits("/typed"), 2);
    EXPECT_EQ(page->LocationURL(), Url("/typed"));
    // Each Enter inserts the typed text at the top without removing an equal entry: 24 + 2 = 26
    // items. The list held in memory is not cut to 25.
    ASSERT_EQ(window.EdAdresa->count(), 26);
    EXPECT_EQ(window.EdAdresa->itemText(0), typed);
    EXPECT_EQ(window.EdAdresa->itemText(1), typed);
    EXPECT_EQ(window.EdAdresa->currentText(), typed) << "the box keeps what was typed while it has the focus";

    // Choosing an entry goes there; choosing the page's own address loads nothing.
    QSignalSpy done(page, &TIEBrowser::NavigateComplete2);
    // Index 3 is /h2: the two typed entries come first, then /h1, then /h2.
    emit window.EdAdresa->activated(3);
    ASSERT_TRUE(done.wait(kWaitMs));
    EXPECT_EQ(page->LocationURL(), Url("/h2"));
    EXPECT_EQ(Server.Hits("/h2"), 1);
    // Activating the page's own current address starts no load, so the hit count stays 1.
    emit window.EdAdresa->activated(3);
    QTest::qWait(300);
    EXPECT_EQ(Server.Hits("/h2"), 1);

    // Closing writes the first 25 items: the typed text twice, /h1, /h2, then /h4 onward, so Url25
    // holds /h24. Url26 to Url30 are never written and keep their old values.
    ASSERT_TRUE(CloseWindow());
    platform::TKeyStore store(platform::ZorvaneOrganization, platform::ZorvaneApplication);
    EXPECT_EQ(store.ReadString(TypedUrlsSection, "Url1"), typed.toStdString());
    EXPECT_EQ(store.ReadString(TypedUrlsSection, "Url2"), typed.toStdString());
    EXPECT_EQ(store.ReadString(TypedUrlsSection, "Url3"), Server.Url("/h1"));
    EXPECT_EQ(store.ReadString(TypedUrlsSection, "Url25"), Server.Url("/h24"));
    EXPECT_EQ(store.ReadString(TypedUrlsSection, "Url26"), Server.Url("/h26")) << "higher numbers stay untouched";
    EXPECT_EQ(store.ReadString(TypedUrlsSection, "Url30"), Server.Url("/h30"));

    // This start is about the history: the page open at the close stays away.
    DestroyWindow();
    // RestorePages is off, so the page open at the close is not reopened. Reading the history
    // gives 25 items: the typed text twice, /h1, /h2 and /h4 to /h24.
    WriteSettings([](TData& data) { data.SetStoredValue("RestorePages", false); });
    TfRssMain& again = OpenWindow();
    ASSERT_EQ(again.EdAdresa->count(), 25);
    EXPECT_EQ(again.EdAdresa->itemText(0), typed);
    EXPECT_EQ(again.EdAdresa->itemText(24), Url("/h24"));
}

TEST(TypedUrls, ReadAndWriteKeepTheOrderAndTheLimit)
{
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    // The native settings path is redirected to a temporary folder, so the key store starts with
    // no typed-address section.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
    platform::TKeyStore store(platform::ZorvaneOrganization, platform::ZorvaneApplication);
    EXPECT_TRUE(ReadTypedUrls(store).isEmpty()) << "no section yet";

    QStringList many;
    for (int i = 1; i <= 40; ++i)
        many << QString("http://127.0.0.1/%1").arg(i);
    // Forty addresses are given, but only Url1 to Url25 are written.
    WriteTypedUrls(store, many);
    EXPECT_EQ(ReadTypedUrls(store), many.mid(0, 25));
    EXPECT_FALSE(store.ReadString(TypedUrlsSection, "Url26").has_value());

    // Writing two addresses overwrites only Url1 and Url2. Url3 to Url25 remain from the previous
    // write, so the read gives 25 items that start with "a", "b" and ".../3".
    WriteTypedUrls(store, {"a", "b"});
    const QStringList read = ReadTypedUrls(store);
    ASSERT_EQ(read.size(), 25);
    EXPECT_EQ(read.mid(0, 3), QStringList({"a", "b", "http://127.0.0.1/3"}));
}

// With "Použít proxy" the pages go through the proxy of the settings; a name under
// .invalid can only be reached through it. Without it they follow the system's settings.
TEST_F(BrowserPagesTest, PagesGoThroughTheConfiguredProxy)
{
    // A local proxy that counts the requests it receives. The proxy settings point the window at
    // it.
    testnet::TTestHttpProxy proxy;
    WriteSettings([&](TData& data) {
        data.SetStoredValue("UseProxy", true);
        data.SetStoredValue("ProxyHost", std::string("127.0.0.1"));
        data.SetStoredValue("ProxyPort", std::to_string(proxy.Port()));
    });
    TfRssMain& window = OpenWindow();
    EXPECT_FALSE(QNetworkProxyFactory::usesSystemConfiguration());
    // Applying the proxy to the web engine is asynchronous, so the test waits for it to finish
    // before loading.
    ASSERT_TRUE(WaitUntil([] { return !browser::ProxyChangeInProgress(); }, kWaitMs));

    // The result is ignored: a name under .invalid cannot resolve, and the only check is that the
    // request reached the proxy.
    Load(window.CurrentPage(), "http://clanky.invalid/clanek.html");
    EXPECT_GE(proxy.Requests(), 1) << "the page went past the proxy";

    // Switching the proxy off takes three steps: the setting is rewritten, the window's stored
    // values are re-read, and the proxy values are applied again.
    WriteSettings([](TData& data) { data.SetStoredValue("UseProxy", false); });
    window.Data().RestoreStoredValues();
    window.ApplyProxyValues();
    EXPECT_TRUE(QNetworkProxyFactory::usesSystemConfiguration());
    EXPECT_EQ(QNetworkProxy::applicationProxy().type(), QNetworkProxy::NoProxy);
}

// PageProxyFor turns the download settings (use flag, host, port, user, password) into a
// QNetworkProxy. The flag off or an empty host gives NoProxy. A port written into the host text is
// used when the port field is empty. A scheme is stripped, and a port field of "x" falls back to
// 1080.
TEST(PageProxy, FollowsTheDownloadsProxyValues)
{
    struct Case {
        TProxyValues values;
        QNetworkProxy::ProxyType type;
        QString host;
        quint16 port;
    };
    const std::vector<Case> cases{
        {{false, "proxy.cz", "3128", "", ""}, QNetworkProxy::NoProxy, "", 0},
        {{true, "", "3128", "", ""}, QNetworkProxy::NoProxy, "", 0},
        {{true, "proxy.cz", "3128", "", ""}, QNetworkProxy::HttpProxy, "proxy.cz", 3128},
        {{true, "proxy.cz:8080", "", "", ""}, QNetworkProxy::HttpProxy, "proxy.cz", 8080},
        {{true, "http://proxy.cz", "x", "", ""}, QNetworkProxy::HttpProxy, "proxy.cz", 1080},
    };
    for (const Case& c : cases) {
        const QNetworkProxy proxy = PageProxyFor(c.values);
        EXPECT_EQ(proxy.type(), c.type) << c.values.ProxyHost;
        if (c.type == QNetworkProxy::HttpProxy) {
            EXPECT_EQ(proxy.hostName(), c.host);
            EXPECT_EQ(proxy.port(), c.port) << c.values.ProxyHost;
        }
    }
    // The user and password from the settings are carried into the proxy.
    const QNetworkProxy withLogin = PageProxyFor({true, "proxy.cz", "3128", "jan", "tajne"});
    EXPECT_EQ(withLogin.user(), "jan");
    EXPECT_EQ(withLogin.password(), "tajne");
}

// A link to a file: the save dialog proposes the Downloads folder, the status bar shows
// the download, and a message tells that it is finished.
TEST_F(BrowserPagesTest, ALinkedFileIsSavedWhereTheDialogSaysWithAMessageAtTheEnd)
{
    // XDG_CONFIG_HOME points at a temporary folder whose user-dirs.dirs names a Downloads folder.
    // The suggested save path therefore lands in a known place.
    QTemporaryDir xdg;
    ASSERT_TRUE(xdg.isValid());
    const QString downloads = xdg.filePath("Stazene");
    ASSERT_TRUE(QDir().mkpath(downloads));
    {
        QFile dirs(xdg.filePath("user-dirs.dirs"));
        ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_DOWNLOAD_DIR=\"" + downloads.toUtf8() + "\"\n");
    }
    const QByteArray previousConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", xdg.path().toUtf8());
    // A 200000-byte body sent as an attachment named zprava.bin, so the engine treats it as a
    // download rather than a page.
    testnet::TEndpoint file = testnet::Body(std::string(200000, 'z'));
    file.Headers = {{"Content-Type", "application/octet-stream"},
                    {"Content-Disposition", "attachment; filename=\"zprava.bin\""}};
    Server.Add("/zprava.bin", file);

    QString suggested;
    const QString target = QDir(downloads).filePath("ulozeno.bin");
    // The asker records the suggested path and returns a different file name. The file must then
    // be saved under the returned name, not the suggested one.
    const TSavePathAsker previousAsker = TPageDownloads::SetSavePathAsker([&](QWidget*, const QString& path) {
        suggested = path;
        return target;
    });
    std::vector<std::pair<QString, bool>> messages;
    const TDownloadNotifier previousNotifier = TPageDownloads::SetNotifier(
        [&](QWidget*, const QString& text, bool ok) { messages.emplace_back(text, ok); });
    bool panelShown = false;

    TfRssMain& window = OpenWindow();
    QLabel* panel = window.PageDownloads->Panel;
    window.CurrentPage()->Navigate2(Url("/zprava.bin"));
    // panelShown accumulates across polls, because the progress text is shown only while the
    // download runs.
    EXPECT_TRUE(WaitUntil([&] {
        panelShown = panelShown || panel->text().contains("zprava.bin") || panel->text().contains("ulozeno.bin");
        return !messages.empty();
    }, kWaitMs));

    EXPECT_EQ(suggested, QDir(downloads).filePath("zprava.bin"));
    EXPECT_TRUE(panelShown) << "no progress in the status bar";
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].second);
    EXPECT_TRUE(messages[0].first.contains("ulozeno.bin")) << messages[0].first.toStdString();
    QFile saved(target);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray(200000, 'z'));
    // At the end the status-bar panel is hidden again.
    EXPECT_FALSE(panel->isVisible());

    // The previous asker, notifier and environment variable are put back, so later tests see them
    // unchanged.
    TPageDownloads::SetSavePathAsker(previousAsker);
    TPageDownloads::SetNotifier(previousNotifier);
    if (previousConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", previousConfig);
}

// A page behind basic authentication gets the credentials the dialog was given; only a
// ticked "Zapamatovat" keeps them, scrambled in the settings store.
TEST_F(BrowserPagesTest, APageBehindBasicAuthenticationGetsTheTypedLogin)
{
    std::vector<browser::TLoginRequest> asked;
    bool remember = false;
    // The asker records each request and answers with fixed credentials. The remember flag is
    // taken from the variable that each case sets before loading.
    const browser::TLoginAsker previous = browser::SetLoginAsker([&](QWidget*, const browser::TLoginRequest& request) {
        asked.push_back(request);
        return std::optional<browser::TLoginAnswer>({"jana", "tajne heslo", remember});
    });
    // Builds a two-response endpoint: a 401 carrying a Basic challenge for the given realm, then
    // the page with the given title.
    auto protectedPage = [&](const std::string& realm, const std::string& title) {
        testnet::TEndpoint challenge = testnet::Body("prihlaste se");
        challenge.Status = 401;
        challenge.Headers = {{"WWW-Authenticate", "Basic realm=\"" + realm + "\""}};
        return std::vector{challenge, HtmlPage(title)};
    };
    Server.Add("/prvni", protectedPage("prvni", "První"));
    Server.Add("/druha", protectedPage("druha", "Druhá"));
    // The Authorization value the server must see: "Basic " followed by the base64 of
    // user:password.
    const std::string expected = "Basic " + QByteArray("jana:tajne heslo").toBase64().toStdString();

    TfRssMain& window = OpenWindow();
    struct Case {
        std::string path, realm;
        QString caption;
        bool remember;
    };
    for (const Case& c : {Case{"/prvni", "prvni", "První", false}, Case{"/druha", "druha", "Druhá", true}}) {
        SCOPED_TRACE(c.path);
        remember = c.remember;
        const size_t before = asked.size();
        ASSERT_TRUE(Load(window.CurrentPage(), Url(c.path)));
        EXPECT_TRUE(WaitUntil([&] { return window.PageCaption(0) == c.caption; }, kWaitMs));
        // Exactly one question per load, carrying the server's realm and no proxy host.
        ASSERT_EQ(asked.size(), before + 1);
        EXPECT_EQ(asked.back().Realm, QString::fromStdString(c.realm));
        EXPECT_TRUE(asked.back().ProxyHost.isEmpty());
        ASSERT_TRUE(Server.LastRequest(c.path));
        EXPECT_EQ(Server.LastRequest(c.path)->Header("authorization"), expected);
        // A remembered login is stored under LoginsSubkey, keyed by the percent-encoded LoginKey.
        // The stored text must not contain the user name in plain form, yet KeyStoreLogins must
        // return the original password.
        const std::optional<std::string> kept = StoredValue(
            LoginsSubkey, QUrl::toPercentEncoding(browser::LoginKey(asked.back())).toStdString());
        EXPECT_EQ(kept.has_value(), c.remember);
        if (kept) {
            EXPECT_EQ(kept->find("jana"), std::string::npos) << "kept in plain text";
            EXPECT_EQ(KeyStoreLogins().Find(browser::LoginKey(asked.back()))->Password, "tajne heslo");
        }
    }
    browser::SetLoginAsker(previous);
}

// Restored from the notification area, a maximized window comes back maximized.
TEST_F(BrowserPagesTest, TrayRestoreBringsAMaximizedWindowBackMaximized)
{
    TfRssMain& window = OpenWindow();
    window.showMaximized();
    ASSERT_TRUE(WaitUntil([&] { return window.isMaximized(); }));
    // The minimized flag is added to the maximized state and the window is hidden. A double click
    // on the tray icon must then show it again, maximized and not minimized.
    window.setWindowState(window.windowState() | Qt::WindowMinimized);
    window.hide(); // as the move to the notification area does
    emit window.TrayIcon->activated(QSystemTrayIcon::DoubleClick);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.isMaximized());
    EXPECT_FALSE(window.isMinimized());
}

// A proxy that asks for a login gets the setup dialog's user and password without a
// question, once: refused, or with none set, the user is asked in the login dialog.
// Only a ticked "Zapamatovat" keeps the typed login, once it worked, and it later answers
// unasked.
TEST_F(BrowserPagesTest, AProxyThatAsksForALoginGetsTheSettingsOrTheTypedOne)
{
    Server.Add("/clanek.html", HtmlPage("Za proxy"));
    const QString address = "http://clanky.invalid/clanek.html";
    const std::string right = "Basic " + QByteArray("jana:tajne heslo").toBase64().toStdString();
    const std::string wrong = "Basic " + QByteArray("jana:stare").toBase64().toStdString();
    using TAnswer = std::optional<browser::TLoginAnswer>; // none: Storno
    const TAnswer typed({"jana", "tajne heslo", false});
    const TAnswer typedKept({"jana", "tajne heslo", true});
    const TAnswer typedWrong({"jana", "stare", false});
    const TAnswer typedWrongKept({"jana", "stare", true});
    struct Case {
        const char* name;
        std::string user, password;   // in the setup dialog
        bool keptBefore;              // a login kept for this proxy earlier
        std::vector<TAnswer> answers; // one for each login dialog expected
        std::vector<std::string> seen; // the page's Proxy-Authorization values at the proxy
        bool kept;                    // a login is kept for this proxy afterwards
    };
    // In seen, "" is the proxy's first unauthorized request, and each later entry is one retry.
    // For example, a wrong password in the setup dialog gives "", the wrong value, then the typed
    // right value; it is kept because Zapamatovat was ticked and the login worked.
    const Case cases[] = {
        {"settings login", "jana", "tajne heslo", false, {}, {"", right}, false},
        {"refused settings login, then the typed one", "jana", "stare", false, {typedKept}, {"", wrong, right}, true},
        {"no settings login: typed, not kept", "", "", false, {typed}, {"", right}, false},
        {"kept login", "", "", true, {}, {"", right}, true},
        {"Storno", "", "", false, {std::nullopt}, {""}, false},
        {"refused typed login, then Storno", "", "", false, {typedWrong, std::nullopt}, {"", wrong}, false},
        {"refused ticked login is not kept", "", "", false, {typedWrongKept, typed}, {"", wrong, right}, false},
    };
    // A null asker leaves the real TfLogin dialog in use, which the timer below answers.
    browser::SetLoginAsker(nullptr); // the dialog
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testnet::TTestHttpProxy proxy;
        // The proxy forwards clanky.invalid to the local server and accepts only the right
        // Authorization value.
        proxy.Route("clanky.invalid", Server.Port());
        proxy.ExpectAuthorization(right);
        WriteSettings([&](TData& data) {
            data.SetStoredValue("UseProxy", true);
            data.SetStoredValue("ProxyHost", std::string("127.0.0.1"));
            data.SetStoredValue("ProxyPort", std::to_string(proxy.Port()));
            data.SetStoredValue("ProxyUser", c.user);
            data.SetStoredValue("ProxyPwd", c.password);
        });
        // Proxy logins are kept under "proxy host:port", the same key that is checked at the end.
        const QString key = QString("proxy 127.0.0.1:%1").arg(proxy.Port());
        if (c.keptBefore)
            KeyStoreLogins().Keep(key, {"jana", "tajne heslo", true});
        // The login dialog itself is answered as the user would, whenever it shows.
        std::vector<std::pair<QString, QString>> asked; // the dialogs' titles and prompts
        // The dialog runs modally while the load is in progress, so a timer polls every 20 ms to
        // fill it in. The "answered" property stops a dialog that is still closing from being
        // answered twice. Dialogs beyond the case's answer list are cancelled.
        QTimer answerer;
        QObject::connect(&answerer, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<browser::TfLogin*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible() || dialog->property("answered").toBool())
                return;
            dialog->setProperty("answered", true);
            asked.emplace_back(dialog->windowTitle(), dialog->findChild<QLabel*>()->text());
            auto* buttons = dialog->findChild<QDialogButtonBox*>();
            const TAnswer answer = asked.size() <= c.answers.size() ? c.answers[asked.size() - 1] : std::nullopt;
            if (!answer) {
                buttons->button(QDialogButtonBox::Cancel)->click();
                return;
            }
            dialog->EdUser->setText(answer->User);
            dialog->EdPassword->setText(answer->Password);
            dialog->ChxRemember->setChecked(answer->Remember);
            buttons->button(QDialogButtonBox::Ok)->click();
        });
        answerer.start(20);
        TfRssMain& window = OpenWindow();
        // Each case's proxy is a new one: the engine has taken it before the page loads.
        ASSERT_TRUE(WaitUntil([] { return !browser::ProxyChangeInProgress(); }, kWaitMs));
        TIEBrowser* page = window.CurrentPage();
        const int hits = Server.Hits("/clanek.html");
        ASSERT_TRUE(Load(page, address));
        // A final right value means the page loaded. Otherwise the proxy's refusal text is what
        // the page shows.
        if (c.seen.back() == right) {
            EXPECT_TRUE(WaitUntil([&] { return window.PageCaption(0) == "Za proxy"; }, kWaitMs));
        } else { // Storno: the page shows the proxy's refusal
            QString text;
            // toPlainText delivers its result through a callback, so the text is polled.
            page->IE()->page()->toPlainText([&](const QString& shown) { text = shown; });
            EXPECT_TRUE(WaitUntil([&] { return text == "proxy authentication required"; }, kWaitMs)) << text.toStdString();
        }
        QTest::qWait(300); // no further question or request follows
        EXPECT_EQ(asked.size(), c.answers.size());
        for (const auto& [title, prompt] : asked) {
            EXPECT_EQ(title, "Přihlášení k proxy serveru");
            EXPECT_EQ(prompt, QString("Proxy server <b>127.0.0.1:%1</b> žádá přihlášení.").arg(proxy.Port()));
        }
        // The exact sequence of Proxy-Authorization values seen by the proxy for this address is
        // compared.
        EXPECT_EQ(proxy.AuthorizationsSeen(address.toStdString()), c.seen);
        // The server is reached only when the last attempt was the right login.
        EXPECT_EQ(Server.Hits("/clanek.html") - hits, c.seen.back() == right ? 1 : 0);
        EXPECT_EQ(StoredValue(LoginsSubkey, QUrl::toPercentEncoding(key).toStdString()).has_value(), c.kept);
        DestroyWindow();
    }
}

// The start page and the help page speak the language of the interface; the number of
// articles takes its plural form.
TEST(StartPage, TextsAndTheHelpPageFollowTheLanguage)
{
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkpath("bin/help"));
    const std::string executable = (folder.path() + "/bin/").toStdString();
    // Creates an empty file under bin/, enough for the help-path lookup to find it.
    const auto put = [&](const char* file) {
        QFile page(folder.path() + "/bin/" + file);
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    };
    put("help/napoveda.html");
    // Builds a start page with one channel, whose shown count varies between calls.
    const auto page = [](int shown) {
        return StartPageHtml({{QStringLiteral("Zprávy"), QStringLiteral("http://a/"), 0, shown}}, "s.css", "h.html");
    };

    ASSERT_TRUE(UseTestLanguage(TLanguage::English));
    const QString empty = StartPageHtml({}, "s.css", "h.html");
    const QStringList english{page(1), page(2), page(5)};
    // English is read before help.html exists, and the lookup falls back to napoveda.html.
    const QString englishHelpBeforeItExists = HelpPagePath(executable, executable);
    put("help/help.html");
    const QString englishHelp = HelpPagePath(executable, executable);
    // In Czech, napoveda.html is chosen even though help.html now exists.
    ASSERT_TRUE(UseTestLanguage(TLanguage::Czech));
    const QStringList czech{page(1), page(2), page(5)};
    const QString czechHelp = HelpPagePath(executable, executable);

    EXPECT_TRUE(empty.startsWith("<!DOCTYPE html><html lang=\"en\">")) << empty.toStdString();
    EXPECT_TRUE(empty.contains("<h2>Your channels</h2>")) << empty.toStdString();
    EXPECT_TRUE(empty.contains("You have no channels yet.")) << empty.toStdString();
    EXPECT_TRUE(empty.contains(">Help</a>")) << empty.toStdString();
    // Counts of 1, 2 and 5 give three distinct Czech forms, while English differs only between 1
    // and more than 1.
    const char* englishCounts[] = {"All read (1 article)", "All read (2 articles)", "All read (5 articles)"};
    const char* czechCounts[] = {"Vše přečteno (1 článek)", "Vše přečteno (2 články)", "Vše přečteno (5 článků)"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(english[i].contains(englishCounts[i])) << english[i].toStdString();
        EXPECT_TRUE(czech[i].contains(QString::fromUtf8(czechCounts[i]))) << czech[i].toStdString();
    }
    EXPECT_TRUE(czech[0].contains(QString::fromUtf8("<h2>Vaše kanály</h2>")));
    EXPECT_TRUE(englishHelpBeforeItExists.endsWith("/bin/help/napoveda.html")) << "the Czech page when no other";
    EXPECT_TRUE(englishHelp.endsWith("/bin/help/help.html")) << englishHelp.toStdString();
    EXPECT_TRUE(czechHelp.endsWith("/bin/help/napoveda.html")) << czechHelp.toStdString();
}
