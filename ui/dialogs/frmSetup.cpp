/*
 * Builds the settings dialog, fills it from the stored settings, and writes them back when it
 * closes with OK. CreateControls must come before FormCreate, which reads each stored value into
 * its control; every close path then runs through done, and so through FormClose, which stores
 * only on mrOk. The offline box is served by the Get and Set functions given to SetOfflineAccess:
 * ShowModal reads Get before exec and calls Set after an OK. PlaceOnScreen puts the dialog at a
 * fixed point kept inside the screen, once at construction and again when it is shown.
 */
#include "ui/dialogs/frmSetup.h"

#include "platform/uLanguage.h"
#include "settings/dm.h"
#include "store/dmDesktop.h"
#include "store/tpChannel.h"
#include "ui/dialogs/uSyncAccountBox.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Where the dialog opens on the screen (it is not centred).
constexpr QPoint DesignedPosition(351, 275);

// A setting read as a boolean; a value that does not read as one gives the default's.
bool storedBoolean(const TData& data, const std::string& name, bool fallback)
{
    // Only a conversion error falls back to the default; any other exception reaches the caller.
    try {
        return data.GetStoredValue(name).AsBoolean();
    } catch (const EConvertError&) {
        return fallback;
    }
}

// Same rule as storedBoolean: only EConvertError gives the fallback.
int storedInteger(const TData& data, const std::string& name, int fallback)
{
    try {
        return data.GetStoredValue(name).AsInteger();
    } catch (const EConvertError&) {
        return fallback;
    }
}

QString storedText(const TData& data, const std::string& name)
{
    // Read with no fallback: no exception is caught here.
    return QString::fromStdString(data.GetStoredValue(name).AsText());
}

// An edit with its caption above it.
QLineEdit* addLabelledEdit(QBoxLayout* row, const QString& caption, int stretch, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    auto* label = new QLabel(caption, parent);
    label->setBuddy(edit);
    auto* column = new QVBoxLayout;
    column->setSpacing(3);
    column->addWidget(label);
    column->addWidget(edit);
    // The stretch sets the column's share of the row's width.
    row->addLayout(column, stretch);
    return edit;
}

} // namespace

TfSetup::TfSetup(TData& data, QWidget* parent)
    : QDialog(parent), FData(data)
{
    setWindowTitle(tr("Settings"));
    // The controls must exist before FormCreate fills them from the settings.
    CreateControls();
    FormCreate();
    // This first placement uses the size before showing; showEvent places the dialog again.
    PlaceOnScreen();
}

void TfSetup::CreateControls()
{
    auto* content = new QWidget(this);
    ChxAutoStart = new QCheckBox(tr("Refresh channels at start"), content);
    OfflineChbx = new QCheckBox(tr("Work offline"), content);
    // Stays disabled until SetOfflineAccess supplies both functions.
    OfflineChbx->setEnabled(false);
    CatchWinCbx = new QCheckBox(tr("New windows into tabs"), content);
    ChxNotifyNewArticles = new QCheckBox(tr("Announce new articles"), content);
    ChxNotifyNewArticles->setToolTip(
        tr("A message in the notification area when a refresh brings new articles while the window is hidden"));
    ChxLoadWebImages = new QCheckBox(tr("Load pictures from the web"), content);
    ChxRestorePages = new QCheckBox(tr("Open the last pages again at start"), content);
    ChxRestorePages->setToolTip(tr("The pages open when the window closes open again at the next start"));
    auto* textSizeLabel = new QLabel(tr("Text size in the channel list"), content);
    CbTextSize = new QComboBox(content);
    CbTextSize->addItems({tr("Small"), tr("Normal"), tr("Large")});
    CbTextSize->setCurrentIndex(1);
    textSizeLabel->setBuddy(CbTextSize);
    ChxKeepInTray = new QCheckBox(tr("Keep running in the notification area when the window closes"), content);
    ChxKeepInTray->setToolTip(tr("The program ends only with Quit in the icon's menu"));
    auto* intervalLabel = new QLabel(tr("Default refresh interval"), content);
    CbDefaultInterval = new QComboBox(content);
    for (const char* name : AutoLoadLabels)
        CbDefaultInterval->addItem(QCoreApplication::translate("AutoLoad", name));
    CbDefaultInterval->setToolTip(tr("How often the channels without an interval of their own are refreshed"));
    intervalLabel->setBuddy(CbDefaultInterval);
    auto* keptLabel = new QLabel(tr("Articles kept per channel"), content);
    SpKeptArticles = new QSpinBox(content);
    SpKeptArticles->setRange(1, 1000);
    // A starting value only; FormCreate replaces it with the stored one, which the spin box holds
    // to 1..1000.
    SpKeptArticles->setValue(TDesktop::ArticleLoadLimit);
    SpKeptArticles->setToolTip(
        tr("How many of each channel's newest articles stay until the next start; starred articles always stay"));
    keptLabel->setBuddy(SpKeptArticles);
    auto* openAsLabel = new QLabel(tr("Open articles as"), content);
    CbOpenArticlesAs = new QComboBox(content);
    CbOpenArticlesAs->addItems({tr("web page"), tr("content from the channel")});
    CbOpenArticlesAs->setToolTip(tr("A channel can have a choice of its own in the channel's settings"));
    openAsLabel->setBuddy(CbOpenArticlesAs);

    GroupBox1 = new QGroupBox(tr("Proxy"), content);
    ChxUseProxy = new QCheckBox(tr("Use proxy"), GroupBox1);
    auto* addressRow = new QHBoxLayout;
    // Stretch 326:90 for host and port, and 218:198 for user and password on the next row.
    EdProxyHost = addLabelledEdit(addressRow, tr("Host"), 326, GroupBox1);
    EdProxyPort = addLabelledEdit(addressRow, tr("Port"), 90, GroupBox1);
    auto* loginRow = new QHBoxLayout;
    EdProxyUser = addLabelledEdit(loginRow, tr("User name"), 218, GroupBox1);
    EdProxyPwd = addLabelledEdit(loginRow, tr("Password"), 198, GroupBox1);
    EdProxyPwd->setEchoMode(QLineEdit::Password);
    auto* proxy = new QVBoxLayout(GroupBox1);
    proxy->addWidget(ChxUseProxy);
    proxy->addLayout(addressRow);
    proxy->addLayout(loginRow);
    connect(ChxUseProxy, &QCheckBox::toggled, this, &TfSetup::ChxUseProxyClick);
    SyncAccount = new TSyncAccountBox(content);

    auto* grid = new QGridLayout(content);
    grid->setContentsMargins(8, 8, 8, 4);
    grid->setHorizontalSpacing(24);
    grid->addWidget(ChxAutoStart, 0, 0);
    grid->addWidget(OfflineChbx, 1, 0);
    grid->addWidget(CatchWinCbx, 2, 0);
    grid->addWidget(textSizeLabel, 0, 1);
    grid->addWidget(CbTextSize, 1, 1);
    grid->addWidget(ChxNotifyNewArticles, 2, 1);
    grid->addWidget(intervalLabel, 3, 0);
    grid->addWidget(CbDefaultInterval, 3, 1);
    grid->addWidget(keptLabel, 4, 0);
    grid->addWidget(SpKeptArticles, 4, 1);
    grid->addWidget(openAsLabel, 5, 0);
    grid->addWidget(CbOpenArticlesAs, 5, 1);
    grid->addWidget(ChxKeepInTray, 6, 0, 1, 2);
    grid->addWidget(ChxLoadWebImages, 7, 0, 1, 2);
    grid->addWidget(ChxRestorePages, 8, 0, 1, 2);
    grid->addWidget(GroupBox1, 9, 0, 1, 2);
    // The language row is row 10, between the proxy group and the sync account.
    CreateLanguageControls(content, grid, 10);
    grid->addWidget(SyncAccount, 11, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    qzDialogButtons1 = new TqzDialogButtons(this);
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(qzDialogButtons1->DockMargins());
    frame->addWidget(content);
    // The dialog takes the layout's size and cannot be resized.
    frame->setSizeConstraint(QLayout::SetFixedSize);
    // Keeps the content at least as wide as the button row.
    content->setMinimumWidth(qzDialogButtons1->sizeHint().width());

    QWidget* order[] = {ChxAutoStart, CbTextSize, CbDefaultInterval, SpKeptArticles, CbOpenArticlesAs, EdProxyHost, EdProxyPort, EdProxyUser,
                        EdProxyPwd, ChxUseProxy, OfflineChbx, CatchWinCbx, ChxNotifyNewArticles, ChxKeepInTray,
                        ChxLoadWebImages, ChxRestorePages, CbLanguage, SyncAccount->EdServer, SyncAccount->EdUser,
                        SyncAccount->EdPassword, SyncAccount->CbInterval, SyncAccount->BtnTest};
    // Each control is chained to the next; the dialog buttons are chained after the sync account's
    // test button.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    QWidget* previous = SyncAccount->BtnTest;
    for (QPushButton* button : qzDialogButtons1->ButtonList()) {
        setTabOrder(previous, button);
        previous = button;
    }
}

void TfSetup::FormCreate()
{
    ChxAutoStart->setChecked(storedBoolean(FData, "AutoActualize", true));
    // Held to the three sizes; for example, a stored 5 gives Large (2).
    CbTextSize->setCurrentIndex(std::clamp(storedInteger(FData, "FontSize", 1), 0, 2));
    ChxUseProxy->setChecked(storedBoolean(FData, "UseProxy", false));
    EdProxyHost->setText(storedText(FData, "ProxyHost"));
    EdProxyPort->setText(storedText(FData, "ProxyPort"));
    EdProxyUser->setText(storedText(FData, "ProxyUser"));
    EdProxyPwd->setText(storedText(FData, "ProxyPwd"));
    CatchWinCbx->setChecked(storedBoolean(FData, "CatchWin", false));
    ChxNotifyNewArticles->setChecked(storedBoolean(FData, "NotifyNewArticles", true));
    ChxKeepInTray->setChecked(storedBoolean(FData, "KeepInTray", false));
    CbDefaultInterval->setCurrentIndex(std::clamp(storedInteger(FData, "DefaultAutoLoad", 0), 0,
                                                  CbDefaultInterval->count() - 1));
    ChxLoadWebImages->setChecked(storedBoolean(FData, "LoadWebImages", true));
    ChxRestorePages->setChecked(storedBoolean(FData, "RestorePages", true));
    // Not clamped here; the spin box holds it to 1..1000.
    SpKeptArticles->setValue(storedInteger(FData, "KeptArticles", TDesktop::ArticleLoadLimit));
    SyncAccount->Load();
    CbLanguage->setCurrentIndex(static_cast<int>(LanguageChoiceFromStored(storedInteger(FData, "Language", 0))));
    CbOpenArticlesAs->setCurrentIndex(std::clamp(storedInteger(FData, "OpenArticlesAs", 0), 0, 1));
    // Needed because setChecked emits toggled only on a change; a stored false on an unchecked box
    // would otherwise leave the proxy edits enabled.
    CheckButtons();
}

void TfSetup::CheckButtons()
{
    const bool useProxy = ChxUseProxy->isChecked();
    for (QLineEdit* edit : {EdProxyHost, EdProxyPort, EdProxyUser, EdProxyPwd})
        edit->setEnabled(useProxy);
}

void TfSetup::ChxUseProxyClick()
{
    CheckButtons();
}

// A close with OK stores every control into its setting; the texts are stored as typed,
// neither trimmed nor checked.
void TfSetup::FormClose(int modalResult)
{
    // Reset first, so a close without OK reports no account change.
    FSyncAccountChanged = false;
    if (modalResult != mrOk)
        return;
    // The sync account stores its own fields; its result says whether they changed.
    FSyncAccountChanged = SyncAccount->Store();
    FData.SetStoredValue("AutoActualize", ChxAutoStart->isChecked());
    FData.SetStoredValue("FontSize", CbTextSize->currentIndex());
    FData.SetStoredValue("UseProxy", ChxUseProxy->isChecked());
    FData.SetStoredValue("ProxyHost", EdProxyHost->text().toStdString());
    FData.SetStoredValue("ProxyPort", EdProxyPort->text().toStdString());
    FData.SetStoredValue("ProxyUser", EdProxyUser->text().toStdString());
    FData.SetStoredValue("ProxyPwd", EdProxyPwd->text().toStdString());
    FData.SetStoredValue("CatchWin", CatchWinCbx->isChecked());
    FData.SetStoredValue("NotifyNewArticles", ChxNotifyNewArticles->isChecked());
    FData.SetStoredValue("DefaultAutoLoad", CbDefaultInterval->currentIndex());
    FData.SetStoredValue("KeepInTray", ChxKeepInTray->isChecked());
    FData.SetStoredValue("LoadWebImages", ChxLoadWebImages->isChecked());
    FData.SetStoredValue("RestorePages", ChxRestorePages->isChecked());
    FData.SetStoredValue("KeptArticles", SpKeptArticles->value());
    // The index is stored; FormCreate reads it back through LanguageChoiceFromStored.
    FData.SetStoredValue("Language", CbLanguage->currentIndex());
    FData.SetStoredValue("OpenArticlesAs", CbOpenArticlesAs->currentIndex());
}

// The language of the interface: the system's, or one chosen; the languages by their own names.
void TfSetup::CreateLanguageControls(QWidget* content, QGridLayout* grid, int row)
{
    auto* languageLabel = new QLabel(tr("Language"), content);
    CbLanguage = new QComboBox(content);
    CbLanguage->addItem(tr("System default"));
    CbLanguage->addItem(QStringLiteral("Čeština"));
    CbLanguage->addItem(QStringLiteral("English"));
    CbLanguage->setToolTip(tr("Takes effect at the next start"));
    languageLabel->setBuddy(CbLanguage);
    grid->addWidget(languageLabel, row, 0);
    grid->addWidget(CbLanguage, row, 1);
}

void TfSetup::done(int result)
{
    // Stores before the dialog closes, for accept, reject and every other result.
    FormClose(result);
    QDialog::done(result);
}

void TfSetup::reject()
{
    // Escape and the window's close button come here, so they store nothing.
    done(mrCancel);
}

void TfSetup::SetOfflineAccess(TOfflineAccess access)
{
    FOffline = std::move(access);
    // The box is usable only with both functions; either one alone leaves it disabled.
    OfflineChbx->setEnabled(FOffline.Get && FOffline.Set);
}

int TfSetup::ShowModal()
{
    const bool known = FOffline.Get && FOffline.Set;
    // Unchecked when the functions are missing or Get returns false.
    OfflineChbx->setChecked(known && FOffline.Get());
    const int result = exec();
    // FormClose has already run inside exec; the offline state is written only after an OK.
    if (result == mrOk && known)
        FOffline.Set(OfflineChbx->isChecked());
    return result;
}

// Shown, the dialog has its final size: placed again with it.
void TfSetup::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Shows caused by show or exec place the dialog again; ones sent by the window system do not.
    if (!event->spontaneous())
        PlaceOnScreen();
}

// The dialog opens where it was designed to, moved inside the screen when it would not fit.
void TfSetup::PlaceOnScreen()
{
    // The parent's screen is preferred, so the dialog opens on the same screen as its owner.
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen();
    if (!screen) {
        move(DesignedPosition);
        return;
    }
    const QRect area = screen->availableGeometry();
    const QSize size = frameGeometry().size();
    // The clamp keeps the window's right edge on the screen. Example: an area from 0 to 1279 with
    // a 1000 px window caps left at 279. The max keeps the cap no less than area.left(), so a
    // window wider than the screen starts at the left edge.
    const int left = std::clamp(area.left() + DesignedPosition.x(), area.left(),
                                std::max(area.left(), area.right() - size.width()));
    const int top = std::clamp(area.top() + DesignedPosition.y(), area.top(),
                               std::max(area.top(), area.bottom() - size.height()));
    move(left, top);
}
