// Details of the main window as the desktop shows it: the status bar after a link, the
// filter bar's choice at the tree panel's width, the toolbar in a full window, placements
// on a smaller screen, the notification area.

#include "tests/ui/main/uMainWindowFixture.h"
#include "ui/browser/frIEBrowser.h"
#include "ui/main/uFrameFit.h"
#include "ui/main/uImageLists.h"
#include "ui/main/uToolbarFit.h"
#include "ui/main/uTrayMenu.h"

#include <QCloseEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QSystemTrayIcon>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QtTest/qtestspontaneevent.h>

namespace {

class DesktopDetailsTest : public TMainWindowTest {
protected:
    void SetUp() override
    {
        TMainWindowTest::SetUp();
        WriteSettings([](TData& data) { data.SetStoredValue("AutoActualize", false); });
    }

    void TearDown() override
    {
        TfRssMain::SystemTrayAvailable = &QSystemTrayIcon::isSystemTrayAvailable;
        TMainWindowTest::TearDown();
    }

    // The desktop has a notification area (the test platform has none).
    static void WithSystemTray()
    {
        TfRssMain::SystemTrayAvailable = [] { return true; };
    }

    // The close box of the window manager: a close event from outside the program.
    static bool CloseBox(QWidget& window)
    {
        QCloseEvent close;
        QSpontaneKeyEvent::setSpontaneous(&close);
        // notify() keeps the event spontaneous, as the window system's own is (sendEvent would not).
        QCoreApplication::instance()->notify(&window, &close);
        return close.isAccepted();
    }

    // Every button of the bar is in view: none went into the overflow menu.
    static std::vector<std::string> CommandsOutOfView(QToolBar& bar)
    {
        std::vector<std::string> hidden;
        for (QAction* action : bar.actions())
            if (!action->isSeparator() && !bar.widgetForAction(action)->isVisible())
                hidden.push_back(action->text().toStdString());
        return hidden;
    }

    static QImage Picture(const QIcon& icon, int size, qreal scale = 1.0)
    {
        return icon.pixmap(QSize(size, size), scale).toImage().convertToFormat(QImage::Format_ARGB32);
    }
};

} // namespace

TEST_F(DesktopDetailsTest, StatusBarDropsALinkAddressOnceThePointerHasLeftIt)
{
    TfRssMain& window = CreateWindow();
    browser::TIEBrowser* page = window.CurrentPage();
    emit page->StatusTextChange(page, QStringLiteral("http://example.cz/odkaz"));
    EXPECT_EQ(window.StatusText->text(), "http://example.cz/odkaz");
    emit page->StatusTextChange(page, QString());
    EXPECT_EQ(window.StatusText->text(), "") << "the pointer has left the link";

    // Another text in the status bar is not the link's to take away.
    emit page->StatusTextChange(page, QStringLiteral("http://example.cz/jiny"));
    window.StatusText->setText(QStringLiteral("Aktualizováno 2 kanálů"));
    emit page->StatusTextChange(page, QString());
    EXPECT_EQ(window.StatusText->text(), "Aktualizováno 2 kanálů");
}

TEST_F(DesktopDetailsTest, FilterBarShowsEveryViewChoiceWholeAtTheTreePanelsWidth)
{
    TfRssMain& window = CreateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.AcFilterExecute(true);
    QCoreApplication::processEvents();
    QComboBox* choice = window.FilterBar->CbxView;
    ASSERT_LE(window.TreePanel->width(), TfRssMain::InitialTreePanelWidth + 10);
    QStyleOptionComboBox option;
    option.initFrom(choice);
    option.editable = false;
    const QRect textArea = choice->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                          QStyle::SC_ComboBoxEditField, choice);
    for (int i = 0; i < choice->count(); ++i)
        EXPECT_GE(textArea.width(), choice->fontMetrics().horizontalAdvance(choice->itemText(i)))
            << choice->itemText(i).toStdString() << " in " << textArea.width() << " pixels";
}

TEST_F(DesktopDetailsTest, ToolbarKeepsEveryCommandInViewByTakingSmallerIconsThenIconsAlone)
{
    TfRssMain& window = CreateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QToolBar& bar = *window.ToolBar1;
    const TToolbarLook largest = TToolbarFit::Looks().front();
    for (int width : {1500, 900, 700, 560, 1500}) {
        SCOPED_TRACE(width);
        window.resize(width, 500);
        ASSERT_TRUE(WaitUntil([&] { return bar.width() == window.width(); }, 5000));
        QCoreApplication::processEvents();
        EXPECT_EQ(CommandsOutOfView(bar), std::vector<std::string>{});
        EXPECT_LE(bar.sizeHint().width(), bar.width());
        if (width == 1500)
            EXPECT_EQ(window.ToolbarFit->Current(), largest) << "room enough: large icons with their text";
        if (width == 560)
            EXPECT_NE(window.ToolbarFit->Current(), largest);
    }
}

TEST_F(DesktopDetailsTest, StoredPlacementLargerThanTheScreenIsFittedOntoIt)
{
    {
        platform::TKeyStore store(platform::ZorvaneOrganization, platform::ZorvaneApplication);
        store.DeleteSubkey("MainWin");
        store.WriteString("MainWin", "NormPos", "-300,200,2300,1840");
        store.WriteString("MainWin", "ShowCmd", "1");
        store.Flush();
    }
    TfRssMain& window = CreateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The frame the window system draws around the window is fitted with it.
    const QRect area = window.screen()->availableGeometry();
    const QRect frame = window.frameGeometry();
    ASSERT_NE(frame, window.geometry()) << "the window system reports a frame";
    EXPECT_EQ(frame.size(), area.size()) << "stored 2600 x 1640";
    EXPECT_TRUE(area.contains(frame)) << frame.left() << "," << frame.top() << " " << frame.width() << "x" << frame.height();
}

// A window manager tells the frame only after the show, and may leave a window that fills
// the screen with its title bar past the edge: shortly after the show the frame is fitted
// onto the screen, unless the user has moved the window since.
TEST_F(DesktopDetailsTest, AFrameLearnedAfterTheShowIsFittedOntoTheScreenOnce)
{
    TfRssMain& window = CreateWindow();
    window.FirstRunPending = false; // no first-run question over an empty tree
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRect area = window.screen()->availableGeometry();
    for (const bool movedByTheUser : {false, true}) {
        SCOPED_TRACE(movedByTheUser ? "moved by the user" : "left alone");
        window.setGeometry(area.adjusted(0, -10, 0, 40)); // as a window manager may leave it
        ASSERT_TRUE(WaitUntil([&] { return window.geometry() == area.adjusted(0, -10, 0, 40); }, 5000));
        FitFrameOnceShown(&window);
        if (movedByTheUser)
            window.move(window.pos() + QPoint(5, 0));
        const QRect moved = window.geometry();
        QTest::qWait(2500);
        if (movedByTheUser) {
            EXPECT_EQ(window.geometry(), moved) << "the user's placement stays";
        } else {
            EXPECT_TRUE(area.contains(window.frameGeometry())) << window.frameGeometry().top() << " "
                                                                << window.frameGeometry().height();
        }
    }
}

TEST_F(DesktopDetailsTest, ToolbarPicturesAreDrawnForTheScreensScaleNotEnlarged)
{
    // At a scale of 2 a 32-pixel button takes a picture of 64 device pixels, drawn at
    // that size: the same as the picture drawn for 64 pixels, not a 32-pixel one enlarged.
    for (TToolImage image : {TToolImage::AddChannel, TToolImage::Back, TToolImage::Home}) {
        const QIcon icon = TImageLists::ToolIcon(image);
        const QImage scaled = Picture(icon, 32, 2.0);
        EXPECT_EQ(scaled.size(), QSize(64, 64));
        EXPECT_EQ(scaled, TImageLists::ToolImage(image, 64).toImage().convertToFormat(QImage::Format_ARGB32));
        EXPECT_EQ(Picture(icon, 24), TImageLists::ToolImage(image, 24).toImage().convertToFormat(QImage::Format_ARGB32));
    }
    const QPixmap lamp = TImageLists::TreeImage(TTreeImage::FreshLamp, 16, 2.0);
    EXPECT_EQ(lamp.size(), QSize(32, 32));
    EXPECT_EQ(lamp.deviceIndependentSize(), QSizeF(16, 16));
}

TEST_F(DesktopDetailsTest, TrayMenuOffersShowRefreshOfflineAndQuit)
{
    TfRssMain& window = CreateWindow();
    QMenu* menu = window.TrayIcon->contextMenu();
    ASSERT_EQ(menu, window.TrayMenu);
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << action->text();
    EXPECT_EQ(texts, (QStringList{"Zobrazit", "Aktualizovat vše", "Pracovat offline", "", "Ukončit"}));

    QSignalSpy refreshes(window.AcRefresh, &QAction::triggered);
    window.TrayMenu->AcRefreshAll->trigger();
    EXPECT_EQ(refreshes.count(), 1);

    window.TrayMenu->AcOffline->trigger();
    EXPECT_TRUE(window.CurrentPage()->Offline());
    emit menu->aboutToShow();
    EXPECT_TRUE(window.TrayMenu->AcOffline->isChecked());
    window.TrayMenu->AcOffline->trigger();
    EXPECT_FALSE(window.CurrentPage()->Offline());

    QSignalSpy closed(&window, &TfRssMain::CloseCompleted);
    window.TrayMenu->AcQuit->trigger();
    EXPECT_EQ(closed.count(), 1) << "Ukončit ends the program";
}

TEST_F(DesktopDetailsTest, ClickOnTheTrayIconHidesAShownWindowAndShowsAHiddenOne)
{
    WithSystemTray();
    TfRssMain& window = CreateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    emit window.TrayIcon->activated(QSystemTrayIcon::Trigger);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.TrayIcon->isVisible()) << "the way back";
    emit window.TrayIcon->activated(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isMinimized());
    EXPECT_FALSE(window.TrayIcon->isVisible()) << "without KeepInTray the icon goes with the window back";

    window.TrayMenu->AcShow->trigger();
    EXPECT_TRUE(window.isVisible());
}

TEST_F(DesktopDetailsTest, KeptInTheTrayTheCloseBoxHidesTheWindowAndUkoncitEnds)
{
    WriteSettings([](TData& data) { data.SetStoredValue("KeepInTray", true); });
    WithSystemTray();
    TfRssMain& window = CreateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(window.TrayIcon->isVisible()) << "the icon is there all the time";
    QSignalSpy closed(&window, &TfRssMain::CloseCompleted);

    EXPECT_FALSE(CloseBox(window));
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(closed.count(), 0) << "the program runs on";
    EXPECT_TRUE(window.TrayIcon->isVisible());

    window.TrayMenu->AcShow->trigger();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.TrayIcon->isVisible());

    window.TrayMenu->AcQuit->trigger();
    EXPECT_EQ(closed.count(), 1);
}

TEST_F(DesktopDetailsTest, KeptInTheTrayTheProgramsOwnCloseStillEndsIt)
{
    // A termination signal and the end of the session close the window from the program.
    WriteSettings([](TData& data) { data.SetStoredValue("KeepInTray", true); });
    WithSystemTray();
    TfRssMain& window = CreateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QSignalSpy closed(&window, &TfRssMain::CloseCompleted);
    EXPECT_TRUE(window.close());
    EXPECT_EQ(closed.count(), 1);
}

TEST_F(DesktopDetailsTest, CloseBoxEndsTheProgramWithoutKeepInTrayOrWithoutATray)
{
    for (bool keepInTray : {false, true}) {
        SCOPED_TRACE(keepInTray);
        WriteSettings([&](TData& data) { data.SetStoredValue("KeepInTray", keepInTray); });
        // Kept in the tray, but the desktop has none: the window could not come back.
        if (!keepInTray)
            WithSystemTray();
        else
            TfRssMain::SystemTrayAvailable = [] { return false; };
        TfRssMain& window = CreateWindow();
        QSignalSpy closed(&window, &TfRssMain::CloseCompleted);
        EXPECT_TRUE(CloseBox(window));
        EXPECT_EQ(closed.count(), 1);
        DestroyWindow();
    }
}

TEST_F(DesktopDetailsTest, TrayIconCarriesTheUnreadCount)
{
    WriteDataXml({{"A", "http://127.0.0.1:9/a", {{"a1", "http://example.cz/a1", asNew}, {"a2", "http://example.cz/a2", asUnread}}}});
    TfRssMain& window = CreateWindow();
    const QImage plain = Picture(TImageLists::AppIcon(), 32);
    const QImage withTwo = Picture(window.TrayIcon->icon(), 32);
    EXPECT_NE(withTwo, plain);
    EXPECT_EQ(withTwo, Picture(TImageLists::AppIcon(2), 32));
    EXPECT_NE(Picture(TImageLists::AppIcon(3), 32), withTwo) << "another count, another picture";
    EXPECT_NE(Picture(TImageLists::AppIcon(150), 16), Picture(TImageLists::AppIcon(), 16));

    window.AcMarkAllRead->trigger();
    EXPECT_EQ(Picture(window.TrayIcon->icon(), 32), plain) << "nothing unread: the plain icon";
}
