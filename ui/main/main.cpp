// The program entry: the data modules, the main window and the message loop.

#include "decode/dmRss1Decoder.h"
#include "settings/dm.h"
#include "store/dmDesktop.h"
#include "ui/main/frmRssMain.h"
#include "ui/main/uAppSetup.h"
#include "ui/main/uCloseRequests.h"

#include <QApplication>

namespace {

// The diagnostic channel attaches here: it is switched on first and off last.
void SetDiagnosticChannelActive(bool) {}

} // namespace

int main(int argc, char* argv[])
{
    SetDiagnosticChannelActive(true);
    QApplication app(argc, argv);
    SetUpApplication(app);

    TRSS1Decoder decoder;
    TDesktop desktop;
    TData data;
    int result = 0;
    {
        // The single-instance guard attaches to the window's creation.
        TfRssMain window(decoder, desktop, data);
        // The setup, channel, import and about dialogs are created here, after the window.
        TCloseRequests closeRequests(&window);
        QObject::connect(&window, &TfRssMain::CloseCompleted, &app, &QCoreApplication::quit,
                         Qt::QueuedConnection);
        window.ShowWithPlacement();
        result = QApplication::exec();
    }
    SetDiagnosticChannelActive(false);
    return result;
}
