#pragma once

// The page shown in place of a web page refused while the program works offline.

#include <QString>
#include <QUrl>

namespace browser {

// A short Czech HTML page: the program works offline, `url` was not loaded, and how to
// go back online. The address is escaped for HTML.
QString OfflinePageHtml(const QUrl& url);

} // namespace browser
