#include "ui/browser/uExternalLinks.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QWebEngineUrlScheme>
#include <QWidget>

namespace browser {

namespace {

// What the engine shows or handles in the page: web documents, local documents and its own
// internal pages (which other rules keep out of reach of web pages).
const QStringList kEngineSchemes{
    "http", "https", "ws", "wss", "ftp", "file", "data", "blob", "filesystem", "about",
    "javascript", "qrc", "view-source", "chrome", "chrome-error", "chrome-extension", "devtools",
};

bool IsRegisteredWithEngine(const QString& scheme)
{
    return !QWebEngineUrlScheme::schemeByName(scheme.toLower().toUtf8()).name().isEmpty();
}

} // namespace

bool IsEngineScheme(const QString& scheme)
{
    return kEngineSchemes.contains(scheme, Qt::CaseInsensitive) || IsRegisteredWithEngine(scheme);
}

QString ExternalLinkQuestion(const QUrl& url)
{
    //: %1 is the link's scheme, %2 the whole link.
    return QCoreApplication::translate("ExternalLinks",
                                       "The link wants to open another program (scheme \"%1\"):\n\n%2\n\nOpen it?")
        .arg(url.scheme(), url.toString());
}

bool OfferExternalLink(QWidget* parent, const QUrl& url)
{
    const auto answer = QMessageBox::question(parent,
                                              QCoreApplication::translate("ExternalLinks", "Link to another program"),
                                              ExternalLinkQuestion(url),
                                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    return answer == QMessageBox::Yes && QDesktopServices::openUrl(url);
}

void OfferExternalLinkLater(QWidget* parent, const QUrl& url)
{
    const QPointer<QWidget> guard(parent);
    QTimer::singleShot(0, parent, [guard, url] {
        if (guard)
            OfferExternalLink(guard->window(), url);
    });
}

} // namespace browser
