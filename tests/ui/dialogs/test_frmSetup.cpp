/*
 * Tests TfSetup, the settings dialog, against a TData store whose QSettings files go into a fresh
 * temporary folder for each test, so every test starts as a first run. A test builds the dialog
 * from the store and checks how its widgets show the stored values. It then drives a modal showing
 * through Ok or Cancel, which apply an optional change while the dialog is open and close it with
 * the OK button or with Escape. Values are read back from the store afterwards: OK writes them,
 * while Cancel writes nothing but leaves the widgets as edited for the next showing. Further tests
 * cover the language choice, the offline box tied to a page through SetOfflineAccess, and the sync
 * account box.
 */
#include "ui/dialogs/frmSetup.h"

#include "platform/uLanguage.h"
#include "settings/dm.h"
#include "settings/uSyncAccount.h"
#include "sync/uSyncError.h"
#include "ui/dialogs/uSyncAccountBox.h"

#include "DialogTestKit.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QLabel>
#include <QSignalSpy>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The settings of a first run: a store in a fresh temporary folder.
class SetupTest : public ::testing::Test {
protected:
    // Native user-scope QSettings are redirected into ConfigDir before RestoreStoredValues reads
    // anything, so neither the real profile nor an earlier test leaks values in.
    void SetUp() override
    {
        ASSERT_TRUE(ConfigDir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, ConfigDir.path());
        Data.RestoreStoredValues();
    }

    // The stored value as text, so a false flag reads "False" and FontSize 1 reads "1", as the
    // tests below expect.
    std::string Text(const char* name) const { return Data.GetStoredValue(name).AsText(); }

    // The callback is registered before ShowModal because ShowModal returns only once the dialog
    // closes. The callback applies change and then clicks OK, and Ok returns ShowModal's modal
    // result.
    int Ok(TfSetup& dialog, std::function<void()> change = {})
    {
        return dlgtest::RunModal([&] {
            dlgtest::OnNextModal([&dialog, change](QWidget*) {
                if (change)
                    change();
                QTest::mouseClick(dialog.qzDialogButtons1->Button(bkOK), Qt::LeftButton);
            });
            return dialog.ShowModal();
        });
    }

    // The same as Ok, except that Escape, sent to the modal widget, closes the dialog.
    int Cancel(TfSetup& dialog, std::function<void()> change = {})
    {
        return dlgtest::RunModal([&] {
            dlgtest::OnNextModal([change](QWidget* modal) {
                if (change)
                    change();
                QTest::keyClick(modal, Qt::Key_Escape);
            });
            return dialog.ShowModal();
        });
    }

    // Declared before Data, so it is destroyed after Data and the folder still exists while Data
    // is torn down.
    QTemporaryDir ConfigDir;
    TData Data;
};

} // namespace

TEST_F(SetupTest, FirstRunShowsTheDefaults)
{
    // The dialog reads whatever the empty store yields on a first run.
    TfSetup dialog(Data);
    EXPECT_EQ(dialog.windowTitle(), "Nastavení");
    EXPECT_TRUE(dialog.ChxAutoStart->isChecked());
    EXPECT_EQ(dialog.CbTextSize->currentText(), "Normální");
    EXPECT_EQ(dialog.CbTextSize->count(), 3);
    EXPECT_FALSE(dialog.CbTextSize->isEditable());
    EXPECT_FALSE(dialog.ChxUseProxy->isChecked());
    EXPECT_FALSE(dialog.CatchWinCbx->isChecked());
    EXPECT_TRUE(dialog.ChxNotifyNewArticles->isChecked()) << "on by default";
    // Ten entries indexed like the channel dialog's slider, so a stored 9 shows "1 denně" and
    // index 0 means no default.
    EXPECT_EQ(dialog.CbDefaultInterval->count(), 10);
    EXPECT_EQ(dialog.CbDefaultInterval->currentText(), "Vypnuto") << "no default interval";
    EXPECT_FALSE(dialog.ChxKeepInTray->isChecked()) << "a close ends the program";
    EXPECT_EQ(dialog.ChxLoadWebImages->text(), "Načítat obrázky z webu");
    EXPECT_TRUE(dialog.ChxLoadWebImages->isChecked()) << "on by default";
    EXPECT_EQ(dialog.ChxRestorePages->text(), "Při spuštění znovu otevřít stránky z minula");
    EXPECT_TRUE(dialog.ChxRestorePages->isChecked()) << "on by default";
    EXPECT_EQ(dialog.SpKeptArticles->value(), 51) << "as many as before the setting existed";
    EXPECT_EQ(dialog.SpKeptArticles->minimum(), 1);
    EXPECT_EQ(dialog.SpKeptArticles->maximum(), 1000);
    EXPECT_EQ(dialog.CbOpenArticlesAs->currentText(), "webovou stránku") << "articles open as web pages by default";
    EXPECT_EQ(dialog.CbOpenArticlesAs->itemText(1), "obsah z kanálu");
    // The proxy edits start empty and stay disabled while the proxy box is unchecked.
    for (QLineEdit* edit : {dialog.EdProxyHost, dialog.EdProxyPort, dialog.EdProxyUser, dialog.EdProxyPwd}) {
        EXPECT_TRUE(edit->text().isEmpty());
        EXPECT_FALSE(edit->isEnabled());
    }
    EXPECT_EQ(dialog.EdProxyPwd->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(dialog.qzDialogButtons1->ShowSeparator());
    EXPECT_EQ(dialog.qzDialogButtons1->Buttons(), (TqzdbButtons{bkOK, bkCancel, bkHelp}));
    // It opens where it was designed to, not centred; on a screen too small for it there (the
    // test screen is 800 by 600) it is moved just enough to be whole.
    dialog.show();
    // The dialog is placed at 351,275. On the test screen, at most 600 high, a frame taller than
    // 325 pixels would run past the bottom from y 275, so it must move up while x stays where it
    // is.
    const QRect screen = dialog.screen()->availableGeometry();
    const QRect designed(QPoint(351, 275), dialog.frameGeometry().size());
    if (screen.contains(designed)) {
        EXPECT_EQ(dialog.pos(), QPoint(351, 275));
    } else {
        EXPECT_EQ(dialog.pos().x(), 351) << "it fits across";
        EXPECT_LT(dialog.pos().y(), 275) << "moved up to fit";
    }
    EXPECT_TRUE(screen.contains(dialog.frameGeometry())) << "whole on the screen";
}

TEST_F(SetupTest, ShowsTheStoredSettings)
{
    {
        // A separate TData writes the values in a nested scope and saves them, and a fresh TData
        // restores them, so the dialog sees what was read back from the store and not an object
        // kept in memory.
        TData earlier;
        earlier.SetStoredValue("AutoActualize", false);
        // FontSize 2 picks the third text size, "Velké"; the first run's 1 is "Normální".
        earlier.SetStoredValue("FontSize", 2);
        earlier.SetStoredValue("UseProxy", true);
        earlier.SetStoredValue("ProxyHost", "proxy.example.cz");
        earlier.SetStoredValue("ProxyPort", "3128");
        earlier.SetStoredValue("ProxyUser", "jan");
        earlier.SetStoredValue("ProxyPwd", "heslo ž");
        earlier.SetStoredValue("CatchWin", true);
        earlier.SetStoredValue("NotifyNewArticles", false);
        earlier.SetStoredValue("DefaultAutoLoad", 9);
        earlier.SetStoredValue("KeepInTray", true);
        earlier.SetStoredValue("LoadWebImages", false);
        earlier.SetStoredValue("RestorePages", false);
        earlier.SetStoredValue("KeptArticles", 400);
        // OpenArticlesAs 1 picks the second entry, showing feed content.
        earlier.SetStoredValue("OpenArticlesAs", 1);
        earlier.SaveStoredValues();
    }
    TData data;
    data.RestoreStoredValues();
    TfSetup dialog(data);
    EXPECT_FALSE(dialog.ChxAutoStart->isChecked());
    EXPECT_EQ(dialog.CbTextSize->currentText(), "Velké");
    EXPECT_TRUE(dialog.ChxUseProxy->isChecked());
    EXPECT_EQ(dialog.EdProxyHost->text(), "proxy.example.cz");
    EXPECT_EQ(dialog.EdProxyPort->text(), "3128");
    EXPECT_EQ(dialog.EdProxyUser->text(), "jan");
    EXPECT_EQ(dialog.EdProxyPwd->text(), "heslo ž");
    // The edits are enabled because UseProxy is stored as true.
    EXPECT_TRUE(dialog.EdProxyPwd->isEnabled());
    EXPECT_TRUE(dialog.CatchWinCbx->isChecked());
    EXPECT_FALSE(dialog.ChxNotifyNewArticles->isChecked());
    EXPECT_EQ(dialog.CbDefaultInterval->currentText(), "1 denně");
    EXPECT_TRUE(dialog.ChxKeepInTray->isChecked());
    EXPECT_FALSE(dialog.ChxLoadWebImages->isChecked());
    EXPECT_FALSE(dialog.ChxRestorePages->isChecked());
    EXPECT_EQ(dialog.SpKeptArticles->value(), 400);
    EXPECT_EQ(dialog.CbOpenArticlesAs->currentText(), "obsah z kanálu");
}

TEST_F(SetupTest, ProxyBoxEnablesTheEditsWithoutClearingThem)
{
    TfSetup dialog(Data);
    dialog.ChxUseProxy->setChecked(true);
    for (QLineEdit* edit : {dialog.EdProxyHost, dialog.EdProxyPort, dialog.EdProxyUser, dialog.EdProxyPwd})
        EXPECT_TRUE(edit->isEnabled());
    dialog.EdProxyHost->setText("proxy");
    dialog.EdProxyPwd->setText("tajne");
    // Unchecking disables the edits but keeps their text, and OK below stores host and password
    // even with the proxy off.
    dialog.ChxUseProxy->setChecked(false);
    EXPECT_FALSE(dialog.EdProxyHost->isEnabled());
    EXPECT_EQ(dialog.EdProxyHost->text(), "proxy");

    ASSERT_EQ(Ok(dialog), mrOk);
    EXPECT_EQ(Text("UseProxy"), "False");
    EXPECT_EQ(Text("ProxyHost"), "proxy");
    EXPECT_EQ(Text("ProxyPwd"), "tajne");
}

TEST_F(SetupTest, StoresOnOkOnlyAndKeepsCancelledChanges)
{
    TfSetup dialog(Data);
    // A cancelled showing writes nothing, so the store still holds the first run's values.
    ASSERT_EQ(Cancel(dialog, [&] {
        dialog.ChxUseProxy->setChecked(true);
        dialog.EdProxyHost->setText("changed.example.cz");
        dialog.CbTextSize->setCurrentIndex(2);
    }), mrCancel);
    EXPECT_EQ(Text("ProxyHost"), "");
    EXPECT_EQ(Text("FontSize"), "1");
    EXPECT_EQ(Text("UseProxy"), "False");

    // The next showing still shows the changes; OK stores them as typed.
    std::string hostWhileOpen;
    ASSERT_EQ(Ok(dialog, [&] {
        hostWhileOpen = dialog.EdProxyHost->text().toStdString();
        // The port is stored exactly as typed, spaces and letter included.
        dialog.EdProxyPort->setText(" 80x ");
        dialog.ChxAutoStart->setChecked(false);
        dialog.CatchWinCbx->setChecked(true);
        dialog.ChxNotifyNewArticles->setChecked(false);
        dialog.CbDefaultInterval->setCurrentIndex(5);
        dialog.ChxKeepInTray->setChecked(true);
        dialog.ChxLoadWebImages->setChecked(false);
        dialog.ChxRestorePages->setChecked(false);
        dialog.SpKeptArticles->setValue(1000);
        dialog.CbOpenArticlesAs->setCurrentIndex(1);
    }), mrOk);
    // The host typed in the cancelled showing was still in its box.
    EXPECT_EQ(hostWhileOpen, "changed.example.cz");
    // Index 2 was chosen in the cancelled showing, and this OK is what stores it.
    EXPECT_EQ(Data.GetStoredValue("FontSize"), TStoredValue(2));
    EXPECT_EQ(Data.GetStoredValue("UseProxy"), TStoredValue(true));
    EXPECT_EQ(Text("ProxyHost"), "changed.example.cz");
    EXPECT_EQ(Text("ProxyPort"), " 80x ");
    EXPECT_EQ(Data.GetStoredValue("AutoActualize"), TStoredValue(false));
    EXPECT_EQ(Data.GetStoredValue("CatchWin"), TStoredValue(true));
    EXPECT_EQ(Data.GetStoredValue("NotifyNewArticles"), TStoredValue(false));
    EXPECT_EQ(Data.GetStoredValue("DefaultAutoLoad"), TStoredValue(5));
    EXPECT_EQ(Data.GetStoredValue("KeepInTray"), TStoredValue(true));
    EXPECT_EQ(Data.GetStoredValue("LoadWebImages"), TStoredValue(false));
    EXPECT_EQ(Data.GetStoredValue("RestorePages"), TStoredValue(false));
    EXPECT_EQ(Data.GetStoredValue("KeptArticles"), TStoredValue(1000));
    EXPECT_EQ(Data.GetStoredValue("OpenArticlesAs"), TStoredValue(1));
}

TEST_F(SetupTest, LanguageChosenHereIsReadAtTheNextStart)
{
    TfSetup dialog(Data);
    // Index 0 follows the system's language.
    EXPECT_EQ(dialog.CbLanguage->currentIndex(), 0) << "the system's language unless chosen";
    const QStringList shown{dialog.CbLanguage->itemText(0), dialog.CbLanguage->itemText(1), dialog.CbLanguage->itemText(2)};
    EXPECT_EQ(shown, QStringList({"Podle systému", "Čeština", "English"}));

    ASSERT_EQ(Ok(dialog, [&] { dialog.CbLanguage->setCurrentIndex(2); }), mrOk);
    // OK only changes Data, so the save comes first because the check reads through
    // ReadStoredSetting, as the next start would. Index 2 maps to English.
    Data.SaveStoredValues();
    EXPECT_EQ(LanguageChoiceFromStored(ReadStoredSetting("Language").AsInteger()), TLanguageChoice::English);

    // A stored 1 maps to index 1, "Čeština", which a newly built dialog reads when it is
    // constructed.
    Data.SetStoredValue("Language", 1);
    TfSetup again(Data);
    EXPECT_EQ(again.CbLanguage->currentText(), "Čeština");
}

TEST_F(SetupTest, OfflineBoxFollowsTheCurrentPage)
{
    TfSetup dialog(Data);
    // Without SetOfflineAccess the box stays disabled.
    EXPECT_FALSE(dialog.OfflineChbx->isEnabled());
    bool pageOffline = true;
    int pageWrites = 0;
    // The getter is read when the dialog is shown, and the setter is called only on OK; pageWrites
    // counts those calls.
    dialog.SetOfflineAccess({[&] { return pageOffline; }, [&](bool offline) {
                                 pageOffline = offline;
                                 ++pageWrites;
                             }});
    EXPECT_TRUE(dialog.OfflineChbx->isEnabled());

    bool shownChecked = false;
    ASSERT_EQ(Cancel(dialog, [&] {
        shownChecked = dialog.OfflineChbx->isChecked();
        dialog.OfflineChbx->setChecked(false);
    }), mrCancel);
    EXPECT_TRUE(shownChecked);
    EXPECT_EQ(pageWrites, 0);
    EXPECT_TRUE(pageOffline);

    // A cancelled change does not carry over: the box shows the page again.
    ASSERT_EQ(Ok(dialog, [&] {
        shownChecked = dialog.OfflineChbx->isChecked();
        dialog.OfflineChbx->setChecked(false);
    }), mrOk);
    EXPECT_TRUE(shownChecked);
    EXPECT_EQ(pageWrites, 1);
    EXPECT_FALSE(pageOffline);
}

TEST_F(SetupTest, SyncAccountIsTestedAndStoredWithOkWithoutItsPasswordInTheClear)
{
    // With this variable set to off, the password lands in the settings store; the file scan below
    // makes sure it is not there in plain text. The variable is unset at the end.
    qputenv("ZORVANE_KEYRING", "off"); // the password goes to the settings store, scrambled
    TfSetup dialog(Data);
    TSyncAccountBox& box = *dialog.SyncAccount;
    EXPECT_EQ(box.title(), "Účet Tiny Tiny RSS");
    EXPECT_EQ(box.BtnTest->text(), "Vyzkoušet spojení");
    EXPECT_EQ(box.CbInterval->currentData().toInt(), TSyncAccount::DefaultIntervalMinutes);

    // Nothing answers at the address: the test says so in Czech, without waiting in the window.
    box.EdServer->setText("http://127.0.0.1:9/tt-rss/");
    box.EdUser->setText("jana");
    box.EdPassword->setText("heslo-42-tajne");
    // The click returns at once and the test runs in the background, so the spy's wait lets the
    // event loop run for up to 20 seconds until TestEnded arrives.
    QSignalSpy ended(&box, &TSyncAccountBox::TestEnded);
    QTest::mouseClick(box.BtnTest, Qt::LeftButton);
    EXPECT_FALSE(box.BtnTest->isEnabled()) << "one test at a time";
    ASSERT_TRUE(ended.wait(20000));
    EXPECT_EQ(box.LblTestResult->text(), SyncFailureText(TSyncFailure::NoServer));
    EXPECT_TRUE(box.BtnTest->isEnabled());
    // Testing the connection stores no account.
    EXPECT_FALSE(LoadSyncAccountName().Configured()) << "a test stores nothing";

    // findData picks the entry whose data is 60 minutes.
    box.CbInterval->setCurrentIndex(box.CbInterval->findData(60));
    ASSERT_EQ(Ok(dialog), mrOk);
    EXPECT_TRUE(dialog.SyncAccountChanged());
    const TSyncAccount stored = LoadSyncAccount();
    EXPECT_EQ(stored.ServerUrl, "http://127.0.0.1:9/tt-rss/");
    EXPECT_EQ(stored.User, "jana");
    EXPECT_EQ(stored.Password, "heslo-42-tajne");
    EXPECT_EQ(stored.IntervalMinutes, 60);
    // Every file under ConfigDir is read, subfolders included.
    for (QDirIterator files(ConfigDir.path(), QDir::Files, QDirIterator::Subdirectories); files.hasNext();) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_FALSE(file.readAll().contains("heslo-42-tajne")) << file.fileName().toStdString();
    }

    // OK again without a change leaves the account alone; cleared, it is forgotten.
    ASSERT_EQ(Ok(dialog), mrOk);
    EXPECT_FALSE(dialog.SyncAccountChanged());
    // Clearing server and user is enough for the account to be forgotten, even with the password
    // box still filled.
    ASSERT_EQ(Ok(dialog, [&] {
        box.EdServer->clear();
        box.EdUser->clear();
    }), mrOk);
    EXPECT_TRUE(dialog.SyncAccountChanged());
    EXPECT_FALSE(LoadSyncAccountName().Configured());
    qunsetenv("ZORVANE_KEYRING");
}
