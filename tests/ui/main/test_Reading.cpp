// Reading with the real window: shortcuts, the focus staying in the tree, unread counts,
// marking read, the filter bar, the right-click target, the splitter width across starts,
// feeds without items or title, the first placement, and the program's own pages.

#include "tests/ui/main/uMainWindowFixture.h"
#include "ui/browser/frBrowserWindow.h"
#include "ui/browser/frIEBrowser.h"
#include "ui/dialogs/frmNewChannel.h"
#include "ui/dialogs/qzDialogButtons.h"
#include "ui/main/uTreeFilter.h"
#include "ui/main/uUnreadCounts.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

namespace {

constexpr int kWaitMs = 30000;

// The text of the document the frame shows.
QString PageText(browser::TIEBrowser* frame)
{
    QString text;
    bool answered = false;
    frame->IE()->page()->toPlainText([&](const QString& plain) {
        text = plain;
        answered = true;
    });
    EXPECT_TRUE(WaitUntil([&] { return answered; }, kWaitMs));
    return text;
}

class ReadingTest : public TMainWindowTest {
protected:
    void SetUp() override
    {
        TMainWindowTest::SetUp();
        WriteSettings([](TData& data) { data.SetStoredValue("AutoActualize", false); });
    }

    // Two channels served locally: "Zprávy" with Český/Slovenský/Polský articles (new,
    // unread, read) and "Sport" with two new ones.
    void WriteTwoChannels()
    {
        for (const char* path : {"/c1", "/c2", "/c3", "/s1", "/s2"})
            Server.Add(path, HtmlPage(std::string("Článek ") + path));
        WriteDataXml({{"Zprávy", Server.Url("/zpravy.xml"),
                       {{"Český den", Server.Url("/c1"), asNew},
                        {"Slovenský den", Server.Url("/c2"), asUnread},
                        {"Polský den", Server.Url("/c3"), asRead}}},
                      {"Sport", Server.Url("/sport.xml"),
                       {{"Fotbal", Server.Url("/s1"), asNew}, {"Hokej", Server.Url("/s2"), asNew}}}});
    }

    // Closes the modal window that the next command opens, as Esc would.
    static void RejectNextModal()
    {
        QTimer::singleShot(0, [] {
            WaitUntil([] { return QApplication::activeModalWidget() != nullptr; }, 5000);
            if (QWidget* modal = QApplication::activeModalWidget())
                QTest::keyClick(modal, Qt::Key_Escape);
        });
    }

    // The help page where the program looks for it, as the build ships it.
    void ShipHelpPage()
    {
        ASSERT_TRUE(QDir().mkpath(Home.path() + "/help"));
        ASSERT_TRUE(QFile::copy(ZORVANE_TEST_DATA_DIR "/../../help/napoveda.html", Home.path() + "/help/napoveda.html"));
    }
};

} // namespace

TEST_F(ReadingTest, ShortcutsDriveTheirCommandsAndShowInMenusAndTooltips)
{
    WriteTwoChannels();
    ShipHelpPage();
    TfRssMain& window = OpenWindowOnStartPage();
    window.RssTree->setCurrentIndex(RowIndex(0)); // a selected channel for the channel commands
    struct Case {
        QAction* Action;
        QKeySequence Key;
        bool Modal;
    };
    const Case cases[] = {
        {window.AcRefresh, Qt::Key_F5, false},
        {window.AcActualizeChannel, Qt::SHIFT | Qt::Key_F5, false},
        {window.AcMarkChannelRead, Qt::CTRL | Qt::Key_M, false},
        {window.AcMarkAllRead, Qt::CTRL | Qt::SHIFT | Qt::Key_M, false},
        {window.AcFind, Qt::CTRL | Qt::Key_F, false},
        {window.AcFocusAddress, Qt::CTRL | Qt::Key_L, false},
        {window.AcFocusAddress, Qt::ALT | Qt::Key_D, false},
        {window.AcNewPage, Qt::CTRL | Qt::Key_T, false},
        {window.AcNextPage, Qt::CTRL | Qt::Key_Tab, false},
        {window.AcClosePage, Qt::CTRL | Qt::Key_W, false},
        {window.AcBack, Qt::ALT | Qt::Key_Left, false},
        {window.AcForward, Qt::ALT | Qt::Key_Right, false},
        {window.AcStop, Qt::Key_Escape, false},
        {window.AcHelp, Qt::Key_F1, false},
        // Last: the window is active again only some time after a modal window closes.
        {window.AcEditLink, Qt::Key_F2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Key.toString().toStdString());
        EXPECT_TRUE(c.Action->shortcuts().contains(c.Key));
        QSignalSpy triggered(c.Action, &QAction::triggered);
        if (c.Modal)
            RejectNextModal();
        // Each key from the tree, where the reader's focus is; back and forward wait for a history.
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        window.RssTree->setFocus();
        const bool enabled = c.Action->isEnabled();
        EXPECT_TRUE(enabled || c.Action == window.AcBack || c.Action == window.AcForward);
        QTest::keySequence(QApplication::focusWidget(), c.Key);
        EXPECT_EQ(triggered.size(), enabled ? 1 : 0);
    }
    EXPECT_TRUE(window.AcAddChannel->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_N)));
    EXPECT_EQ(window.Pages.size(), 2) << "Ctrl+T opened a page, Ctrl+W closed one, F1 opened the help";
    EXPECT_FALSE(window.FilterBar->isHidden()) << "Ctrl+F shows the filter bar";

    // Delete, N and P belong to the tree: typed into a text box they stay text.
    window.FilterBar->EdFilter->setFocus();
    QSignalSpy deleted(window.AcDeleteLink, &QAction::triggered);
    QTest::keyClick(window.FilterBar->EdFilter, Qt::Key_N);
    QTest::keyClick(window.FilterBar->EdFilter, Qt::Key_Delete);
    EXPECT_EQ(window.FilterBar->EdFilter->text(), "n");
    EXPECT_EQ(deleted.size(), 0);

    // Shown in the menus (the tree's menu shows the keys of its commands) and in the tooltips.
    EXPECT_EQ(window.AcRefresh->toolTip(), "Aktaulizuj (F5)");
    EXPECT_EQ(window.AcDeleteLink->toolTip(), "Vymaž (Delete)");
    EXPECT_EQ(window.AcMarkChannelRead->shortcut().toString(), "Ctrl+M");
    EXPECT_EQ(window.EAcClosePage->shortcut().toString(), "Ctrl+W") << "shown in the tab menu";
    EXPECT_TRUE(window.TreeMenu->actions().contains(window.AcMarkChannelRead));
    EXPECT_TRUE(window.TreeMenu->actions().contains(window.AcMarkAllRead));
}

TEST_F(ReadingTest, KeyboardOpensArticlesAndKeepsTheFocusInTheTree)
{
    WriteTwoChannels();
    TfRssMain& window = OpenWindowOnStartPage();
    TRssTree* tree = window.RssTree;
    tree->setFocus();
    tree->selectionModel()->setCurrentIndex(RowIndex(0), QItemSelectionModel::NoUpdate);

    // Down onto the first article opens it; the focus stays for the next key.
    QTest::keyClick(tree, Qt::Key_Down);
    ASSERT_TRUE(WaitUntil([&] { return window.CurrentPage()->LocationURL() == Url("/c1"); }, kWaitMs));
    EXPECT_EQ(QApplication::focusWidget(), tree);
    EXPECT_EQ(ArticleStatus(0, 0), asRead);

    // N goes to the next new or unread article (skipping the read one, into the next channel).
    QTest::keyClick(tree, Qt::Key_N);
    ASSERT_TRUE(WaitUntil([&] { return window.CurrentPage()->LocationURL() == Url("/c2"); }, kWaitMs));
    QTest::keyClick(tree, Qt::Key_N);
    ASSERT_TRUE(WaitUntil([&] { return window.CurrentPage()->LocationURL() == Url("/s1"); }, kWaitMs));
    EXPECT_TRUE(IsExpanded(*Row(1)));
    EXPECT_EQ(tree->currentIndex(), ArticleIndex(1, 0));
    EXPECT_EQ(QApplication::focusWidget(), tree);

    // P goes back to the previous unread one: none is left before it.
    QTest::keyClick(tree, Qt::Key_P);
    EXPECT_EQ(tree->currentIndex(), ArticleIndex(1, 0));

    // Space opens the current row again (here after navigating elsewhere).
    ASSERT_TRUE(window.CurrentPage()->Navigate2(Url("/c3")));
    ASSERT_TRUE(WaitUntil([&] { return window.CurrentPage()->LocationURL() == Url("/c3"); }, kWaitMs));
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Space);
    ASSERT_TRUE(WaitUntil([&] { return window.CurrentPage()->LocationURL() == Url("/s1"); }, kWaitMs));
    EXPECT_EQ(QApplication::focusWidget(), tree);

    // The mouse still hands the focus to the page.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(ArticleIndex(1, 1)).center());
    ASSERT_TRUE(WaitUntil([&] { return window.CurrentPage()->LocationURL() == Url("/s2"); }, kWaitMs));
    EXPECT_NE(QApplication::focusWidget(), tree);
}

TEST_F(ReadingTest, CountsFollowReadingMergingMarkingAndDeleting)
{
    WriteTwoChannels();
    TfRssMain& window = OpenWindowOnStartPage();
    auto counts = [&] { return std::vector<int>{RowIndex(0).data(TChannelItemModel::CountRole).toInt(), RowIndex(1).data(TChannelItemModel::CountRole).toInt()}; };
    EXPECT_EQ(counts(), (std::vector<int>{2, 2}));
    EXPECT_EQ(window.windowTitle(), "(4) Zorvane");
    // A window system adds the program's name to a title that does not end with it.
    EXPECT_TRUE(window.windowTitle().endsWith(QGuiApplication::applicationDisplayName()))
        << window.windowTitle().toStdString() << " / " << QGuiApplication::applicationDisplayName().toStdString();
    EXPECT_EQ(window.TrayIcon->toolTip(), "Zorvane – nepřečtené články: 4");

    // Reading: a completed visit of an article's address.
    window.MarkReadByUrl(Url("/s1"));
    EXPECT_EQ(counts(), (std::vector<int>{2, 1}));
    EXPECT_EQ(window.windowTitle(), "(3) Zorvane");

    // A merge: the feed brings one new item and still lists the two stored ones.
    Server.Add("/sport.xml", testnet::Body(RssFeed("Sport", {{"Tenis", Server.Url("/s3")},
                                                             {"Fotbal", Server.Url("/s1")},
                                                             {"Hokej", Server.Url("/s2")}})));
    window.RssTree->setCurrentIndex(RowIndex(1));
    window.AcActualizeChannel->trigger();
    ASSERT_TRUE(WaitUntil([&] { return !Row(1)->Pending(); }));
    EXPECT_EQ(counts(), (std::vector<int>{2, 2})) << "Tenis new, Hokej unread, Fotbal read";
    EXPECT_EQ(window.windowTitle(), "(4) Zorvane");

    // Marking one channel read (Ctrl+M on the selected channel), then deleting the other.
    window.RssTree->setCurrentIndex(RowIndex(1));
    window.AcMarkChannelRead->trigger();
    EXPECT_EQ(counts(), (std::vector<int>{2, 0}));
    window.RssTree->setCurrentIndex(RowIndex(0));
    QTimer::singleShot(0, [] {
        WaitUntil([] { return QApplication::activeModalWidget() != nullptr; }, 5000);
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->button(QMessageBox::Yes)->click();
    });
    window.AcDeleteLink->trigger();
    ASSERT_EQ(ChannelCount(), 1);
    EXPECT_EQ(window.windowTitle(), " Zorvane");
    EXPECT_EQ(window.TrayIcon->toolTip(), "Zorvane");
}

TEST_F(ReadingTest, MarkAllReadReachesDataXmlWithArticlesBeyondTheRows)
{
    TChannelFixture many{"Mnoho", "http://127.0.0.1:9/rss", {}};
    for (int i = 0; i < 51; ++i)
        many.Articles.push_back({"a" + std::to_string(i), "http://example.cz/a" + std::to_string(i), asNew});
    WriteDataXml({many, {"Druhý", "http://127.0.0.1:9/b", {{"b", "http://example.cz/b", asUnread}}}});
    TfRssMain& window = OpenWindowOnStartPage();
    EXPECT_EQ(window.windowTitle(), "(52) Zorvane") << "the 51 rows and the one article of the second channel";

    window.RssTree->setFocus();
    QTest::keySequence(window.RssTree, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M));
    window.AcMarkAllRead->trigger(); // the same once more: nothing changes
    EXPECT_EQ(window.windowTitle(), " Zorvane");
    ASSERT_TRUE(CloseWindow());
    for (const auto& channel : ReadDataXml())
        for (int i = 0; i < channel->ArticleCount(); ++i)
            EXPECT_EQ(channel->Article(i)->Status(), asRead) << channel->Title() << " " << i;
}

TEST_F(ReadingTest, FilterShowsUnreadOrMatchingArticlesAndClearingRestoresTheTree)
{
    EXPECT_EQ(FoldedForSearch("ČESKÝ Den"), FoldedForSearch("cesky den"));
    WriteTwoChannels();
    TfRssMain& window = OpenWindowOnStartPage();
    Window->RssTree->setExpanded(RowIndex(0), false);
    Window->RssTree->setExpanded(RowIndex(1), true);
    window.RssTree->SetCurrentQuietly(RowIndex(1), true);
    ASSERT_TRUE(WaitUntil([&] { return !window.RssTree->IsAnimating(); }, 5000));

    window.AcFilter->trigger();
    EXPECT_FALSE(window.FilterBar->isHidden());
    EXPECT_TRUE(window.AcFilter->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), window.FilterBar->EdFilter);

    auto shown = [&](int channel) {
        std::vector<std::string> titles;
        if (IsHidden(RowIndex(channel)))
            return titles;
        for (int i = 0; i < ArticleRowCount(channel); ++i)
            if (!IsHidden(ArticleIndex(channel, i)))
                titles.push_back(ArticleTitle(channel, i));
        return titles;
    };
    struct Case {
        int View;
        const char* Text;
        std::vector<std::string> First, Second;
    };
    const Case cases[] = {
        {2, "", {"Český den", "Slovenský den"}, {"Fotbal", "Hokej"}},
        {1, "", {"Český den"}, {"Fotbal", "Hokej"}},
        {0, "cesky", {"Český den"}, {}},
        {0, "DEN", {"Český den", "Slovenský den", "Polský den"}, {}},
        {2, "polsky", {}, {}},
        {0, "hok", {}, {"Hokej"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.View) + " " + c.Text);
        window.CbxView->setCurrentIndex(c.View);
        window.FilterBar->EdFilter->setText(QString::fromUtf8(c.Text));
        EXPECT_EQ(shown(0), c.First);
        EXPECT_EQ(shown(1), c.Second);
        if (*c.Text && !c.First.empty()) {
            EXPECT_TRUE(IsExpanded(*Row(0))) << "a search opens the channels with a match";
        }
    }

    // Esc in the search clears the filter (and does not stop the page): expansion and
    // selection as before.
    QSignalSpy stopped(window.AcStop, &QAction::triggered);
    window.FilterBar->EdFilter->setFocus();
    QTest::keyClick(window.FilterBar->EdFilter, Qt::Key_Escape);
    EXPECT_EQ(stopped.size(), 0);
    EXPECT_TRUE(window.FilterBar->isHidden());
    EXPECT_FALSE(window.AcFilter->isChecked());
    EXPECT_EQ(window.CbxView->currentIndex(), 0);
    EXPECT_FALSE(IsHidden(RowIndex(0)));
    EXPECT_FALSE(IsExpanded(*Row(0)));
    EXPECT_TRUE(IsExpanded(*Row(1)));
    EXPECT_EQ(shown(0).size(), 3u);
    EXPECT_EQ(window.RssTree->FirstSelectedIndex(), RowIndex(1));
    EXPECT_TRUE(window.AcEditLink->isEnabled());
}

TEST_F(ReadingTest, RightClickMakesTheRowUnderThePointerTheMenusTarget)
{
    WriteTwoChannels();
    TfRssMain& window = OpenWindowOnStartPage();
    TRssTree* tree = window.RssTree;
    tree->setCurrentIndex(RowIndex(0));
    ASSERT_EQ(tree->FirstSelectedIndex(), RowIndex(0));
    ASSERT_TRUE(WaitUntil([&] { return !tree->IsAnimating(); }, 5000));
    const QString pageBefore = window.CurrentPage()->LocationURL();

    QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, tree->visualRect(RowIndex(1)).center());
    QTest::qWait(50);
    EXPECT_EQ(tree->FirstSelectedIndex(), RowIndex(1));
    EXPECT_TRUE(window.AcEditLink->isEnabled());
    EXPECT_TRUE(window.AcDeleteLink->isEnabled());
    window.TreeMenu->hide();

    // "Upravit" edits the clicked channel, in a dialog that says it edits.
    QString title, address;
    QTimer::singleShot(0, [&] {
        WaitUntil([] { return QApplication::activeModalWidget() != nullptr; }, 5000);
        if (auto* dialog = qobject_cast<TfNewChannel*>(QApplication::activeModalWidget())) {
            title = dialog->windowTitle();
            address = dialog->EdChannelName->text();
            QTest::keyClick(dialog, Qt::Key_Escape);
        }
    });
    window.AcEditLink->trigger();
    EXPECT_EQ(title, "Upravit kanál");
    EXPECT_EQ(address, Url("/sport.xml"));

    // An article row right-clicked is selected without being opened.
    tree->expandAll();
    ASSERT_TRUE(WaitUntil([&] { return !tree->IsAnimating(); }, 5000));
    QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, tree->visualRect(ArticleIndex(0, 1)).center());
    window.TreeMenu->hide();
    EXPECT_EQ(tree->FirstSelectedIndex(), ArticleIndex(0, 1));
    EXPECT_EQ(ArticleStatus(0, 1), asUnread);
    QTest::qWait(200);
    EXPECT_EQ(window.CurrentPage()->LocationURL(), pageBefore);
}

TEST_F(ReadingTest, SplitterWidthSurvivesStartsThatLeaveItAlone)
{
    for (int start = 0; start < 3; ++start) {
        SCOPED_TRACE(start);
        TfRssMain& window = CreateWindow();
        window.FirstRunPending = false;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        if (start == 0) {
            EXPECT_EQ(window.Splitter->PanelWidth(), TfRssMain::InitialTreePanelWidth);
            QSplitterHandle* handle = window.Splitter->handle(1);
            const QPoint grip(handle->width() / 2, 10);
            // The handle moves with the pointer: each step is taken from where it is now.
            QTest::mousePress(handle, Qt::LeftButton, {}, grip);
            QTest::mouseMove(handle, grip + QPoint(30, 0));
            QTest::mouseMove(handle, grip + QPoint(30, 0));
            QTest::mouseRelease(handle, Qt::LeftButton, {}, grip);
        }
        EXPECT_EQ(window.Splitter->PanelWidth(), TfRssMain::InitialTreePanelWidth + 60);
        ASSERT_TRUE(CloseWindow());
        EXPECT_EQ(StoredValue("MainWin", "TreePanel_Width"), std::to_string(TfRssMain::InitialTreePanelWidth + 60));
        DestroyWindow();
    }
}

TEST_F(ReadingTest, FeedWithoutItemsOrTitleKeepsTheStoredChannel)
{
    WriteDataXml({{"Uložený název", Server.Url("/prazdny.xml"),
                   {{"první", "http://example.cz/1", asNew}, {"druhý", "http://example.cz/2", asRead}}}});
    Server.Add("/prazdny.xml", testnet::Body(RssFeed("", {})));
    TfRssMain& window = CreateWindow();
    window.AcRefresh->trigger();
    TickUntilFresh();
    TReadingChannel* row = Row(0);
    EXPECT_FALSE(row->Pending());
    EXPECT_EQ(row->Channel().ShownTitle(), "Uložený název");
    ASSERT_EQ(Window->TreeItems->rowCount(Window->RssTree->IndexOf(*row)), 2);
    EXPECT_EQ(ArticleStatus(0, 0), asUnread) << "aged by the merge as every refresh does";
    ASSERT_TRUE(CloseWindow());
    const auto saved = ReadDataXml();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0]->Title(), "Uložený název");
    EXPECT_EQ(saved[0]->ArticleCount(), 2);
}

TEST_F(ReadingTest, ChannelAddedByAddressIsPendingUntilItsFirstResult)
{
    Server.Add("/novy.xml", testnet::Body(RssFeed("Nový", {{"a", "http://example.cz/a"}})));
    TfRssMain& window = CreateWindow();
    window.AddChannelByUrl(Url("/novy.xml"));
    EXPECT_TRUE(Row(0)->Pending());
    TickUntilFresh();
    EXPECT_FALSE(Row(0)->Pending());
    EXPECT_EQ(TitleOf(0), "Nový");
}

TEST_F(ReadingTest, FirstWindowTakesMostOfTheScreenCentredAndAStoredOneIsKept)
{
    TfRssMain& window = CreateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRect area = window.screen()->availableGeometry();
    EXPECT_GE(window.width(), std::min(area.width(), std::max(666, area.width() * 7 / 10)));
    EXPECT_GE(window.height(), std::min(area.height(), std::max(539, area.height() * 7 / 10)));
    EXPECT_LE(std::abs(window.geometry().center().x() - area.center().x()), 2);
    ASSERT_TRUE(CloseWindow());
    DestroyWindow();

    {
        platform::TKeyStore store(platform::ZorvaneOrganization, platform::ZorvaneApplication);
        store.DeleteSubkey("MainWin"); // also the position saved for this screen size
        store.WriteString("MainWin", "TreePanel_Width", "200");
        store.WriteString("MainWin", "NormPos", "10,10,610,410");
        store.WriteString("MainWin", "ShowCmd", "1");
        store.Flush();
    }
    TfRssMain& again = CreateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
    EXPECT_EQ(again.size(), QSize(600, 400));
}

// The start page's links: the help page is another own page; a channel's home page opens as
// a web page, and Back returns to the start page.
TEST_F(ReadingTest, StartPageLinksLeadToTheHelpPageAndToWebPages)
{
    Server.Add("/domov", HtmlPage("Domovská", "<script>document.title = 'skript běží'</script>"));
    {
        TXMLChannel channel("Kanál", Server.Url("/domov"), "popis", Server.Url("/feed.xml"));
        TDesktop desktop(DataFile().toStdString());
        desktop.StoreChannel(channel);
        desktop.SaveDocument();
    }
    ShipHelpPage();
    TfRssMain& window = OpenWindowOnStartPage();
    qunsetenv("WWW_HOME");
    browser::TIEBrowser* frame = window.CurrentPage();
    // A click of the mouse on the link, as the user gives it (the engine keeps Back for
    // entries the user went to).
    const auto click = [&](const QString& selector) {
        QVariant rect;
        bool answered = false;
        frame->IE()->page()->runJavaScript("(r => [r.x + r.width / 2, r.y + r.height / 2])(document.querySelector('" +
                                               selector + "').getBoundingClientRect())",
                                           QWebEngineScript::ApplicationWorld, [&](const QVariant& value) {
            rect = value;
            answered = true;
        });
        ASSERT_TRUE(WaitUntil([&] { return answered; }, kWaitMs));
        const QVariantList centre = rect.toList();
        ASSERT_EQ(centre.size(), 2) << selector.toStdString();
        const QPoint point(qRound(centre[0].toDouble()), qRound(centre[1].toDouble()));
        QWidget* view = frame->IE()->focusProxy();
        QTest::mouseMove(view, point);
        QTest::mouseClick(view, Qt::LeftButton, {}, point);
    };
    ASSERT_TRUE(WaitUntil([&] { return frame->LocationURL() == "zorvane://start/" && !frame->IE()->page()->isLoading(); }, kWaitMs));

    click("a[href=\"zorvane://help/\"]");
    ASSERT_TRUE(WaitUntil([&] { return frame->LocationURL() == "zorvane://help/" && !frame->IE()->page()->isLoading(); }, kWaitMs));
    EXPECT_TRUE(frame->ShowsOwnPage());
    ASSERT_TRUE(frame->GoBack());
    ASSERT_TRUE(WaitUntil([&] { return frame->LocationURL() == "zorvane://start/" && !frame->IE()->page()->isLoading(); }, kWaitMs));

    click("a[href^=\"http\"]");
    ASSERT_TRUE(WaitUntil([&] { return window.PageCaption(0) == "skript běží"; }, kWaitMs)) << window.PageCaption(0).toStdString();
    EXPECT_EQ(frame->LocationURL(), Url("/domov"));
    EXPECT_FALSE(frame->ShowsOwnPage());
    ASSERT_TRUE(frame->GoBack());
    EXPECT_EQ(frame->LocationURL(), "zorvane://start/");
    EXPECT_EQ(window.EdAdresa->currentText(), "zorvane://start/");
    EXPECT_TRUE(WaitUntil([&] { return window.PageCaption(0) == "Zorvane"; }, kWaitMs)) << window.PageCaption(0).toStdString();
}

TEST_F(ReadingTest, HomeWithoutAHomePageOpensOurStartPageAndHelpOpensInANewPage)
{
    WriteDataXml({{"A & <b>B</b>", Server.Url("/ab.xml"), {{"x", "http://example.cz/x", asNew}}}});
    TfRssMain& window = OpenWindowOnStartPage();
    qunsetenv("WWW_HOME");
    window.AcHome->trigger();
    ASSERT_TRUE(WaitUntil([&] { return window.CurrentPage()->LocationURL() == "zorvane://start/"; }, kWaitMs));
    EXPECT_TRUE(window.CurrentPage()->ShowsOwnPage());
    EXPECT_EQ(window.EdAdresa->currentText(), "zorvane://start/");
    ASSERT_TRUE(WaitUntil([&] { return window.PageCaption(0) == "Zorvane"; }, kWaitMs));
    const QString text = PageText(window.CurrentPage());
    EXPECT_TRUE(text.contains("A & <b>B</b>")) << text.toStdString();
    EXPECT_TRUE(text.contains("Nové a nepřečtené: 1")) << text.toStdString();

    // The help page shipped with the program, here from the program folder.
    ShipHelpPage();
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_F1);
    ASSERT_EQ(window.Pages.size(), 2);
    EXPECT_TRUE(WaitUntil([&] { return window.PageCaption(1).startsWith("Zorvane"); }, kWaitMs));
    EXPECT_EQ(window.CurrentPage()->LocationURL(), "zorvane://help/");
    EXPECT_FALSE(window.AcBack->isEnabled()) << "a new page has nothing to go back to";

    // "Pomoc" of the channel dialog opens it in a window over the dialog, not behind it;
    // the dialog stays open and the help window can be read while it is.
    QPointer<browser::TBrowserWindow> help;
    QString helpAddress;
    bool dialogOpenWithHelp = false;
    int helpWindows = 0;
    QTimer::singleShot(0, [&] {
        WaitUntil([] { return QApplication::activeModalWidget() != nullptr; }, 5000);
        auto* dialog = qobject_cast<TfNewChannel*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        dialog->DlgButtons->Button(bkHelp)->click();
        help = dialog->findChild<browser::TBrowserWindow*>("HelpWindow");
        if (help && WaitUntil([&] { return help->Frame()->LocationURL() == "zorvane://help/"; }, kWaitMs))
            helpAddress = help->Frame()->LocationURL();
        dialogOpenWithHelp = dialog->isVisible() && help && help->isVisible() && help->isWindow() &&
                             help->parentWidget() == dialog;
        dialog->DlgButtons->Button(bkHelp)->click();
        helpWindows = static_cast<int>(dialog->findChildren<browser::TBrowserWindow*>().size());
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    window.AcAddChannel->trigger();
    EXPECT_TRUE(dialogOpenWithHelp);
    EXPECT_EQ(helpWindows, 1) << "a second Pomoc brings the same help window forward";
    EXPECT_TRUE(helpAddress == "zorvane://help/") << helpAddress.toStdString();
    EXPECT_EQ(window.Pages.size(), 2) << "no page opened behind the dialog";
    EXPECT_EQ(ChannelCount(), 1) << "the dialog itself was cancelled";
}
