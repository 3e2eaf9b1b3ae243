// One copy of the program at a time: the main window holds the single-instance guard. A
// second start finds the first one while its window is loaded, ends when its message loop
// begins (without the close, so it saves nothing) and, while its window is destroyed,
// asks the first instance to bring its window forward.

#include "ui/main/frmRssMain.h"

#include "support/OneInstance.h"
#include "ui/main/uErrorDisplay.h"

#include <QApplication>
#include <QMessageBox>
#include <QSystemTrayIcon>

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
