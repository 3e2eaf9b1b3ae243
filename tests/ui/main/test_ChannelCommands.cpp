// The channel commands of the main window driven through the real window and its real
// dialogs: adding by the channel dialog, editing, deleting after the question, the
// settings, import and about commands, links dropped on the tree and the first-run offer.

#include "tests/ui/dialogs/DialogTestKit.h"
#include "tests/ui/main/uMainWindowFixture.h"
#include "ui/browser/frIEBrowser.h"
#include "ui/browser/uOwnPages.h"
#include "ui/dialogs/frmAbout.h"
#include "ui/dialogs/frmImport.h"
#include "ui/dialogs/frmNewChannel.h"
#include "ui/dialogs/frmSetup.h"
#include "ui/main/uDropUrls.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>

namespace {

// What a question box showed and which button it offered as default.
struct TQuestionSeen {
    bool Seen = false;
    QString Caption;
    QString Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QMessageBox::StandardButton Default = QMessageBox::NoButton;
    QWidget* Parent = nullptr;
};

// Answers the next question box with `answer`, recording what it showed; before (when
// given) runs with the box just before the answer.
void AnswerNextQuestion(TQuestionSeen& seen, QMessageBox::StandardButton answer,
                        std::function<void(QWidget*)> before = {})
{
    dlgtest::OnNextModal([&seen, answer, before](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        // ASSERT_NE inside this void lambda leaves only the lambda. If some other window comes up,
        // nothing is recorded and no button is clicked, and the failure message names the class
        // that appeared instead.
        ASSERT_NE(box, nullptr) << modal->metaObject()->className();
        seen.Seen = true;
        seen.Caption = box->windowTitle();
        seen.Text = box->text();
        seen.Icon = box->icon();
        // defaultButton() gives the button widget, and standardButton() maps it back to its enum
        // value. A box with no default gives NoButton, so tests can tell which answer a bare Enter
        // would choose.
        seen.Default = box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::NoButton;
        seen.Parent = box->parentWidget();
        // before runs after the box is recorded but before the answer is clicked. It can arm a
        // handler for a dialog that the answer itself opens, as the first-run test does for the
        // import.
        if (before)
            before(box);
        // Clicking the standard button closes the box, and its modal loop returns that answer to
        // the code that asked.
        box->button(answer)->click();
    });
}

// Runs the command and, while its dialog is open, whileOpen on it.
void RunCommand(QAction* command, std::function<void(QWidget*)> whileOpen)
{
    // The handler is armed before the trigger so it is already waiting when the command opens its
    // modal dialog inside trigger(). Armed afterwards, it would come too late, because trigger()
    // blocks in the dialog's loop.
    dlgtest::OnNextModal(std::move(whileOpen));
    dlgtest::RunModal([command] {
        command->trigger();
        return 0;
    });
}

// Sends a drag-enter and then a drop at the same point, and reports in entered and dropped whether
// the target accepted each. The drop is sent even when the enter was refused, so a test can check
// that both are refused together.
void SendDrag(QWidget* target, QMimeData& mime, bool& entered, bool& dropped)
{
    const QPoint at(20, 20);
    // Copy and Link are both offered, as a browser's link drag would offer them. No keyboard
    // modifiers are held.
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::LinkAction, &mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(target, &enter);
    // isAccepted() read right after the synchronous sendEvent reflects what the target's handler
    // decided for this event.
    entered = enter.isAccepted();
    QDropEvent drop(at, Qt::CopyAction | Qt::LinkAction, &mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(target, &drop);
    dropped = drop.isAccepted();
}

// Each test starts with the local test server as the site base and automatic refresh switched off
// in the stored settings. Downloads then happen only when a dialog fetches or a test ticks the
// refresh cycle, which keeps the server hit counts exact.
class ChannelCommandsTest : public TMainWindowTest {
protected:
    void SetUp() override
    {
        TMainWindowTest::SetUp();
        // The maker's site (start page, import list) is the local server.
        qputenv("ZORVANE_SITE_BASE", QByteArray::fromStdString(Server.Url("")));
        // Written before any window is created, so every window these tests create reads it at its
        // start.
        WriteSettings([](TData& data) { data.SetStoredValue("AutoActualize", false); });
    }

    void TearDown() override
    {
        TMainWindowTest::TearDown();
        // Unset only after the base teardown, so the variable stays in place while the base
        // teardown runs.
        qunsetenv("ZORVANE_SITE_BASE");
    }

    // Ticks the refresh cycle until condition holds (bounded).
    bool TickUntil(const std::function<bool()>& condition)
    {
        // Each poll calls the window's timer handler directly, running one refresh step per check
        // instead of waiting for the real timer. The result is WaitUntil's own: false if the
        // condition never held within its bound.
        return WaitUntil([&] {
            Window->UpdateTimerTimer();
            return condition();
        });
    }

    void SelectRow(const QModelIndex& row)
    {
        // The assert guards that the row really ended up selected, because the edit and delete
        // commands are enabled only by a selection.
        Window->RssTree->setCurrentIndex(row);
        ASSERT_TRUE(Window->RssTree->selectionModel()->isSelected(row));
    }
};

} // namespace

// ---------------------------------------------------------------------------------------
// Add

TEST_F(ChannelCommandsTest, AddShowsTheDialogAndASecondEnterAddsTheFeedFoundThereWithItsArticles)
{
    // Only this feed, with one article, is served. The test later expects exactly one hit on it.
    Server.Add("/new.xml", testnet::Body(RssFeed("Nový kanál z webu", {{"n1", "http://example.cz/n1"}})));
    const QString address = QString::fromStdString(Server.Url("/new.xml"));
    // No data file is written first, so the tree starts empty and ChannelCount() is 0.
    TfRssMain& window = CreateWindow();
    ASSERT_TRUE(window.AcAddChannel->isEnabled());

    // A cancelled showing changes nothing, and the next one starts from "http://" again.
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        // In the Escape pass the lambda returns right after the key, leaving the dialog closed.
        // The Return pass then checks that the address and slider value typed in the cancelled
        // pass were not kept.
        RunCommand(window.AcAddChannel, [&](QWidget* modal) {
            ASSERT_EQ(modal, window.fNewChannel);
            EXPECT_EQ(modal->parentWidget(), &window);
            EXPECT_EQ(modal->windowTitle(), "Nový kanál");
            EXPECT_EQ(window.fNewChannel->EdChannelName->text(), "http://");
            EXPECT_EQ(window.fNewChannel->TrackBar->value(), 0);
            EXPECT_EQ(modal->focusWidget(), window.fNewChannel->EdChannelName);
            window.fNewChannel->EdChannelName->setText(address);
            window.fNewChannel->TrackBar->setValue(4);
            // Sent to the address box, where Return starts the lookup instead of closing the
            // dialog.
            QTest::keyClick(window.fNewChannel->EdChannelName, key);
            if (key != Qt::Key_Return)
                return;
            // The first Enter looks for the feed; the second adds what was found.
            ASSERT_TRUE(dlgtest::WaitUntil(
                [&] { return window.fNewChannel->LbFeedState->text().startsWith("Nalezen kanál „Nový kanál z webu“."); },
                15000));
            // Checked after the lookup has finished, so a channel added at the first Enter would
            // already be counted.
            EXPECT_EQ(ChannelCount(), 0) << "nothing is added before it is confirmed";
            QTest::keyClick(window.fNewChannel->EdChannelName, Qt::Key_Return);
        });
        if (key == Qt::Key_Escape) {
            // Only the Escape pass reaches this check. After the Return pass the count is checked
            // once, below the loop.
            EXPECT_EQ(ChannelCount(), 0) << "Storno adds nothing";
        }
    }

    ASSERT_EQ(ChannelCount(), 1);
    // The tree shows the title from the document the dialog downloaded, not the typed address.
    EXPECT_EQ(TitleOf(0), "Nový kanál z webu") << "the feed's title at once";
    EXPECT_EQ(Row(0)->Channel().Description(), "Popis z kanálu");
    EXPECT_EQ(Row(0)->Channel().RssLink(), address.toStdString());
    // The slider was set to 4 before the first Enter, and the lookup did not reset it.
    EXPECT_EQ(Row(0)->Channel().AutoLoad(), 4) << "the interval picked on the slider";
    ASSERT_EQ(ArticleRowCount(0), 1) << "the articles of the document the dialog downloaded";
    EXPECT_EQ(ArticleStatus(0, 0), asNew);
    EXPECT_FALSE(Row(0)->Pending());
    EXPECT_TRUE(Row(0)->FailureText().empty());
    EXPECT_EQ(window.RssTree->FirstSelectedIndex(), RowIndex(0)) << "the new channel is selected";

    // The result is ignored. Waiting until no loader runs, a 200 ms pause and one more tick give
    // any late scheduled download the chance to appear in the hit count.
    TickUntil([&] { return window.Loaders().Count() == 0; });
    QTest::qWait(200);
    window.UpdateTimerTimer();
    // One hit means the window reused the document the dialog fetched instead of downloading it
    // again.
    EXPECT_EQ(Server.Hits("/new.xml"), 1) << "no second download";
    EXPECT_TRUE(Errors.empty());
}

TEST_F(ChannelCommandsTest, AddAndImportUseTheProxyValuesOfTheSettingsAsTheyAreWhenTheDialogOpens)
{
    Server.Add("/via-proxy.xml", testnet::Body(RssFeed("Přes proxy", {})));
    Server.Add(TfImportLinks::ListPath, testnet::Body("<?xml version=\"1.0\"?><list/>"));
    // The proxy counts every request passing through it, which is how the test tells proxied
    // traffic from direct traffic.
    testnet::TTestHttpProxy proxy;
    TfRssMain& window = CreateWindow();
    // Changed in the settings dialog during the run: no refresh has copied them since.
    Data->SetStoredValue("UseProxy", true);
    Data->SetStoredValue("ProxyHost", std::string("127.0.0.1"));
    Data->SetStoredValue("ProxyPort", std::to_string(proxy.Port()));

    RunCommand(window.AcAddChannel, [&](QWidget*) {
        window.fNewChannel->EdChannelName->setText(QString::fromStdString(Server.Url("/via-proxy.xml")));
        // The OK button acts like the first Enter: it starts the lookup. The second click below
        // confirms the result.
        window.fNewChannel->DlgButtons->Button(bkOK)->click();
        ASSERT_TRUE(dlgtest::WaitUntil([&] { return window.fNewChannel->LbFeedState->text().startsWith("Nalezen"); }, 15000))
            << window.fNewChannel->LbFeedState->text().toStdString();
        window.fNewChannel->DlgButtons->Button(bkOK)->click();
    });
    ASSERT_EQ(ChannelCount(), 1);
    EXPECT_EQ(TitleOf(0), "Přes proxy");
    // Exactly one request means the lookup was the only proxied download, and the add caused no
    // new fetch.
    EXPECT_EQ(proxy.Requests(), 1) << "the dialog's download went through the proxy";

    RunCommand(window.AcImport, [&](QWidget*) {
        // The list is fetched only when this button is pressed, as the every-dialog test also
        // checks.
        QTest::mouseClick(window.fImportLinks->BtnLoadLinks, Qt::LeftButton);
        window.fImportLinks->BtnClose->click();
    });
    // The count rises from 1 to 2, and the server saw the list once, so that fetch went through
    // the proxy.
    EXPECT_EQ(proxy.Requests(), 2) << "the import list is fetched through the proxy as well";
    EXPECT_EQ(Server.Hits(TfImportLinks::ListPath), 1);
}

// ---------------------------------------------------------------------------------------
// Edit

TEST_F(ChannelCommandsTest, EditReplacesTheAddressAndTheRowsComeBackFromTheNewAddress)
{
    // Only the new address is served. The old one is never registered, so any fetch of it would
    // show up as a hit below.
    Server.Add("/moved.xml", testnet::Body(RssFeed("Přestěhovaný", {{"m1", "http://example.cz/m1"}, {"m2", "http://example.cz/m2"}})));
    const std::string oldAddress = Server.Url("/old.xml");
    const QString newAddress = QString::fromStdString(Server.Url("/moved.xml"));
    // Both old articles are read, so the test does not depend on article state.
    WriteDataXml({{"Starý", oldAddress, {{"s1", "http://example.cz/s1", asRead}, {"s2", "http://example.cz/s2", asRead}}}});
    TfRssMain& window = CreateWindow();
    // AutoLoad 9 is set through the reading model, so the dialog must show slider position 9 and
    // its label.
    window.Reading->ChangeChannel(*Row(0), [](TXMLChannel& stored) { stored.SetAutoLoad(9); });
    EXPECT_FALSE(window.AcEditLink->isEnabled()) << "nothing is selected yet";
    SelectRow(RowIndex(0));
    ASSERT_TRUE(window.AcEditLink->isEnabled());

    RunCommand(window.AcEditLink, [&](QWidget* modal) {
        ASSERT_EQ(modal, window.fNewChannel);
        EXPECT_EQ(window.fNewChannel->EdChannelName->text().toStdString(), oldAddress);
        EXPECT_EQ(window.fNewChannel->TrackBar->value(), 9);
        EXPECT_EQ(window.fNewChannel->TrackLabel->text(), "1 denně");
        EXPECT_TRUE(window.fNewChannel->TrackBar->isEnabled());
        // A closed port is typed and then cancelled, so it must never reach the channel.
        window.fNewChannel->EdChannelName->setText("http://127.0.0.1:9/zruseno.xml");
        window.fNewChannel->TrackBar->setValue(2);
        // Escape goes to the dialog itself, not to one of its fields.
        QTest::keyClick(window.fNewChannel, Qt::Key_Escape);
    });
    EXPECT_EQ(Row(0)->Channel().RssLink(), oldAddress) << "Storno changes nothing";
    EXPECT_EQ(ArticleRowCount(0), 2);

    RunCommand(window.AcEditLink, [&](QWidget*) {
        EXPECT_EQ(window.fNewChannel->EdChannelName->text().toStdString(), oldAddress) << "filled again from the channel";
        window.fNewChannel->EdChannelName->setText(newAddress);
        window.fNewChannel->TrackBar->setValue(3);
        window.fNewChannel->DlgButtons->Button(bkOK)->click();
    });
    EXPECT_EQ(Row(0)->Channel().RssLink(), newAddress.toStdString());
    EXPECT_EQ(Row(0)->Channel().AutoLoad(), 3);
    // The old articles are dropped at once instead of staying until the new feed arrives.
    EXPECT_EQ(ArticleRowCount(0), 0) << "the article rows wait for the new address";
    EXPECT_EQ(TitleOf(0), "Starý");

    // The title follows the feed here because no user name was set. The next test shows the
    // opposite.
    ASSERT_TRUE(TickUntil([&] { return ArticleRowCount(0) > 0; }));
    EXPECT_EQ(TitleOf(0), "Přestěhovaný");
    EXPECT_EQ(QString::fromStdString(ArticleTitle(0, 0)), "m1");
    EXPECT_EQ(Server.Hits("/old.xml"), 0);

    // Closing saves the channels, and ReadDataXml reads back the file the next start would load.
    ASSERT_TRUE(CloseWindow());
    const auto saved = ReadDataXml();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0]->RssLink(), newAddress.toStdString()) << "the next start uses the new address";
}

TEST_F(ChannelCommandsTest, EditRenamesTheChannelAndTheNameOutlastsRefreshesAndRestarts)
{
    Server.Add("/rss.xml", testnet::Body(RssFeed("Z webu", {{"w1", "http://example.cz/w1"}})));
    WriteDataXml({{"Starý", Server.Url("/rss.xml"), {}}});
    TfRssMain& window = CreateWindow();
    SelectRow(RowIndex(0));
    RunCommand(window.AcEditLink, [&](QWidget*) {
        EXPECT_EQ(window.fNewChannel->EdTitle->text(), "Starý") << "the channel's name is shown";
        window.fNewChannel->EdTitle->setText(QStringLiteral("Můj název"));
        EXPECT_EQ(window.fNewChannel->CbxArticleView->currentText(), "výchozí (podle nastavení)");
        window.fNewChannel->CbxArticleView->setCurrentIndex(1); // "obsah z kanálu"
        window.fNewChannel->DlgButtons->Button(bkOK)->click();
    });
    EXPECT_EQ(TitleOf(0), "Můj název");
    // Index 1 of the view combo maps to TArticleView::Content.
    EXPECT_EQ(Row(0)->Channel().ArticleView(), TArticleView::Content);
    ASSERT_TRUE(TickUntil([&] { return ArticleRowCount(0) > 0; }));
    EXPECT_EQ(TitleOf(0), "Můj název") << "the feed's title does not take it back";
    // The channel keeps two titles: the feed's title in Title(), and the user's name, which the
    // tree shows instead.
    EXPECT_EQ(Row(0)->Channel().Title(), "Z webu");

    ASSERT_TRUE(CloseWindow());
    // Destroying the window and creating it again makes the new window load everything from the
    // saved file.
    DestroyWindow();
    TfRssMain& again = CreateWindow();
    EXPECT_EQ(TitleOf(0), "Můj název") << "kept in data.xml";
    EXPECT_EQ(Row(0)->Channel().ArticleView(), TArticleView::Content) << "kept in data.xml";

    // An empty name gives the channel back to the feed's title.
    SelectRow(RowIndex(0));
    RunCommand(again.AcEditLink, [&](QWidget*) {
        EXPECT_EQ(again.fNewChannel->CbxArticleView->currentText(), "obsah z kanálu");
        again.fNewChannel->EdTitle->clear();
        again.fNewChannel->DlgButtons->Button(bkOK)->click();
    });
    EXPECT_EQ(TitleOf(0), "Z webu");
    // A cleared name field is stored as an empty user title, and an empty user title lets the
    // feed's title show.
    EXPECT_EQ(Row(0)->Channel().UserTitle(), "");
}

TEST_F(ChannelCommandsTest, DefaultIntervalOfTheSettingsReachesTheScheduleAndTheChannelDialog)
{
    TfRssMain& window = CreateWindow();
    // No default interval is stored yet, so DefaultAutoLoad() is 0.
    EXPECT_EQ(window.Scheduler.DefaultAutoLoad(), 0) << "no default interval in old settings";
    RunCommand(window.AcSetup, [&](QWidget*) {
        // Combo index 5 arrives in the scheduler as DefaultAutoLoad 5.
        window.fSetup->CbDefaultInterval->setCurrentIndex(5);
        window.fSetup->qzDialogButtons1->Button(bkOK)->click();
    });
    EXPECT_EQ(window.Scheduler.DefaultAutoLoad(), 5);
    QString positionZero;
    RunCommand(window.AcAddChannel, [&](QWidget*) {
        positionZero = window.fNewChannel->TrackLabel->text();
        QTest::keyClick(window.fNewChannel, Qt::Key_Escape);
    });
    // Slider position 0 means "use the default". Its label names the interval the default now
    // stands for.
    EXPECT_EQ(positionZero, "Výchozí (1 hodinu)");
}

// ---------------------------------------------------------------------------------------
// Delete

TEST_F(ChannelCommandsTest, DeleteAsksWithTheTitleAndNoPreselectedAndOnlyYesDeletes)
{
    // The quotes and angle brackets check that the question repeats the title as stored, neither
    // escaped nor read as markup.
    WriteDataXml({{"Kanál \"A\" <b>", Server.Url("/a.xml"), {{"a1", "http://example.cz/a1", asRead}}},
                  {"Kanál B", Server.Url("/b.xml"), {}}});
    TfRssMain& window = CreateWindow();
    SelectRow(RowIndex(0));

    TQuestionSeen no;
    // No is answered first, so the same selected channel can be deleted by the Yes below.
    AnswerNextQuestion(no, QMessageBox::No);
    dlgtest::RunModal([&] {
        window.AcDeleteLink->trigger();
        return 0;
    });
    ASSERT_TRUE(no.Seen);
    EXPECT_EQ(no.Caption, "Otázka...");
    EXPECT_EQ(no.Text, "Opravdu odstranit „Kanál \"A\" <b>“?");
    EXPECT_EQ(no.Icon, QMessageBox::Question);
    // No is the default, so a hasty Enter keeps the channel.
    EXPECT_EQ(no.Default, QMessageBox::No);
    EXPECT_EQ(no.Parent, &window);
    EXPECT_EQ(ChannelCount(), 2);

    TQuestionSeen yes;
    AnswerNextQuestion(yes, QMessageBox::Yes);
    dlgtest::RunModal([&] {
        window.AcDeleteLink->trigger();
        return 0;
    });
    ASSERT_TRUE(yes.Seen);
    ASSERT_EQ(ChannelCount(), 1);
    EXPECT_EQ(TitleOf(0), "Kanál B");
    // After the deletion no row is selected, so both selection-driven commands turn off.
    EXPECT_FALSE(window.AcEditLink->isEnabled());
    EXPECT_FALSE(window.AcDeleteLink->isEnabled());

    ASSERT_TRUE(CloseWindow());
    const auto saved = ReadDataXml();
    ASSERT_EQ(saved.size(), 1u);
    // Only "Kanál B" is saved, so the deletion lasts past a restart.
    EXPECT_EQ(saved[0]->Title(), "Kanál B");
}

TEST_F(ChannelCommandsTest, EscapeInTheDeleteQuestionAnswersNo)
{
    WriteDataXml({{"Kanál A", Server.Url("/a.xml"), {}}});
    TfRssMain& window = CreateWindow();
    SelectRow(RowIndex(0));
    // Escape on the Yes/No question acts as No, so the channel count stays at 1.
    dlgtest::OnNextModal([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    dlgtest::RunModal([&] {
        window.AcDeleteLink->trigger();
        return 0;
    });
    EXPECT_EQ(ChannelCount(), 1);
}

// ---------------------------------------------------------------------------------------
// Settings

TEST_F(ChannelCommandsTest, SetupStoresOnlyOnOkAndTheTreeTakesTheNewRowHeightsAtOnce)
{
    WriteDataXml({{"Kanál A", Server.Url("/a.xml"), {{"a1", "http://example.cz/a1", asRead}}}});
    TfRssMain& window = CreateWindow();
    // Font size 1 is taken as normal and 2 as large. The assert below that their heights differ
    // keeps the later height checks meaningful.
    const TRowMetrics normal = TRowMetrics::ForFontSize(1);
    const TRowMetrics large = TRowMetrics::ForFontSize(2);
    ASSERT_NE(normal.ChannelRowHeight, large.ChannelRowHeight);
    ASSERT_EQ(window.RssTree->sizeHintForIndex(RowIndex(0)).height(), normal.ChannelRowHeight);

    RunCommand(window.AcSetup, [&](QWidget* modal) {
        ASSERT_EQ(modal, window.fSetup);
        EXPECT_EQ(modal->parentWidget(), &window);
        EXPECT_EQ(modal->windowTitle(), "Nastavení");
        // Index 2 is the size the next showing reports as "Velké".
        window.fSetup->CbTextSize->setCurrentIndex(2);
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    // After Escape neither the stored value, the window nor the tree row height has changed.
    EXPECT_EQ(Data->GetStoredValue("FontSize").AsInteger(), 1);
    EXPECT_EQ(window.FontSize, 1);
    EXPECT_EQ(window.RssTree->sizeHintForIndex(RowIndex(0)).height(), normal.ChannelRowHeight);

    RunCommand(window.AcSetup, [&](QWidget*) {
        EXPECT_EQ(window.fSetup->CbTextSize->currentText(), "Velké") << "the controls keep what the user chose";
        QWidget* focused = QApplication::focusWidget();
        // Return goes to the focused widget if it lies inside the dialog, otherwise to the dialog.
        // Either way the dialog's default OK fires, wherever the focus landed.
        QTest::keyClick(focused && window.fSetup->isAncestorOf(focused) ? focused : window.fSetup, Qt::Key_Return);
    });
    EXPECT_EQ(Data->GetStoredValue("FontSize").AsInteger(), 2);
    EXPECT_EQ(window.FontSize, 2);
    EXPECT_EQ(window.RssTree->FontSize(), 2);
    // The row heights change at once, with no restart and no reload of the channels.
    EXPECT_EQ(window.RssTree->sizeHintForIndex(RowIndex(0)).height(), large.ChannelRowHeight);
    EXPECT_EQ(window.RssTree->sizeHintForIndex(ArticleIndex(0, 0)).height(), large.ArticleRowHeight);
}

// "Načítat obrázky z webu" reaches the own pages at the start and with OK in the dialog.
TEST_F(ChannelCommandsTest, SetupWebImagesBoxTurnsTheOwnPagesImagesOffAndOn)
{
    // Written before the window exists, so the window's start applies the value to the own pages.
    WriteSettings([](TData& data) { data.SetStoredValue("LoadWebImages", false); });
    TfRssMain& window = CreateWindow();
    EXPECT_FALSE(browser::OwnPagesLoadWebImages());
    RunCommand(window.AcSetup, [&](QWidget*) {
        EXPECT_FALSE(window.fSetup->ChxLoadWebImages->isChecked());
        window.fSetup->ChxLoadWebImages->setChecked(true);
        window.fSetup->qzDialogButtons1->Button(bkOK)->click();
    });
    EXPECT_TRUE(browser::OwnPagesLoadWebImages());
    RunCommand(window.AcSetup, [&](QWidget*) {
        window.fSetup->ChxLoadWebImages->setChecked(false);
        window.fSetup->qzDialogButtons1->Button(bkOK)->click();
    });
    EXPECT_FALSE(browser::OwnPagesLoadWebImages());
    // OK also stores the box in the settings, not just in the own pages.
    EXPECT_FALSE(Data->GetStoredValue("LoadWebImages").AsBoolean());
}

TEST_F(ChannelCommandsTest, SetupOfflineBoxFollowsThePageInViewAndCatchWinShowsTheTabStrip)
{
    TfRssMain& window = CreateWindow();
    browser::TIEBrowser* first = window.CurrentPage();
    browser::TIEBrowser* second = window.NewBrowserPage();
    window.TabSet->setCurrentWidget(first);
    ASSERT_EQ(window.CurrentPage(), first);
    // Only the second page is offline while the first is in view. This shows the box reflects the
    // page in view, not any page.
    second->SetOffline(true);

    // Cancelled: not even the offline state changes.
    RunCommand(window.AcSetup, [&](QWidget*) {
        EXPECT_TRUE(window.fSetup->OfflineChbx->isEnabled());
        EXPECT_FALSE(window.fSetup->OfflineChbx->isChecked()) << "the page in view is online";
        window.fSetup->OfflineChbx->setChecked(true);
        window.fSetup->CatchWinCbx->setChecked(true);
        window.fSetup->qzDialogButtons1->Button(bkCancel)->click();
    });
    EXPECT_FALSE(first->Offline());
    // Cancel stores nothing, not even the CatchWin box ticked in the same showing.
    EXPECT_FALSE(Data->GetStoredValue("CatchWin").AsBoolean());

    RunCommand(window.AcSetup, [&](QWidget*) {
        EXPECT_FALSE(window.fSetup->OfflineChbx->isChecked()) << "set from the page before every showing";
        window.fSetup->OfflineChbx->setChecked(true);
        window.fSetup->qzDialogButtons1->Button(bkOK)->click();
    });
    EXPECT_TRUE(first->Offline());
    EXPECT_TRUE(second->Offline());
    EXPECT_TRUE(Data->GetStoredValue("CatchWin").AsBoolean()) << "the box kept its tick from the cancelled showing";

    window.TabSet->setCurrentWidget(second);
    RunCommand(window.AcSetup, [&](QWidget*) {
        EXPECT_TRUE(window.fSetup->OfflineChbx->isChecked());
        window.fSetup->OfflineChbx->setChecked(false);
        window.fSetup->qzDialogButtons1->Button(bkOK)->click();
    });
    EXPECT_FALSE(second->Offline());
    EXPECT_TRUE(first->Offline()) << "only the page in view changes";

    // The tab strip: shown with CatchWin even for one page, hidden without it for one page.
    window.TabSet->setCurrentWidget(first);
    // Closing the second page leaves one page, so the tab strip can depend only on CatchWin.
    ASSERT_TRUE(window.ClosePage(window.TabSet->indexOf(second)));
    for (bool catchWin : {true, false}) {
        RunCommand(window.AcSetup, [&](QWidget*) {
            window.fSetup->CatchWinCbx->setChecked(catchWin);
            window.fSetup->qzDialogButtons1->Button(bkOK)->click();
        });
        // Checked after each OK, so the strip is shown or hidden at once.
        EXPECT_EQ(window.TabSet->tabBar()->isVisible(), catchWin) << "CatchWin " << catchWin;
    }
}

// ---------------------------------------------------------------------------------------
// Every dialog of the window

TEST_F(ChannelCommandsTest, EveryDialogIsModalToTheWindowInCzechAndClosesWithEscape)
{
    TfRssMain& window = CreateWindow();
    // Creates the dialogs before the table below copies their pointers. The pointers then name the
    // same dialogs the commands show.
    window.CreateDialogs();
    const struct {
        QAction* Command;
        QWidget* Dialog;
        const char* Caption;
    } cases[] = {
        {window.AcAddChannel, window.fNewChannel, "Nový kanál"},
        {window.AcSetup, window.fSetup, "Nastavení"},
        {window.AcImport, window.fImportLinks, "Import"},
        {window.AcAbout, window.AboutForm, "O aplikaci"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Caption);
        bool shown = false;
        RunCommand(c.Command, [&](QWidget* modal) {
            shown = true;
            EXPECT_EQ(modal, c.Dialog);
            EXPECT_EQ(modal->parentWidget(), &window);
            EXPECT_TRUE(modal->isModal());
            EXPECT_EQ(modal->windowTitle(), c.Caption);
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        EXPECT_TRUE(shown);
        // No modal widget is left open after Escape, so the next command in the loop starts clean.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    EXPECT_EQ(ChannelCount(), 0);
    EXPECT_EQ(Server.Hits(TfImportLinks::ListPath), 0) << "the import list is fetched only on \"Stáhnout\"";
}

// ---------------------------------------------------------------------------------------
// Import

TEST_F(ChannelCommandsTest, ImportAddsTheTickedChannelsInListOrderWithAmpersandsUnescaped)
{
    Server.Add("/rss/domov.xml", testnet::Body(RssFeed("Domov", {{"d1", "http://example.cz/d1"}})));
    Server.Add("/rss/svet.php?a=1&b=2", testnet::Body(RssFeed("Svět", {{"s1", "http://example.cz/s1"}})));
    // The list has one item inside a group, one item with a non-numeric rank that stays unticked,
    // and one source with an escaped ampersand in its query.
    const std::string list =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<import>\n"
        "<group><item><title>Domov</title><source>" + Server.Url("/rss/domov.xml") + "</source><rank>3</rank>"
        "<kategory>Zprávy</kategory><subkategory>Domácí</subkategory></item></group>\n"
        "<item><title>Nezaškrtnutý</title><source>http://127.0.0.1:9/ne.xml</source><rank>x</rank>"
        "<kategory>Jiné</kategory><subkategory>Jiné</subkategory></item>\n"
        "<item><title>Svět</title><source>" + Server.Url("/rss/svet.php") + "?a=1&amp;b=2</source><rank>1</rank>"
        "<kategory>Zprávy</kategory><subkategory>Zahraničí</subkategory></item>\n</import>\n";
    Server.Add(TfImportLinks::ListPath, testnet::Body(list));
    // This channel already exists. Importing must neither fetch it nor move it from row 0.
    WriteDataXml({{"Stávající", Server.Url("/stary.xml"), {}}});
    TfRssMain& window = CreateWindow();

    RunCommand(window.AcImport, [&](QWidget* modal) {
        ASSERT_EQ(modal, window.fImportLinks);
        QTest::mouseClick(window.fImportLinks->BtnLoadLinks, Qt::LeftButton);
        // Three rows: the item inside the group counts as a row like the two loose items.
        ASSERT_EQ(window.fImportLinks->RowCount(), 3);
        // The rank "x" of the second item shows as "0" in column 3.
        EXPECT_EQ(window.fImportLinks->ImportTreeGetText(1, 3), "0");
        // The items are ticked out of order (2, then 0), yet the rows below follow list order:
        // Domov in row 1 and Svět in row 2.
        window.fImportLinks->SetChecked(2, true);
        window.fImportLinks->SetChecked(0, true);
        QTest::mouseClick(window.fImportLinks->BtnAddNews, Qt::LeftButton);
    });
    // The downloaded list is saved under the home folder as Loaded/import.xml.
    EXPECT_TRUE(QFile::exists(Home.path() + "/Loaded/import.xml"));

    ASSERT_EQ(ChannelCount(), 3);
    // Until the first refresh, an imported channel's title is its address. The "&amp;" in the list
    // is already a plain "&".
    EXPECT_EQ(TitleOf(1), Server.Url("/rss/domov.xml"));
    EXPECT_EQ(TitleOf(2), Server.Url("/rss/svet.php") + "?a=1&b=2");
    // "Neznámý" stands in the description until the feed itself has been read.
    EXPECT_EQ(Row(2)->Channel().Description(), "Neznámý");
    ASSERT_TRUE(TickUntil([&] { return TitleOf(1) == "Domov" && TitleOf(2) == "Svět"; }));
    // The server counted the query with a plain '&', so the escaped form never went on the wire.
    EXPECT_EQ(Server.Hits("/rss/svet.php?a=1&b=2"), 1) << "fetched with a plain '&'";
    EXPECT_EQ(Server.Hits("/stary.xml"), 0);
}

// ---------------------------------------------------------------------------------------
// Dropped links

TEST_F(ChannelCommandsTest, DroppedLinksBecomeChannelsAndDragsWithoutALinkAreRefused)
{
    Server.Add("/pretazeny.xml", testnet::Body(RssFeed("Přetažený", {{"p1", "http://example.cz/p1"}})));
    const QString feed = QString::fromStdString(Server.Url("/pretazeny.xml"));
    TfRssMain& window = CreateWindow();
    // The events go to the viewport, the widget that receives drag and drop events for an item
    // view.
    QWidget* target = window.RssTree->viewport();

    struct TDrag {
        const char* What;
        std::function<void(QMimeData&)> Fill;
        bool Accepted;
    };
    const TDrag drags[] = {
        {"link from a browser", [&](QMimeData& m) { m.setUrls({QUrl(feed)}); m.setText(feed); }, true},
        {"plain text holding a link", [&](QMimeData& m) { m.setText("  " + feed + "\nPřetažený kanál"); }, true},
        {"plain text", [](QMimeData& m) { m.setText(QStringLiteral("jen nějaký text")); }, false},
        {"a local file", [](QMimeData& m) { m.setUrls({QUrl::fromLocalFile("/tmp/kanal.xml")}); }, false},
        {"a mail address", [](QMimeData& m) { m.setText(QStringLiteral("mailto:autor@example.cz")); }, false},
    };
    // Each accepted drag adds one row. The running count is checked after every drag, so a refused
    // drag adding a row fails at that very step.
    int expectedRows = 0;
    for (const TDrag& drag : drags) {
        SCOPED_TRACE(drag.What);
        QMimeData mime;
        drag.Fill(mime);
        bool entered = false, dropped = false;
        SendDrag(target, mime, entered, dropped);
        EXPECT_EQ(entered, drag.Accepted);
        EXPECT_EQ(dropped, drag.Accepted);
        expectedRows += drag.Accepted ? 1 : 0;
        ASSERT_EQ(ChannelCount(), expectedRows);
    }
    // A dropped channel takes the address as its title until its feed is read.
    EXPECT_EQ(QString::fromStdString(TitleOf(0)), feed);
    EXPECT_EQ(QString::fromStdString(TitleOf(1)), feed);
    EXPECT_NE(Row(0)->Id(), Row(1)->Id()) << "the same link twice gives two channels";
    // Both rows are then filled from the same server document.
    ASSERT_TRUE(TickUntil([&] { return TitleOf(0) == "Přetažený" && TitleOf(1) == "Přetažený"; }));
}

// The URL list wins over the text, and local files in it are skipped. A non-ASCII path comes back
// percent-encoded. Text counts only if its first line is one link with a scheme; spaces or a
// missing scheme give an empty result.
TEST(DroppedUrlTest, TakesTheFirstLinkOfTheListElseTextThatIsOneLink)
{
    const struct {
        QList<QUrl> Urls;
        QString Text;
        QString Expected;
    } cases[] = {
        {{QUrl::fromLocalFile("/tmp/a.xml"), QUrl("http://example.cz/rss?a=1&b=2")}, {}, "http://example.cz/rss?a=1&b=2"},
        {{QUrl("https://example.cz/č.xml")}, {}, "https://example.cz/%C4%8D.xml"},
        {{}, "http://example.cz/rss.xml\r\nTitulek", "http://example.cz/rss.xml"},
        {{}, "http://example.cz/a b.xml", ""},
        {{}, "example.cz/rss.xml", ""},
        {{}, "", ""},
    };
    for (const auto& c : cases) {
        QMimeData mime;
        // Mime formats are set only for non-empty values, so the text-only cases carry no URL list
        // at all.
        if (!c.Urls.isEmpty())
            mime.setUrls(c.Urls);
        if (!c.Text.isEmpty())
            mime.setText(c.Text);
        EXPECT_EQ(DroppedUrl(&mime), c.Expected) << c.Text.toStdString();
    }
    // A null mime pointer gives an empty string instead of a failure.
    EXPECT_EQ(DroppedUrl(nullptr), "");
}

// ---------------------------------------------------------------------------------------
// First run

TEST_F(ChannelCommandsTest, FirstRunAsksOnceAfterTheFirstShowAndYesOpensTheImport)
{
    // No is tried first, then Yes, each with a fresh window. The data file is removed at the end
    // of each pass, so the next one again starts with no channels.
    for (QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
        SCOPED_TRACE(answer == QMessageBox::Yes ? "Yes" : "No");
        TfRssMain& window = CreateWindow();
        // FirstRunPending is set because the tree started empty.
        ASSERT_TRUE(window.FirstRunPending);
        TQuestionSeen question;
        bool importShown = false;
        // The import handler is armed inside the question's callback, before Yes is clicked, so it
        // is waiting when Yes opens the import.
        AnswerNextQuestion(question, answer, [&](QWidget* box) {
            if (answer == QMessageBox::Yes)
                dlgtest::OnNextModal(
                    [&](QWidget* modal) {
                        importShown = modal == window.fImportLinks;
                        window.fImportLinks->BtnClose->click();
                    },
                    box);
        });
        // Waits until the question was answered and Timer1 has stopped. The inactive timer is
        // taken as the sign the delayed question is finished.
        ASSERT_TRUE(WaitUntil([&] { return question.Seen && !window.Timer1->isActive(); }, 10000));
        EXPECT_EQ(question.Caption, "Otázka...");
        EXPECT_EQ(question.Text,
                  "Protože nemáte definovány žádné kanály, můžete pro začátek použít námi doporučené. Chcete ?\n"
                  "(Pokud zvolíte NE, můžete později seznam otevřít tlačítkem IMPORT)");
        // Yes is the default here, unlike the delete question, where No is.
        EXPECT_EQ(question.Default, QMessageBox::Yes);
        EXPECT_EQ(question.Parent, &window);
        if (answer == QMessageBox::Yes) {
            EXPECT_TRUE(WaitUntil([&] { return importShown; }, 10000));
        }
        EXPECT_FALSE(window.FirstRunPending);
        // The start page comes back after the question.
        EXPECT_TRUE(WaitUntil([&] { return window.CurrentPage()->LocationURL() == window.HomeUrl; }, 10000))
            << window.CurrentPage()->LocationURL().toStdString();
        ASSERT_TRUE(CloseWindow());
        DestroyWindow();
        // Removing the saved file makes the next pass a first run again.
        QFile::remove(DataFile());
    }
}

TEST_F(ChannelCommandsTest, NoFirstRunQuestionWhenTheTreeHasChannels)
{
    WriteDataXml({{"Kanál A", Server.Url("/a.xml"), {}}});
    TfRssMain& window = CreateWindow();
    EXPECT_FALSE(window.FirstRunPending);
    // With channels present, Timer1 is never started, so the question has no way to come up.
    EXPECT_FALSE(window.Timer1->isActive()) << "the question is never asked";
}

// ---------------------------------------------------------------------------------------
// A second start asks this one to come forward

TEST_F(ChannelCommandsTest, RaiseRestoresAMinimizedWindowToItsFormerStateWithItsDialogOnTop)
{
    TfRssMain& window = CreateWindow();
    // Maximized before minimized, so restoring must bring back the maximized state, not the normal
    // one.
    window.showMaximized();
    window.showMinimized();
    ASSERT_TRUE(window.isMinimized());
    window.RaiseFromSecondInstance();
    EXPECT_FALSE(window.isMinimized());
    EXPECT_TRUE(window.isMaximized());
    EXPECT_TRUE(window.isVisible());

    bool dialogOnTop = false;
    RunCommand(window.AcAbout, [&](QWidget* modal) {
        // The window is hidden while About is open. Raising must show the window and keep About as
        // the active modal on top.
        window.hide();
        window.RaiseFromSecondInstance();
        dialogOnTop = window.isVisible() && modal->isVisible() && QApplication::activeModalWidget() == modal;
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    EXPECT_TRUE(dialogOnTop);
}
