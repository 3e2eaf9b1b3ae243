#include "ui/browser/uOfflinePage.h"

#include "ui/browser/uOwnPages.h"

#include <QCoreApplication>
#include <QLocale>
#include <QUrlQuery>

namespace browser {

namespace {

const QString kRefusedKey = QStringLiteral("url");

std::optional<TOwnContent> OfflinePage(const QUrl& address)
{
    const QUrl refused = RefusedDocumentOf(address);
    if (refused.isEmpty())
        return std::nullopt;
    return TOwnContent{"text/html;charset=utf-8", OfflinePageHtml(refused).toUtf8()};
}

} // namespace

QString OfflinePageHtml(const QUrl& url)
{
    const QString address = url.toDisplayString().toHtmlEscaped();
    return QStringLiteral("<!DOCTYPE html><html lang=\"%1\"><head><meta charset=\"utf-8\">"
                          "<title>%2</title>"
                          "<style>body{font-family:sans-serif;margin:3em;color:#333}"
                          "h1{font-size:1.4em}code{word-break:break-all}</style></head><body>"
                          "<h1>%3</h1><p>%4</p><p>%5</p></body></html>")
        .arg(QLocale().bcp47Name(), QCoreApplication::translate("OfflinePage", "Working offline"),
             QCoreApplication::translate("OfflinePage", "The program works offline"),
             //: %1 is the address of the page that was not loaded.
             QCoreApplication::translate("OfflinePage", "That is why it did not load the page %1.")
                 .arg(QStringLiteral("<code>%1</code>").arg(address)),
             QCoreApplication::translate("OfflinePage",
                                         "You return to online mode in the <b>Settings</b> window: clear the option "
                                         "<b>Work offline</b> and confirm with the OK button. Then load the page "
                                         "again."));
}

QUrl OfflinePageAddress(const QUrl& refused)
{
    QUrl address = OwnAddress(OfflineHost);
    // Encoded whole, so that the refused address's own '&', '=', '#' and '+' stay its own.
    const QByteArray value = QUrl::toPercentEncoding(refused.toString(QUrl::FullyEncoded));
    address.setQuery(kRefusedKey + QLatin1Char('=') + QString::fromLatin1(value), QUrl::StrictMode);
    return address;
}

QUrl RefusedDocumentOf(const QUrl& address)
{
    if (!IsOwnAddress(address) || address.host().compare(QLatin1String(OfflineHost), Qt::CaseInsensitive) != 0)
        return {};
    const QString value = QUrlQuery(address).queryItemValue(kRefusedKey, QUrl::FullyDecoded);
    const QUrl refused(value, QUrl::StrictMode);
    return refused.isValid() ? refused : QUrl();
}

void ProvideOfflinePage()
{
    static const bool provided = [] {
        SetOwnPageProvider(OfflineHost, OfflinePage);
        return true;
    }();
    (void)provided;
}

} // namespace browser
