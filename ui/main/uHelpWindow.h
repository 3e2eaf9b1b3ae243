#pragma once
// The help page opened from a modal dialog: a browser window of its own that belongs to
// the dialog, so that it stands over the dialog and takes input while the dialog is open.

#include <QString>

class QWebEngineProfile;
class QWidget;

namespace browser {
class TBrowserWindow;
}

// Opens address in a browser window over dialog (on profile), sized to read in and placed
// on the dialog's screen; the dialog's help window when it has one open already. The
// window goes when it is closed or with the dialog.
browser::TBrowserWindow* OpenHelpWindow(QWidget* dialog, QWebEngineProfile* profile, const QString& address);
