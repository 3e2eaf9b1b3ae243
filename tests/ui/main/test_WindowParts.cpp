// The window's parts: commands with their Czech captions, hints and pictures, the toolbar
// and the tree's menu, the status bar, the pictures and Qt's Czech dialog texts.

#include "tests/ui/main/uMainWindowFixture.h"
#include "ui/main/uImageLists.h"
#include "ui/main/uMainActions.h"
#include "ui/main/uQueueGauge.h"

#include <QDialogButtonBox>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {

// Each test creates the main window through the fixture and checks one part of it through its
// public members: the command table, the toolbar and menu order, the status bar, the queue gauge,
// the layout, the drawn pictures and the standard dialog buttons. ActionNames turns an action list
// into object names, with "-" for separators, so a whole order is compared at once. Gray brings
// pictures to one pixel format so they can be compared byte for byte. The picture test and the
// dialog test create no window and use TImageLists and QDialogButtonBox directly.
class WindowPartsTest : public TMainWindowTest {
protected:
    void SetUp() override
    {
        TMainWindowTest::SetUp();
        // Stored before any test creates its window, so every window here starts with
        // AutoActualize off.
        WriteSettings([](TData& data) { data.SetStoredValue("AutoActualize", false); });
    }
};

QStringList ActionNames(const QList<QAction*>& actions)
{
    QStringList names;
    for (const QAction* action : actions)
        names << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
    return names;
}

QImage Gray(const QPixmap& pixmap)
{
    // ARGB32 gives every picture the same pixel layout, so qAlpha reads transparency and the raw
    // bytes of two pictures are equal only when their pixels are.
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

TEST_F(WindowPartsTest, CommandsHaveTheirCaptionsTooltipsStatusTextsAndPictures)
{
    TfRssMain& window = CreateWindow();
    struct Expected {
        QAction* Action;
        const char* Caption;
        const char* Tooltip;
        const char* Status;
        bool Picture;
    };
    // One row per command: caption, tooltip, status bar text and whether it has a picture; a null
    // tooltip means that command's tooltip is not checked.
    const Expected table[] = {
        {window.AcExpand, "Rozbalit", "Rozbalit", "Rozbalit seznam", true},
        {window.AcCollapse, "Sbalit", "Sbalit", "Sbalit seznam", true},
        {window.AcAddChannel, "Přidat", "Přidej (Ctrl+N)", "Přidej nový kanál", true},
        {window.AcEditLink, "Upravit", "Upravit (F2)", "Upravit kanál", true},
        {window.AcDeleteLink, "Odstranit", "Vymaž (Delete)", "Vymaž zvolený kanál", true},
        {window.AcRefresh, "Aktualizovat", "Aktaulizuj (F5)", "Znovu načíst", true},
        {window.AcImport, "Import", "Načíst", "Stáhnout seznam kanálů z webu", true},
        {window.AcSetup, "Nastavit", "Nastavit", "Nastavení programu", true},
        {window.AcAbout, "O programu", "O programu", "Informace o aplikaci", true},
        {window.AcBack, "Zpět", "Zpět (Alt+Vlevo)", "Zpět", true},
        {window.AcForward, "Vpřed", "Vpřed (Alt+Vpravo)", "Vpřed", true},
        {window.AcStop, "Stop", "Zastavit (Esc)", "Ukončit načítání", true},
        {window.AcActualize, "Obnovit", "Aktualizovat ", "Aktualizovat stránku", true},
        {window.AcHome, "Domů", "Domů", "Domovská stránka", true},
        {window.AcActualizeChannel, "Aktualizovat kanál", "Aktualizuje pouze vybraný kanál (Shift+F5)",
         "Aktualizuje pouze vybraný kanál", false},
        {window.AcGoBlogHome, "Přejít na kanál", "Přejde na hlavní stránku kanálu", "Přejde na hlavní stránku kanálu", false},
        {window.AcChannelToWin, "Kanál do okna", nullptr, "", false},
        {window.EAcClosePage, "Zavři stránku", nullptr, "", false},
        {window.AcMarkChannelRead, "Označit kanál jako přečtený", "Označit kanál jako přečtený (Ctrl+M)",
         "Označí všechny články vybraného kanálu jako přečtené", false},
        {window.AcMarkAllRead, "Označit vše jako přečtené", "Označit vše jako přečtené (Ctrl+Shift+M)",
         "Označí všechny články všech kanálů jako přečtené", false},
        {window.AcFilter, "Filtr", "Filtr", "Zobrazit jen nepřečtené nebo hledané články", true},
        {window.AcFind, "Hledat", "Hledat (Ctrl+F)", "Hledat v názvech článků", false},
        {window.AcHelp, "Pomoc", "Pomoc (F1)", "Nápověda k programu", true},
    };
    for (const Expected& e : table) {
        SCOPED_TRACE(e.Caption);
        // The captions are UTF-8 literals, so they go through fromUtf8 to keep the Czech letters.
        EXPECT_EQ(e.Action->text(), QString::fromUtf8(e.Caption));
        if (e.Tooltip) {
            EXPECT_EQ(e.Action->toolTip(), QString::fromUtf8(e.Tooltip));
        }
        EXPECT_EQ(e.Action->statusTip(), QString::fromUtf8(e.Status));
        // A true Picture demands an icon, and a false one demands none.
        EXPECT_EQ(!e.Action->icon().isNull(), e.Picture);
    }
    EXPECT_EQ(window.windowTitle(), " Zorvane");
    EXPECT_FALSE(window.AcEditLink->isEnabled()) << "no row is selected";
    // Refreshing all channels and refreshing one stay enabled with no row selected, unlike
    // editing.
    EXPECT_TRUE(window.AcRefresh->isEnabled());
    EXPECT_TRUE(window.AcActualizeChannel->isEnabled());
}

TEST_F(WindowPartsTest, ToolbarAndMenusHoldTheCommandsInOrder)
{
    TfRssMain& window = CreateWindow();
    // The toolbar's full order, with "-" for each separator: tree view, channel editing, refresh,
    // import and setup, about and help, then web navigation.
    EXPECT_EQ(ActionNames(window.ToolBar1->actions()),
              QStringList({"AcExpand", "AcCollapse", "AcFilter", "-", "AcAddChannel", "AcEditLink", "AcDeleteLink",
                           "-", "AcRefresh", "-", "AcImport", "AcSetup", "-", "AcAbout", "AcHelp", "-", "AcBack",
                           "AcForward", "AcStop", "AcActualize", "AcHome"}));
    // Large icons with their text under them in a window wide enough for them.
    window.resize(1500, 600);
    // A resize is not laid out at once; waiting up to 5000 ms for the toolbar to reach the full
    // 1500 pixels makes the checks below see the laid-out toolbar.
    ASSERT_TRUE(WaitUntil([&] { return window.ToolBar1->width() == 1500; }, 5000));
    EXPECT_EQ(window.ToolBar1->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_EQ(window.ToolBar1->iconSize(), QSize(32, 32));
    // Tooltips of the toolbar buttons stay up for 10000 ms.
    EXPECT_EQ(window.ToolBar1->widgetForAction(window.AcRefresh)->toolTipDuration(), 10000);

    // The tree's context menu in order: refresh, reading marks, folders, the channel's page,
    // channel editing, OPML and tree view.
    EXPECT_EQ(ActionNames(window.TreeMenu->actions()),
              QStringList({"AcActualizeChannel", "AcRefreshAllItem", "-", "AcMarkArticleUnread", "AcStarArticle",
                           "AcMarkChannelRead", "AcMarkAllRead", "-",
                           "AcNewFolder", "AcRenameFolder", "AcDeleteFolder", "AcRefreshFolder", "AcMarkFolderRead", "-",
                           "AcGoBlogHome", "AcChannelToWin", "-", "AcAddChannel", "AcEditLink", "AcDeleteLink", "-",
                           "AcImportOpml", "AcImportOpmlIntoFolder", "AcExportOpml", "-", "AcExpand", "AcCollapse",
                           "AcFind"}));
    EXPECT_EQ(window.AcRefreshAllItem->text(), "Aktualizovat vše");
    EXPECT_EQ(ActionNames(window.IEPageMenu->actions()), QStringList({"EAcClosePage"}));

    // "Aktualizovat vše" is the refresh of all channels.
    WriteDataXml({{"K", Server.Url("/k.xml"), {}}});
    DestroyWindow();
    TfRssMain& again = CreateWindow();
    again.AcRefreshAllItem->trigger();
    // One channel gives exactly one loader, and the refresh switches the queue gauge on.
    EXPECT_EQ(again.Loaders().Count(), 1);
    EXPECT_TRUE(again.QueueGauge->isEnabled());
}

TEST_F(WindowPartsTest, StatusBarShowsTheStatusTextOfTheControlUnderThePointer)
{
    TfRssMain& window = CreateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Panel widths in pixels: the status text asks for 500, the queue gauge is 100 and the second
    // panel 50, which starts with no text.
    EXPECT_EQ(window.StatusText->sizeHint().width(), 500);
    EXPECT_EQ(window.QueueGauge->width(), 100);
    EXPECT_EQ(window.StatusPanel2->width(), 50);
    EXPECT_TRUE(window.StatusPanel2->text().isEmpty());

    QWidget* button = window.ToolBar1->widgetForAction(window.AcSetup);
    // Enter and Leave are sent straight to the toolbar button, so no real pointer movement is
    // needed to bring up the status text.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(button, &enter);
    EXPECT_EQ(window.StatusText->text(), "Nastavení programu");
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(button, &leave);
    // Leaving clears the status text instead of keeping the last tip.
    EXPECT_EQ(window.StatusText->text(), "");
    EXPECT_TRUE(window.StatusText->isVisible()) << "a status text does not cover the panels";
    EXPECT_TRUE(window.QueueGauge->isVisible());
}

TEST_F(WindowPartsTest, IndicatorSlidesOnlyWhileEnabled)
{
    TfRssMain& window = CreateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    TQueueGauge* gauge = window.QueueGauge;
    // A newly created window's gauge starts still.
    EXPECT_FALSE(gauge->IsAnimating());
    gauge->setEnabled(true);
    EXPECT_TRUE(gauge->IsAnimating());
    const int start = gauge->BlockPosition();
    // The block must move within 2000 ms, which shows that the animation actually runs and does
    // not merely report that it does.
    ASSERT_TRUE(WaitUntil([&] { return gauge->BlockPosition() != start; }, 2000));
    gauge->setEnabled(false);
    EXPECT_FALSE(gauge->IsAnimating());
    // The queue text reaches the gauge exactly as given.
    window.ShowQueueStatus("3 L 2 T");
    EXPECT_EQ(gauge->QueueText(), "3 L 2 T");
}

TEST_F(WindowPartsTest, LayoutHasTheTreePanelSplitterBrowserAreaAndAnInactiveTrayIcon)
{
    TfRssMain& window = CreateWindow(false);
    EXPECT_EQ(window.Splitter->widget(0), window.TreePanel);
    EXPECT_EQ(window.Splitter->widget(1), window.IEPanel);
    EXPECT_TRUE(window.IEPanel->isAncestorOf(window.EdAdresa));
    EXPECT_TRUE(window.EdAdresa->isEditable());
    EXPECT_EQ(window.TabSet->tabPosition(), QTabWidget::South);
    // The tray icon exists and has a picture, but it is not shown.
    EXPECT_FALSE(window.TrayIcon->isVisible());
    EXPECT_FALSE(window.TrayIcon->icon().isNull());
    // The view chooser has three choices and starts at the one showing all channels and articles.
    EXPECT_EQ(window.CbxView->count(), 3);
    EXPECT_EQ(window.CbxView->currentText(), "Všechny kanály i články");
    // Widths are checked only after the window is sized to 666 by 539, shown and exposed; the tree
    // panel then takes 214 pixels of it.
    window.resize(666, 539);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.TreePanel->width(), 214);
}

TEST_F(WindowPartsTest, PicturesAreDrawnAtBothSizesAndDifferFromEachOther)
{
    QSet<QByteArray> seen;
    // Every tool picture is drawn at both 16 and 32 pixels.
    for (int i = 0; i < TImageLists::ToolImageCount; ++i) {
        SCOPED_TRACE(i);
        for (int size : {16, 32}) {
            const QImage image = Gray(TImageLists::ToolImage(static_cast<TToolImage>(i), size));
            ASSERT_EQ(image.size(), QSize(size, size));
            int opaque = 0;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                    opaque += qAlpha(image.pixel(x, y)) > 200 ? 1 : 0;
            // Alpha above 200 counts as opaque: at 16 pixels more than 32 must be opaque, at 32
            // more than 128, and in both cases fewer than all of them.
            EXPECT_GT(opaque, size * size / 8) << "a picture covers a fair part of its square";
            EXPECT_LT(opaque, size * size) << "and leaves some background";
            // The raw bytes go into the set, so two pictures with identical pixels count only
            // once.
            seen.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
        }
        const QImage disabled = Gray(TImageLists::ToolImage(static_cast<TToolImage>(i), 32, true));
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const QRgb p = disabled.pixel(x, y);
                // Every pixel of the disabled 32-pixel form must have equal red, green and blue.
                ASSERT_TRUE(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p)) << "the disabled form is grey";
            }
    }
    // Two entries per picture means that no two pictures are alike and that no picture's two sizes
    // are alike either.
    EXPECT_EQ(seen.size(), 2 * TImageLists::ToolImageCount);

    for (TTreeImage tree : {TTreeImage::PendingLamp, TTreeImage::FreshLamp, TTreeImage::NewMark,
                            TTreeImage::UnreadMark, TTreeImage::FailedLamp}) {
        const QImage image = Gray(TImageLists::TreeImage(tree));
        ASSERT_EQ(image.size(), QSize(16, 16));
        seen.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
    }
    // The five 16-pixel tree pictures must add five more distinct entries, none of them matching a
    // tool picture.
    EXPECT_EQ(seen.size(), 2 * TImageLists::ToolImageCount + 5);
    // The marks stay within the twelve pixels of the smallest article row.
    for (TTreeImage mark : {TTreeImage::NewMark, TTreeImage::UnreadMark}) {
        const QImage image = Gray(TImageLists::TreeImage(mark));
        // Rows 13 to 15 of each mark must be fully transparent.
        for (int y = 13; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                EXPECT_EQ(qAlpha(image.pixel(x, y)), 0);
    }
}

TEST_F(WindowPartsTest, StandardDialogButtonsSpeakCzech)
{
    QDialogButtonBox box(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel);
    // Qt's button texts put & before the mnemonic letter; removing it leaves only the words, which
    // must be Qt's own Czech ones.
    EXPECT_EQ(box.button(QDialogButtonBox::Yes)->text().remove(u'&'), "Ano");
    EXPECT_EQ(box.button(QDialogButtonBox::No)->text().remove(u'&'), "Ne");
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text().remove(u'&'), "Zrušit");
}
