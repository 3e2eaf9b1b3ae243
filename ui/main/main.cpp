// The program entry: the data modules, the main window and the message loop.

#include "decode/dmFeedDecoder.h"
#include "settings/dm.h"
#include "store/dmDesktop.h"
#include "support/uDbg.h"
#include "ui/browser/uWebEngineEnv.h"
#include "ui/main/frmRssMain.h"
#include "ui/main/uAppSetup.h"
#include "ui/main/uCloseRequests.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // The web engine reads its environment when the application is created.
    browser::PrepareWebEngineEnvironment();
    QApplication app(argc, argv);
    // The diagnostic channel is switched on first and off last.
    support::TNxDebugModule debugModule;
    support::DefaultChannel()->SetActive(true);
    SetUpApplication(app);

    TFeedDecoder decoder;
    TDesktop desktop;
    TData data;
    int result = 0;
    {
        // The window holds the single-instance guard: a second start ends when the loop
        // begins, without the close, and its window brings the first one forward.
        TfRssMain window(decoder, desktop, data);
        window.CreateDialogs();
        TCloseRequests closeRequests(&window);
        QObject::connect(&window, &TfRssMain::CloseCompleted, &app, &QCoreApplication::quit,
                         Qt::QueuedConnection);
        window.ShowWithPlacement();
        result = QApplication::exec();
    }
    support::DefaultChannel()->SetActive(false);
    return result;
}
