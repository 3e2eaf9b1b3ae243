// zorvane-dbgview: the diagnostic viewer.
//
// At start it registers its own command line in the viewer registration when none is
// there yet (or always with --register), so that a program whose channel finds no viewer
// can start it. Programs start it with "/taskbar" appended; the window shows normally.

#include "tools/viewer/frmDebugger.h"

#include <QApplication>
#include <QMessageBox>

namespace {

QString QuotedProgram()
{
    QString path = QCoreApplication::applicationFilePath();
    path.replace(u'"', QStringLiteral("\"\"\""));
    return u'"' + path + u'"';
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Prohlížeč ladicích zpráv"));

    if (app.arguments().contains(QStringLiteral("--register")) || !support::ReadViewerCommandLine())
        support::RegisterViewerCommandLine(QuotedProgram());

    dbgview::TfrmDebugger window;
    QString error;
    if (!window.StartListening(&error)) {
        QMessageBox::warning(nullptr, window.windowTitle(), error);
        return 1;
    }
    window.show();
    return app.exec();
}
