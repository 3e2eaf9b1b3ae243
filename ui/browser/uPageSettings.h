#pragma once
// The settings a web page gets for the document it shows. Web documents run their scripts,
// and local documents may load remote resources. The channel page's copy in zorvane.htm, a
// local file composed from feed content, runs no script and reaches no remote address when
// it is opened by its path. (The program shows the channel page from its own address, on a
// page of the own pages' profile: uOwnPages.h.)

#include <QString>

class QUrl;
class QWebEngineSettings;

namespace browser {

// Scripts on and remote access from local documents on (scriptFree false), or both off.
void ApplyDocumentSettings(QWebEngineSettings* settings, bool scriptFree);

// True when the settings are the script-free ones.
bool HasScriptFreeSettings(const QWebEngineSettings* settings);

// True when url is the local file at filePath (a query or a fragment aside); false for an
// empty path.
bool IsLocalFile(const QUrl& url, const QString& filePath);

} // namespace browser
