// One copy of the program at a time: the main window holds the single-instance guard. A
// second start finds the first one while its window is loaded, ends when its message loop
// begins (without the close, so it saves nothing) and, while its window is destroyed,
// asks the first instance to bring its window forward and hands it the addresses of its
// command line, which the first instance offers as channels.

#include "ui/main/frmRssMain.h"

#include "support/OneInstance.h"
#include "ui/main/uCommandLine.h"
#include "ui/main/uErrorDisplay.h"

#include <QApplication>
#include <QMessageBox>
#include <QSystemTrayIcon>
#include <QUrl>

#include <exception>

void TfRssMain::CreateInstanceGuard()
{
    OneInstance1 = new support::TOneInstance(this);
    OneInstance1->setObjectName("OneInstance1");
    OneInstance1->Terminate = true;
    OneInstance1->InformUser = false;
    OneInstance1->RaisePriorInstance = true;
    OneInstance1->OnReportError = [](const QString& text) { ShowErrorMessage(text); };
    OneInstance1->OnWarning = [this](const QString& text) {
        QMessageBox::warning(this, QApplication::applicationDisplayName(), text);
    };
    connect(OneInstance1, &support::TOneInstance::RaiseRequested, this, &TfRssMain::RaiseFromSecondInstance);
    // Queued: the question must not run inside the guard's socket handling.
    connect(OneInstance1, &support::TOneInstance::ArgumentsReceived, this, &TfRssMain::OfferChannelAddresses,
            Qt::QueuedConnection);
    OneInstance1->Loaded();
}

void TfRssMain::RaiseFromSecondInstance()
{
    // Restored to the state it had before it was minimized (or hidden in the notification
    // area): a maximized window comes back maximized.
    if (isMinimized() || !isVisible()) {
        setWindowState(windowState() & ~Qt::WindowMinimized);
        show();
    }
    raise();
    activateWindow();
    ApplicationEvents1Restore();
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != this) {
        modal->show();
        modal->raise();
        modal->activateWindow();
    }
}

void TfRssMain::OpenCommandLineAddresses(const QStringList& addresses)
{
    if (addresses.isEmpty())
        return;
    if (OneInstance1 && !OneInstance1->IsFirstInstance()) {
        OneInstance1->Arguments = addresses;
        return;
    }
    // The user came with a channel in mind: no offer of the recommended ones on top of it.
    FirstRunPending = false;
    QMetaObject::invokeMethod(this, [this, addresses] { OfferChannelAddresses(addresses); }, Qt::QueuedConnection);
}

void TfRssMain::OfferChannelAddresses(const QStringList& addresses)
{
    FOfferedAddresses += addresses;
    if (FOfferingAddresses)
        return;
    FOfferingAddresses = true;
    while (!FOfferedAddresses.isEmpty()) {
        try {
            OfferChannelAddress(FOfferedAddresses.takeFirst());
        } catch (const std::exception& error) {
            ShowErrorMessage(QString::fromStdString(error.what()));
        }
    }
    FOfferingAddresses = false;
}

void TfRssMain::OfferChannelAddress(const QString& address)
{
    if (!IsChannelAddress(address)) {
        ShowErrorMessage(NotAChannelAddressText(address));
        return;
    }
    if (AskYesNo(AddAddressQuestion(address), false))
        AddChannelByUrl(address);
}

QString TfRssMain::AddAddressQuestion(const QString& address)
{
    return tr("Add the channel \"%1\"?").arg(QUrl(address).toDisplayString());
}

QString TfRssMain::NotAChannelAddressText(const QString& address)
{
    const QUrl url(address);
    return tr("\"%1\" cannot be added as a channel: channels are downloaded from web addresses "
              "(http:// or https://).")
        .arg(url.isLocalFile() ? url.toLocalFile() : url.toDisplayString());
}
