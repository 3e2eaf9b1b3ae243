#include "ui/browser/uPageSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QWebEngineSettings>

namespace browser {

void ApplyDocumentSettings(QWebEngineSettings* settings, bool scriptFree)
{
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, !scriptFree);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, !scriptFree);
}

bool HasScriptFreeSettings(const QWebEngineSettings* settings)
{
    return !settings->testAttribute(QWebEngineSettings::JavascriptEnabled)
        && !settings->testAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls);
}

bool IsLocalFile(const QUrl& url, const QString& filePath)
{
    if (filePath.isEmpty() || !url.isLocalFile())
        return false;
    const QString path = QDir::cleanPath(url.toLocalFile());
    const QString expected = QDir::cleanPath(filePath);
    if (path == expected)
        return true;
    // The same file reached through a link or another spelling of its folder.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(expected).canonicalFilePath();
}

} // namespace browser
