// The program entry: the data modules, the main window and the message loop.

#include "decode/dmFeedDecoder.h"
#include "settings/dm.h"
#include "store/dmDesktop.h"
#include "support/uDbg.h"
#include "ui/browser/uWebEngineEnv.h"
#include "ui/main/frmRssMain.h"
#include "ui/main/uAppSetup.h"
#include "ui/main/uCloseRequests.h"
#include "ui/main/uCommandLine.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // A request to end that comes during start-up still ends in the window's close.
    TCloseRequests::CatchSignalsEarly();
    // The web engine reads its environment when the application is created.
    browser::PrepareWebEngineEnvironment();
    QApplication app(argc, argv);
    SetUpApplication(app);
    // --help, --version and a wrong option end the program here.
    const QStringList addresses = CommandLineAddresses(QApplication::arguments());
    // The diagnostic channel is switched on first and off last.
    support::TNxDebugModule debugModule;
    support::DefaultChannel()->SetActive(true);

    TFeedDecoder decoder;
    TDesktop desktop;
    TData data;
    int result = 0;
    {
        // The window holds the single-instance guard: a second start ends when the loop
        // begins, without the close, and its window brings the first one forward and
        // hands it the addresses of the command line.
        TfRssMain window(decoder, desktop, data);
        window.CreateDialogs();
        TCloseRequests closeRequests(&window);
        QObject::connect(&window, &TfRssMain::CloseCompleted, &app, &QCoreApplication::quit,
                         Qt::QueuedConnection);
        window.ShowWithPlacement();
        window.OpenCommandLineAddresses(addresses);
        result = QApplication::exec();
    }
    support::DefaultChannel()->SetActive(false);
    return result;
}
