#include "ui/browser/uOfflinePage.h"

namespace browser {

QString OfflinePageHtml(const QUrl& url)
{
    const QString address = url.toDisplayString().toHtmlEscaped();
    return QStringLiteral(
               "<!DOCTYPE html><html lang=\"cs\"><head><meta charset=\"utf-8\">"
               "<title>Pracuji offline</title>"
               "<style>body{font-family:sans-serif;margin:3em;color:#333}"
               "h1{font-size:1.4em}code{word-break:break-all}</style></head><body>"
               "<h1>Program pracuje offline</h1>"
               "<p>Stránku <code>%1</code> proto nenačetl.</p>"
               "<p>Do režimu online se vrátíte v okně <b>Nastavit</b>: zrušte volbu "
               "<b>Pracovat offline</b> a potvrďte tlačítkem OK. Pak stránku načtěte znovu.</p>"
               "</body></html>")
        .arg(address);
}

} // namespace browser
