#pragma once
// The settings dialog: the stored settings (refresh at start-up, text size of the
// channel list, new windows into tab pages, the proxy, the message about new articles, the
// default update interval, running on in the notification area, the pages coming back at
// the next start) and the offline state of the current browser page. The controls are filled from the settings once, when the dialog
// is created, and keep their contents between showings; only OK stores them.

#include "ui/dialogs/qzDialogButtons.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QSpinBox;
class TData;
class TSyncAccountBox;

// The offline state of the browser page that is current while the dialog is shown.
struct TOfflineAccess {
    std::function<bool()> Get;
    std::function<void(bool)> Set;
};

class TfSetup : public QDialog {
    Q_OBJECT

public:
    // Fills the controls from data's settings (FormCreate); data outlives the dialog.
    explicit TfSetup(TData& data, QWidget* parent = nullptr);

    // Where "Pracovat offline" comes from and goes to; without it the box is disabled.
    void SetOfflineAccess(TOfflineAccess access);

    // Sets "Pracovat offline" from the current page, shows the dialog modally and, when it
    // closed with mrOk (the settings are stored by then), puts the page's offline state
    // from the box. Returns the modal result.
    int ShowModal();

    // Enables the four proxy edits exactly when "Použít proxy" is checked.
    void CheckButtons();

    // Whether the last close with OK changed the synced account.
    bool SyncAccountChanged() const { return FSyncAccountChanged; }

    // FormClose: a close with mrOk stores every control into its setting first.
    void done(int result) override;
    // Esc and the close box close with mrCancel.
    void reject() override;

    QCheckBox* ChxAutoStart = nullptr;
    QCheckBox* OfflineChbx = nullptr;
    QCheckBox* CatchWinCbx = nullptr;
    QCheckBox* ChxLoadWebImages = nullptr;
    QCheckBox* ChxNotifyNewArticles = nullptr;
    QCheckBox* ChxKeepInTray = nullptr; // KeepInTray
    QCheckBox* ChxRestorePages = nullptr; // RestorePages
    QComboBox* CbTextSize = nullptr; // "Malé", "Normální", "Velké" = FontSize 0, 1, 2
    // The update interval of channels without their own: the names of the interval codes
    // 0 ("Vypnuto") to 9 = DefaultAutoLoad.
    QComboBox* CbDefaultInterval = nullptr;
    QSpinBox* SpKeptArticles = nullptr; // KeptArticles
    // "webovou stránku", "obsah z kanálu" = OpenArticlesAs 0, 1
    QComboBox* CbOpenArticlesAs = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QCheckBox* ChxUseProxy = nullptr;
    QLineEdit* EdProxyHost = nullptr;
    QLineEdit* EdProxyPort = nullptr;
    QLineEdit* EdProxyUser = nullptr;
    QLineEdit* EdProxyPwd = nullptr; // masked
    TSyncAccountBox* SyncAccount = nullptr; // the synced account, stored with OK
    TqzDialogButtons* qzDialogButtons1 = nullptr;
    // Language: the system's, Czech or English (0, 1, 2), from the next start.
    QComboBox* CbLanguage = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CreateControls();
    void CreateLanguageControls(QWidget* content, QGridLayout* grid, int row);
    void FormCreate();
    void FormClose(int modalResult);
    void ChxUseProxyClick();
    void PlaceOnScreen();

    TData& FData;
    TOfflineAccess FOffline;
    bool FSyncAccountChanged = false;
};
