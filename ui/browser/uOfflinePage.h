#pragma once

// The page shown in place of a web page refused while the program works offline: an own
// page (zorvane://offline/?url=<the refused address>), shown without scripts.

#include <QString>
#include <QUrl>

namespace browser {

inline constexpr char OfflineHost[] = "offline";

// A short Czech HTML page: the program works offline, `url` was not loaded, and how to
// go back online. The address is escaped for HTML.
QString OfflinePageHtml(const QUrl& url);

// The own address of the offline page standing for `refused`.
QUrl OfflinePageAddress(const QUrl& refused);

// The refused document an offline page's address stands for; empty for any other address.
QUrl RefusedDocumentOf(const QUrl& address);

// Serves the offline page under its host of the own pages (the first call sets it up).
void ProvideOfflinePage();

} // namespace browser
